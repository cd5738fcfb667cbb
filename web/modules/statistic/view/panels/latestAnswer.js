// The statistics panels each load their own figures; a panel applies only its newest answer, so a
// slow answer to an earlier "刷新" never overwrites a later one. Each panel keeps its own sequence
// (`createRequestSeq`), so two open copies of a panel each get their answers.

/** A figure the service may leave empty or send as text: a finite number, else 0. */
export const num = (v) => {
  const n = Number(v)
  return v === null || v === undefined || v === '' || !Number.isFinite(n) ? 0 : n
}

/** Runs one panel's request under its sequence; its answer or failure counts only while it is the newest. */
export async function fresh(requests, request, { onAnswer, onFailure }) {
  const mine = requests.next()
  let res
  try {
    res = await request()
  } catch {
    if (requests.isLatest(mine)) onFailure()
    return
  }
  if (requests.isLatest(mine)) onAnswer(res?.data)
}
