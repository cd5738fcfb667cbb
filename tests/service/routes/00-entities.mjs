// Generic records for every API object that inherits the common operations, straight from the page
// application's own table of endpoints, so the two cannot drift apart.
import { API_TABLE } from '../../../web/core/api/table.js'
import { registerCrud } from '../crud.mjs'

export default function register(service) {
  for (const objects of Object.values(API_TABLE)) {
    for (const entry of Object.values(objects)) {
      if (!entry.template) continue
      registerCrud(service, entry.serveUrl, { enableDisable: 'enable' in entry.ops, tree: 'tree' in entry.ops })
    }
  }
}
