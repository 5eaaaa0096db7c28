import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

const KEY = 'quel-brin-store';
const MIGRATE_ERROR = "State loaded from storage couldn't be migrated since no migrate function was provided";

// The store restores at module start, so every case creates it anew from the entry it sets up.
async function freshStore() {
  vi.resetModules();
  const { useAppStore } = await import('./appStore');
  return useAppStore;
}

let errors: ReturnType<typeof vi.spyOn>;
let warnings: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  localStorage.clear();
  errors = vi.spyOn(console, 'error').mockImplementation(() => {});
  warnings = vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('restore at start', () => {
  test.each([
    ['a stored name', '{"state":{"currentExaminer":"林越"},"version":0}', '林越'],
    ['an entry without version', '{"state":{"currentExaminer":"林越"}}', '林越'],
    ['a version that is no number', '{"state":{"currentExaminer":"林越"},"version":"1"}', '林越'],
    ['no entry', null, ''],
    ['an empty state', '{"state":{},"version":0}', ''],
  ])('%s gives the examiner %j before any list is loaded', async (_name, entry, expected) => {
    if (entry !== null) localStorage.setItem(KEY, entry);
    const store = await freshStore();
    expect(store.getState().currentExaminer).toBe(expected);
    expect(store.getState().examiners).toEqual([]);
    expect(store.getState().currentView).toBe('home');
    expect(localStorage.getItem(KEY)).toBe(entry);
    expect(errors).not.toHaveBeenCalled();
  });

  test('another version restores nothing, reports it, and is rewritten as version 0 at the next change', async () => {
    localStorage.setItem(KEY, '{"state":{"currentExaminer":"林越"},"version":1}');
    const store = await freshStore();
    expect(store.getState().currentExaminer).toBe('');
    expect(errors).toHaveBeenCalledWith(MIGRATE_ERROR);
    store.getState().setCurrentView('patients');
    expect(localStorage.getItem(KEY)).toBe('{"state":{"currentExaminer":""},"version":0}');
  });

  test('unreadable text restores nothing, reports nothing and stays until the next write', async () => {
    localStorage.setItem(KEY, '{not json');
    const store = await freshStore();
    expect(store.getState().currentExaminer).toBe('');
    expect(errors).not.toHaveBeenCalled();
    expect(warnings).not.toHaveBeenCalled();
    expect(localStorage.getItem(KEY)).toBe('{not json');
    store.getState().setCurrentExaminer('王芳');
    expect(localStorage.getItem(KEY)).toBe('{"state":{"currentExaminer":"王芳"},"version":0}');
  });
});

describe('writes of the entry', () => {
  test('keeps only the examiner, so the page on show is never restored', async () => {
    const store = await freshStore();
    store.getState().setCurrentView('statistics');
    store.getState().setCurrentExaminer('林越');
    expect(localStorage.getItem(KEY)).toBe('{"state":{"currentExaminer":"林越"},"version":0}');
    const restarted = await freshStore();
    expect(restarted.getState().currentView).toBe('home');
    expect(restarted.getState().currentExaminer).toBe('林越');
  });

  test('rewrites the entry when the same name is set again', async () => {
    localStorage.setItem(KEY, '{"state":{"currentExaminer":"林越"},"version":0}');
    const store = await freshStore();
    const writes = vi.spyOn(Storage.prototype, 'setItem');
    store.getState().setCurrentExaminer('林越');
    expect(writes).toHaveBeenCalledWith(KEY, '{"state":{"currentExaminer":"林越"},"version":0}');
  });

  test('a storage that refuses the write keeps the change in memory', async () => {
    const store = await freshStore();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('quota exceeded', 'QuotaExceededError');
    });
    expect(() => store.getState().setCurrentExaminer('林越')).not.toThrow();
    expect(store.getState().currentExaminer).toBe('林越');
  });

  test('without browser storage the store works and warns at each change', async () => {
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('storage disabled', 'SecurityError');
    });
    const store = await freshStore();
    store.getState().setCurrentExaminer('林越');
    store.getState().setCurrentView('patients');
    expect(store.getState().currentExaminer).toBe('林越');
    expect(store.getState().currentView).toBe('patients');
    expect(warnings).toHaveBeenCalledTimes(2);
  });
});
