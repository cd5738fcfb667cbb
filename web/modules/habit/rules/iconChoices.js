// The habit icon picker's emoji tabs and colours.

export const EMOJI_TABS = [
  { label: '常用', emojis: '🎯 📖 🏃 💧 🌅 🧘 ✍️ 🌙 💪 🎵 🍎 🧠 ⏰ 🎨 📝 🌿 ☕ 🎮 📱 🛌' },
  { label: '健身', emojis: '🏃 🚴 🏊 🧘 💪 ⚽ 🏀 🎾 🏋️ 🤸 🚶 🧗 🏓 🥊 🤾 ⛹️' },
  { label: '美妆', emojis: '💄 💅 🧴 🪞 👗 👠 🎀 💍 🧖 🌸 ✨ 🫧' },
  { label: '美食', emojis: '🍎 🥗 🍳 🥛 🍵 🧃 🍞 🥑 🍇 🥕 🍚 🍜 🥤 🍰 🍫 ☕' },
  { label: '学习', emojis: '📖 📝 💻 🎓 📚 🔬 🧮 📐 🖊️ 📰 🗂️ 💡 🌐 📊 🎯 ⏱️' },
  { label: '生活', emojis: '🏠 🛏️ 🧹 🌙 ☀️ 🌈 🎪 🎭 🎬 📷 🎧 🐾 🌻 🕯️ 🧸 🎁' },
  { label: '旅行', emojis: '✈️ 🚗 🚂 🏖️ 🏔️ 🗺️ 🧳 ⛺ 🌍 🏕️ 🚢 🎒' },
].map((tab) => ({ label: tab.label, emojis: tab.emojis.split(' ') }))

export const ICON_COLORS = [
  '#52c41a',
  '#13c2c2',
  '#FF6B6B',
  '#2196F3',
  '#FF9800',
  '#9C27B0',
  '#00BCD4',
  '#795548',
  '#607D8B',
  '#E91E63',
  '#3F51B5',
  '#009688',
  '#CDDC39',
  '#FF5722',
  '#8BC34A',
  '#673AB7',
  '#FFC107',
]

/** The one character a text icon keeps (a whole emoji or letter, never half a pair). */
export function iconTextOf(input) {
  return Array.from(String(input ?? ''))[0] ?? ''
}

/** What a habit shows as its icon. */
export function iconOf(record, fallback = '习') {
  const icon = String(record?.icon ?? '').trim()
  return icon === '' ? fallback : icon
}
