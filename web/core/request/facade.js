// The request facade pages use through the API objects: one function per verb, the success toast
// after changes, multipart upload and file download.

const FORWARDED = ['url', 'params', 'data', 'headersType', 'responseType', 'silent']

function pick(options) {
  const config = {}
  for (const key of FORWARDED) {
    if (options && options[key] !== undefined) config[key] = options[key]
  }
  return config
}

/**
 * Whether a successful request shows the service's message: a `showInfo` in the parameters decides
 * (and also goes to the service); `showInfo` among the options decides without being sent;
 * otherwise every method but GET shows it.
 */
export function wantsSuccessToast(method, options = {}) {
  if (options.silent) return false
  const params = options.params
  if (params && typeof params === 'object' && 'showInfo' in params)
    return params.showInfo !== false && params.showInfo !== 'false'
  if ('showInfo' in options) return options.showInfo !== false
  return method !== 'get'
}

export function createRequest(service, { toast, download, saveText }) {
  async function send(method, options = {}) {
    const config = { ...pick(options), method }
    const response = await service.request(config)
    const envelope = response.data
    if (config.responseType === 'blob') return envelope
    if (wantsSuccessToast(method, options)) {
      const message = envelope && typeof envelope === 'object' ? envelope.message : undefined
      // the page's own text of the action, when it says one, replaces this one
      if (message !== undefined && message !== null && String(message) !== '')
        toast('info', String(message), { fromService: true })
    }
    return envelope
  }

  return {
    get: (options) => send('get', options),
    post: (options) => send('post', options),
    put: (options) => send('put', options),
    delete: (options) => send('delete', options),
    upload: (options) => send('post', { ...options, headersType: 'multipart/form-data' }),
    download: (options) => download(options),
    saveTextFile: saveText,
  }
}
