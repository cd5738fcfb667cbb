// The chart component with every chart type registered; imported lazily by the boot.
import 'echarts'
import VChart from 'vue-echarts'

export default VChart
