// Test-only bundle: the page's data layer, store and exports, run inside a page of the test host
// so that every call crosses the real bridge. Never part of the built document.
import * as db from '../../ui/db';
import * as exports from '../../ui/export';
import { useAppStore } from '../../ui/store';

const core = { db, exports, useAppStore };

export type Core = typeof core;

(window as unknown as { __core: Core }).__core = core;
