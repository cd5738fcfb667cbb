import { TOKEN_KEY, USER_KEY } from '../cache/keys.js'
import { describeCommonMethods } from '../api/common-method.js'

export const REQUEST_SUCCESS = 200
export const BAD_REQUEST = 400
// a write refused because the record changed elsewhere since it was read (its body says which)
export const CONFLICT = 409
export const UNAUTHORIZED = 401
export const FORBIDDEN = 403
export const NOT_FOUND = 404
export const METHOD_NOT_ALLOWED = 405
export const INTERNAL_SERVER_ERROR = 500

export { TOKEN_KEY, USER_KEY }

export const DEFAULT_PAGE_NUM = 1
export const DEFAULT_PAGE_SIZE = 10
export const DEFAULT_PAGE_SIZE_ARR = Object.freeze([5, 10, 20, 50, 100])
/** No current row in list and picker pages. */
export const NO_ITEM_SELECTED = '-1'

/** The CRUD operations every API object inherits, read from the API template itself. */
export const COMMON_METHOD = describeCommonMethods()

export const YES_OR_NO_CODE = 'YesOrNo'
export const YES = 'YES'
export const NO = 'NO'
/** Dictionary of date-time precisions ("DAY", "MINITE", "SECOND"). */
export const DATETIME_FORMAT = 'DatetimeFormat'
