// The capability grants as the page meets them, and the opener's scope.
import { afterEach, describe, expect, test } from 'vitest';
import { invoke, openApp, openedUrls, resetHost, withApp } from './harness';

const env = withApp({ path: '/__test/blank' });
afterEach(() => resetHost(env.host));

const refusal = (command: string) => `Command ${command} not allowed by ACL`;

describe('grants', () => {
  test.each(['plugin:fs|remove', 'plugin:fs|copy_file', 'plugin:window|close', 'plugin:nobridge|select'])(
    '%s is refused before any bridge sees it',
    async (command) => {
      expect(await invoke(env.app.page, command, { path: '/tmp/x' })).toEqual({ ok: false, error: refusal(command) });
    },
  );

  test.each([
    ['plugin:sql|select', { db: 'sqlite:never.db', query: 'SELECT 1', values: [] }, 'database sqlite:never.db not loaded'],
    ['plugin:dialog|message', { message: 'ok' }, null],
  ])('%s from the main window reaches its bridge', async (command, args, error) => {
    const outcome = await invoke(env.app.page, command, args);
    expect(outcome).toEqual(error === null ? { ok: true, value: 'Ok' } : { ok: false, error });
  });

  test('a granted command that the shell does not build answers so, without hanging', async () => {
    expect(await invoke(env.app.page, 'plugin:dialog|open', {})).toEqual({
      ok: false,
      error: 'command plugin:dialog|open is not implemented by this shell',
    });
  });

  test('a page that is not the application\'s own content is refused every command', async () => {
    const stranger = await openApp(
      { ...env.host, url: `http://localhost:${env.host.port}` },
      { path: '/__test/blank' },
    );
    try {
      expect(await invoke(stranger.page, 'plugin:dialog|message', { message: 'x' })).toEqual({
        ok: false,
        error: refusal('plugin:dialog|message'),
      });
    } finally {
      await stranger.close();
    }
  });
});

describe('opener', () => {
  test.each(['mailto:ward@example.org', 'tel:+861012345678', 'http://example.org/a?b=1', 'https://example.org/'])(
    '%s is handed to the desktop',
    async (url) => {
      expect(await invoke(env.app.page, 'plugin:opener|open_url', { url })).toEqual({ ok: true, value: null });
      expect(await openedUrls(env.host)).toEqual([url]);
    },
  );

  test.each(['file:///etc/passwd', 'javascript:alert(1)', 'ftp://example.org/'])(
    '%s is refused by the opener scope',
    async (url) => {
      expect(await invoke(env.app.page, 'plugin:opener|open_url', { url })).toEqual({
        ok: false,
        error: `不允许打开该地址：${url}`,
      });
      expect(await openedUrls(env.host)).toEqual([]);
    },
  );

  test('qualifying link clicks go to the desktop, others stay with the page', async () => {
    const { page } = env.app;
    await page.evaluate(() => {
      document.body.innerHTML = `
        <a id="blank" href="https://example.org/new" target="_blank">new</a>
        <a id="plain" href="https://example.org/plain">plain</a>
        <a id="mail" href="mailto:ward@example.org" target="_blank">mail</a>`;
      // The page keeps plain clicks to itself.
      document.getElementById('plain')!.addEventListener('click', (event) => {
        if (!event.ctrlKey) event.preventDefault();
      });
    });
    await page.click('#blank');
    await page.click('#plain');
    await page.click('#plain', { modifiers: ['Control'] });
    await page.click('#mail');
    await expect
      .poll(() => openedUrls(env.host))
      .toEqual(['https://example.org/new', 'https://example.org/plain', 'mailto:ward@example.org']);
  });
});
