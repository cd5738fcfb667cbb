// Bulk actions that name their rows in the request's address ("/learning/learningItem/a,b,c").
// A service reads an address of a few kilobytes at most (8 KB is a common limit of the request line
// and headers together), so 1,500 ids go in several requests, each in the same form as one, sent
// one after another: the action stops at the first refused part and says how many were done.
import { notePageSpoke } from './actions.js'

/** Room for the ids in one address, percent-encoded, leaving the rest of 8 KB to the path and headers. */
export const ADDRESS_IDS_BUDGET = 6 * 1024

// an id costs its encoded text and the comma after (or between) it
const costOf = (id) => encodeURIComponent(String(id)).length + 1

/** The ids in parts (in their order) whose encoded text stays within `budget` characters each. */
export function splitIdsForAddress(ids, budget = ADDRESS_IDS_BUDGET) {
  const parts = []
  let part = []
  let size = 0
  for (const id of ids) {
    const cost = costOf(id)
    if (part.length && size + cost > budget) {
      parts.push(part)
      part = []
      size = 0
    }
    part.push(id)
    size += cost
  }
  if (part.length) parts.push(part)
  return parts
}

/**
 * Sends `send(part)` for each part of `ids`, one after another, stopping at the first that fails.
 * Answers { done, rest, error, parts }: the ids done, those not done (the failed part and after),
 * the failure (null when every part went) and how many parts there were.
 */
export async function sendIdsInParts(ids, send, budget = ADDRESS_IDS_BUDGET) {
  const parts = splitIdsForAddress(ids, budget)
  // several requests, one action: the page says what became of it all (bulkOutcome), and the
  // service's message after each part says nothing
  if (parts.length > 1) notePageSpoke()
  const done = []
  for (const part of parts) {
    try {
      await send(part)
    } catch (error) {
      return { done, rest: ids.slice(done.length), error, parts: parts.length }
    }
    done.push(...part)
  }
  return { done, rest: [], error: null, parts: parts.length }
}

/**
 * What a bulk action sent in several parts says, as [type, text], or null when one request said it
 * all (the service's message, or the client's failure): "已删除 1500 项" when every part went; when
 * a part failed after others went, how many were done and not, with the refusal's reason when the
 * service gave one (`reason`), so that this one text speaks for the action.
 */
export function bulkOutcome(verb, { done, rest, error, parts }, reason = '') {
  if (parts <= 1 || (error && !done.length)) return null
  if (!error) return ['success', `已${verb} ${done.length} 项`]
  const text = `已${verb} ${done.length} 项，其余 ${rest.length} 项未${verb}`
  return ['warning', reason ? `${text}：${reason}` : text]
}
