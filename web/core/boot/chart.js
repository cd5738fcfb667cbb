// The chart component over the one registration of chart types (helpers/echarts.js), so a build
// carries only the parts of the chart library the pages draw; imported lazily by the boot.
import '../helpers/echarts.js'
import VChart from 'vue-echarts'

export default VChart
