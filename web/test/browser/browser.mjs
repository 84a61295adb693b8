// SPDX-License-Identifier: GPL-3.0-or-later
// Headless Chromium through puppeteer-core for the page's tests and
// measurements: the browser found on PATH (or TARN_CHROMIUM), a new empty
// profile, no network of its own, and the page served by serve.mjs on a
// free loopback port.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../serve.mjs';

export function findChromium() {
  if (process.env.TARN_CHROMIUM) return process.env.TARN_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch {
      // not this one
    }
  }
  return null;
}

export async function launch({ isolation = true, protocolTimeout = 120000, root } = {}) {
  const executablePath = findChromium();
  if (!executablePath) return null;
  const { default: puppeteer } = await import('puppeteer-core');
  const profile = mkdtempSync(path.join(os.tmpdir(), 'tarn-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  // Chromium refuses to start as root without it; users are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, args, headless: true, protocolTimeout });
  const server = await serve({ port: 0, isolation, ...(root ? { root } : {}) });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser,
    url,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
