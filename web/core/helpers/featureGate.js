// Kept only for the two pages still importing this path while they are being split; the switch
// test lives in core/features/gate.js. Remove once they import it from there.
export { isFeatureEnabled } from '@/core/features/gate.js'
