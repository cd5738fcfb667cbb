// The statistics panels each load their own figures through usePageLoad: a panel applies only its
// newest answer, so a slow answer to an earlier "刷新" never overwrites a later one.

/** A figure the service may leave empty or send as text: a finite number, else 0. */
export const num = (v) => {
  const n = Number(v)
  return v === null || v === undefined || v === '' || !Number.isFinite(n) ? 0 : n
}
