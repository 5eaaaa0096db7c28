import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { CHECK_ITEMS, type CheckItemKey } from '../../check_items';
import type { ListedCheckRecord, Patient } from '../../db';
import { useAppStore } from '../../store';
import { Home } from './Home';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const NORMAL = Object.fromEntries(CHECK_ITEMS.map((item) => [item.key, item.options[0]])) as Record<CheckItemKey, string>;

let nextId = 1;
function check(check_date: string, changes: Partial<ListedCheckRecord> = {}): ListedCheckRecord {
  return {
    check_id: nextId++,
    patient_id: 1,
    check_date,
    examiner: '林越',
    ...NORMAL,
    other_reason: '',
    remark: '',
    created_at: '',
    updated_at: '',
    patient_name: '张三',
    patient_bed_no: '3-1',
    admission_no: 'ZY1',
    ...changes,
  };
}

const inWard = Array.from({ length: 8 }, (_, i) => ({ patient_id: i + 1 }) as Patient);

let container: HTMLDivElement;
let root: Root;
const originalZone = process.env.TZ;

beforeEach(() => {
  // The host is absent here: the page's own loads fail and, as in the ward, keep the lists.
  vi.useFakeTimers({ toFake: ['Date'] });
  container = document.createElement('div');
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  vi.useRealTimers();
  process.env.TZ = originalZone;
});

function figures() {
  return [...container.querySelectorAll('.stat')].map((stat) => [
    stat.querySelector('.stat-label')!.textContent,
    Number(stat.querySelector('.stat-number')!.textContent),
  ]);
}

async function show(checklists: ListedCheckRecord[]) {
  useAppStore.setState({ checklists, activePatients: inWard });
  await act(async () => root.render(<Home />));
}

describe('today’s figures', () => {
  test.each([
    ['no record dated today', [check('2026-04-25')], 0, 0],
    [
      'two of today, one with two defects and an other reason',
      [check('2026-04-26', { water_intake: '不足', knowledge_lack: '缺乏', other_reason: '卧床' }), check('2026-04-26'), check('2026-04-25', { water_intake: '不足' })],
      2,
      3,
    ],
    [
      'a blank other reason and not-applicable answers',
      [check('2026-04-26', { other_reason: ' \u3000', water_intake: '不适用', bowel_status: '不适用' })],
      1,
      0,
    ],
  ])('%s', async (_name, checklists, checks, defects) => {
    process.env.TZ = 'Asia/Shanghai';
    vi.setSystemTime(new Date('2026-04-26T10:00:00+08:00'));
    await show(checklists);
    expect(figures()).toEqual([
      ['今日查检人次', checks],
      ['今日发现缺陷', defects],
      ['当前在院人数', 8],
    ]);
  });

  test('just after local midnight east of UTC, today is the new local date', async () => {
    process.env.TZ = 'Asia/Shanghai';
    vi.setSystemTime(new Date('2026-04-26T00:10:00+08:00'));
    await show([check('2026-04-26'), check('2026-04-26'), check('2026-04-25')]);
    expect(figures()[0]).toEqual(['今日查检人次', 2]);
  });

  test('follows a replaced check list while the page stays shown', async () => {
    vi.setSystemTime(new Date('2026-04-26T10:00:00Z'));
    await show([]);
    expect(figures()[0]).toEqual(['今日查检人次', 0]);
    await act(async () => useAppStore.setState({ checklists: [check('2026-04-26')] }));
    expect(figures()[0]).toEqual(['今日查检人次', 1]);
  });
});

test('quick actions switch the store’s page', async () => {
  await show([]);
  const buttons = [...container.querySelectorAll('.quick-actions button')];
  expect(buttons.map((button) => [button.textContent, button.className])).toEqual([
    ['新增查检', 'action-btn primary'],
    ['患者管理', 'action-btn'],
    ['历史记录', 'action-btn'],
    ['统计分析', 'action-btn'],
  ]);
  const views = buttons.map((button) => {
    act(() => (button as HTMLButtonElement).click());
    return useAppStore.getState().currentView;
  });
  expect(views).toEqual(['checklist-entry', 'patients', 'checklist-history', 'statistics']);
});
