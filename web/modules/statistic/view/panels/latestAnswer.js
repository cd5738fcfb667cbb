// The statistics panels each load their own figures; a panel applies only its newest answer, so a
// slow answer to an earlier "刷新" never overwrites a later one.
import { latestRequest } from '@/core/helpers/requestSeq.js'

/** A figure the service may leave empty or send as text: a finite number, else 0. */
export const num = (v) => {
  const n = Number(v)
  return v === null || v === undefined || v === '' || !Number.isFinite(n) ? 0 : n
}

/** Runs one panel's request; its answer or failure counts only while it is the newest. */
export async function fresh(key, request, { onAnswer, onFailure }) {
  const seq = latestRequest.next(key)
  let res
  try {
    res = await request()
  } catch {
    if (latestRequest.isLatest(key, seq)) onFailure()
    return
  }
  if (latestRequest.isLatest(key, seq)) onAnswer(res?.data)
}
