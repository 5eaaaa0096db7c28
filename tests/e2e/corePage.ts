// Runs the page's own data layer and store (the test-only bundle) inside a page of the test host.
import type { Page } from 'playwright-core';
import { coreBundle } from './coreBundle';
import type { Core } from './coreEntry';

export type { Core };

export async function installCore(page: Page): Promise<void> {
  await page.addScriptTag({ content: await coreBundle() });
}

export type Outcome<R> = { ok: true; value: R } | { ok: false; error: string };

/**
 * Calls `fn(core, arg)` in the page. `fn` is sent as source text, so it may use only its
 * parameters. A rejection comes back as its text (host errors are plain text already).
 */
export function inCore<A, R>(page: Page, fn: (core: Core, arg: A) => Promise<R>, arg: A): Promise<Outcome<R>> {
  return page.evaluate(
    `(async () => {
      try {
        return { ok: true, value: await (${fn.toString()})(window.__core, ${JSON.stringify(arg ?? null)}) };
      } catch (error) {
        return { ok: false, error: typeof error === 'string' ? error : String(error) };
      }
    })()`,
  ) as Promise<Outcome<R>>;
}

/** As inCore, for calls that must succeed. */
export async function inCoreOk<A, R>(page: Page, fn: (core: Core, arg: A) => Promise<R>, arg: A): Promise<R> {
  const outcome = await inCore(page, fn, arg);
  if (!outcome.ok) throw new Error(outcome.error);
  return outcome.value;
}
