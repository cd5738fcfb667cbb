import { describe, expect, it } from 'vitest'
import { dictionaryLabelMap, parseHolidayImport } from './holidayImport.js'

const row = (text, map) => parseHolidayImport(text, map)[0]

describe('parseHolidayImport', () => {
  it.each([
    [
      '2026/1/1，休(元旦),元旦',
      { date: '2026-01-01', dayType: 'HOLIDAY', dayTypeName: '休息日', name: '元旦', error: '' },
    ],
    ['2026-02-30,休息日,x', { date: '2026-02-30', dayType: 'HOLIDAY', error: '日期格式不合法（应为 2026-10-01）' }],
    ['2026-10-08,workday,国庆调休', { date: '2026-10-08', dayType: 'WORKDAY', dayTypeName: '补班工作日', error: '' }],
    ['2026-10-01', { date: '2026-10-01', dayType: '', error: '格式应为「日期,类型,名称」' }],
    ['2026-10-01,休息日', { dayType: 'HOLIDAY', name: '', error: '' }],
    ['2026-10-01,休息日,国庆节,中秋节', { name: '国庆节,中秋节', error: '' }],
    ['2026-10-01\t法定节假日\t国庆', { dayType: 'HOLIDAY', name: '国庆', error: '' }],
    ['2026-10-01,（调休）补班（周六）,补', { dayType: 'WORKDAY', error: '' }],
    ['2026-10-01,放假日,国庆', { dayType: '', error: '类型无法识别（应为休息日或补班工作日）' }],
    ['26-10-01,休,x', { date: '26-10-01', error: '日期格式不合法（应为 2026-10-01）' }],
    ['<b>2026-10-01</b>,休,x', { date: '<b>2026-10-01</b>', error: '日期格式不合法（应为 2026-10-01）' }],
  ])('%s', (text, expected) => {
    expect(row(text)).toMatchObject(expected)
  })

  it('counts blank lines in line numbers and accepts CR LF', () => {
    const rows = parseHolidayImport('2026-10-01,休,国庆\r\n\r\n  \n2026-10-10,补班,调休\n')
    expect(rows.map((r) => [r.lineNo, r.date, r.dayType])).toEqual([
      [1, '2026-10-01', 'HOLIDAY'],
      [4, '2026-10-10', 'WORKDAY'],
    ])
  })

  it('resolves relabelled dictionary words first and names the type by the dictionary', () => {
    const map = dictionaryLabelMap([
      { label: ' 放假日 ', code: 'HOLIDAY' },
      { name: '补班日', code: 'WORKDAY' },
      { label: '', code: 'X' },
    ])
    expect(row('2026-10-01,放假日,国庆', map)).toMatchObject({ dayType: 'HOLIDAY', dayTypeName: '放假日', error: '' })
    expect(row('2026-10-10,上班,调休', map)).toMatchObject({ dayType: 'WORKDAY', dayTypeName: '补班日' })
  })
})
