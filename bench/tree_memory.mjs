// Memory of a process tree (the program and every process below it, such as
// WebKit's web and network processes), sampled ten times a second as the sum
// of the processes' resident set sizes (pages shared between them count in
// each). The tree is looked up once a second; reading resident sizes is cheap,
// so the sampler costs the measured programs next to nothing. Rewrites OUT after every sample with the peak and the latest sum,
// and each program's peak by name; ends when the root process is gone.
//
// Usage: node tree_memory.mjs ROOT_PID OUT
import { readdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';

const [rootText, out] = process.argv.slice(2);
const root = Number(rootText);
const INTERVAL_MS = 100;

function alive(pid) {
  try {
    return !/^State:\s+Z/m.test(readFileSync(`/proc/${pid}/status`, 'utf8'));
  } catch {
    return false;
  }
}

// Children through /proc/PID/task/TID/children: no scan of every process.
function childrenOf(pid) {
  const found = [];
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      const text = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      if (text !== '') found.push(...text.split(' ').map(Number));
    }
  } catch {
    // Gone meanwhile.
  }
  return found;
}

function treeOf(top) {
  const tree = [top];
  for (let i = 0; i < tree.length; i++) tree.push(...childrenOf(tree[i]));
  return tree;
}

const PAGE_KB = 4;

function residentKb(pid) {
  try {
    return Number(readFileSync(`/proc/${pid}/statm`, 'utf8').split(' ')[1]) * PAGE_KB;
  } catch {
    return 0;
  }
}

function nameOf(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '?';
  }
}

let peakKb = 0;
const peakByName = {};
let tree = [];
let names = [];
let samples = 0;
function sample() {
  if (!alive(root)) process.exit(0);
  if (samples++ % 10 === 0) {
    tree = treeOf(root);
    names = tree.map(nameOf);
  }
  let nowKb = 0;
  const byName = {};
  for (const [i, pid] of tree.entries()) {
    const kb = residentKb(pid);
    const name = names[i];
    nowKb += kb;
    byName[name] = (byName[name] ?? 0) + kb;
  }
  peakKb = Math.max(peakKb, nowKb);
  for (const [name, kb] of Object.entries(byName)) peakByName[name] = Math.max(peakByName[name] ?? 0, kb);
  // Whole or not at all: the driver copies it at any moment.
  writeFileSync(`${out}.part`, JSON.stringify({ peakKb, nowKb, byName, peakByName }) + '\n');
  renameSync(`${out}.part`, out);
}

sample();
setInterval(sample, INTERVAL_MS);
