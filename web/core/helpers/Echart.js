import {
  defineComponent,
  h,
  withDirectives,
  onMounted,
  onBeforeUnmount,
  onActivated,
  onDeactivated,
  ref,
  watch,
  computed,
  markRaw,
} from 'vue'
import { usePageListener } from '../composables/usePageListener.js'
import { toCssSize, darkModeOf } from './chartStyle.js'
import { queueChartJob } from './chartQueue.js'
import { useAppStoreWithOut } from '../stores/app.js'
import { vLoading } from '../directives/loading.js'
import { LOADING_TEXT } from '../constants/loading.js'

const RESIZE_DELAY_MS = 100
// How long a page put aside in the tab bar keeps its charts drawn: switching back and forth
// between a few tabs shows them at once; a page left aside longer gives its canvas back.
export const ASIDE_RELEASE_MS = 30000
// how far below the window's edge a chart is made ahead of being scrolled to
const SEEN_MARGIN_PX = 200

// The chart library is fetched with the first chart that is seen, not with the page: a page's
// requests leave and its frame is drawn while the library still loads.
let library = null
function chartLibrary() {
  library ??= import('./echarts.js').then(
    (module) => module.echarts,
    (error) => {
      library = null
      throw error
    },
  )
  return library
}

/**
 * A chart of the given options that follows dark mode and the size of its container; under a
 * loading mask while `loading` (until its first answer a chart's empty axes would read as "no data").
 * A chart is made once its box is first seen (scrolled to, its dialog or tab opened), each chart in
 * a task of its own: a page of many charts shows its first ones at once and never freezes for all.
 * A chart nobody can see (its page put aside in the tab bar for a while, the window hidden) gives
 * its canvas back and is drawn anew when it shows: a canvas is a full bitmap the web process holds
 * for as long as the chart lives, and kept pages with charts would otherwise hold theirs all day.
 */
export default defineComponent({
  name: 'Echart',
  props: {
    options: { type: Object, required: true },
    width: { type: [Number, String], default: '' },
    height: { type: [Number, String], default: '500px' },
    loading: { type: Boolean, default: false },
    // A click on a part of the chart (a slice, a bar) hands the library's event to `@click`.
    onClick: { type: Function, default: undefined },
  },
  setup(props) {
    const el = ref(null)
    let chart = null
    let resizeTimer = null
    let asideTimer = null
    let content = null
    let observer = null
    let seenObserver = null
    let seen = false
    let unqueue = null
    let alive = true
    const appStore = useAppStoreWithOut()

    const style = computed(() => ({ width: toCssSize(props.width), height: toCssSize(props.height) }))

    const apply = () => {
      if (!chart) return
      // The parent's object receives the field, as the pages expect.
      // eslint-disable-next-line vue/no-mutating-props
      props.options.darkMode = darkModeOf(appStore.getIsDark)
      chart.setOption(props.options)
    }
    // New options in place of the old ones draw anew: merged, a series the new options no longer
    // have would stay on the chart. A change inside the same options merges.
    const replace = (options, before) => {
      if (!chart || options === before) return apply()
      // eslint-disable-next-line vue/no-mutating-props
      props.options.darkMode = darkModeOf(appStore.getIsDark)
      chart.setOption(props.options, { notMerge: true })
    }
    // A chart of a page put aside is out of the document: sized there it would shrink to the
    // library's fallback and be drawn twice more on the way back. Showing the page resizes it, and
    // only when its box changed: the library's resize lays out and draws the whole chart again, and
    // a kept page comes back (its box observed again too) at the size it left with.
    const resize = () => {
      const box = el.value
      if (!chart || !box?.isConnected) return
      if (box.clientWidth === chart.getWidth() && box.clientHeight === chart.getHeight()) return
      chart.resize()
    }
    const onWindowResize = () => {
      clearTimeout(resizeTimer)
      resizeTimer = setTimeout(resize, RESIZE_DELAY_MS)
    }
    const onContentTransition = (event) => {
      if (event.propertyName === 'width') resize()
    }

    const make = (echarts) => {
      unqueue = null
      if (!alive || chart || !el.value || !shown()) return
      chart = markRaw(echarts.init(el.value))
      if (props.onClick) chart.on('click', (event) => props.onClick?.(event))
      apply()
    }
    // a page put aside or a hidden window has no use for a chart until it shows again
    let aside = false
    const shown = () => !aside && !document.hidden
    // Made once seen, after the library came, in the chart queue's next free task.
    const draw = () => {
      if (!seen || chart || unqueue) return
      unqueue = () => {}
      chartLibrary().then(
        (echarts) => {
          if (unqueue) unqueue = queueChartJob(() => make(echarts))
        },
        (error) => {
          unqueue = null
          console.error(error)
        },
      )
    }
    const release = () => {
      unqueue?.()
      unqueue = null
      chart?.dispose()
      chart = null
    }
    const watchSeen = () => {
      if (typeof IntersectionObserver !== 'function') {
        seen = true
        return draw()
      }
      seenObserver = new IntersectionObserver(
        (entries) => {
          if (!entries.some((entry) => entry.isIntersecting)) return
          seen = true
          seenObserver.disconnect()
          seenObserver = null
          draw()
        },
        { rootMargin: `0px 0px ${SEEN_MARGIN_PX}px 0px` },
      )
      seenObserver.observe(el.value)
    }

    onMounted(() => {
      watchSeen()
      content = document.getElementsByClassName('v-layout-content')[0] || null
      content?.addEventListener('transitionend', onContentTransition)
      // A chart drawn while its dialog or drawer was still opening starts with no width: follow
      // the container itself, not only the window.
      if (typeof ResizeObserver === 'function') {
        observer = new ResizeObserver(onWindowResize)
        observer.observe(el.value)
      }
    })
    usePageListener(window, 'resize', onWindowResize)
    // Listened to only while the page is shown: a page put aside has released its chart already.
    usePageListener(document, 'visibilitychange', () => {
      if (document.hidden) release()
      else if (!chart) draw()
    })
    onActivated(() => {
      aside = false
      clearTimeout(asideTimer)
      if (chart) resize()
      else draw()
    })
    onDeactivated(() => {
      aside = true
      clearTimeout(asideTimer)
      asideTimer = setTimeout(release, ASIDE_RELEASE_MS)
    })
    watch(() => props.options, replace, { deep: true })
    watch(() => appStore.getIsDark, apply)
    onBeforeUnmount(() => {
      clearTimeout(resizeTimer)
      clearTimeout(asideTimer)
      content?.removeEventListener('transitionend', onContentTransition)
      observer?.disconnect()
      seenObserver?.disconnect()
      alive = false
      release()
    })

    // The mask lives on an outer box: the chart's drawing library empties the box it draws in.
    return () =>
      withDirectives(
        h(
          'div',
          {
            class: 'v-echart',
            style: style.value,
            'element-loading-text': LOADING_TEXT,
            'data-chart-loading': props.loading ? '' : undefined,
          },
          [h('div', { ref: el, class: 'v-echart__canvas', style: { width: '100%', height: '100%' } })],
        ),
        [[vLoading, props.loading]],
      )
  },
})
