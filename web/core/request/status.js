// HTTP statuses the client treats specially.
export const REQUEST_SUCCESS = 200
export const BAD_REQUEST = 400
export const UNAUTHORIZED = 401
export const FORBIDDEN = 403
export const NOT_FOUND = 404
export const METHOD_NOT_ALLOWED = 405
export const INTERNAL_SERVER_ERROR = 500

export const REQUEST_TIMEOUT_MS = 300000
