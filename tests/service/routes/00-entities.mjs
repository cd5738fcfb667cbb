// A record type for every record family of the back end (endpoints.mjs): each serves the generic
// operations it really has, and plug-ins add schemas, names and the operations of their own (see
// records.mjs).
import { RECORD_FAMILIES } from '../endpoints.mjs'

export default function register(service) {
  for (const serveUrl of RECORD_FAMILIES.keys()) service.records.define(serveUrl)
}
