// Message boxes and yes/no questions through the dialog bridge's page script.
import { afterEach, expect, test } from 'vitest';
import { holdMessageBoxes, invoke, messages, openBoxes, queueConfirm, resetHost, withApp } from './harness';

const env = withApp({ path: '/__test/blank' });

afterEach(() => resetHost(env.host));

test('alert does not hold the page while its box is open', async () => {
  await holdMessageBoxes(env.host, true);
  const after = await env.app.page.evaluate(() => {
    alert('导出成功！');
    document.body.textContent = 'next view';
    return document.body.textContent;
  });
  expect(after).toBe('next view');
  await expect.poll(() => openBoxes(env.host)).toBe(1);
  expect(await messages(env.host)).toEqual([
    { message: '导出成功！', title: 'Zentrivo', kind: 'info', buttons: 'Ok' },
  ]);
  await holdMessageBoxes(env.host, false);
  await expect.poll(() => openBoxes(env.host)).toBe(0);
});

test.each([
  ['No', false],
  ['Yes', true],
] as const)('confirm answered %s resolves to %s', async (answer, expected) => {
  const question = env.app.page.evaluate(() =>
    (window.confirm as unknown as (text: string) => Promise<boolean>)('确定要删除吗？'),
  );
  // The question waits for the user, as the native box does.
  await expect.poll(() => openBoxes(env.host)).toBe(1);
  await queueConfirm(env.host, answer);
  expect(await question).toBe(expected);
  expect(await messages(env.host)).toEqual([
    { message: '确定要删除吗？', title: 'Zentrivo', kind: 'info', buttons: 'YesNo' },
  ]);
});

test('a failed question rejects with the host text', async () => {
  await queueConfirm(env.host, { fail: '对话框不可用' });
  const outcome = await env.app.page.evaluate(() =>
    (window.confirm as unknown as (text: string) => Promise<boolean>)('删除？').then(
      (value) => ({ value }),
      (error: unknown) => ({ error }),
    ),
  );
  expect(outcome).toEqual({ error: '对话框不可用' });
});

test('a question does not hold the other calls of the page', async () => {
  const question = env.app.page.evaluate(() =>
    (window.confirm as unknown as (text: string) => Promise<boolean>)('继续？'),
  );
  await expect.poll(() => openBoxes(env.host)).toBe(1);
  expect(await invoke(env.app.page, 'plugin:dialog|message', { message: '另一个' })).toEqual({ ok: true, value: 'Ok' });
  await queueConfirm(env.host, 'No');
  expect(await question).toBe(false);
});

test('the arguments that the page may set reach the box', async () => {
  expect(
    await invoke(env.app.page, 'plugin:dialog|message', { message: '注意', title: '提示', kind: 'warning' }),
  ).toEqual({ ok: true, value: 'Ok' });
  expect(await messages(env.host)).toEqual([{ message: '注意', title: '提示', kind: 'warning', buttons: 'Ok' }]);
});

test.each([
  ['no message', {}, '缺少参数 message'],
  ['a message that is no text', { message: 5 }, '参数 message 必须是文本'],
  ['an unknown button set', { message: 'x', buttons: 'Maybe' }, '参数 buttons 的取值无效：Maybe'],
  ['an unknown kind', { message: 'x', kind: 'loud' }, '参数 kind 的取值无效：loud'],
  ['a list instead of an object', [1, 2], '参数格式错误：应为 JSON 对象'],
])('a message with %s is refused and shows nothing', async (_name, args, error) => {
  expect(await invoke(env.app.page, 'plugin:dialog|message', args)).toEqual({ ok: false, error });
  expect(await messages(env.host)).toEqual([]);
});
