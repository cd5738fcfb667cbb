// The account objects of the sign-in pages (`user`: sign-in, password reset; `userConfig`: the
// password change), from their own table entries, so those pages do not load the whole table.
import { USER_CONFIG_ENTRY, USER_ENTRY } from './accountTable.js'
import { defineEntry } from './define.js'

export const user = defineEntry(USER_ENTRY)
export const userConfig = defineEntry(USER_CONFIG_ENTRY)
