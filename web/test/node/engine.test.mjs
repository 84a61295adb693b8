// SPDX-License-Identifier: GPL-3.0-or-later
// The package under Node: the benchmark's signature of both builds against
// the native benchmark's, and UCI sessions through Tarn() in a worker thread.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { Tarn } from '../../index.mjs';
import { session, playGame } from '../session.mjs';

const web = fileURLToPath(new URL('../..', import.meta.url));
const nativeBench = process.env.TARN_NATIVE_BENCH || `${web}/../build/release/tools/bench`;
const DEPTH = '5';
// The classic tree's node count at depth 5, for a machine without the native build.
const CLASSIC_DEPTH5 = '1295288';

function signature(command, args) {
  const out = execFileSync(command, args, { encoding: 'utf8', maxBuffer: 1 << 24 });
  const found = out.match(/^signature (\d+)$/m);
  assert.ok(found, `no signature in:\n${out}`);
  return found[1];
}
function benchArgs(style) {
  return ['--depth', DEPTH, ...(style ? ['--style', style] : []), '--no-engine'];
}
// The search styles the benchmark offers (--style), or the one it has.
function styles(command, args) {
  let usage = '';
  try {
    execFileSync(command, [...args, '--help'], { encoding: 'utf8', stdio: 'pipe' });
  } catch (e) {
    usage = `${e.stdout || ''}${e.stderr || ''}`;
  }
  return /--style/.test(usage) ? ['classic', 'modern'] : [null];
}

for (const kind of ['threads', 'single']) {
  test(`bench signature of the ${kind} build equals the native one`, () => {
    const script = `${web}/dist/bench-${kind}/bench.js`;
    const node = [process.execPath, ['--no-experimental-fetch', script]];
    for (const style of styles(node[0], node[1])) {
      const wasm = signature(node[0], [...node[1], ...benchArgs(style)]);
      if (existsSync(nativeBench)) {
        assert.equal(wasm, signature(nativeBench, benchArgs(style)), `style ${style || 'classic'}`);
      } else if (!style || style === 'classic') {
        assert.equal(wasm, CLASSIC_DEPTH5);
      }
    }
  });
}

for (const threads of [true, false]) {
  const name = threads ? 'threads' : 'one thread';
  test(`UCI session on ${name}: a game of go's, stop and isready during a search, quit`, async () => {
    const engine = await Tarn({ threads });
    assert.equal(engine.threads, threads);
    const talk = session(engine);
    try {
      talk.send('uci');
      await talk.expect(/^uciok$/);
      assert.ok(talk.lines.some((l) => /^option name Hash type spin default 64/.test(l)));
      if (threads) talk.send('setoption name Threads value 2');
      // A whole game of short searches, the kind that crashed other workers
      // after a few moves; each move must be legal to the engine itself.
      const moves = await playGame(talk, 'go depth 3', 40);
      assert.equal(moves.length, 40);
      // stop and isready reach a search that would never end by itself.
      talk.send('position startpos\ngo infinite');
      await talk.expect(/^info depth 2 /);
      talk.send('isready');
      await talk.expect(/^readyok$/, 5000);
      talk.send('stop');
      await talk.expect(/^bestmove \S+/, 5000);
      // ponderhit turns pondering into the engine's own search.
      talk.send('position startpos moves e2e4 e7e5\ngo ponder wtime 1000 btime 1000');
      await talk.expect(/^info depth 2 /);
      talk.send('ponderhit');
      await talk.expect(/^bestmove \S+/, 10000);
      const exited = new Promise((resolve) => { engine.onExit = resolve; });
      talk.send('quit');
      assert.equal(await exited, 0);
    } finally {
      engine.terminate();
    }
  });
}

test('a burst of lines larger than the queue of the engine is answered whole', async () => {
  const engine = await Tarn({ threads: false });
  const talk = session(engine);
  try {
    // 2,000 isready at once: more than the queue holds, none lost.
    talk.send(Array(2000).fill('isready').join('\n'));
    const deadline = Date.now() + 30000;
    while (talk.lines.filter((l) => l === 'readyok').length < 2000 && Date.now() < deadline) {
      await new Promise((r) => setTimeout(r, 20));
    }
    assert.equal(talk.lines.filter((l) => l === 'readyok').length, 2000);
  } finally {
    engine.terminate();
  }
});

// Lines from the page follow standard input's rule: a game of 5,001 plies
// (some 25,000 bytes, the knights shuffled after e2e4) is taken whole and
// leaves Black to move; a line over 65,535 bytes is refused whole and the
// position before it stands (Black to move after e2e4, where the refused
// line would have left White).
test('a long line is taken whole, a line too long is refused whole', async () => {
  let game = 'position startpos moves e2e4';
  for (let i = 0; i < 1250; ++i) game += ' g8f6 g1f3 f6g8 f3g1';
  let refused = 'position startpos moves e2e4 e7e5';
  while (refused.length < 70000) refused += ' g1f3 g8f6 f3g1 f6g8';
  const cases = [
    { name: 'a game of 5,001 plies', lines: game, answer: null },
    { name: 'a line of 70,000 bytes', lines: `position startpos moves e2e4\n${refused}`,
      answer: 'info string Line refused: longer than 65535 bytes; nothing changed' },
  ];
  for (const threads of [true, false]) {
    for (const c of cases) {
      const engine = await Tarn({ threads });
      const talk = session(engine);
      try {
        talk.send('uci');
        await talk.expect(/^uciok$/);
        talk.send(`${c.lines}\ngo depth 2`);
        const move = (await talk.expect(/^bestmove /)).split(' ')[1];
        const said = talk.lines.filter((l) => l.startsWith('info string'));
        assert.deepEqual(said, c.answer ? [c.answer] : [], `${c.name}, threads ${threads}`);
        assert.match(move, /^[a-h][78]/, `${c.name}, threads ${threads}: Black moves`);
      } finally {
        engine.terminate();
      }
    }
  }
});
