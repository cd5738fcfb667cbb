import { describe, it } from 'vitest'
import { RuleTester } from 'eslint'
import vueParser from 'vue-eslint-parser'
import scopedStyles from './eslintScopedStyles.mjs'

RuleTester.describe = describe
RuleTester.it = it
const tester = new RuleTester({ languageOptions: { parser: vueParser, ecmaVersion: 'latest', sourceType: 'module' } })

const component = (css, attrs = 'scoped') =>
  `<template><div class="page" /></template>\n<style ${attrs}>\n${css}\n</style>\n`

tester.run('global-whole-selector', scopedStyles.rules['global-whole-selector'], {
  valid: [
    ':global(.el-popper.habit-tip) { color: red; }',
    ':global(.a), .b { color: red; }',
    '.a :deep(.b) { color: red; }',
    '.a { color: red; }\n@media (max-width: 600px) { .a { color: blue; } }',
    '/* :global(.page.is-busy) .button { display: none } */\n.button.is-busy { opacity: 0.6; }',
  ]
    .map((css) => ({ code: component(css), filename: 'Card.vue' }))
    // outside a scoped block the compiler leaves selectors as they are
    .concat([{ code: component(':global(.a) .b { color: red; }', ''), filename: 'Card.vue' }]),
  invalid: [
    // the page hidden whole instead of its buttons
    [':global(.habit-page.is-busy) .habit-check {\n  display: none;\n}', ':global(.habit-page.is-busy) .habit-check'],
    ['.card :global(.el-button) { color: red; }', '.card :global(.el-button)'],
    ['.a { color: red; }\n.x,\n::v-global(.b) > .c { color: red; }', '::v-global(.b) > .c'],
    [':global(.a):hover { color: red; }', ':global(.a):hover'],
  ].map(([css, selector]) => ({
    code: component(css),
    filename: 'Card.vue',
    errors: [
      { messageId: 'dropped', data: { selector, rest: selector.replace(/::?(v-)?global\([^)]*\)/, '').trim() } },
    ],
  })),
})
