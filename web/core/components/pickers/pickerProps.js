// Props every picker component shares: the bound value and the entity it picks from.
import { defineComponent, h, ref } from 'vue'

export function pickerProps(defaults = {}) {
  return {
    modelValue: { type: String, default: '' },
    moduleCode: { type: String, default: 'system' },
    entityType: { type: String, required: true },
    api: { type: Object, default: null },
    title: { type: String, default: '' },
    width: { type: String, default: defaults.width || '300px' },
  }
}

/**
 * A named picker of one entity: `base` (a picker component) with the entity and texts fixed.
 * Exposes `init`, so pages can open a dialog-only picker themselves.
 */
export function definePicker(name, base, fixed, label) {
  return defineComponent({
    name,
    label,
    inheritAttrs: false,
    setup(_props, { attrs, expose }) {
      const inner = ref()
      expose({ init: (arg) => inner.value.init(arg) })
      return () => h(base, { ...attrs, ...fixed, ref: inner })
    },
  })
}
