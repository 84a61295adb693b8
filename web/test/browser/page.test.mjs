// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium: a whole game against its engine (the first
// move dragged with the mouse, the others typed), take back, analysis with
// three lines, the board's pictures compared where the position must be the
// same, and the page without the isolation headers on one thread.
// Skipped where no Chromium is installed (TARN_CHROMIUM names another).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { Chess } from 'chess.js';
import { launch, findChromium } from './browser.mjs';

const skip = findChromium() ? false : 'no Chromium on PATH (TARN_CHROMIUM)';
const output = fileURLToPath(new URL('../../test-output/', import.meta.url));

async function openPage(session) {
  const page = await session.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport({ width: 1100, height: 820 });
  await page.goto(session.url);
  await page.waitForFunction(() => document.body.dataset.ready, { timeout: 60000 });
  assert.equal(await page.evaluate(() => document.body.dataset.ready), 'true',
    await page.evaluate(() => document.getElementById('engine-status').textContent));
  return { page, errors };
}

const state = (page) => page.evaluate(() => ({
  fen: window.tarnPage.fen(), moves: window.tarnPage.moves(), over: window.tarnPage.over(),
  thinking: window.tarnPage.thinking(), status: window.tarnPage.status(),
}));

// Waits until the page's state passes `check`.
async function until(page, check, what, ms = 60000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const now = await state(page);
    if (check(now)) return now;
    if (Date.now() > deadline) throw new Error(`${what}: not reached in ${ms} ms; page: ${JSON.stringify(now)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The page's word that it waits for the player, after the engine's move
// has been played out on the board (or the end of the game).
const humanToMove = (human) => (s) => s.over || (s.fen.split(' ')[1] === human && !s.thinking && s.status === 'Your move');

async function boardPicture(page, name) {
  // Pieces move with a short animation: let it end.
  await new Promise((r) => setTimeout(r, 400));
  const picture = await (await page.$('#board')).screenshot();
  mkdirSync(output, { recursive: true });
  writeFileSync(`${output}${name}.png`, picture);
  return Buffer.from(picture);
}

// Clicks a button once it is in view and stands still, as a user does: the
// page's layout may still be moving when the test reaches the click, and a
// plain click then found no point to press now and then (about one run in
// five failed at "Set up" after the game).
async function press(page, selector) {
  await page.locator(selector).setTimeout(10000).click();
}

async function typeMove(page, move) {
  await page.$eval('#move-input', (input) => { input.value = ''; });
  await page.type('#move-input', move);
  await page.keyboard.press('Enter');
}

async function dragMove(page, from, to) {
  const centre = async (square) => {
    const box = await (await page.$(`#board rect[data-square="${square}"]`)).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const a = await centre(from);
  const b = await centre(to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 8 });
  await page.mouse.up();
}

// A small fixed sequence of pseudo-random numbers: the same game each run
// but for the engine's timing.
function random(seed) {
  let x = seed;
  return () => {
    x = (x * 1103515245 + 12345) % 2147483648;
    return x / 2147483648;
  };
}

async function select(page, id, value) {
  await page.select(`#${id}`, value);
}

test('a whole game against the engine, take back, analysis with three lines', { skip, timeout: 240000 }, async () => {
  const session = await launch({ isolation: true });
  try {
    const { page, errors } = await openPage(session);
    assert.match(await page.$eval('#engine-status', (e) => e.textContent), /threads? \(cross-origin isolated page\)/);
    assert.equal(await page.evaluate(() => window.tarnPage.threads), true);
    // The engine offers UCI_Elo, so the levels are Elo figures from its
    // lowest; the weakest is played.
    assert.match(await page.$eval('#level', (element) => element.options[0].value), /^elo:1\d{3}$/);
    await page.$eval('#level', (element) => { element.selectedIndex = 0; });
    await select(page, 'time', '300+3');
    await press(page, '#new-game');
    await until(page, (s) => s.moves.length === 0 && s.status === 'Your move', 'new game');
    const start = await boardPicture(page, 'start');

    // The first move with the mouse, then the engine's answer.
    await dragMove(page, 'e2', 'e4');
    let now = await until(page, (s) => s.moves.length === 2 && humanToMove('w')(s), 'the engine\'s first reply');
    assert.equal(now.moves[0], 'e2e4');
    const afterReply = await boardPicture(page, 'after-reply');
    assert.notDeepEqual(afterReply, start, 'the board shows the moves');
    const replyFen = now.fen;

    // One more pair of moves, then take back: the same position and picture.
    const rules = new Chess(replyFen);
    const next = rules.moves()[0];
    await typeMove(page, next);
    await until(page, (s) => s.moves.length === 4 && humanToMove('w')(s), 'the engine\'s second reply');
    await press(page, '#take-back');
    now = await until(page, (s) => s.moves.length === 2 && !s.thinking, 'take back');
    assert.equal(now.fen, replyFen);
    assert.deepEqual(await boardPicture(page, 'after-take-back'), afterReply, 'take back shows the position before');

    // The rest of the game: random legal moves typed for White, the engine
    // answering, until the game ends.
    const pick = random(29);
    for (let ply = 0; ply < 400; ++ply) {
      now = await until(page, humanToMove('w'), `the engine's reply at ply ${now.moves.length}`);
      if (now.over) break;
      const legal = new Chess(now.fen).moves();
      await typeMove(page, legal[Math.floor(pick() * legal.length)]);
      await until(page, (s) => s.over || s.moves.length > now.moves.length, 'the typed move taken');
    }
    assert.equal(now.over, true, 'the game ended');
    const pgn = await page.evaluate(() => window.tarnPage.pgn());
    const replay = new Chess();
    replay.loadPgn(pgn);
    assert.equal(replay.fen(), now.fen, 'the PGN replays to the final position');
    assert.match(pgn, /\[Result "(1-0|0-1|1\/2-1\/2)"\]/);

    // New game: the board as at the start.
    await press(page, '#new-game');
    await until(page, (s) => s.moves.length === 0 && s.status === 'Your move', 'the second new game');
    assert.deepEqual(await boardPicture(page, 'new-game'), start, 'a new game shows the start');

    // Analysis of a set-up position with three lines in SAN.
    await select(page, 'mode', 'analysis');
    await select(page, 'multipv', '3');
    await page.$eval('#fen', (input) => { input.value = ''; });
    const fen = 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3';
    await page.type('#fen', fen);
    await press(page, '#set-fen');
    await page.waitForFunction((fen) => {
      const lines = window.tarnPage.lines();
      return lines.length === 3 && lines.every((l) => l.fen === fen && l.depth >= 5);
    }, { timeout: 60000 }, fen);
    const lines = await page.evaluate(() => window.tarnPage.lines());
    const firsts = new Set();
    for (const line of lines) {
      assert.match(line.san, /^3\. [KQRBN]?[a-h]?[1-8]?x?[a-h][1-8]/, line.san);
      assert.match(line.score, /^([+-]\d+\.\d\d|-?M\d+)$/);
      firsts.add(line.san.split(' ')[1]);
    }
    assert.equal(firsts.size, 3, 'three different first moves');
    assert.match(await page.$eval('#eval-text', (e) => e.textContent), /^([+-]\d+\.\d\d|-?M\d+)$/);
    await page.screenshot({ path: `${output}analysis.png` });
    assert.deepEqual(errors, []);
  } finally {
    await session.close();
  }
});

test('without the isolation headers the page plays on one thread', { skip, timeout: 120000 }, async () => {
  const session = await launch({ isolation: false });
  try {
    const { page, errors } = await openPage(session);
    assert.equal(await page.evaluate(() => window.tarnPage.threads), false);
    assert.match(await page.$eval('#engine-status', (e) => e.textContent), /one thread: this page is not cross-origin isolated/);
    await select(page, 'side', 'b');
    // Playing Black: the engine moves first, then answers a typed move.
    let now = await until(page, (s) => s.moves.length === 1 && humanToMove('b')(s), 'the engine\'s first move');
    const legal = new Chess(now.fen).moves();
    await typeMove(page, legal[0]);
    now = await until(page, (s) => s.moves.length === 3 && humanToMove('b')(s), 'the engine\'s second move');
    // A search that would never end stops for a move: analysis, then play.
    await select(page, 'mode', 'analysis');
    await page.waitForFunction(() => window.tarnPage.lines().length > 0, { timeout: 30000 });
    await press(page, '#flip');
    await boardPicture(page, 'one-thread-flipped');
    assert.deepEqual(errors, []);
  } finally {
    await session.close();
  }
});
