import type { StateStorage } from 'zustand/middleware';

// Browser storage that cannot refuse a write: a full or locked storage costs the stored examiner
// name, never the state change that triggered the write.
export function tolerantStorage(storage: Storage): StateStorage {
  return {
    getItem: (name) => storage.getItem(name),
    setItem: (name, value) => {
      try {
        storage.setItem(name, value);
      } catch (error) {
        console.warn(`Could not keep '${name}' in browser storage:`, error);
      }
    },
    removeItem: (name) => storage.removeItem(name),
  };
}
