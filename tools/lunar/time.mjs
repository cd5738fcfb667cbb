// Time scales: Julian days, TT → UT through ΔT, and the civil day an instant falls on in China.

export const J2000 = 2451545.0
const UNIX_EPOCH_JD = 2440587.5
const DAY_S = 86400

// Beijing's meridian (116°25′ E) is 7 h 45 min 40 s ahead of Greenwich. Until the end of 1928 the
// calendar was reckoned at that local mean time; from 1929 on at the standard time of 120° E.
const BEIJING_MEAN_TIME_S = 7 * 3600 + 45 * 60 + 40
const STANDARD_TIME_S = 8 * 3600
const STANDARD_TIME_FROM = Date.UTC(1929, 0, 1) / 1000

/**
 * ΔT = TT − UT in seconds for a Julian day, from the polynomial expressions fitted to the observed
 * values 1860-2005 and extrapolated to 2150 (Espenak and Meeus). Outside 1860-2150 it throws:
 * the tables must not silently rest on a model that does not cover them.
 */
export function deltaT(jd) {
  const y = 2000 + (jd - J2000) / 365.25
  if (y < 1860 || y >= 2150) throw new RangeError(`no ΔT model for the year ${y.toFixed(1)}`)
  if (y < 1900) {
    const t = y - 1860
    return 7.62 + t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174))))
  }
  if (y < 1920) {
    const t = y - 1900
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - 0.000197 * t)))
  }
  if (y < 1941) {
    const t = y - 1920
    return 21.2 + t * (0.84493 + t * (-0.0761 + 0.0020936 * t))
  }
  if (y < 1961) {
    const t = y - 1950
    return 29.07 + t * (0.407 + t * (-1 / 233 + t / 2547))
  }
  if (y < 1986) {
    const t = y - 1975
    return 45.45 + t * (1.067 + t * (-1 / 260 - t / 718))
  }
  if (y < 2005) {
    const t = y - 2000
    return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + 0.00002373599 * t))))
  }
  if (y < 2050) {
    const t = y - 2000
    return 62.92 + t * (0.32217 + 0.005589 * t)
  }
  return -20 + 32 * ((y - 1820) / 100) ** 2 - 0.5628 * (2150 - y)
}

/** Julian day of 0h UT on a Gregorian date. */
export function julianDay(year, month, day) {
  return Date.UTC(year, month - 1, day) / 1000 / DAY_S + UNIX_EPOCH_JD
}

/**
 * Where an instant given in TT falls in China's civil time: `day` counts days from 1970-01-01
 * (the same count `Date.UTC(...) / 86400000` gives), `seconds` is the time of day, `zone` the
 * offset from UT in seconds that applied.
 */
export function civilTime(jde) {
  const ut = (jde - UNIX_EPOCH_JD) * DAY_S - deltaT(jde)
  const zone = ut + BEIJING_MEAN_TIME_S < STANDARD_TIME_FROM ? BEIJING_MEAN_TIME_S : STANDARD_TIME_S
  const local = ut + zone
  const day = Math.floor(local / DAY_S)
  return { day, seconds: local - day * DAY_S, zone }
}

const clock = (seconds) => {
  const s = Math.round(seconds)
  return [Math.floor(s / 3600), Math.floor(s / 60) % 60, s % 60].map((n) => String(n).padStart(2, '0')).join(':')
}

/** "1929-01-10 23:59:12 (UTC+8)", for reports; local mean time also shows its UTC+8 clock. */
export function formatCivil({ day, seconds, zone }) {
  const date = new Date(day * DAY_S * 1000).toISOString().slice(0, 10)
  if (zone === STANDARD_TIME_S) return `${date} ${clock(seconds)} (UTC+8)`
  const standard = (seconds - zone + STANDARD_TIME_S + DAY_S) % DAY_S
  return `${date} ${clock(seconds)} (UTC+7:45:40; ${clock(standard)} at UTC+8)`
}
