// The message function of a message type ("info", "warning", "error").
import { error, info, warning } from '@/core/mixins/feedback.js'

const BY_TYPE = { info, warning, error }
export const feedbackOf = (type) => BY_TYPE[type] || info
