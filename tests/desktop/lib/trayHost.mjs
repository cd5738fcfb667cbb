// The real tray under Xvfb: trayer as the XEmbed tray host at the top right of the screen, the
// screen read back as RGB pixels, and the program's tray menu driven with xdotool (a right click
// on the icon, then the keyboard through the menu).
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import { startProcess } from './harness.mjs'

const run = promisify(execFile)
const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

export const TRAY_WIDTH = 120
export const TRAY_HEIGHT = 32
export const BADGE_BLUE = [24, 144, 255] // badge background of a work phase
export const WHITE = [255, 255, 255]

/** Starts trayer at the top right, opaque; answers the process (`pid`, `stop()`) of startProcess. */
export function startTrayHost() {
  return startProcess('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'pixel', '--width', String(TRAY_WIDTH),
    '--heighttype', 'pixel', '--height', String(TRAY_HEIGHT), '--SetDockType', 'true', '--transparent', 'false'])
}

/** The whole screen as {width, height, pixels} (RGB bytes). */
export async function screen() {
  const { stdout } = await run('/usr/bin/import', ['-window', 'root', '-depth', '8', 'ppm:-'], {
    encoding: 'buffer',
    maxBuffer: 64 * 1024 * 1024,
  })
  const header = stdout.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/)
  if (!header || header[3] !== '255') throw new Error('unexpected screenshot format')
  return { width: Number(header[1]), height: Number(header[2]), pixels: stdout.subarray(header[0].length) }
}

/** Pixels of one colour inside a rectangle (the whole screen by default). */
export function countColour({ width, height, pixels }, [r, g, b], area = { x: 0, y: 0, w: width, h: height }) {
  let n = 0
  for (let y = area.y; y < Math.min(height, area.y + area.h); y += 1) {
    for (let x = area.x; x < Math.min(width, area.x + area.w); x += 1) {
      const i = (y * width + x) * 3
      if (pixels[i] === r && pixels[i + 1] === g && pixels[i + 2] === b) n += 1
    }
  }
  return n
}

/** The tray host's strip at the top right of the screen. */
export function trayArea({ width }) {
  return { x: width - TRAY_WIDTH, y: 0, w: TRAY_WIDTH, h: TRAY_HEIGHT }
}

/**
 * The centre of the icon in the tray: the middle of the coloured pixels (the host and the screen
 * around it are grey or black) in the strip at the top right.
 */
export function trayIconPoint(shot) {
  const area = trayArea(shot)
  const { width, pixels } = shot
  const xs = []
  for (let y = area.y; y < area.y + area.h; y += 1) {
    for (let x = area.x; x < area.x + area.w; x += 1) {
      const i = (y * width + x) * 3
      const spread = Math.max(pixels[i], pixels[i + 1], pixels[i + 2]) - Math.min(pixels[i], pixels[i + 1], pixels[i + 2])
      if (spread > 60) xs.push(x)
    }
  }
  if (xs.length < 20) return null
  xs.sort((a, b) => a - b)
  return { x: Math.round((xs[0] + xs.at(-1)) / 2), y: Math.floor(area.h / 2) }
}

/** Clicks a point of the screen with a mouse button (1 left, 3 right). */
export async function clickAt({ x, y }, button = 1) {
  await run('xdotool', ['mousemove', '--sync', String(x), String(y)])
  await run('xdotool', ['click', String(button)])
}

/** Presses keys one after another (xdotool key names), with a short pause for the menus. */
export async function pressKeys(keys) {
  for (const key of keys) {
    await run('xdotool', ['key', key])
    await delay(150)
  }
}

/** Mapped menu windows of the program `pid` (GTK pop-up menus carry the program's window class). */
export async function menuWindowCount(pid) {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid), ''])
    let n = 0
    for (const id of stdout.split('\n').filter(Boolean)) {
      const { stdout: type } = await run('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE'])
      if (/MENU/.test(type)) n++
    }
    return n
  } catch {
    return 0
  }
}
