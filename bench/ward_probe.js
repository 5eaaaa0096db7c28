// Benchmark only (installed by ward_window, never by quel_brin): drives the
// application's pages with DOM clicks and times each step up to the first
// frame in which the step is settled: the expected content is on screen, no
// host call is outstanding, and one more frame has been drawn after it.
// `plan` comes from the benchmark host: what the pages must show and how many
// rounds to run.
'use strict';

const MARK = 'plugin:bench|mark';
const STEP_LIMIT_MS = 120000;

// Host calls in flight: a call counts from its request until the page has
// read its whole answer.
let inFlight = 0;
let calls = 0;
function counting() {
  calls++;
  inFlight++;
  let counted = true;
  return () => {
    if (counted) inFlight--;
    counted = false;
  };
}

const realFetch = window.fetch.bind(window);
window.fetch = function fetch(input, init) {
  const url = typeof input === 'string' ? input : input.url;
  if (!url.includes('/ipc/')) return realFetch(input, init);
  if (url.includes(encodeURIComponent(MARK))) return realFetch(input, init);
  const done = counting();
  return realFetch(input, init).then(
    (response) => {
      for (const reader of ['json', 'text', 'arrayBuffer']) {
        const read = response[reader].bind(response);
        response[reader] = () => read().finally(done);
      }
      return response;
    },
    (error) => {
      done();
      throw error;
    },
  );
};

// Message boxes would pile up as native windows over the session; the probe
// keeps their texts instead.
const alerts = [];
window.alert = function alert(text) {
  alerts.push(String(text));
};

function frame() {
  return new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
}

// The time of the first of two frames in a row in which `ready()` holds and
// nothing is in flight.
async function settled(what, ready) {
  const started = performance.now();
  let first = null;
  for (;;) {
    const now = await frame();
    if (now - started > STEP_LIMIT_MS) throw new Error(what + ': not settled after ' + STEP_LIMIT_MS + ' ms');
    if (inFlight === 0 && ready()) {
      if (first !== null) return first;
      first = now;
    } else {
      first = null;
    }
  }
}

function texts(selector) {
  return Array.from(document.querySelectorAll(selector), (element) => element.textContent);
}

function button(selector, text) {
  const found = Array.from(document.querySelectorAll(selector)).find((element) => element.textContent === text);
  if (!found) throw new Error('no button "' + text + '"');
  return found;
}

function setDate(input, value) {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
}

function mark(step, fields) {
  return window.__SHELL__.invoke(MARK, Object.assign({ step }, fields));
}

async function run() {
  const expected = {
    todayChecks: plan.todayChecks,
    todayDefects: plan.todayDefects,
    monthChecks: plan.monthChecks,
    yearChecks: plan.yearChecks,
  };
  const homeShows = () => {
    const numbers = texts('.home .stat-number');
    return (
      numbers.length === 3 &&
      numbers[0] === String(expected.todayChecks) &&
      numbers[1] === String(expected.todayDefects) &&
      numbers[2] === String(plan.inWard)
    );
  };
  const totalShown = (count) => () =>
    document.querySelector('.statistics .loading') === null &&
    texts('.statistics .stat-value')[0] === String(count) &&
    document.querySelector('.statistics .charts-container') !== null;

  const home = await settled('start-up', homeShows);
  await mark('startup', { epochMs: Date.now() - (performance.now() - home) });

  for (let round = 1; round <= plan.rounds; round++) {
    let start = performance.now();
    button('.app-nav button', '查检记录').click();
    let end = await settled('history', () => document.querySelectorAll('.checklist-history tbody tr').length === expected.monthChecks);
    await mark('history', { round, ms: end - start });

    start = performance.now();
    button('.app-nav button', '首页').click();
    end = await settled('home', () => document.querySelector('.home') !== null && homeShows());
    await mark('home', { round, ms: end - start });

    button('.app-nav button', '查检录入').click();
    await settled('entry', () => document.querySelectorAll('.patient-card').length === plan.inWard);
    document.querySelectorAll('.patient-card')[(round - 1) % plan.inWard].click();
    await settled('pick', () => {
      const save = document.querySelector('.checklist-form button[type=submit]');
      return save !== null && !save.disabled;
    });
    const defects = Number(document.querySelector('.defect-summary strong').textContent);
    alerts.length = 0;
    start = performance.now();
    document.querySelector('.checklist-form button[type=submit]').click();
    end = await settled(
      'save',
      () => alerts.includes('查检记录保存成功！') && document.querySelector('.patient-grid') !== null,
    );
    if (alerts.length !== 1) throw new Error('save: ' + JSON.stringify(alerts));
    await mark('save', { round, ms: end - start });
    expected.todayChecks++;
    expected.todayDefects += defects;
    expected.monthChecks++;
    expected.yearChecks++;

    start = performance.now();
    button('.app-nav button', '统计分析').click();
    end = await settled('statistics 30 days', totalShown(expected.monthChecks));
    await mark('stats30', { round, ms: end - start });

    start = performance.now();
    setDate(document.querySelectorAll('.statistics .date-range input')[0], plan.yearStart);
    end = await settled('statistics a year', totalShown(expected.yearChecks));
    await mark('statsYear', { round, ms: end - start });
  }
  await mark('done', { calls });
}

document.addEventListener('DOMContentLoaded', () => {
  run().catch((error) => mark('failed', { error: String(error && error.stack ? error.stack : error) }));
});
