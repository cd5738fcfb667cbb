// The back-end calls that stores make. The API layer sits above the HTTP client, whose 401
// handling clears these stores' storage; the application hands the stores its API at boot
// (and tests hand them a fake), so no store imports the HTTP stack.

let storeApi = null

/**
 * Installs the API the stores call. Expected members (as in `$api` of the API layer):
 * `mconfig.tavikConfig.getMyConfig()`, `mconfig.featureConfig.getMyConfig()`,
 * `personaltask.task.getNewestTaskList()`, and `getOnboardingEligibility()` (GET
 * "/onboarding/eligibility"). Each answers the service envelope {data, message}.
 */
export function setStoreApi(api) {
  storeApi = api || null
}

/** The installed API; a store call before installation fails like an unreachable service. */
export function getStoreApi() {
  if (!storeApi) throw new Error('接口尚未就绪')
  return storeApi
}
