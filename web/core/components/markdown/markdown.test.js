import { describe, expect, it } from 'vitest'
import { mount, flushPromises } from '@vue/test-utils'
import { renderMarkdown } from './sanitize.js'
import MarkdownPreview from './MarkdownPreview.vue'

// What could run: script and SVG elements, event handler attributes, addresses that are not web links.
function liveParts(html) {
  const box = document.createElement('div')
  box.innerHTML = html
  const out = []
  for (const el of box.querySelectorAll('*')) {
    if (/^(script|svg|iframe|object|embed)$/i.test(el.tagName)) out.push(el.tagName)
    for (const attr of el.attributes) {
      if (/^on/i.test(attr.name)) out.push(attr.name)
      if (/^(href|src|xlink:href|action)$/i.test(attr.name) && !/^(https?:|mailto:|#|x$)/i.test(attr.value.trim()))
        out.push(attr.value)
    }
  }
  return out
}

// Raw HTML is off: these hold before the sanitiser runs. The sanitiser itself is tested in the
// browser (its DOM work needs a real engine).
describe('safe Markdown', () => {
  it.each([
    ['a script tag', '<script>window.__x = 1</script>'],
    ['an onerror handler', '<img src=x onerror="window.__x=1">'],
    ['a javascript: link', '[点我](javascript:alert(1))'],
    ['an SVG with a script', '<svg><script>alert(1)</script></svg>'],
    ['an autolinked javascript address', '<javascript:alert(1)>'],
    ['a data: link', '[x](data:text/html;base64,PHNjcmlwdD4=)'],
    ['a reference link to javascript', '[a][r]\n\n[r]: javascript:alert(1)'],
    ['an image with a javascript source', '![x](javascript:alert(1))'],
  ])('%s renders inert', (_, source) => {
    expect(liveParts(renderMarkdown(source))).toEqual([])
  })

  it('keeps ordinary Markdown', () => {
    const html = renderMarkdown(
      '# 标题\n\n**粗** [站点](https://example.test/a)\n\n| a | b |\n| --- | --- |\n| 1 | 2 |',
    )
    expect(html).toContain('<h1>标题</h1>')
    expect(html).toContain('<strong>粗</strong>')
    expect(html).toContain('href="https://example.test/a"')
    expect(html).toContain('<table>')
  })
})

describe('MarkdownPreview contents', () => {
  it('indents from the smallest level: level 2 at 12 px, level 3 at 28 px', async () => {
    const wrapper = mount(MarkdownPreview, { props: { text: '## 甲\n\n### 乙\n\n## 丙' } })
    await flushPromises()
    const lines = wrapper.findAll('[data-toc-line]')
    expect(lines.map((l) => [l.text(), l.attributes('style')])).toEqual([
      ['甲', 'padding-left: 12px;'],
      ['乙', 'padding-left: 28px;'],
      ['丙', 'padding-left: 12px;'],
    ])
    await lines[1].trigger('click')
    expect(lines[1].classes()).toContain('is-active')
  })

  it('titles the contents "目录" with a drawn icon, not an emoji glyph that needs a colour font', async () => {
    const wrapper = mount(MarkdownPreview, { props: { text: '## 甲' } })
    await flushPromises()
    const title = wrapper.find('.markdown-preview__toc-title')
    expect(title.text()).toBe('目录')
    expect(title.find('svg').exists()).toBe(true)
  })

  it('shows no contents without headings or when switched off, and follows a new text', async () => {
    const wrapper = mount(MarkdownPreview, { props: { text: '只是一段话' } })
    await flushPromises()
    expect(wrapper.find('[data-toc]').exists()).toBe(false)
    await wrapper.setProps({ text: '# 新标题' })
    await flushPromises()
    expect(wrapper.findAll('[data-toc-line]').map((l) => l.text())).toEqual(['新标题'])
    await wrapper.setProps({ showToc: false })
    expect(wrapper.find('[data-toc]').exists()).toBe(false)
  })
})
