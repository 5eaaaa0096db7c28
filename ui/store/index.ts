export { STORAGE_KEY, useAppStore } from './appStore';
export type { AppState } from './appStore';
