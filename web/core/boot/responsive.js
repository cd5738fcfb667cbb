// What a window width means for the frame: below 768 px the app is in mobile mode.

export const MOBILE_MAX_WIDTH = 767

/**
 * @returns {{mobile: boolean, leftMenuMinWidth: string, collapse?: true, layout?: 'classic'}}
 *          collapse/layout are present only when they must change.
 */
export function responsiveState(width, layout) {
  if (width <= MOBILE_MAX_WIDTH) {
    const state = { mobile: true, leftMenuMinWidth: '0', collapse: true }
    if (layout !== 'classic') state.layout = 'classic'
    return state
  }
  return { mobile: false, leftMenuMinWidth: '64px' }
}
