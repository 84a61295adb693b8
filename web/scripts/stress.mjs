#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Games between two of the page's engines in headless Chromium, to find a
// crash or a stall of the worker over many searches:
//   node scripts/stress.mjs [--games N] [--no-isolation]
// Each game starts with four random plies; the engines then play on short
// clocks (1 s and 10 ms a move, a draw at ply 200), and every seventh move
// one of them is sent "go infinite", asked "isready" and stopped, the path
// a front end's analysis takes. A move that
// does not come within 15 s is a stall; a worker error or a move the rules
// refuse is a crash. Prints one line per game and the sum.
import { launch } from '../test/browser/browser.mjs';

const args = process.argv.slice(2);
const games = Number(args.includes('--games') ? args[args.indexOf('--games') + 1] : 100);
const isolation = !args.includes('--no-isolation');

// The games run in one call into the page, for as long as they take.
const session = await launch({ isolation, protocolTimeout: 3 * 3600 * 1000 });
let failures = 0;
try {
  const page = await session.browser.newPage();
  page.on('pageerror', (error) => { console.log(`page error: ${error.message}`); failures++; });
  await page.goto(session.url);
  await page.waitForFunction(() => document.body.dataset.ready, { timeout: 60000 });
  await page.exposeFunction('reportGame', (text) => console.log(text));
  const summary = await page.evaluate(async (games) => {
    const { Tarn, threadsAvailable } = await import('/index.mjs');
    const { Chess } = await import('/node_modules/chess.js/dist/esm/chess.js');
    const threads = threadsAvailable();
    const start = async () => {
      const engine = await Tarn({ threads });
      const waiting = [];
      const errors = [];
      engine.onLine = (line) => {
        const next = waiting[0];
        if (next && next.pattern.test(line)) { waiting.shift(); next.resolve(line); }
      };
      engine.onError = (error) => errors.push(error.message);
      engine.expect = (pattern, ms) => new Promise((resolve, reject) => {
        const entry = { pattern, resolve: (line) => { clearTimeout(timer); resolve(line); } };
        const timer = setTimeout(() => {
          waiting.splice(waiting.indexOf(entry), 1);
          reject(new Error(`stall: no ${pattern} in ${ms} ms`));
        }, ms);
        waiting.push(entry);
      });
      engine.errors = errors;
      engine.send('uci');
      await engine.expect(/^uciok$/, 15000);
      if (threads) engine.send('setoption name Threads value 2');
      engine.send('isready');
      await engine.expect(/^readyok$/, 15000);
      return engine;
    };
    const engines = [await start(), await start()];
    const totals = { games: 0, plies: 0, white: 0, black: 0, draws: 0, stalls: 0, crashes: 0, ms: 0 };
    const began = performance.now();
    for (let g = 0; g < games; ++g) {
      const chess = new Chess();
      const moves = [];
      const clock = { w: 1000, b: 1000 };
      let failure = '';
      for (const engine of engines) engine.send('ucinewgame');
      for (let i = 0; i < 4; ++i) {
        const legal = chess.moves({ verbose: true });
        const move = legal[Math.floor(Math.random() * legal.length)];
        chess.move(move);
        moves.push(move.lan);
      }
      while (!chess.isGameOver() && moves.length < 200) {
        const side = chess.turn();
        const engine = engines[(g + (side === 'w' ? 0 : 1)) % 2];
        const position = `position startpos moves ${moves.join(' ')}`;
        const t0 = performance.now();
        let best;
        try {
          if (moves.length % 7 === 0) {
            engine.send(`${position}\ngo infinite`);
            await new Promise((r) => setTimeout(r, 30));
            engine.send('isready');
            await engine.expect(/^readyok$/, 15000);
            engine.send('stop');
          } else {
            engine.send(`${position}\ngo wtime ${Math.round(clock.w)} btime ${Math.round(clock.b)} winc 10 binc 10`);
          }
          best = (await engine.expect(/^bestmove /, 15000)).split(' ')[1];
        } catch (error) {
          failure = error.message;
          totals.stalls++;
          break;
        }
        clock[side] += 10 - (performance.now() - t0);
        if (clock[side] < 50) clock[side] = 50;
        let made = null;
        try {
          made = chess.move({ from: best.slice(0, 2), to: best.slice(2, 4), promotion: best[4] });
        } catch {
          made = null;
        }
        if (!made) {
          failure = `illegal move ${best} after ${moves.join(' ')}`;
          totals.crashes++;
          break;
        }
        moves.push(made.lan);
      }
      for (const engine of engines) {
        if (engine.errors.length) {
          failure = failure || engine.errors.join('; ');
          totals.crashes++;
          engine.errors.length = 0;
        }
      }
      totals.games++;
      totals.plies += moves.length;
      const result = chess.isCheckmate() ? (chess.turn() === 'w' ? '0-1' : '1-0') : '1/2-1/2';
      if (result === '1-0') totals.white++;
      else if (result === '0-1') totals.black++;
      else totals.draws++;
      await window.reportGame(`game ${g + 1}: ${result} in ${moves.length} plies${failure ? `, FAILED: ${failure}` : ''}`);
      if (failure) break;
    }
    totals.ms = Math.round(performance.now() - began);
    for (const engine of engines) engine.terminate();
    return { threads, ...totals };
  }, games);
  console.log(`stress: ${summary.games} games (${summary.threads ? 'threads' : 'one thread'}), ${summary.plies} plies, ` +
    `+${summary.white} -${summary.black} =${summary.draws}, ${summary.stalls} stalls, ${summary.crashes} crashes, ` +
    `${(summary.ms / 1000).toFixed(0)} s`);
  failures += summary.stalls + summary.crashes;
} finally {
  await session.close();
}
process.exitCode = failures ? 1 : 0;
