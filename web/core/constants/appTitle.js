// The application's title, one copy for the page (document title, loading screen, sign-in page)
// and the shell (the main window's title, through its build): app-title.json.
import appTitle from './app-title.json'

export const APP_TITLE = appTitle.title
