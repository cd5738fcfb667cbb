// Runs first in the page of the phase-marks build (bench/phase-marks.vite.config.mjs), the same in
// both engines. When the sign-in form is in the document it times a forced style and layout of the
// page as it then stands, waits for the next frame and the task after it (the frame drawn), then
// times full restyles with every sheet and without the component library's sheet, and prints
// everything the engine recorded (navigation and resource timing, the chunks' marks, paint timing)
// as one line: "ORVELA-PHASES <base64 of JSON>".
;(() => {
  const FORM = '[data-form="login"]'
  const now = () => performance.now()
  const at = { firstScript: now() }

  // Style and layout of the whole document from scratch: hidden, then shown again, in one task
  // (nothing is drawn in between). Median of a few tries.
  const restyle = () => {
    const times = []
    const root = document.documentElement
    for (let i = 0; i < 5; i += 1) {
      const start = now()
      root.style.display = 'none'
      void root.offsetHeight
      root.style.display = ''
      void root.offsetHeight
      times.push(now() - start)
    }
    return times.sort((a, b) => a - b)[2]
  }

  const rulesOf = (sheet) => {
    try {
      return sheet.cssRules
    } catch {
      return []
    }
  }

  // The component library's sheet: the one with the most rules for its own classes.
  const sheets = () => {
    const list = [...document.styleSheets].map((sheet) => {
      const rules = [...rulesOf(sheet)]
      const library = rules.filter((r) => r.selectorText && r.selectorText.startsWith('.el-')).length
      return { sheet, href: sheet.href || '(inline)', rules: rules.length, library }
    })
    return list
  }

  const sheetExperiment = () => {
    const list = sheets()
    const all = restyle()
    const library = list.reduce((best, s) => (!best || s.library > best.library ? s : best), null)
    let withoutLibrary = null
    if (library && library.library) {
      library.sheet.disabled = true
      withoutLibrary = restyle()
      library.sheet.disabled = false
      void document.documentElement.offsetHeight
    }
    return {
      restyleAll: all,
      restyleWithoutLibrary: withoutLibrary,
      librarySheet: library ? library.href : null,
      sheets: list.map(({ href, rules, library: own }) => ({ href, rules, library: own })),
      elements: document.getElementsByTagName('*').length,
    }
  }

  const pick = (entry, fields) => Object.fromEntries(fields.map((f) => [f, entry[f]]))

  const report = () => {
    const navigation = performance.getEntriesByType('navigation')[0]
    const data = {
      at,
      timeOrigin: performance.timeOrigin,
      navigation: navigation
        ? pick(navigation, [
            'startTime',
            'fetchStart',
            'requestStart',
            'responseStart',
            'responseEnd',
            'domInteractive',
            'domContentLoadedEventStart',
            'domContentLoadedEventEnd',
            'loadEventEnd',
          ])
        : null,
      resources: performance
        .getEntriesByType('resource')
        .map((e) =>
          pick(e, [
            'name',
            'initiatorType',
            'startTime',
            'fetchStart',
            'requestStart',
            'responseStart',
            'responseEnd',
            'transferSize',
            'encodedBodySize',
            'decodedBodySize',
          ]),
        ),
      marks: performance
        .getEntriesByType('mark')
        .filter((m) => m.name.startsWith('orvela-chunk-') || m.name.startsWith('orvela-boot-'))
        .map((m) => [m.name, m.startTime]),
      paint: performance.getEntriesByType('paint').map((p) => [p.name, p.startTime]),
      sheets: sheetExperiment(),
    }
    console.info('ORVELA-PHASES ' + btoa(JSON.stringify(data)))
  }

  const observer = new MutationObserver(() => {
    if (!document.querySelector(FORM)) return
    observer.disconnect()
    at.form = now()
    // the form's style and layout as the sheets loaded by now give it
    void document.documentElement.offsetHeight
    at.formLaidOut = now()
    requestAnimationFrame(() => {
      at.frame = now()
      // the task after the frame's callbacks runs once the frame was drawn
      setTimeout(() => {
        at.drawn = now()
        report()
      }, 0)
    })
  })
  observer.observe(document.documentElement, { childList: true, subtree: true })
})()
