import { describe, expect, it } from 'vitest'
import { createDropCheck } from './dropCheck.js'

describe('the drop check of an area', () => {
  it('refuses a code the area holds and keeps an answer for 500 ms', () => {
    let time = 0
    const entries = [{ code: 'name' }]
    const check = createDropCheck(
      () => entries,
      () => time,
    )
    expect(check.accepts('name')).toBe(false)
    expect(check.accepts('days')).toBe(true)
    entries.push({ code: 'days' })
    time = 499
    expect(check.accepts('days')).toBe(true)
    time = 500
    expect(check.accepts('days')).toBe(false)
  })

  it('asks again after the area reloads', () => {
    const entries = []
    const check = createDropCheck(
      () => entries,
      () => 0,
    )
    expect(check.accepts('name')).toBe(true)
    entries.push({ code: 'name' })
    check.forget()
    expect(check.accepts('name')).toBe(false)
  })
})
