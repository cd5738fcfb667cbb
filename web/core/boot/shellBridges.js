// Loaders of the shell bridges that the root component starts inside the shell. Each entry loads
// its module on demand so the sign-in screen never carries it:
//   updater: () => import(<updater bridge module>)  -> { initUpdaterBridge }
//   tray:    () => import(<tray bridge module>)     -> { initTrayBridge }
// A bridge module adds its line here when it lands.
export const shellBridgeLoaders = {
  updater: () => import('@/core/bridges/updaterBridge.js'),
  tray: () => import('@/core/bridges/trayBridge.js'),
}
