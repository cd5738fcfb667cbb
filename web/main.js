import 'virtual:uno.css'
import { setupAll } from '@/core/boot'

setupAll()
