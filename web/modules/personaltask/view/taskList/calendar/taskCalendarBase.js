// What the two task calendars (the planning calendar and the plain one) share: their views, the
// toolbar and its texts, weeks from Monday with their numbers, and the all-day row's name.
import dayGridPlugin from '@fullcalendar/daygrid'
import timeGridPlugin from '@fullcalendar/timegrid'
import interactionPlugin from '@fullcalendar/interaction'
import listPlugin from '@fullcalendar/list'
import zhCnLocale from '@fullcalendar/core/locales/zh-cn'

export const TASK_CALENDAR_BASE = Object.freeze({
  plugins: [dayGridPlugin, timeGridPlugin, interactionPlugin, listPlugin],
  headerToolbar: { left: 'today', center: 'prev title next', right: 'dayGridMonth,timeGridWeek,timeGridDay,listWeek' },
  buttonText: {
    today: '今天',
    month: '月',
    week: '周',
    day: '日',
    list: '列表',
    prev: '‹',
    next: '›',
    prevYear: '«',
    nextYear: '»',
  },
  locale: zhCnLocale,
  firstDay: 1,
  weekNumbers: true,
  weekNumberContent: (arg) => `第${arg.num}周`,
  allDayText: '全天',
})
