// A recording stand-in for the network, used by the unit tests of the HTTP layer and the API
// objects: it answers each request from a handler and keeps what was sent.
import axios, { AxiosError } from 'axios'

function parseBody(data) {
  if (typeof data !== 'string') return data
  try {
    return JSON.parse(data)
  } catch {
    return data
  }
}

/**
 * An axios adapter. `answer(sent)` returns {status, data, headers} or the text "network" or
 * "timeout"; the default answers 200 with an empty envelope. `sent` lists every request as
 * {method, url, path, query, body, headers}.
 */
export function createFakeTransport(answer = () => ({ status: 200, data: { data: null, message: '' } })) {
  const sent = []
  function adapter(config) {
    const url = axios.getUri({ url: config.url, params: config.params, paramsSerializer: config.paramsSerializer })
    const parsed = new URL(url, 'http://page.invalid')
    const record = {
      method: config.method.toUpperCase(),
      url,
      path: parsed.pathname,
      search: parsed.search,
      query: Object.fromEntries(parsed.searchParams),
      body: parseBody(config.data),
      // a copy: the client blanks the token of a failed request's config afterwards
      headers: { ...(typeof config.headers?.toJSON === 'function' ? config.headers.toJSON() : config.headers) },
      responseType: config.responseType,
    }
    sent.push(record)
    const out = answer(record)
    return Promise.resolve(out).then((result) => {
      if (result === 'network') throw new AxiosError('Network Error', AxiosError.ERR_NETWORK, config, {})
      if (result === 'timeout') {
        throw new AxiosError(`timeout of ${config.timeout}ms exceeded`, AxiosError.ECONNABORTED, config, {})
      }
      const response = {
        status: result.status ?? 200,
        statusText: result.statusText ?? '',
        data: result.data,
        headers: result.headers ?? {},
        config,
        request: {},
      }
      if (response.status >= 200 && response.status < 300) return response
      throw new AxiosError(
        `Request failed with status code ${response.status}`,
        response.status >= 500 ? AxiosError.ERR_BAD_RESPONSE : AxiosError.ERR_BAD_REQUEST,
        config,
        {},
        response,
      )
    })
  }
  return { adapter, sent }
}
