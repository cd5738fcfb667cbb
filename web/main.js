import { createApp, h } from 'vue'

const app = createApp({ render: () => h('div', { id: 'boot-ready' }, 'Orvela') })
app.mount('#app')
