// Reads uploaded workbooks away from the service's own thread (see readSheetRows in excel.mjs):
// each message is {id, buffer}, each answer {id, rows} or {id, error}.
import { parentPort } from 'node:worker_threads'
import { sheetRowsOf } from './excel.mjs'

parentPort.on('message', async ({ id, buffer }) => {
  try {
    parentPort.postMessage({ id, rows: await sheetRowsOf(Buffer.from(buffer)) })
  } catch (error) {
    parentPort.postMessage({ id, error: error.message })
  }
})
