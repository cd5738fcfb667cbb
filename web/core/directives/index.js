// Global directives of the page application.
export { createPermissionDirective, hasPermission, isPermissionDenied, WILDCARD_PERMISSION } from './permission.js'
export { enterNumber, focus, cutNumberText } from './enterNumber.js'
