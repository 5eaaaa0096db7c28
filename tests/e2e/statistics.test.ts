import { beforeEach, describe, expect, test } from 'vitest';
import { delayNext } from './harness';
import { addCheck, showPage, sql, wardSession, type CheckRow } from './wardFixture';

const NOW = new Date('2026-04-27T10:00:00+08:00'); // default period 2026-03-28 .. 2026-04-27
const PATIENT = 1;


const ward = wardSession({ timezone: 'Asia/Shanghai', now: NOW });
const page = () => ward.page();
const cards = () => page().locator('.stats-summary .stat-card .stat-value').allTextContents();
const tableRows = () =>
  page()
    .locator('.defect-table tbody tr')
    .evaluateAll((trs) => trs.map((tr) => Array.from(tr.children, (td) => td.textContent)));

// What the user sees of the page, read from the DOM and the charts' SVG.
function snapshot() {
  return page().evaluate(() => {
    const texts = (selector: string) => Array.from(document.querySelectorAll(selector), (e) => e.textContent);
    return {
      noData: texts('.charts-container .no-data'),
      bars: texts('.recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value'),
      sectorFills: Array.from(document.querySelectorAll('.recharts-pie-sector path'), (p) => p.getAttribute('fill')),
      labels: texts('.recharts-pie-label-text'),
    };
  });
}

async function showStatistics() {
  await showPage(page(), 'statistics');
  await page().locator('.charts-container').waitFor();
}

async function addChecks(checks: Omit<CheckRow, 'patient_id'>[]) {
  for (const check of checks) await addCheck(page(), { patient_id: PATIENT, ...check });
}

const DAY = '2026-04-26';

beforeEach(async () => {
  await sql(page(), 'DELETE FROM checklists');
});

describe('figures, charts and table', () => {
  beforeEach(() => page().emulateMedia({ reducedMotion: 'reduce' }));

  test.each([
    {
      why: 'no records: zeros, the empty-state text and a header-only table',
      checks: [],
      cards: ['0', '0', '0%'],
      noData: ['当前时间范围内无查检数据'],
      bars: [],
      sectorFills: [],
      labels: [],
      rows: [],
    },
    {
      why: 'records without a defect keep the decimal of the rate',
      checks: [{ check_date: DAY }, { check_date: '2026-03-28' }],
      cards: ['2', '0', '0.0%'],
      noData: ['当前时间范围内无查检数据'],
      bars: [],
      sectorFills: [],
      labels: [],
      rows: [],
    },
    {
      why: 'an other reason adds nothing here',
      checks: [{ check_date: DAY, other_reason: '便秘' }],
      cards: ['1', '0', '0.0%'],
      noData: ['当前时间范围内无查检数据'],
      bars: [],
      sectorFills: [],
      labels: [],
      rows: [],
    },
    {
      why: 'the rate is defects per check and can pass 100',
      checks: [
        { check_date: DAY, water_intake: '不足', bowel_status: '不通畅' },
        { check_date: DAY, stockings_wear: '穿戴不当' },
        { check_date: '2026-04-27', stockings_wear: '未使用' },
      ],
      cards: ['3', '4', '133.3%'],
      noData: [],
      bars: ['喝水量不足', '大便不通畅', '弹力袜问题'],
      sectorFills: ['#0088FE', '#00C49F', '#FFBB28'],
      labels: ['喝水量不足: 25.0%', '大便不通畅: 25.0%', '弹力袜问题: 50.0%'],
      rows: [
        ['喝水量不足', '1', '25.0%'],
        ['大便不通畅', '1', '25.0%'],
        ['弹力袜问题', '2', '50.0%'],
      ],
    },
    {
      why: 'a single item gives one bar and a full pie',
      checks: [{ check_date: DAY, knowledge_lack: '缺乏' }],
      cards: ['1', '1', '100.0%'],
      noData: [],
      bars: ['知识缺乏'],
      sectorFills: ['#0088FE'],
      labels: ['知识缺乏: 100.0%'],
      rows: [['知识缺乏', '1', '100.0%']],
    },
    {
      why: 'colours go by position: the first shown item is blue whatever it is',
      checks: [
        { check_date: DAY, anticoagulant: '未开具' },
        { check_date: DAY, bowel_status: '不通畅', anticoagulant: '未开具' },
      ],
      cards: ['2', '3', '150.0%'],
      noData: [],
      bars: ['大便不通畅', '抗凝药未开具'],
      sectorFills: ['#0088FE', '#00C49F'],
      labels: ['大便不通畅: 33.3%', '抗凝药未开具: 66.7%'],
      rows: [
        ['大便不通畅', '1', '33.3%'],
        ['抗凝药未开具', '2', '66.7%'],
      ],
    },
  ])('$why', async ({ why: _why, checks, cards: expectedCards, rows, ...seen }) => {
    await addChecks(checks);
    await showStatistics();
    expect(await cards()).toEqual(expectedCards);
    expect(await snapshot()).toEqual(seen);
    expect(await tableRows()).toEqual(rows);
    expect(await page().locator('.defect-table thead th').allTextContents()).toEqual(['查检项目', '缺陷次数', '占比']);
  });
});

describe('the charts as drawn', () => {
  beforeEach(async () => {
    await page().emulateMedia({ reducedMotion: 'reduce' });
    await page().setViewportSize({ width: 1200, height: 800 });
    await addChecks([
      { check_date: DAY, water_intake: '不足', stockings_wear: '未使用' },
      { check_date: DAY, stockings_wear: '穿戴不当', anticoagulant: '未开具' },
      { check_date: DAY, stockings_wear: '穿戴不当' },
    ]);
    await showStatistics();
    await page().locator('.recharts-pie-label-text').first().waitFor();
  });

  test('both charts fill their section, 300 pixels high, and follow a resize', async () => {
    const sizes = () =>
      page().evaluate(() =>
        Array.from(document.querySelectorAll('.chart-section'), (section) => {
          const svg = section.querySelector('svg.recharts-surface')!;
          const style = getComputedStyle(section);
          const inner = section.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
          return { inner, width: Number(svg.getAttribute('width')), height: Number(svg.getAttribute('height')) };
        }),
      );
    const before = await sizes();
    expect(before).toHaveLength(2);
    for (const size of before) {
      expect(size.height).toBe(300);
      expect(Math.abs(size.width - size.inner)).toBeLessThanOrEqual(1);
    }
    await page().setViewportSize({ width: 800, height: 800 });
    await expect.poll(async () => (await sizes())[0].width).not.toBe(before[0].width);
    for (const size of await sizes()) expect(Math.abs(size.width - size.inner)).toBeLessThanOrEqual(1);
  });

  test('bar chart: dashed #ccc grid, 12-px ticks, whole counts from 0, blue bars with a 10 % gap', async () => {
    const bar = await page().evaluate(() => {
      const chart = document.querySelectorAll('.chart-section')[0];
      const lines = Array.from(chart.querySelectorAll('.recharts-cartesian-grid line'));
      const xTicks = Array.from(chart.querySelectorAll('.recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value'));
      const yTicks = Array.from(chart.querySelectorAll('.recharts-yAxis-tick-labels .recharts-cartesian-axis-tick-value'));
      const axis = chart.querySelector('.recharts-xAxis .recharts-cartesian-axis-line')!;
      const bars = Array.from(chart.querySelectorAll('.recharts-bar-rectangle path'));
      return {
        horizontal: chart.querySelectorAll('.recharts-cartesian-grid-horizontal line').length,
        vertical: chart.querySelectorAll('.recharts-cartesian-grid-vertical line').length,
        dashes: [...new Set(lines.map((l) => `${l.getAttribute('stroke-dasharray')} ${l.getAttribute('stroke')}`))],
        tickSizes: [...new Set([...xTicks, ...yTicks].map((t) => getComputedStyle(t).fontSize))],
        yTicks: yTicks.map((t) => t.textContent),
        axisWidth: Number(axis.getAttribute('x2')) - Number(axis.getAttribute('x1')),
        axisStart: Number(axis.getAttribute('x1')),
        bars: bars.map((b) => ({ fill: b.getAttribute('fill'), x: b.getBoundingClientRect().x - chart.querySelector('svg')!.getBoundingClientRect().x, width: b.getBoundingClientRect().width })),
        legend: chart.querySelectorAll('.recharts-legend-wrapper').length,
      };
    });
    expect(bar.horizontal).toBeGreaterThan(0);
    expect(bar.vertical).toBeGreaterThan(0);
    expect(bar.dashes).toEqual(['3 3 #ccc']);
    expect(bar.tickSizes).toEqual(['12px']);
    expect(bar.yTicks[0]).toBe('0');
    for (const tick of bar.yTicks) expect(tick).toMatch(/^\d+$/);
    expect(bar.legend).toBe(0);
    const band = bar.axisWidth / 3;
    expect(bar.bars).toHaveLength(3);
    bar.bars.forEach((b, i) => {
      expect(b.fill).toBe('#0088FE');
      expect(Math.abs(b.width - band * 0.8)).toBeLessThanOrEqual(1);
      expect(Math.abs(b.x - (bar.axisStart + i * band + band * 0.1))).toBeLessThanOrEqual(1);
    });
  });

  test('pie chart: 80-px radius in the centre, white borders, labels 20 px out in the sector colour, no lines or legend', async () => {
    const pie = await page().evaluate(() => {
      const chart = document.querySelectorAll('.chart-section')[1];
      const svg = chart.querySelector('svg')!;
      const origin = svg.getBoundingClientRect();
      const sectors = Array.from(chart.querySelectorAll('.recharts-pie-sector path'));
      const box = chart.querySelector('.recharts-pie')!.getBoundingClientRect();
      return {
        width: Number(svg.getAttribute('width')),
        box: { x: box.x - origin.x, y: box.y - origin.y, width: box.width, height: box.height },
        strokes: sectors.map((s) => s.getAttribute('stroke')),
        fills: sectors.map((s) => s.getAttribute('fill')),
        labels: Array.from(chart.querySelectorAll('.recharts-pie-label-text'), (t) => ({
          text: t.textContent,
          fill: t.getAttribute('fill'),
          anchor: t.getAttribute('text-anchor'),
          x: Number(t.getAttribute('x')),
          y: Number(t.getAttribute('y')),
        })),
        lines: chart.querySelectorAll('.recharts-pie-label-line').length,
        legend: chart.querySelectorAll('.recharts-legend-wrapper').length,
      };
    });
    const cx = pie.width / 2;
    const cy = 150;
    // The pie group holds sectors only here, so its box is the circle (labels sit in their own layer).
    expect(Math.abs(pie.box.width - 160)).toBeLessThanOrEqual(1);
    expect(Math.abs(pie.box.x + pie.box.width / 2 - cx)).toBeLessThanOrEqual(1);
    expect(Math.abs(pie.box.y + pie.box.height / 2 - cy)).toBeLessThanOrEqual(1);
    expect(pie.strokes).toEqual(['#fff', '#fff', '#fff']);
    expect(pie.labels.map((l) => [l.text, l.fill])).toEqual([
      ['喝水量不足: 20.0%', pie.fills[0]],
      ['弹力袜问题: 60.0%', pie.fills[1]],
      ['抗凝药未开具: 20.0%', pie.fills[2]],
    ]);
    for (const label of pie.labels) {
      expect(Math.abs(Math.hypot(label.x - cx, label.y - cy) - 100)).toBeLessThanOrEqual(1);
      expect(label.anchor).toBe(label.x > cx ? 'start' : 'end');
    }
    // The first sector starts at three o'clock and runs counter-clockwise: its label sits above the centre.
    expect(pie.labels[0].y).toBeLessThan(cy);
    expect(pie.labels[0].x).toBeGreaterThan(cx);
    expect(pie.lines).toBe(0);
    expect(pie.legend).toBe(0);
  });

  test('hovering a bar shades its band and shows the count in the tooltip box', async () => {
    const chart = page().locator('.chart-section').nth(0);
    await chart.locator('.recharts-bar-rectangle').nth(1).hover();
    const tooltip = chart.locator('.recharts-default-tooltip');
    await tooltip.waitFor();
    expect(await tooltip.locator('.recharts-tooltip-label').textContent()).toBe('弹力袜问题');
    expect(await tooltip.locator('.recharts-tooltip-item').textContent()).toBe('value : 3');
    expect(await tooltip.locator('.recharts-tooltip-item').evaluate((e) => getComputedStyle(e).color)).toBe('rgb(0, 136, 254)');
    expect(
      await tooltip.evaluate((e) => {
        const s = getComputedStyle(e);
        return [s.backgroundColor, s.borderTopWidth, s.borderTopStyle, s.borderTopColor, s.paddingTop];
      }),
    ).toEqual(['rgb(255, 255, 255)', '1px', 'solid', 'rgb(204, 204, 204)', '10px']);
    expect(await chart.locator('.recharts-tooltip-cursor').getAttribute('fill')).toBe('#ccc');
  });

  test('hovering a sector names it and its count in the sector colour', async () => {
    const chart = page().locator('.chart-section').nth(1);
    await chart.locator('.recharts-pie-sector').nth(1).hover();
    const item = chart.locator('.recharts-default-tooltip .recharts-tooltip-item');
    await item.waitFor();
    expect(await item.textContent()).toBe('弹力袜问题 : 3');
    expect(await item.evaluate((e) => getComputedStyle(e).color)).toBe('rgb(0, 196, 159)');
    expect(await chart.locator('.recharts-tooltip-label').textContent()).toBe('');
  });
});

test('crowded names are thinned out, keeping the last one and at least 5 pixels apart', async () => {
  await page().emulateMedia({ reducedMotion: 'reduce' });
  await addChecks([
    {
      check_date: DAY,
      water_intake: '不足',
      bowel_status: '不通畅',
      ankle_exercise: '不到位',
      stockings_wear: '未使用',
      pneumatic_therapy: '不及时',
      health_education: '单一',
      anticoagulant: '未开具',
      knowledge_lack: '缺乏',
    },
  ]);
  await showStatistics();
  const ticks = await page()
    .locator('.chart-section')
    .nth(0)
    .locator('.recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value')
    .evaluateAll((texts) => texts.map((t) => ({ text: t.textContent, left: t.getBoundingClientRect().left, right: t.getBoundingClientRect().right })));
  expect(ticks.length).toBeLessThan(8);
  expect(ticks.at(-1)!.text).toBe('知识缺乏');
  for (let i = 1; i < ticks.length; i += 1) expect(ticks[i].left - ticks[i - 1].right).toBeGreaterThanOrEqual(5);
  expect(await page().locator('.recharts-bar-rectangle').count()).toBe(8);
});

// What the first drawn frame holds: the bar's height and the pie's labels at that moment.
test.each([
  { why: 'bars grow in and the pie is labelled only after its sweep', motion: 'no-preference' as const, barGrows: true, labelsAtFirstFrame: 0 },
  { why: 'reduced motion draws bars and labels at once', motion: 'reduce' as const, barGrows: false, labelsAtFirstFrame: 1 },
])('$why', async ({ motion, barGrows, labelsAtFirstFrame }) => {
  await page().emulateMedia({ reducedMotion: motion });
  await addChecks([{ check_date: DAY, water_intake: '不足' }]);
  await page().evaluate(() => {
    const seen: { barHeight: number | null; labels: number | null } = { barHeight: null, labels: null };
    (window as unknown as { __firstFrame: typeof seen }).__firstFrame = seen;
    new MutationObserver(() => {
      const bar = document.querySelector('.recharts-bar-rectangle path');
      if (seen.barHeight === null && bar) seen.barHeight = Number(bar.getAttribute('height'));
      if (seen.labels === null && document.querySelector('.recharts-pie-sector')) {
        seen.labels = document.querySelectorAll('.recharts-pie-label-text').length;
      }
    }).observe(document.body, { childList: true, subtree: true, attributes: true });
  });
  await showStatistics();
  await page().locator('.recharts-pie-label-text').waitFor(); // after the bars' shorter animation
  const finalHeight = Number(await page().locator('.recharts-bar-rectangle path').getAttribute('height'));
  const first = await page().evaluate(() => (window as unknown as { __firstFrame: { barHeight: number; labels: number } }).__firstFrame);
  expect(first.labels).toBe(labelsAtFirstFrame);
  expect(first.barHeight < finalHeight).toBe(barGrows);
});

describe('loading', () => {
  beforeEach(async () => {
    await page().emulateMedia({ reducedMotion: 'reduce' });
    await addChecks([
      { check_date: '2026-04-01', water_intake: '不足' },
      { check_date: '2026-04-20', water_intake: '不足' },
      { check_date: '2026-04-26', bowel_status: '不通畅' },
      { check_date: '2026-04-27', bowel_status: '不通畅' },
    ]);
    await showStatistics();
    await expect.poll(cards).toEqual(['4', '4', '100.0%']);
  });

  test('while a load runs only the chart area gives way; an older answer arriving last is dropped', async () => {
    const startInput = page().locator('.statistics .date-range input').nth(0);
    await delayNext(ward.host(), '"2026-04-20"', 1500);
    const lateAnswer = page().waitForResponse((r) => {
      const body = r.request().postData() ?? '';
      return body.includes('UNION ALL') && body.includes('"2026-04-20"');
    });

    await startInput.fill('2026-04-20');
    await page().locator('.loading').waitFor();
    expect(await page().locator('.loading').textContent()).toBe('加载中...');
    expect(await page().locator('.charts-container').count()).toBe(0);
    expect(await cards()).toEqual(['4', '4', '100.0%']);
    expect(await tableRows()).toEqual([
      ['喝水量不足', '2', '50.0%'],
      ['大便不通畅', '2', '50.0%'],
    ]);

    await startInput.fill('2026-04-26');
    await expect.poll(cards).toEqual(['2', '2', '100.0%']);
    expect(await page().locator('.loading').count()).toBe(0);

    await lateAnswer;
    await page().evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    expect(await cards()).toEqual(['2', '2', '100.0%']);
    expect(await tableRows()).toEqual([['大便不通畅', '2', '100.0%']]);
  });

  test('a failed load keeps the figures, ends the loading text and only logs to the console', async () => {
    const logged: string[] = [];
    page().on('console', (message) => {
      if (message.type() === 'error') logged.push(message.text());
    });
    await sql(page(), 'ALTER TABLE checklists RENAME TO checklists_away');
    try {
      await page().locator('.statistics .date-range input').nth(0).fill('2026-04-26');
      await expect.poll(() => logged.some((line) => line.startsWith('Failed to load statistics:'))).toBe(true);
      await page().locator('.charts-container').waitFor();
      expect(await cards()).toEqual(['4', '4', '100.0%']);
    } finally {
      await sql(page(), 'ALTER TABLE checklists_away RENAME TO checklists');
    }
  });

  test('an empty end bound matches nothing', async () => {
    await page().locator('.statistics .date-range input').nth(1).fill('');
    await expect.poll(cards).toEqual(['0', '0', '0%']);
  });
});
