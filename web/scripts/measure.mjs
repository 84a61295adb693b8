#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's figures, printed as a small report:
//   node scripts/measure.mjs [--depth N] [--runs N]
// - the benchmark's speed natively (TARN_NATIVE_BENCH, default
//   ../build/release/tools/bench), under Node and in headless Chromium, for
//   both builds, on the same positions and depth;
// - the threaded build's benchmark on 4 threads against 1 in an isolated page;
// - the time from the page's start of the engine to uciok (isolated and not);
// - the memory the page's engine holds with the default hash;
// - the package's size as npm pack makes it.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { launch } from '../test/browser/browser.mjs';

const web = fileURLToPath(new URL('..', import.meta.url));
const args = process.argv.slice(2);
const value = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const depth = value('--depth', '9');
const runs = Number(value('--runs', '3'));
const nativeBench = process.env.TARN_NATIVE_BENCH || `${web}/../build/release/tools/bench`;

const nps = (text) => Number((text.match(/^total \d+ nodes in [\d.]+ s: (\d+) nps$/m) || [])[1]);
const best = (list) => Math.max(...list);

function nodeBench(command, extra) {
  const out = execFileSync(command[0], [...command.slice(1), '--depth', depth, ...extra, '--no-engine'],
    { encoding: 'utf8', maxBuffer: 1 << 26 });
  return nps(out);
}

async function pageBench(page, kind, extra) {
  return page.evaluate(async (kind, benchArgs) => {
    const worker = new Worker('/page/tools/bench-worker.js');
    const lines = [];
    const done = new Promise((resolve) => {
      worker.onmessage = (event) => {
        if (typeof event.data === 'string') lines.push(event.data);
        else resolve();
      };
    });
    worker.postMessage({ script: `/dist/bench-${kind}/bench.js`, args: benchArgs });
    await done;
    worker.terminate();
    return lines.join('\n');
  }, kind, ['--depth', depth, ...extra, '--no-engine']);
}

const report = [];
const line = (text) => { report.push(text); console.log(text); };
line(`load: ${execFileSync('uptime', { encoding: 'utf8' }).trim()}`);

// Interleaved runs, best of each: native, Node, Chromium.
const figures = { native: [], nodeThreads: [], nodeSingle: [], pageThreads: [], pageSingle: [], page4: [], page1: [] };
const session = await launch({ isolation: true });
try {
  const page = await session.browser.newPage();
  await page.goto(session.url);
  await page.waitForFunction(() => document.body.dataset.ready, { timeout: 60000 });
  for (let run = 0; run < runs; ++run) {
    if (existsSync(nativeBench)) figures.native.push(nodeBench([nativeBench], []));
    for (const kind of ['threads', 'single']) {
      const key = kind === 'threads' ? 'Threads' : 'Single';
      figures[`node${key}`].push(nodeBench([process.execPath, '--no-experimental-fetch', `${web}/dist/bench-${kind}/bench.js`], []));
      figures[`page${key}`].push(nps(await pageBench(page, kind, [])));
    }
    figures.page4.push(nps(await pageBench(page, 'threads', ['--threads', '4'])));
  }
  figures.page1 = figures.pageThreads;
  const native = best(figures.native);
  const show = (name, list) => {
    const speed = best(list);
    line(`${name}: ${Math.round(speed / 1000)} kN/s${native ? ` (${(speed / native).toFixed(2)} of native)` : ''}`);
  };
  line(`benchmark, depth ${depth}, best of ${runs} interleaved runs:`);
  if (native) line(`native tarn64: ${Math.round(native / 1000)} kN/s`);
  show('Node, threaded build, 1 thread', figures.nodeThreads);
  show('Node, one-thread build', figures.nodeSingle);
  show('Chromium, threaded build, 1 thread', figures.pageThreads);
  show('Chromium, one-thread build', figures.pageSingle);
  line(`Chromium, 4 threads: ${Math.round(best(figures.page4) / 1000)} kN/s, ${(best(figures.page4) / best(figures.page1)).toFixed(2)}x one thread`);

  // Start-up to uciok, and memory with the default hash (the page's engine).
  for (const isolation of [true, false]) {
    const other = isolation ? session : await launch({ isolation: false });
    const times = [];
    let memory = null;
    for (let i = 0; i < 5; ++i) {
      const p = await other.browser.newPage();
      await p.goto(other.url);
      await p.waitForFunction(() => document.body.dataset.ready, { timeout: 60000 });
      times.push(await p.evaluate(() => window.tarnPage.uciokMs));
      if (isolation && i === 0 && (await p.evaluate(() => !!performance.measureUserAgentSpecificMemory))) {
        memory = await p.evaluate(async () => (await performance.measureUserAgentSpecificMemory()).bytes);
      }
      await p.close();
    }
    times.sort((a, b) => a - b);
    line(`start-up to uciok in Chromium (${isolation ? 'isolated, threads' : 'not isolated, one thread'}): median ${times[2].toFixed(0)} ms, best ${times[0].toFixed(0)} ms`);
    if (memory) line(`memory of the isolated page with the engine (default hash 64 MiB): ${(memory / 1048576).toFixed(1)} MiB`);
    if (!isolation) await other.close();
  }
} finally {
  await session.close();
}

const pack = JSON.parse(execFileSync('npm', ['pack', '--dry-run', '--json'], { cwd: web, encoding: 'utf8' }))[0];
line(`npm pack: ${(pack.size / 1024).toFixed(0)} KiB packed, ${(pack.unpackedSize / 1024).toFixed(0)} KiB unpacked, ${pack.entryCount} files`);
