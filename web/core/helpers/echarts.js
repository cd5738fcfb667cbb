import * as echarts from 'echarts/core'
import {
  BarChart,
  LineChart,
  PieChart,
  HeatmapChart,
  RadarChart,
  GaugeChart,
  ScatterChart,
  FunnelChart,
} from 'echarts/charts'
import {
  TitleComponent,
  TooltipComponent,
  LegendComponent,
  GridComponent,
  DatasetComponent,
  TransformComponent,
  DataZoomComponent,
  VisualMapComponent,
  MarkLineComponent,
  MarkPointComponent,
  MarkAreaComponent,
  CalendarComponent,
  ToolboxComponent,
} from 'echarts/components'
import { LabelLayout, UniversalTransition } from 'echarts/features'
import { CanvasRenderer } from 'echarts/renderers'

// The chart types and parts the statistics, habit, learning and usage analytics pages draw.
echarts.use([
  BarChart,
  LineChart,
  PieChart,
  HeatmapChart,
  RadarChart,
  GaugeChart,
  ScatterChart,
  FunnelChart,
  TitleComponent,
  TooltipComponent,
  LegendComponent,
  GridComponent,
  DatasetComponent,
  TransformComponent,
  DataZoomComponent,
  VisualMapComponent,
  MarkLineComponent,
  MarkPointComponent,
  MarkAreaComponent,
  CalendarComponent,
  ToolboxComponent,
  LabelLayout,
  UniversalTransition,
  CanvasRenderer,
])

export { echarts }

/** A number is taken as pixels, a text as written. */
export function toCssSize(value) {
  return typeof value === 'number' ? `${value}px` : (value ?? '')
}

/** Dark charts follow the application's dark mode, otherwise the chart decides. */
export function darkModeOf(isDark) {
  return isDark ? true : 'auto'
}
