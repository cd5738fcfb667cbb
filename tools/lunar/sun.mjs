// The Sun's apparent geocentric longitude and the moments of the 24 solar terms.
import { nutationInLongitude } from './nutation.mjs'
import { J2000, julianDay } from './time.mjs'
import { EARTH_L, EARTH_R } from './vsop87Earth.mjs'

const RAD_TO_DEG = 180 / Math.PI
const ARCSEC = 1 / 3600
const TROPICAL_YEAR = 365.24219

/** Σ τ^i · Σ A·cos(B + C·τ) over the series, in units of 1e-8. */
function sumSeries(series, tau) {
  let total = 0
  for (let i = series.length - 1; i >= 0; i--) {
    let s = 0
    for (const [a, b, c] of series[i]) s += a * Math.cos(b + c * tau)
    total = total * tau + s
  }
  return total
}

const norm360 = (deg) => ((deg % 360) + 360) % 360

/** The Earth's heliocentric longitude (ecliptic and equinox of date) in radians, 0-2π. */
export function earthLongitude(jde, series = EARTH_L) {
  const l = sumSeries(series, (jde - J2000) / 365250) / 1e8
  return ((l % (2 * Math.PI)) + 2 * Math.PI) % (2 * Math.PI)
}

/**
 * Apparent geocentric longitude of the Sun in degrees (true equinox of date) at a Julian
 * ephemeris day: the Earth's heliocentric position turned around, moved to the FK5 frame,
 * then nutation and annual aberration added.
 */
export function sunApparentLongitude(jde, series = EARTH_L) {
  const tau = (jde - J2000) / 365250
  const T = tau * 10
  const L = earthLongitude(jde, series) * RAD_TO_DEG
  const R = sumSeries(EARTH_R, tau) / 1e8
  const geometric = L + 180 - 0.09033 * ARCSEC
  const aberration = (-20.4898 * ARCSEC) / R
  return norm360(geometric + nutationInLongitude(T) + aberration)
}

/** Longitude the Sun reaches at term n of a solar year: 1 小寒 285°, 2 大寒 300°, … 24 冬至 270°. */
export const termLongitude = (n) => (285 + 15 * (n - 1)) % 360

/**
 * Julian ephemeris day at which the Sun's apparent longitude reaches `longitude`, searched near
 * `guess` (within a few days); Newton steps on the Sun's mean motion converge to well under 1 ms.
 */
export function sunReachesLongitude(longitude, guess, series = EARTH_L) {
  let jde = guess
  for (let i = 0; i < 20; i++) {
    let diff = norm360(longitude - sunApparentLongitude(jde, series))
    if (diff > 180) diff -= 360
    const step = (diff * TROPICAL_YEAR) / 360
    jde += step
    if (Math.abs(step) < 1e-9) return jde
  }
  throw new Error(`solar longitude ${longitude}° did not converge near JD ${guess}`)
}

/** JDE of solar term n (1 小寒 … 24 冬至) of Gregorian year `year`. */
export function solarTerm(year, n, series = EARTH_L) {
  // 小寒 comes about 5 January; the terms then follow every 1/24 of a year.
  const guess = julianDay(year, 1, 5) + ((n - 1) * TROPICAL_YEAR) / 24
  return sunReachesLongitude(termLongitude(n), guess, series)
}
