// The icons the service's navigation menus may name ("prefix:name"). Menus arrive at run time, so
// the build cannot find their icons in the code: this list is what the offline icon sets carry for
// them besides the icons the code names itself.
export const MENU_ICONS = Object.freeze([
  'ep:alarm-clock',
  'ep:avatar',
  'ep:bell',
  'ep:calendar',
  'ep:collection-tag',
  'ep:data-analysis',
  'ep:document',
  'ep:files',
  'ep:finished',
  'ep:grid',
  'ep:key',
  'ep:list',
  'ep:menu',
  'ep:notebook',
  'ep:notification',
  'ep:office-building',
  'ep:operation',
  'ep:present',
  'ep:search',
  'ep:setting',
  'ep:timer',
  'ep:tools',
  'ep:user',
])
