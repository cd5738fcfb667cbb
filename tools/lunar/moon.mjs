// True new moons from the mean lunation plus periodic terms in the Sun's and Moon's anomalies and
// the Moon's argument of latitude, and the fourteen planetary terms (the textbook's method for
// the phases of the Moon): a few seconds from the full lunar theory over 1890-2110.

const DEG = Math.PI / 180
const SYNODIC_MONTH = 29.530588861
// JDE of the mean new moon of 2000 January 6, lunation 0.
const LUNATION_ZERO = 2451550.09766

const sin = (deg) => Math.sin(deg * DEG)

// Planetary arguments [constant, rate per lunation, amplitude in days, T² coefficient].
const PLANETARY = [
  [299.77, 0.107408, 0.000325, -0.009173],
  [251.88, 0.016321, 0.000165],
  [251.83, 26.651886, 0.000164],
  [349.42, 36.412478, 0.000126],
  [84.66, 18.206239, 0.00011],
  [141.74, 53.303771, 0.000062],
  [207.14, 2.453732, 0.00006],
  [154.84, 7.30686, 0.000056],
  [34.52, 27.261239, 0.000047],
  [207.19, 0.121824, 0.000042],
  [291.34, 1.844379, 0.00004],
  [161.72, 24.198154, 0.000037],
  [239.56, 25.513099, 0.000035],
  [331.55, 3.592518, 0.000023],
]

/** Julian ephemeris day of the true new moon of lunation k (k = 0: 2000 January 6). */
export function newMoon(k) {
  const T = k / 1236.85
  const T2 = T * T
  const T3 = T2 * T
  const T4 = T3 * T
  const mean = LUNATION_ZERO + SYNODIC_MONTH * k + 0.00015437 * T2 - 0.00000015 * T3 + 0.00000000073 * T4
  // Eccentricity of the Earth's orbit shrinks the terms in the Sun's anomaly.
  const E = 1 - 0.002516 * T - 0.0000074 * T2
  const M = 2.5534 + 29.1053567 * k - 0.0000014 * T2 - 0.00000011 * T3
  const Mp = 201.5643 + 385.81693528 * k + 0.0107582 * T2 + 0.00001238 * T3 - 0.000000058 * T4
  const F = 160.7108 + 390.67050284 * k - 0.0016118 * T2 - 0.00000227 * T3 + 0.000000011 * T4
  const Om = 124.7746 - 1.56375588 * k + 0.0020672 * T2 + 0.00000215 * T3

  const periodic =
    -0.4072 * sin(Mp) +
    0.17241 * E * sin(M) +
    0.01608 * sin(2 * Mp) +
    0.01039 * sin(2 * F) +
    0.00739 * E * sin(Mp - M) -
    0.00514 * E * sin(Mp + M) +
    0.00208 * E * E * sin(2 * M) -
    0.00111 * sin(Mp - 2 * F) -
    0.00057 * sin(Mp + 2 * F) +
    0.00056 * E * sin(2 * Mp + M) -
    0.00042 * sin(3 * Mp) +
    0.00042 * E * sin(M + 2 * F) +
    0.00038 * E * sin(M - 2 * F) -
    0.00024 * E * sin(2 * Mp - M) -
    0.00017 * sin(Om) -
    0.00007 * sin(Mp + 2 * M) +
    0.00004 * sin(2 * Mp - 2 * F) +
    0.00004 * sin(3 * M) +
    0.00003 * sin(Mp + M - 2 * F) +
    0.00003 * sin(2 * Mp + 2 * F) -
    0.00003 * sin(Mp + M + 2 * F) +
    0.00003 * sin(Mp - M + 2 * F) -
    0.00002 * sin(Mp - M - 2 * F) -
    0.00002 * sin(3 * Mp + M) +
    0.00002 * sin(4 * Mp)

  let planetary = 0
  for (const [a, rate, amp, quadratic = 0] of PLANETARY) planetary += amp * sin(a + rate * k + quadratic * T2)
  return mean + periodic + planetary
}

/** The lunation numbers whose new moons may fall between two Julian days. */
export function lunationsBetween(jdFrom, jdTo) {
  const first = Math.floor((jdFrom - LUNATION_ZERO) / SYNODIC_MONTH) - 1
  const last = Math.ceil((jdTo - LUNATION_ZERO) / SYNODIC_MONTH) + 1
  const ks = []
  for (let k = first; k <= last; k++) ks.push(k)
  return ks
}
