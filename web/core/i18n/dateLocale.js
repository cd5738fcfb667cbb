// Weeks start on Monday in every date picker and grid, in either language. The component library
// takes a picker's first weekday from the date library's locale named like its own (zh-cn, en);
// the Chinese one is not built into the date library and the English one starts on Sunday, so
// without this a picker falls back to Sunday.
import dayjs from 'dayjs'
import updateLocale from 'dayjs/plugin/updateLocale'
import 'dayjs/locale/zh-cn'

export const WEEK_STARTS_ON_MONDAY = 1

dayjs.extend(updateLocale)
dayjs.updateLocale('zh-cn', { weekStart: WEEK_STARTS_ON_MONDAY })
dayjs.updateLocale('en', { weekStart: WEEK_STARTS_ON_MONDAY })
