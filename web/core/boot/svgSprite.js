// The SVG sprite: one <symbol id="icon-<file name>"> per icon file, drawn by the Icon component
// for names that begin with "svg-icon:".

export const SPRITE_ID = '__svg__icons__dom__'

function fileStem(file) {
  return file
    .split('/')
    .pop()
    .replace(/\.svg$/i, '')
}

/** One symbol per SVG file text; the root <svg> element's attributes become the symbol's. */
export function buildSymbols(files, doc = document) {
  const parser = new DOMParser()
  const symbols = []
  for (const [file, text] of Object.entries(files)) {
    const svg = parser.parseFromString(String(text), 'image/svg+xml').documentElement
    if (!svg || svg.nodeName.toLowerCase() !== 'svg') continue
    const symbol = doc.createElementNS('http://www.w3.org/2000/svg', 'symbol')
    symbol.setAttribute('id', `icon-${fileStem(file)}`)
    const viewBox = svg.getAttribute('viewBox')
    if (viewBox) symbol.setAttribute('viewBox', viewBox)
    for (const child of [...svg.childNodes]) symbol.appendChild(doc.importNode(child, true))
    symbols.push(symbol)
  }
  return symbols
}

/** Puts the hidden sprite into the body, before its last child; reuses an existing sprite. */
export function mountSvgSprite(files, doc = document) {
  const insert = () => {
    let sprite = doc.getElementById(SPRITE_ID)
    if (!sprite) {
      sprite = doc.createElementNS('http://www.w3.org/2000/svg', 'svg')
      sprite.setAttribute('id', SPRITE_ID)
      sprite.setAttribute('aria-hidden', 'true')
      sprite.setAttribute('style', 'position:absolute;width:0;height:0;overflow:hidden')
      doc.body.insertBefore(sprite, doc.body.lastChild)
    }
    sprite.replaceChildren(...buildSymbols(files, doc))
    return sprite
  }
  if (doc.readyState === 'loading') {
    doc.addEventListener('DOMContentLoaded', insert, { once: true })
    return null
  }
  return insert()
}
