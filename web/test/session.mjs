// SPDX-License-Identifier: GPL-3.0-or-later
// A UCI session with an engine that has send() and onLine: waits for lines
// that match, with a deadline, so that a stalled engine fails the test
// instead of holding it.
export function session(engine, { timeoutMs = 60000 } = {}) {
  const lines = [];
  let waiter = null;
  engine.onLine = (line) => {
    lines.push(line);
    if (waiter && waiter.match(line)) {
      const done = waiter;
      waiter = null;
      done.resolve(line);
    }
  };
  return {
    lines,
    send: (text) => engine.send(text),
    // The next line (from the ones not yet looked at) that matches.
    expect(pattern, ms = timeoutMs) {
      const match = (line) => pattern.test(line);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
          waiter = null;
          reject(new Error(`no line matching ${pattern} in ${ms} ms; last lines:\n${lines.slice(-8).join('\n')}`));
        }, ms);
        waiter = { match, resolve: (line) => { clearTimeout(timer); resolve(line); } };
      });
    },
  };
}

// Plays `plies` half-moves from the start by the engine's own moves, each
// found with `go`, and returns the moves.
export async function playGame(talk, go, plies) {
  const moves = [];
  talk.send('ucinewgame\nisready');
  await talk.expect(/^readyok$/);
  for (let i = 0; i < plies; ++i) {
    talk.send(`position startpos${moves.length ? ' moves ' + moves.join(' ') : ''}\n${go}`);
    const line = await talk.expect(/^bestmove /);
    const move = line.split(' ')[1];
    if (!move || move === '(none)' || move === '0000') break;
    moves.push(move);
  }
  return moves;
}
