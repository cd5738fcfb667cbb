// Global directives of the page application.
export {
  createPermissionCheck,
  createPermissionDirective,
  hasPermission,
  isPermissionDenied,
  PERMISSION_CHECK,
  usePermissionCheck,
  WILDCARD_PERMISSION,
} from './permission.js'
export { enterNumber, focus, cutNumberText } from './enterNumber.js'
