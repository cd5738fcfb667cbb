// Page addresses that several parts of the page name: each is written here only. The ones the
// native shell opens too live in shell-routes.json, which the shell's build reads.
import shellRoutes from './shell-routes.json'

/** The first page after sign-in, and where "home" leads. */
export const HOME_PATH = '/desktop/index'
/** The first-run guide. */
export const ONBOARDING_PATH = '/onboarding'
/** The Pomodoro page (the tray, pop-ups, task rows and desktop cards open it). */
export const TOMATO_ROUTE = shellRoutes.tomato
