// The tables of ward_bench.sh from its marks: per size (and build), each step
// as median (min–max) over every launch and round, memory as median (min–max)
// over the launches, and the application's times beside the bare window's.
//
// Usage: node ward_table.mjs RESULTS_DIR SIZE...
import { existsSync, readFileSync } from 'node:fs';

const [dir, ...sizes] = process.argv.slice(2);

function marksOf(file) {
  return readFileSync(file, 'utf8')
    .split('\n')
    .filter((line) => line.startsWith('MARK '))
    .map((line) => JSON.parse(line.slice(5)));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function spread(values, digits, scale = 1) {
  if (values.length === 0) return '–';
  const f = (v) => (v * scale).toFixed(digits);
  return `${f(median(values))} (${f(Math.min(...values))}–${f(Math.max(...values))})`;
}

// Every launch of one kind ("app" or "bare") at one size.
function launchesOf(size, kind) {
  const found = [];
  for (let launch = 1; existsSync(`${dir}/${size}/${kind}-${launch}.log`); launch++) {
    const base = `${dir}/${size}/${kind}-${launch}`;
    found.push({
      t0: Number(readFileSync(`${base}.t0`, 'utf8')),
      marks: marksOf(`${base}.log`),
      memory: JSON.parse(readFileSync(`${base}.end`, 'utf8')),
    });
  }
  return found;
}

function seconds(launches, step) {
  return launches.flatMap((launch) =>
    launch.marks
      .filter((mark) => mark.step === step)
      .map((mark) => (step === 'startup' ? mark.epochMs - launch.t0 : mark.ms) / 1000),
  );
}

const MB = 1 / 1024;
const STEPS = ['startup', 'home', 'history', 'save', 'stats30', 'statsYear'];
const ratio = (a, b) => (a.length && b.length ? (median(a) / median(b)).toFixed(2) : '–');

function table(title, header, rows) {
  console.log(title);
  console.log('');
  console.log(`| ${header.join(' | ')} |`);
  console.log(`|${header.map(() => '---:').join('|')}|`);
  for (const row of rows) console.log(`| ${row.join(' | ')} |`);
  console.log('');
}

// One row per size and build: "before" (WARD_BEFORE) when it ran, then this build.
const runs = sizes.flatMap((size) => {
  const plan = JSON.parse(readFileSync(`${dir}/${size}/plan.json`, 'utf8'));
  const bare = launchesOf(size, 'bare');
  return ['before', 'app']
    .map((kind) => ({ kind, launches: launchesOf(size, kind) }))
    .filter((run) => run.launches.length > 0)
    .map(({ kind, launches }) => ({
      plan,
      build: kind === 'app' ? 'current' : 'before',
      launches,
      times: Object.fromEntries(STEPS.map((step) => [step, seconds(launches, step)])),
      bare,
      bareStartup: seconds(bare, 'startup'),
      bareTransfer: seconds(bare, 'transfer'),
    }));
});

const memory = (launches, member) => spread(launches.map((launch) => launch.memory[member]), 0, MB);

table(
  'Application (ward_window), seconds and MB as median (min–max):',
  ['records', 'patients', 'list MB', 'build', 'start-up s', 'home s', 'history s', 'save s',
    'statistics 30 days s', 'statistics a year s', 'peak MB', 'MB after the session'],
  runs.map((run) => [
    run.plan.records, run.plan.patients, (run.plan.listBytes / 1e6).toFixed(1), run.build,
    ...STEPS.map((step) => spread(run.times[step], 2)),
    memory(run.launches, 'peakKb'), memory(run.launches, 'nowKb'),
  ]),
);
table(
  'The floor (bare_window: the same list bytes into a bare page, same channel), and the ratios of medians:',
  ['records', 'build', 'bare start-up s', 'bare transfer s', 'bare peak MB', 'start-up ÷ bare', 'home ÷ transfer',
    'history ÷ transfer', 'save ÷ transfer'],
  runs.map((run) => [
    run.plan.records, run.build, spread(run.bareStartup, 2), spread(run.bareTransfer, 2), memory(run.bare, 'peakKb'),
    ratio(run.times.startup, run.bareStartup), ratio(run.times.home, run.bareTransfer),
    ratio(run.times.history, run.bareTransfer), ratio(run.times.save, run.bareTransfer),
  ]),
);
