// SPDX-License-Identifier: GPL-3.0-or-later
// A page built by a bundler that imports the package by its name: the engine's
// worker, loaders and .wasm must be found where the bundler put them.
import { Tarn } from 'tarn-engine';

const out = document.getElementById('out');
Tarn().then((engine) => {
  window.tarnThreads = engine.threads;
  engine.onLine = (line) => {
    out.textContent += `${line}\n`;
    if (line === 'uciok') engine.send('position startpos\ngo depth 6');
    if (line.startsWith('bestmove')) window.tarnBestmove = line;
  };
  engine.send('uci');
}, (error) => {
  window.tarnError = error.message;
});
