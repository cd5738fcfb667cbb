// Mounts kit components as the booted application has them: the component library, the `$api`
// aggregate, and a permission directive over a fixed list of granted codes.
import { mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { createPermissionCheck, PERMISSION_CHECK } from '../../directives/permission.js'

export function permissionDirective(granted) {
  return {
    mounted(el, binding) {
      const codes = Array.isArray(binding.value) ? binding.value : [binding.value]
      if (!codes.some((c) => granted.includes(c))) el.parentNode?.removeChild(el)
    },
  }
}

export function mountKit(
  component,
  {
    props = {},
    api = {},
    granted = [],
    route = { path: '/system/test', query: {} },
    router,
    attachTo,
    mixins = [],
  } = {},
) {
  return mount(component, {
    props,
    attachTo,
    global: {
      plugins: [ElementPlus],
      mixins,
      directives: { permission: permissionDirective(granted) },
      provide: { [PERMISSION_CHECK]: createPermissionCheck(() => granted) },
      config: { globalProperties: { $api: api, $route: route, $router: router, $icons: ['Edit', 'Delete', 'Search'] } },
    },
  })
}
