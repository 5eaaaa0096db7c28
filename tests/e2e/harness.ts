/**
 * Browser-test harness: the application's page in Debian's chromium against
 * tests/testhost (the application's router, grants and bridges over HTTP,
 * with dialogs answered by the test).
 *
 *   const host = await startHost();             // own temp XDG dirs, own port
 *   await startHost({ fileSizeLimitBytes: n }); // under RLIMIT_FSIZE (prlimit)
 *   const app = await openApp(host);            // chromium on host.url + '/'
 *   await queueSave(host, join(host.xdgDir, 'out.xlsx'));   // or null: cancel
 *   await queueConfirm(host, 'No');             // next yes/no question
 *   await queueConfirm(host, { fail: 'x' });    // ... fails: confirm rejects "x"
 *   await delayNext(host, 'FROM patients', 300); // answer that call late
 *   await invoke(app.page, 'plugin:sql|select', { db, query, values: [] });
 *   expect(await messages(host)).toEqual([...]); // every box shown so far
 *   await app.close(); await host.stop();
 *
 * - The page scripts are the shell's own (GET /__scripts.js), installed at
 *   document start; a stand-in for window.webkit.messageHandlers.ipc carries
 *   the fallback channel (POST /ipc-fallback). openApp(host, {requestChannel:
 *   'fail'}) makes every POST /ipc/... fail to deliver, so invoke falls back.
 * - Questions and save dialogs wait until the test queues their answer, as a
 *   user would; a plain message box closes at once unless held
 *   (holdMessageBoxes).
 * - host.restart() starts a new process on the same port and XDG dirs: the
 *   database and the browser's storage of the origin survive, the files that
 *   save dialogs allowed do not. openApp(host, {userDataDir}) reopens a
 *   browser profile kept with app.close({ keepProfile: true }).
 * - openApp(host, { path: '/__test/blank' }) gives an empty page with the
 *   page scripts, for tests of the bridges without the application.
 * - withApp() does start and stop for a whole test file (beforeAll/afterAll).
 * The host binary comes from QB_TESTHOST (Makefile: test-e2e).
 */
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';

export interface Host {
  url: string; // "http://127.0.0.1:PORT"
  port: number;
  xdgDir: string; // HOME; XDG_CONFIG_HOME and XDG_DATA_HOME are beneath it
  dataDir: string; // the application's data folder (quel_brin.db lives here)
  stop(): Promise<void>;
  restart(): Promise<Host>;
}

export interface StartOptions {
  xdgDir?: string; // reuse a folder (kept by stop())
  port?: number;
  fileSizeLimitBytes?: number; // RLIMIT_FSIZE of the host process, set by prlimit
}

export interface AppOptions {
  path?: string; // default "/"
  userDataDir?: string; // reuse a browser profile
  timezone?: string; // e.g. "Asia/Shanghai"
  locale?: string;
  requestChannel?: 'ok' | 'fail';
}

export interface App {
  page: Page;
  context: BrowserContext;
  userDataDir: string;
  errors: string[]; // uncaught page errors, in order
  close(options?: { keepProfile?: boolean }): Promise<void>;
}

export interface MessageBox {
  message: string;
  title: string;
  kind: string; // "info", "warning", "error"
  buttons: string; // "Ok", "YesNo", "OkCancel"
}

export interface SaveDialog {
  title: string;
  folder: string;
  fileName: string;
  filters: { name: string; extensions: string[] }[];
  canCreateDirectories: boolean;
}

export type InvokeOutcome = { ok: true; value: unknown } | { ok: false; error: unknown };

const IDENTIFIER = 'com.kelvo.quel-brin';
const CHROMIUM = '/usr/bin/chromium';
const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

function testhostPath(): string {
  const fromEnv = process.env.QB_TESTHOST;
  if (fromEnv) return fromEnv;
  const repo = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
  const fallback = join(repo, 'build/tests/testhost/testhost');
  if (existsSync(fallback)) return fallback;
  throw new Error('QB_TESTHOST is not set (path of the testhost binary)');
}

function waitForListening(child: ChildProcess, stderr: () => string): Promise<number> {
  return new Promise((resolvePort, reject) => {
    let seen = '';
    const timer = setTimeout(() => fail(new Error('testhost did not start within 20 s')), 20_000);
    function fail(error: Error) {
      clearTimeout(timer);
      child.kill('SIGKILL');
      reject(new Error(`${error.message}\n${stderr()}`));
    }
    child.stdout!.on('data', (chunk: Buffer) => {
      seen += chunk.toString();
      const match = /LISTENING (\d+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolvePort(Number(match[1]));
      }
    });
    child.once('exit', (code, signal) => fail(new Error(`testhost ended (${code ?? signal}) before listening`)));
    child.once('error', fail);
  });
}

function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    const force = setTimeout(() => child.kill('SIGKILL'), 5_000);
    child.once('exit', () => {
      clearTimeout(force);
      done();
    });
    child.kill('SIGTERM');
  });
}

/** Starts a testhost with its own XDG folder; prints nothing unless it fails. */
export async function startHost(options: StartOptions = {}): Promise<Host> {
  const owned = options.xdgDir === undefined;
  const xdgDir = options.xdgDir ?? (await mkdtemp(join(tmpdir(), 'qb-host-')));
  const env = {
    ...process.env,
    HOME: xdgDir,
    XDG_CONFIG_HOME: join(xdgDir, 'config'),
    XDG_DATA_HOME: join(xdgDir, 'data'),
  };
  await mkdir(env.XDG_CONFIG_HOME, { recursive: true });
  await mkdir(env.XDG_DATA_HOME, { recursive: true });
  const args = ['--exit-with-stdin', ...(options.port ? ['--port', String(options.port)] : [])];
  // Node cannot set resource limits on a child; prlimit sets them and execs
  // the host, so the child is still the host itself.
  const [program, programArgs] =
    options.fileSizeLimitBytes === undefined
      ? [testhostPath(), args]
      : ['prlimit', [`--fsize=${options.fileSizeLimitBytes}`, '--', testhostPath(), ...args]];
  const child = spawn(program, programArgs, { env, stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr!.on('data', (chunk: Buffer) => {
    stderr = (stderr + chunk.toString()).slice(-4000);
  });
  const port = await waitForListening(child, () => stderr);
  child.removeAllListeners('exit');
  let keepDir = !owned;

  const host: Host = {
    url: `http://127.0.0.1:${port}`,
    port,
    xdgDir,
    dataDir: join(xdgDir, 'config', IDENTIFIER),
    async stop() {
      await stopProcess(child);
      if (!keepDir) await rm(xdgDir, { recursive: true, force: true });
    },
    async restart() {
      keepDir = true;
      await host.stop();
      const next = await startHost({ ...options, xdgDir, port });
      // The new process owns the folder now.
      const stopNext = next.stop;
      next.stop = async () => {
        await stopNext();
        if (owned) await rm(xdgDir, { recursive: true, force: true });
      };
      return next;
    },
  };
  return host;
}

// The fallback channel as WebKitGTK offers it: a script message handler
// whose postMessage answers with the reply. The shell has it and the bridge to
// it in the top frame only (in a script world of their own).
const FALLBACK_STAND_IN = `(() => {
  const ipc = {
    postMessage(message) {
      return fetch(location.origin + '/ipc-fallback', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(message),
      }).then((response) => response.json());
    },
  };
  Object.defineProperty(window, 'webkit', { value: { messageHandlers: { ipc } }, configurable: true });
})();`;

/** Opens the page of the host in chromium with the shell's page scripts. */
export async function openApp(host: Host, options: AppOptions = {}): Promise<App> {
  const ownsProfile = options.userDataDir === undefined;
  const userDataDir = options.userDataDir ?? (await mkdtemp(join(tmpdir(), 'qb-profile-')));
  const scripts = await hostRequest(host, 'GET', '/__scripts.js');
  const bridge = await hostRequest(host, 'GET', '/__bridge.js');
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 1200, height: 800 },
    timezoneId: options.timezone,
    locale: options.locale,
  });
  try {
    await context.addInitScript({
      content: `if (window.top === window) {\n${FALLBACK_STAND_IN}\n${bridge}\n}\n${scripts}`,
    });
    if (options.requestChannel === 'fail') {
      await context.route(
        (url) => url.pathname.startsWith('/ipc/'),
        (route) => route.abort('failed'),
      );
    }
    const page = context.pages()[0] ?? (await context.newPage());
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(`${error.name}: ${error.message}`));
    await page.goto(host.url + (options.path ?? '/'));
    return {
      page,
      context,
      userDataDir,
      errors,
      async close(closeOptions = {}) {
        await context.close();
        if (ownsProfile && !closeOptions.keepProfile) await rm(userDataDir, { recursive: true, force: true });
      },
    };
  } catch (error) {
    await context.close();
    throw error;
  }
}

// Controls go over connections that close after each call, so that no idle
// keep-alive connection holds up the host's exit.
function hostRequest(host: Host, method: 'GET' | 'POST', path: string, body?: unknown): Promise<string> {
  return new Promise((done, fail) => {
    const text = body === undefined ? undefined : JSON.stringify(body);
    const request = httpRequest(
      `${host.url}${path}`,
      {
        method,
        agent: false,
        headers: text === undefined ? {} : { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) },
      },
      (response) => {
        let answer = '';
        response.setEncoding('utf8');
        response.on('data', (chunk: string) => (answer += chunk));
        response.on('end', () =>
          response.statusCode === 200 ? done(answer) : fail(new Error(`testhost ${path}: ${answer}`)),
        );
      },
    );
    request.on('error', fail);
    request.end(text);
  });
}

async function control(host: Host, path: string, body: unknown): Promise<void> {
  await hostRequest(host, 'POST', `/__test/${path}`, body);
}

async function readBack<T>(host: Host, path: string): Promise<T> {
  return JSON.parse(await hostRequest(host, 'GET', `/__test/${path}`)) as T;
}

/** A dialog that fails (the call rejects with this text) instead of answering. */
export interface DialogFailure {
  fail: string;
}

/** The answer of the next save dialog: a path, null for cancel, or a failure. */
export function queueSave(host: Host, path: string | null | DialogFailure): Promise<void> {
  return control(host, 'save', typeof path === 'object' && path !== null ? path : { path });
}

/** The answer of the next yes/no question, or a failure. */
export function queueConfirm(host: Host, answer: 'Yes' | 'No' | DialogFailure): Promise<void> {
  return control(host, 'answer', typeof answer === 'object' ? answer : { answer });
}

/** Every message box and question shown so far, in order. */
export function messages(host: Host): Promise<MessageBox[]> {
  return readBack(host, 'messages');
}

/** Every save dialog shown so far, in order. */
export function saveDialogs(host: Host): Promise<SaveDialog[]> {
  return readBack(host, 'saves');
}

/** How many boxes are open (shown, not yet answered). */
export function openBoxes(host: Host): Promise<number> {
  return readBack(host, 'open-boxes');
}

/** While held, plain message boxes stay open; releasing closes them all. */
export function holdMessageBoxes(host: Host, hold: boolean): Promise<void> {
  return control(host, 'hold', { hold });
}

/** Answers the next call whose command name or JSON body holds `match` after `ms`. */
export function delayNext(host: Host, match: string, ms: number): Promise<void> {
  return control(host, 'delay', { match, ms });
}

/** Addresses the opener bridge handed to the desktop. */
export function openedUrls(host: Host): Promise<string[]> {
  return readBack(host, 'opened');
}

/** Forgets recorded boxes, queued answers, delays and opened addresses. */
export function resetHost(host: Host): Promise<void> {
  return control(host, 'reset', {});
}

/**
 * Calls window.__SHELL__.invoke in the page. With `bytes`, `args` is a list of
 * numbers sent as a Uint8Array. A rejection comes back as its value; an Error
 * object as "Name: message".
 */
export function invoke(
  page: Page,
  command: string,
  args?: unknown,
  options: { headers?: Record<string, string>; bytes?: boolean } = {},
): Promise<InvokeOutcome> {
  return page.evaluate(
    async ([command, args, headers, bytes]) => {
      const shell = (window as unknown as { __SHELL__: { invoke: (...a: unknown[]) => Promise<unknown> } })
        .__SHELL__;
      const payload = bytes ? new Uint8Array(args as number[]) : args;
      try {
        return { ok: true as const, value: await shell.invoke(command, payload, { headers }) };
      } catch (error) {
        return {
          ok: false as const,
          error: error instanceof Error ? `${error.name}: ${error.message}` : error,
        };
      }
    },
    [command, args, options.headers ?? {}, options.bytes ?? false] as const,
  );
}

/**
 * One host and one page for the tests of a file:
 *   const env = withApp({ path: '/__test/blank' });
 *   test('...', async () => { await invoke(env.app.page, ...); });
 */
export function withApp(options: AppOptions & StartOptions = {}): { readonly host: Host; readonly app: App } {
  let host: Host | undefined;
  let app: App | undefined;
  beforeAll(async () => {
    host = await startHost(options);
    app = await openApp(host, options);
  });
  afterAll(async () => {
    await app?.close();
    await host?.stop();
  });
  return {
    get host() {
      if (!host) throw new Error('withApp: the host is not started yet');
      return host;
    },
    get app() {
      if (!app) throw new Error('withApp: the page is not open yet');
      return app;
    },
  };
}
