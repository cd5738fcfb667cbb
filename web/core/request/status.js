// HTTP statuses the client treats specially (shared with `$constant`) and its time limit.
export {
  REQUEST_SUCCESS,
  BAD_REQUEST,
  CONFLICT,
  UNAUTHORIZED,
  FORBIDDEN,
  NOT_FOUND,
  METHOD_NOT_ALLOWED,
  INTERNAL_SERVER_ERROR,
} from '../constants/common.js'

export const REQUEST_TIMEOUT_MS = 300000
