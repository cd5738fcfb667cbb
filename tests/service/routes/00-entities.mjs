// A record type for every API object of the page application, straight from its own table of
// endpoints, so the two cannot drift apart: each serves the generic operations it really has, and
// plug-ins add schemas, names and the operations of their own (see records.mjs).
import { API_TABLE } from '../../../web/core/api/table.js'

export default function register(service) {
  for (const objects of Object.values(API_TABLE)) {
    for (const entry of Object.values(objects)) {
      if (entry.serveUrl?.endsWith('/')) service.records.define(entry.serveUrl)
    }
  }
}
