// Malformed calls on either channel are refused with a clear text, and the
// host keeps serving the calls that follow.
import { afterEach, beforeAll, expect, test } from 'vitest';
import { invoke, withApp } from './harness';

const DB = 'sqlite:quel_brin.db';
const env = withApp({ path: '/__test/blank' });

beforeAll(async () => {
  expect(await invoke(env.app.page, 'plugin:sql|load', { db: DB })).toEqual({ ok: true, value: DB });
});

// After every refusal an ordinary call still answers.
afterEach(async () => {
  expect(await invoke(env.app.page, 'plugin:sql|select', { db: DB, query: 'SELECT 1 AS one', values: [] })).toEqual({
    ok: true,
    value: [{ one: 1 }],
  });
});

interface Raw {
  path: string; // after /ipc/
  body: string | { repeat: string; times: number };
  contentType?: string;
  headers?: Record<string, string>;
  token?: 'own' | 'none' | string; // the call token header; default: this run's
}

// A POST on the request channel as no invoke would send it, by default with
// the token that the page's invoke gets from the top document's bridge.
function rawCall(raw: Raw) {
  return env.app.page.evaluate(async ({ path, body, contentType, headers, token }) => {
    const text = typeof body === 'string' ? body : body.repeat.repeat(body.times);
    const ownToken = () => {
      let given = '';
      const take = (event: Event) => (given = (event as CustomEvent<string>).detail);
      document.addEventListener('shell-ipc-token', take);
      document.dispatchEvent(new CustomEvent('shell-ipc-token-request'));
      document.removeEventListener('shell-ipc-token', take);
      return given;
    };
    const tokenHeader: Record<string, string> =
      token === 'none' ? {} : { 'Shell-Call-Token': token === undefined || token === 'own' ? ownToken() : token };
    const response = await fetch(`/ipc/${path}`, {
      method: 'POST',
      headers: { 'Content-Type': contentType ?? 'application/json', ...tokenHeader, ...headers },
      body: text,
    });
    return { status: response.headers.get('Invoke-Status'), text: await response.text() };
  }, raw);
}

// A posted message on the fallback channel as no invoke would send it: the
// bridge posts the message's JSON text, or here also any other value.
function rawMessage(message: unknown, asText = true) {
  return env.app.page.evaluate(
    ({ message, asText }) =>
      (window as unknown as { webkit: { messageHandlers: { ipc: { postMessage(m: unknown): Promise<unknown> } } } })
        .webkit.messageHandlers.ipc.postMessage(asText ? JSON.stringify(message) : message),
    { message, asText },
  );
}

const SELECT = 'plugin%3Asql%7Cselect';

// A statement whose one parameter is a list nested `depth` deep; the column
// given is where its 65th level opens.
function nestedCall(depth: number) {
  const head = `{"db":"${DB}","query":"SELECT ?","values":`;
  return { body: head + '['.repeat(depth) + ']'.repeat(depth) + '}', column: head.length + 64 };
}
const deep = nestedCall(65_000);
const tooDeep = `请求体嵌套超过 64 层（第 1 行第 ${deep.column} 列）`;

test.each<[string, Raw, string | RegExp]>([
  ['malformed JSON', { path: SELECT, body: '{"db":' }, '请求体不是有效的 JSON：第 1 行第 7 列处意外结束'],
  ['an empty body', { path: SELECT, body: '' }, '请求体不是有效的 JSON：内容为空'],
  ['a huge body', { path: SELECT, body: { repeat: 'x', times: 20_000_000 } }, '请求体不是有效的 JSON：第 1 行第 1 列有意外的字符“x”'],
  ['arguments nested 65,000 deep', { path: SELECT, body: deep.body }, tooDeep],
  ['an ungranted command with a malformed body', { path: 'plugin%3Afs%7Cremove', body: '{nope' }, 'Command plugin:fs|remove not allowed by ACL'],
  ['JSON that is not an object', { path: SELECT, body: '5' }, '参数格式错误：应为 JSON 对象'],
  ['a command name that is not percent-encoding', { path: 'plugin%3Asql%7C%ZZ', body: '{}' }, '命令名的百分号编码无效：plugin%3Asql%7C%ZZ'],
  ['an unknown bridge', { path: 'plugin%3Anobridge%7Cselect', body: '{}' }, 'Command plugin:nobridge|select not allowed by ACL'],
  ['no bridge at all', { path: 'select', body: '{}' }, 'Command select not allowed by ACL'],
  ['a call without the token', { path: SELECT, body: `{"db":"${DB}","query":"SELECT 1","values":[]}`, token: 'none' }, 'Command plugin:sql|select not allowed by ACL'],
  ['a call with another token', { path: SELECT, body: `{"db":"${DB}","query":"SELECT 1","values":[]}`, token: '0'.repeat(64) }, 'Command plugin:sql|select not allowed by ACL'],
])('the request channel refuses %s', async (_name, raw, error) => {
  const answer = await rawCall(raw);
  expect(answer.status).toBe('error');
  if (typeof error === 'string') expect(answer.text).toBe(error);
  else expect(answer.text).toMatch(error);
});

test.each<[string, Record<string, unknown>, string]>([
  ['`query` not a text', { db: DB, query: 5, values: [] }, '参数 query 必须是文本'],
  ['`values` not a list', { db: DB, query: 'SELECT 1', values: 5 }, '参数 values 必须是列表'],
  ['`db` missing', { query: 'SELECT 1', values: [] }, '缺少参数 db'],
  ['a huge statement', { db: DB, query: `SELECT '${'x'.repeat(5_000_000)}' AND`, values: [] }, 'error returned from database: (code: 1) incomplete input'],
])('a select with %s is refused', async (_name, args, error) => {
  expect(await invoke(env.app.page, 'plugin:sql|select', args)).toEqual({ ok: false, error });
});

test('a path header that is not percent-encoding is refused', async () => {
  expect(
    await invoke(env.app.page, 'plugin:fs|write_file', [1], { bytes: true, headers: { path: '%E4%B8%ZZ', options: 'undefined' } }),
  ).toEqual({ ok: false, error: 'path is not valid percent-encoding' });
});

test.each<[string, unknown, RegExp | string]>([
  ['a message that is not an object', 5, /^消息缺少文本成员 command$/],
  ['a message without command', { headers: {}, contentType: 'application/json', body: '{}' }, /^消息缺少文本成员 command$/],
  ['a message without body', { command: 'plugin:sql|select', contentType: 'application/json' }, /^消息缺少文本成员 body$/],
  ['bytes that are not Base64', { command: 'plugin:fs|write_file', contentType: 'application/octet-stream', body: '@@' }, /Base64/],
  ['malformed JSON in the body', { command: 'plugin:sql|select', contentType: 'application/json', body: '{' }, '请求体不是有效的 JSON：第 1 行第 2 列处意外结束'],
  ['arguments nested 65,000 deep', { command: 'plugin:sql|execute', contentType: 'application/json', body: deep.body }, tooDeep],
  ['an ungranted command with a malformed body', { command: 'plugin:fs|remove', contentType: 'application/json', body: '{nope' }, 'Command plugin:fs|remove not allowed by ACL'],
])('the fallback channel refuses %s', async (_name, message, error) => {
  const reply = (await rawMessage(message)) as { ok: boolean; contentType: string; body: string };
  expect(reply.ok).toBe(false);
  expect(reply.contentType).toMatch(/^text\/plain/);
  if (typeof error === 'string') expect(reply.body).toBe(error);
  else expect(reply.body).toMatch(error);
});

test('the fallback channel takes only a message text, as the bridge posts it', async () => {
  const call = { command: 'plugin:sql|select', contentType: 'application/json', body: `{"db":"${DB}","query":"SELECT 1 AS one","values":[]}` };
  expect(await rawMessage(call, false)).toEqual({ ok: false, contentType: 'text/plain', body: '消息必须是 JSON 文本' });
  expect(await rawMessage(call)).toEqual({ ok: true, contentType: 'application/json', body: [{ one: 1 }] });
});

test('arguments nested 64 deep still reach the bridge', async () => {
  const values = [JSON.parse('['.repeat(62) + ']'.repeat(62))];
  expect(await invoke(env.app.page, 'plugin:sql|select', { db: DB, query: 'SELECT length(?) AS n', values })).toEqual({
    ok: true,
    value: [{ n: 124 }],
  });
});
