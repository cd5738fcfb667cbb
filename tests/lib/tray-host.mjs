// The real tray under Xvfb: trayer as the XEmbed tray host at the top right of the screen, the
// screen read back as RGB pixels, and the program's tray menu driven with xdotool (a right click
// on the icon, then the keyboard through the menu).
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import { waitUntil } from './helpers.mjs'
import { startProcess, windowGeometry, xdotool } from './desktop.mjs'

const run = promisify(execFile)
const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

const TRAY_WIDTH = 120
const TRAY_HEIGHT = 32
export const BADGE_BLUE = [24, 144, 255] // badge background of a work phase
export const WHITE = [255, 255, 255]

/** Starts trayer at the top right, opaque; answers the process (`pid`, `stop()`) of startProcess. */
export function startTrayHost() {
  return startProcess('trayer', [
    '--edge',
    'top',
    '--align',
    'right',
    '--widthtype',
    'pixel',
    '--width',
    String(TRAY_WIDTH),
    '--heighttype',
    'pixel',
    '--height',
    String(TRAY_HEIGHT),
    '--SetDockType',
    'true',
    '--transparent',
    'false',
  ])
}

/** The whole screen as {width, height, pixels} (RGB bytes). */
export async function screen() {
  const { stdout } = await run('/usr/bin/import', ['-window', 'root', '-depth', '8', 'ppm:-'], {
    encoding: 'buffer',
    maxBuffer: 64 * 1024 * 1024,
  })
  const header = stdout
    .subarray(0, 64)
    .toString('latin1')
    .match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/)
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

/**
 * The icon's window inside the tray host `host` (a process of startTrayHost), as the X server
 * places it now: {id, x, y, width, height}, or null before the icon is embedded. Read from the
 * window tree, not from pixels: the main window can cover part of the host's strip.
 */
export async function trayIconGeometry(host) {
  const ids = (await xdotool('search', '--onlyvisible', '--pid', host.pid, '')).split('\n').filter(Boolean)
  const { stdout } = await run('xwininfo', ['-root', '-tree'])
  // trayer's own window, then the embedded icon: the smallest mapped child of the tray's window.
  const trayer = []
  for (const id of ids) trayer.push({ id, ...(await windowGeometry(id)) })
  const panel = trayer.sort((a, b) => b.width - a.width)[0]
  if (!panel) return null
  const children = [
    ...stdout.matchAll(/^\s+(0x[0-9a-f]+) .*?: \(.*?\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)/gm),
  ]
    .map((m) => ({ id: m[1], width: Number(m[2]), height: Number(m[3]), x: Number(m[4]), y: Number(m[5]) }))
    .filter((w) => w.width >= 16 && w.width <= 64 && w.height >= 16 && w.height <= 64)
    .filter(
      (w) =>
        w.x >= panel.x &&
        w.y >= panel.y &&
        w.x + w.width <= panel.x + panel.width &&
        w.y + w.height <= panel.y + panel.height,
    )
  return children[0] ?? null
}

/** The icon's rectangle as an area of countColour. */
export const iconArea = ({ x, y, width, height }) => ({ x, y, w: width, h: height })

/**
 * Opens the tray menu of the program `pid` with a right click on the centre of the icon in `host`,
 * where the icon is at the moment of the click (the host lays its icons out again as they come).
 */
export async function openTrayMenu(host, pid) {
  await waitUntil(async () => (await menuWindowCount(pid)) === 0, { message: 'waiting for no open menu' })
  const icon = await waitUntil(() => trayIconGeometry(host), { message: 'waiting for the icon in the tray host' })
  await clickAt({ x: icon.x + Math.floor(icon.width / 2), y: icon.y + Math.floor(icon.height / 2) }, 3)
  await waitUntil(async () => (await menuWindowCount(pid)) === 1, { message: 'waiting for the tray menu' })
}

/**
 * Clicks a point of the screen with a mouse button (1 left, 3 right). One xdotool call: the server
 * takes the move and the click in order. (`mousemove --sync` waits out its whole timeout, about
 * 15 s, when the pointer already stands on the point, as it does from the second click on the icon.)
 */
export async function clickAt({ x, y }, button = 1) {
  await xdotool('mousemove', x, y, 'click', button)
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
