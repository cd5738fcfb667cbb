// The system monitor: real readings of this machine (memory, processor, disks) and of the
// stand-in's own runtime (Node's heap and threads), in the shape the monitor page reads.
import fs from 'node:fs'
import os from 'node:os'
import v8 from 'node:v8'

// File systems that hold data (not the kernel's pseudo ones).
const DATA_FILE_SYSTEMS = new Set([
  'ext2',
  'ext3',
  'ext4',
  'xfs',
  'btrfs',
  'vfat',
  'exfat',
  'ntfs',
  'ntfs3',
  'f2fs',
  'zfs',
  'overlay',
  'fuseblk',
])

const round2 = (n) => Math.round(n * 100) / 100

function mountedPartitions() {
  let lines = []
  try {
    lines = fs.readFileSync('/proc/mounts', 'utf8').split('\n')
  } catch {
    lines = []
  }
  const seen = new Set()
  const partitions = []
  for (const line of lines) {
    const [device, mountPoint, type] = line.split(' ')
    if (!device || !DATA_FILE_SYSTEMS.has(type) || seen.has(device)) continue
    const path = mountPoint.replace(/\\040/g, ' ')
    let stats
    try {
      stats = fs.statfsSync(path)
    } catch {
      continue
    }
    seen.add(device)
    const total = stats.blocks * stats.bsize
    if (!total) continue
    const available = stats.bavail * stats.bsize
    const used = total - stats.bfree * stats.bsize
    partitions.push({ name: device, path, type, total, used, available, usage: round2((used / total) * 100) })
  }
  if (!partitions.length) {
    // No mount table: the root file system alone.
    try {
      const stats = fs.statfsSync('/')
      const total = stats.blocks * stats.bsize
      const used = total - stats.bfree * stats.bsize
      partitions.push({
        name: '/',
        path: '/',
        type: 'unknown',
        total,
        used,
        available: stats.bavail * stats.bsize,
        usage: total ? round2((used / total) * 100) : 0,
      })
    } catch {
      /* nothing readable */
    }
  }
  return partitions
}

// What programs can still take: the kernel's estimate (page cache counts as available), else free memory.
function availableMemory() {
  try {
    const match = /^MemAvailable:\s+(\d+) kB/m.exec(fs.readFileSync('/proc/meminfo', 'utf8'))
    if (match) return Number(match[1]) * 1024
  } catch {
    /* no meminfo */
  }
  return os.freemem()
}

function threadCount() {
  try {
    const match = /^Threads:\s+(\d+)/m.exec(fs.readFileSync('/proc/self/status', 'utf8'))
    return match ? Number(match[1]) : undefined
  } catch {
    return undefined
  }
}

function physicalCores(cpus) {
  try {
    const text = fs.readFileSync('/proc/cpuinfo', 'utf8')
    const cores = new Set()
    let physical = '0'
    for (const line of text.split('\n')) {
      const [key, value] = line.split(':').map((s) => s?.trim())
      if (key === 'physical id') physical = value
      if (key === 'core id') cores.add(`${physical}:${value}`)
    }
    return cores.size || cpus.length
  } catch {
    return cpus.length
  }
}

// Processor load between two readings: the share of time not idle.
function cpuTimes() {
  return os
    .cpus()
    .map(({ times }) => ({ idle: times.idle, total: times.user + times.nice + times.sys + times.irq + times.idle }))
}
function usageBetween(before, after) {
  const idle = after.idle - before.idle
  const total = after.total - before.total
  return total > 0 ? round2(((total - idle) / total) * 100) : 0
}

function readSystemInfo(previousTimes) {
  const cpus = os.cpus()
  const times = cpuTimes()
  const base =
    previousTimes && previousTimes.length === times.length ? previousTimes : times.map(() => ({ idle: 0, total: 0 }))
  const coreUsages = times.map((t, i) => usageBetween(base[i], t))
  const sum = (list) =>
    list.reduce((acc, t) => ({ idle: acc.idle + t.idle, total: acc.total + t.total }), { idle: 0, total: 0 })
  const totalMemory = os.totalmem()
  const freeMemory = availableMemory()
  const partitions = mountedPartitions()
  const diskTotal = partitions.reduce((n, p) => n + p.total, 0)
  const diskUsed = partitions.reduce((n, p) => n + p.used, 0)
  const heap = v8.getHeapStatistics()
  const spaces = v8.getHeapSpaceStatistics()
  const nonHeap = spaces.filter((s) => s.space_name !== 'new_space' && s.space_name !== 'old_space')
  return {
    times,
    info: {
      osInfo: {
        name: `${os.type()} ${os.release()}`,
        hostName: os.hostname(),
        runningTime: Math.round(os.uptime() * 1000),
      },
      cpuInfo: {
        name: cpus[0]?.model?.trim() || '-',
        physicalProcessorCount: physicalCores(cpus),
        logicalProcessorCount: cpus.length,
        usage: usageBetween(sum(base), sum(times)),
        coreUsages,
      },
      memoryInfo: {
        total: totalMemory,
        used: totalMemory - freeMemory,
        available: freeMemory,
        usage: round2(((totalMemory - freeMemory) / totalMemory) * 100),
      },
      diskInfo: { total: diskTotal, usage: diskTotal ? round2((diskUsed / diskTotal) * 100) : 0, partitions },
      jvmInfo: {
        version: `Node.js ${process.version}`,
        maxHeapMemory: heap.heap_size_limit,
        usedHeapMemory: heap.used_heap_size,
        totalNonHeapMemory: nonHeap.reduce((n, s) => n + s.space_size, 0) + heap.external_memory,
        usedNonHeapMemory: nonHeap.reduce((n, s) => n + s.space_used_size, 0) + heap.external_memory,
        threadCount: threadCount(),
      },
    },
  }
}

export default function register(service) {
  let previous = null
  service.route('GET', '/pro/monitor/systemMonitor/info', () => {
    const { times, info } = readSystemInfo(previous)
    previous = times
    return { data: info }
  })
}
