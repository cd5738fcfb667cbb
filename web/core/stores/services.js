// The back-end calls that stores make. The API layer sits above the HTTP client, whose 401
// handling clears these stores' storage; the application hands the stores its API at boot
// (and tests hand them a fake), so no store imports the HTTP stack.

let storeApi = null
let loadStoreApi = null

/**
 * Installs the API the stores call: the object itself, or a function that loads it (the
 * application's whole endpoint table loads with the first store call, not with the sign-in form).
 * Expected members (as in `$api` of the API layer):
 * `mconfig.tavikConfig.getMyConfig()`, `mconfig.featureConfig.getMyConfig()`,
 * `personaltask.task.getNewestTaskList()`, and `getOnboardingEligibility()` (GET
 * "/onboarding/eligibility"). Each answers the service envelope {data, message}.
 */
export function setStoreApi(api) {
  const loader = typeof api === 'function' ? api : null
  storeApi = loader ? null : api || null
  loadStoreApi = loader
}

/**
 * Calls `call` with the installed API: at once when it is there (the request leaves in this very
 * turn), after loading it when a loader was installed. A store call before installation fails like
 * an unreachable service.
 */
export function withStoreApi(call) {
  if (storeApi) return call(storeApi)
  if (!loadStoreApi) throw new Error('接口尚未就绪')
  return loadStoreApi().then((api) => {
    storeApi = api
    return call(api)
  })
}
