// SPDX-License-Identifier: GPL-3.0-or-later
// The package from a plain <script>, and inside an application built by a
// bundler (Vite): the worker,
// the loaders and the .wasm files renamed and moved by the bundler (the
// small pthread worker even inlined) must still be found, in an isolated
// page with threads and in a plain one on one thread.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, readdirSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, findChromium } from './browser.mjs';

const skip = findChromium() ? false : 'no Chromium on PATH (TARN_CHROMIUM)';

// Opens the page at `address` and returns what its engine answered.
async function answerOf(session, address) {
  const page = await session.browser.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.tarnBestmove || window.tarnError, { timeout: 60000 });
  return page.evaluate(() => ({ threads: window.tarnThreads, bestmove: window.tarnBestmove, error: window.tarnError || '' }));
}

test('a plain script finds the engine beside it, with threads and without', { skip, timeout: 120000 }, async () => {
  for (const isolation of [true, false]) {
    const session = await launch({ isolation });
    try {
      const answer = await answerOf(session, `${session.url}test/browser/fixtures/plain-script.html`);
      assert.equal(answer.error, '');
      assert.equal(answer.threads, isolation);
      assert.match(answer.bestmove, /^bestmove [a-h][1-8][a-h][1-8]/);
    } finally {
      await session.close();
    }
  }
});

test('a bundled application finds the engine\'s files, with threads and without', { skip, timeout: 180000 }, async () => {
  const out = mkdtempSync(path.join(os.tmpdir(), 'tarn-bundle-'));
  try {
    const { build } = await import('vite');
    process.env.TARN_BUNDLE_OUT = out;
    await build({ configFile: fileURLToPath(new URL('../bundler/vite.config.mjs', import.meta.url)) });
    const assets = readdirSync(path.join(out, 'assets'));
    assert.ok(assets.some((name) => name.endsWith('.wasm')), `the bundle holds the .wasm files: ${assets}`);
    for (const isolation of [true, false]) {
      const session = await launch({ isolation, root: out });
      try {
        const answer = await answerOf(session, session.url);
        assert.equal(answer.error, '');
        assert.equal(answer.threads, isolation);
        assert.match(answer.bestmove, /^bestmove [a-h][1-8][a-h][1-8]/);
      } finally {
        await session.close();
      }
    }
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
});
