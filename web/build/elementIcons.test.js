import { describe, expect, it } from 'vitest'
import { defineComponent, h } from 'vue'
import { mount } from '@vue/test-utils'
import * as packageIcons from '@element-plus/icons-vue'
import iconNames from 'virtual:element-icon-names'
import iconLoaders from 'virtual:element-icon-loaders'
import { iconModuleText, splitIconModule } from './elementIcons.mjs'

describe('library icons one by one', () => {
  const icons = splitIconModule(iconModuleText())

  it('cuts the package module into exactly its exported icons, each module naming only its own', () => {
    expect([...icons.keys()].sort()).toEqual(Object.keys(packageIcons).sort())
    for (const [name, text] of icons) {
      expect(text.match(/\bname: "([A-Za-z0-9]+)"/g)).toEqual([`name: "${name}"`])
      expect(text).not.toMatch(/^export \{/m)
    }
  })

  it('registers a loader per name that draws the same picture as the package icon', async () => {
    expect(iconNames).toEqual([...icons.keys()])
    for (const name of ['AddLocation', 'ChatDotRound', 'ZoomOut']) {
      const { default: alone } = await iconLoaders[name]()
      expect(alone.name).toBe(name)
      const draw = (icon) => mount(defineComponent({ render: () => h(icon) })).html()
      expect(draw(alone)).toBe(draw(packageIcons[name]))
    }
  })
})
