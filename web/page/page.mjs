// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a game against Tarn or an analysis, on cm-chessboard's board with
// chess.js's rules, the engine through the package's Tarn() in a worker.
import { Chessboard, COLOR, INPUT_EVENT_TYPE, FEN } from '/node_modules/cm-chessboard/src/Chessboard.js';
import { Markers, MARKER_TYPE } from '/node_modules/cm-chessboard/src/extensions/markers/Markers.js';
import { PromotionDialog, PROMOTION_DIALOG_RESULT_TYPE } from '/node_modules/cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';
import { Accessibility } from '/node_modules/cm-chessboard/src/extensions/accessibility/Accessibility.js';
import { Chess } from '/node_modules/chess.js/dist/esm/chess.js';
import { Tarn, threadsAvailable } from '/index.mjs';

const $ = (id) => document.getElementById(id);

// Levels: the engine's playing strength in Elo where it offers UCI_Elo,
// else the depth of its search. A level's value is "elo:N" or "depth:N"
// ("depth:0": full strength).
const DEPTHS = [1, 2, 3, 4, 5, 6, 8, 10, 12];
function offerLevels(elo) {
  const levels = [];
  if (elo) {
    const step = Math.max(50, Math.round((elo.max - elo.min) / 8 / 50) * 50);
    for (let value = elo.min; value < elo.max; value += step) levels.push([`elo:${value}`, `Elo ${value}`]);
    levels.push([`elo:${elo.max}`, `Elo ${elo.max}`]);
  } else {
    for (const depth of DEPTHS) levels.push([`depth:${depth}`, `Depth ${depth}`]);
  }
  levels.push(['depth:0', 'Full strength']);
  $('level').replaceChildren(...levels.map(([value, text]) => {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = text;
    return option;
  }));
  $('level').value = elo ? levels[Math.floor(levels.length / 2)][0] : 'depth:6';
}

offerLevels(null);

// The commands that set the chosen level before a search.
function levelCommands() {
  const [kind, number] = $('level').value.split(':');
  const commands = [];
  if (engineState.elo) {
    commands.push(`setoption name UCI_LimitStrength value ${kind === 'elo'}`);
    if (kind === 'elo') commands.push(`setoption name UCI_Elo value ${number}`);
  }
  return { commands, depth: kind === 'depth' ? Number(number) : 0 };
}

// ---- the engine: one search at a time; a new one waits for the old one's end

const engineState = { engine: null, busy: null, token: 0, onInfo: null, ready: null, elo: null };

function parseInfo(line) {
  const words = line.split(' ');
  const info = {};
  for (let i = 1; i < words.length; ++i) {
    const word = words[i];
    if (word === 'pv') {
      info.pv = words.slice(i + 1);
      break;
    }
    if (word === 'score') {
      info.scoreKind = words[i + 1];
      info.score = Number(words[i + 2]);
      i += 2;
      if (words[i + 1] === 'lowerbound' || words[i + 1] === 'upperbound') info.bound = words[++i];
    } else if (['depth', 'seldepth', 'multipv', 'nodes', 'nps', 'time', 'hashfull'].includes(word)) {
      info[word] = Number(words[++i]);
    }
  }
  return info;
}

function onEngineLine(line) {
  if (line.startsWith('info ') && engineState.onInfo) {
    const info = parseInfo(line);
    if (info.pv) engineState.onInfo(info);
  } else if (line.startsWith('bestmove ')) {
    const done = engineState.busy;
    engineState.busy = null;
    if (done) done.resolve(line.split(' ')[1]);
  } else if (line === 'readyok' && engineState.ready) {
    const ready = engineState.ready;
    engineState.ready = null;
    ready();
  }
}

function isReady() {
  return new Promise((resolve) => {
    engineState.ready = resolve;
    engineState.engine.send('isready');
  });
}

// Stops the running search, if any, and waits for its end.
async function stopSearch() {
  engineState.token++;
  engineState.onInfo = null;
  if (engineState.busy) {
    const running = engineState.busy.promise;
    engineState.engine.send('stop');
    await running;
  }
}

// Runs one search; resolves to its best move, or null when a later call
// or a stop took its place.
async function search(commands, onInfo) {
  await stopSearch();
  const token = ++engineState.token;
  let resolve;
  const promise = new Promise((r) => { resolve = r; });
  engineState.busy = { promise, resolve };
  engineState.onInfo = (info) => { if (token === engineState.token) onInfo(info); };
  engineState.engine.send(commands.join('\n'));
  const move = await promise;
  return token === engineState.token ? move : null;
}

// ---- the game

const game = { chess: new Chess(), startFen: FEN.start, moves: [], human: 'w', mode: 'play', over: false };
const clocks = { w: 0, b: 0, increment: 0, running: null, since: 0, timer: null };
let board;

function positionCommand() {
  const moves = game.moves.length ? ` moves ${game.moves.join(' ')}` : '';
  return game.startFen === FEN.start ? `position startpos${moves}` : `position fen ${game.startFen}${moves}`;
}

function sanLine(fen, pv, limit = 12) {
  const copy = new Chess(fen);
  const out = [];
  for (const uci of pv.slice(0, limit)) {
    let move;
    try {
      move = copy.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
    } catch {
      break;
    }
    const number = copy.turn() === 'b' ? `${copy.moveNumber()}.` : out.length === 0 ? `${copy.moveNumber() - 1}...` : '';
    out.push(number ? `${number} ${move.san}` : move.san);
  }
  return out.join(' ');
}

function scoreText(info, whiteToMove) {
  const sign = whiteToMove ? 1 : -1;
  if (info.scoreKind === 'mate') {
    const mate = info.score * sign;
    return { text: `${mate > 0 ? '' : '-'}M${Math.abs(mate)}`, white: mate > 0 ? 1 : 0 };
  }
  const cp = info.score * sign;
  // The bar's share for White: a logistic curve of the score in pawns.
  return { text: `${cp >= 0 ? '+' : ''}${(cp / 100).toFixed(2)}`, white: 1 / (1 + Math.exp(-cp / 250)) };
}

function showEval(score) {
  $('eval-fill').style.height = `${Math.round(score.white * 100)}%`;
  $('eval-text').textContent = score.text;
  $('eval-bar').setAttribute('aria-label', `evaluation ${score.text}`);
}

const thinking = { lines: [] };
function showThinking(info, fen) {
  const whiteToMove = fen.split(' ')[1] === 'w';
  const rank = (info.multipv || 1) - 1;
  const score = scoreText(info, whiteToMove);
  const line = { fen, depth: info.depth, score: score.text, san: sanLine(fen, info.pv), move: (info.pv || [])[0] };
  thinking.lines[rank] = line;
  // The lines of a new depth arrive one by one: a line of an older depth
  // whose first move the new one now shows at another rank is gone, so no
  // move is listed twice.
  thinking.lines.forEach((other, at) => {
    if (other && at !== rank && other.depth < line.depth && other.move === line.move) delete thinking.lines[at];
  });
  if (rank === 0) showEval(score);
  const list = $('lines');
  list.replaceChildren(...thinking.lines.filter(Boolean).map((entry) => {
    const item = document.createElement('li');
    item.textContent = `${entry.score} d${entry.depth}  ${entry.san}`;
    return item;
  }));
  const nps = info.nps ? `${Math.round(info.nps / 1000)} kN/s` : '';
  $('search-figures').textContent = `depth ${info.depth}${info.nodes ? `, ${info.nodes} nodes` : ''}${nps ? `, ${nps}` : ''}`;
}

function clearThinking() {
  thinking.lines = [];
  $('lines').replaceChildren();
  $('search-figures').textContent = '';
}

function formatClock(ms) {
  const seconds = Math.max(0, Math.ceil(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

function clockNow(side) {
  return clocks.running === side ? clocks[side] - (performance.now() - clocks.since) : clocks[side];
}

function showClocks() {
  const play = game.mode === 'play';
  for (const side of ['w', 'b']) {
    const element = $(side === 'w' ? 'clock-white' : 'clock-black');
    element.textContent = `${side === 'w' ? 'White' : 'Black'} ${play ? formatClock(clockNow(side)) : '–'}`;
    element.classList.toggle('running', play && clocks.running === side);
  }
  if (play && clocks.running && clockNow(clocks.running) <= 0 && !game.over) {
    finishGame(`${clocks.running === 'w' ? 'White' : 'Black'} lost on time`, clocks.running === 'w' ? '0-1' : '1-0');
  }
}

function startClock(side) {
  stopClock();
  clocks.running = side;
  clocks.since = performance.now();
}

function stopClock() {
  if (!clocks.running) return;
  const side = clocks.running;
  clocks[side] -= performance.now() - clocks.since;
  clocks[side] += clocks.increment;
  clocks.running = null;
}

function resetClocks() {
  const [base, increment] = $('time').value.split('+').map(Number);
  clocks.w = clocks.b = base * 1000;
  clocks.increment = increment * 1000;
  clocks.running = null;
}

function result() {
  const chess = game.chess;
  if (chess.isCheckmate()) return { text: `${chess.turn() === 'w' ? 'Black' : 'White'} wins by checkmate`, tag: chess.turn() === 'w' ? '0-1' : '1-0' };
  if (chess.isStalemate()) return { text: 'Draw by stalemate', tag: '1/2-1/2' };
  if (chess.isThreefoldRepetition()) return { text: 'Draw by repetition', tag: '1/2-1/2' };
  if (chess.isInsufficientMaterial()) return { text: 'Draw: insufficient material', tag: '1/2-1/2' };
  if (chess.isDraw()) return { text: 'Draw by the fifty-move rule', tag: '1/2-1/2' };
  return null;
}

function finishGame(text, tag) {
  game.over = true;
  game.result = tag;
  stopClock();
  stopSearch();
  $('game-status').textContent = text;
  showGame();
}

function pgn() {
  const chess = game.chess;
  const engineName = 'Tarn';
  chess.setHeader('Event', game.mode === 'play' ? 'Game against Tarn' : 'Analysis');
  chess.setHeader('Site', location.host || 'Tarn page');
  chess.setHeader('Date', new Date().toISOString().slice(0, 10).replace(/-/g, '.'));
  chess.setHeader('White', game.mode === 'play' ? (game.human === 'w' ? 'You' : engineName) : '?');
  chess.setHeader('Black', game.mode === 'play' ? (game.human === 'b' ? 'You' : engineName) : '?');
  chess.setHeader('Result', game.result || '*');
  return chess.pgn();
}

function showGame() {
  const history = game.chess.history();
  const parts = [];
  const firstBlack = new Chess(game.startFen).turn() === 'b';
  let number = Number(game.startFen.split(' ')[5]) || 1;
  history.forEach((san, i) => {
    const whiteMove = firstBlack ? i % 2 === 1 : i % 2 === 0;
    if (whiteMove) parts.push(`${number}. ${san}`);
    else if (i === 0) parts.push(`${number}... ${san}`);
    else parts.push(san);
    if (!whiteMove) number++;
  });
  $('moves').textContent = parts.join(' ');
  $('pgn').value = pgn();
  $('fen').value = game.chess.fen();
  markLastMove();
}

function markLastMove() {
  board.removeMarkers(MARKER_TYPE.square);
  const last = game.chess.history({ verbose: true }).slice(-1)[0];
  if (last) {
    board.addMarker(MARKER_TYPE.square, last.from);
    board.addMarker(MARKER_TYPE.square, last.to);
  }
}

async function applyMove(move, animated) {
  let made;
  try {
    made = game.chess.move(move);
  } catch {
    return null;
  }
  game.moves.push(made.from + made.to + (made.promotion || ''));
  await board.setPosition(game.chess.fen(), animated);
  showGame();
  const over = result();
  if (over) finishGame(over.text, over.tag);
  return made;
}

function humanToMove() {
  return game.mode === 'analysis' || game.chess.turn() === game.human;
}

// What follows a change of the position: the engine's move, or analysis.
async function afterPositionChange() {
  clearThinking();
  if (game.over) return;
  if (game.mode === 'analysis') {
    $('game-status').textContent = 'Analysing';
    const fen = game.chess.fen();
    const lines = $('multipv').value;
    const full = engineState.elo ? ['setoption name UCI_LimitStrength value false'] : [];
    await search([...full, `setoption name MultiPV value ${lines}`, positionCommand(), 'go infinite'],
      (info) => showThinking(info, fen));
    return;
  }
  if (humanToMove()) {
    startClock(game.chess.turn());
    $('game-status').textContent = 'Your move';
    return;
  }
  await engineMove();
}

async function engineMove() {
  const side = game.chess.turn();
  startClock(side);
  $('game-status').textContent = 'Tarn is thinking…';
  const fen = game.chess.fen();
  const level = levelCommands();
  const depth = level.depth;
  const go = ['go', `wtime ${Math.max(1, Math.round(clockNow('w')))}`, `btime ${Math.max(1, Math.round(clockNow('b')))}`,
    `winc ${clocks.increment}`, `binc ${clocks.increment}`];
  if (depth) go.push(`depth ${depth}`);
  const best = await search([...level.commands, 'setoption name MultiPV value 1', positionCommand(), go.join(' ')],
    (info) => showThinking(info, fen));
  if (best === null || game.over || game.chess.fen() !== fen) return;
  stopClock();
  const made = await applyMove({ from: best.slice(0, 2), to: best.slice(2, 4), promotion: best[4] }, true);
  if (!made) {
    $('game-status').textContent = `Tarn sent a move the rules refuse: ${best}`;
    return;
  }
  if (!game.over) {
    startClock(game.chess.turn());
    $('game-status').textContent = 'Your move';
  }
}

async function humanMove(move) {
  if (game.over || !humanToMove()) return false;
  if (game.mode === 'play') stopClock();
  const made = await applyMove(move, false);
  if (!made) {
    if (game.mode === 'play') startClock(game.chess.turn());
    return false;
  }
  afterPositionChange();
  return true;
}

async function newGame(fen = FEN.start) {
  await stopSearch();
  game.chess = new Chess(fen);
  game.startFen = fen;
  game.moves = [];
  game.over = false;
  game.result = null;
  game.human = $('side').value;
  game.mode = $('mode').value;
  resetClocks();
  await board.setPosition(fen, false);
  await board.setOrientation(game.mode === 'play' && game.human === 'b' ? COLOR.black : COLOR.white);
  $('game-status').textContent = '';
  showGame();
  afterPositionChange();
}

async function takeBack() {
  await stopSearch();
  if (game.moves.length === 0) return;
  // Back to the last position where it is the player's move: the engine's
  // reply and the player's move before it, or the player's move alone while
  // the engine thinks (or after it ended the game).
  const undo = game.mode === 'play' && game.chess.turn() === game.human && game.moves.length >= 2 ? 2 : 1;
  for (let i = 0; i < undo && game.moves.length > 0; ++i) {
    game.chess.undo();
    game.moves.pop();
  }
  game.over = false;
  game.result = null;
  stopClock();
  await board.setPosition(game.chess.fen(), false);
  showGame();
  afterPositionChange();
}

function inputHandler(event) {
  if (event.type === INPUT_EVENT_TYPE.moveInputStarted) {
    if (game.over || !humanToMove()) return false;
    const piece = game.chess.get(event.squareFrom);
    return !!piece && piece.color === game.chess.turn();
  }
  if (event.type === INPUT_EVENT_TYPE.validateMoveInput) {
    const moves = game.chess.moves({ square: event.squareFrom, verbose: true });
    const candidates = moves.filter((m) => m.to === event.squareTo);
    if (candidates.length === 0) return false;
    if (candidates.some((m) => m.promotion)) {
      board.showPromotionDialog(event.squareTo, game.chess.turn(), (answer) => {
        if (answer && answer.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
          humanMove({ from: event.squareFrom, to: event.squareTo, promotion: answer.piece.charAt(1) });
        } else {
          board.setPosition(game.chess.fen(), true);
        }
      });
      return true;
    }
    // Played after the board has taken the piece's drop.
    setTimeout(() => humanMove({ from: event.squareFrom, to: event.squareTo }), 0);
    return true;
  }
  return true;
}

// A move typed in SAN (Nf3) or as squares (g1f3, e7e8q).
function parseTyped(text) {
  const word = text.trim();
  const squares = word.match(/^([a-h][1-8])-?([a-h][1-8])([qrbnQRBN])?$/);
  if (squares) return { from: squares[1], to: squares[2], promotion: squares[3] && squares[3].toLowerCase() };
  return word;
}

async function main() {
  board = new Chessboard($('board'), {
    position: FEN.start,
    assetsUrl: '/node_modules/cm-chessboard/assets/',
    style: { animationDuration: 150 },
    extensions: [
      { class: Markers },
      { class: PromotionDialog },
      { class: Accessibility, props: { language: 'en', keyboardMoveInput: true, movePieceForm: false, boardAsTable: true, piecesAsList: true } },
    ],
  });
  board.enableMoveInput(inputHandler);

  const threads = threadsAvailable();
  const started = performance.now();
  const engine = await Tarn({ threads });
  engineState.engine = engine;
  engine.onLine = onEngineLine;
  // A worker that fails says so rather than leaving the page waiting.
  engine.onError = (error) => { $('engine-status').textContent = `The engine stopped: ${error.message}`; };
  engine.onExit = (status) => { $('engine-status').textContent = `The engine ended (status ${status}); reload the page to start it again`; };
  const uciok = new Promise((resolve) => {
    const previous = engine.onLine;
    engine.onLine = (line) => {
      const elo = line.match(/^option name UCI_Elo type spin default \d+ min (\d+) max (\d+)/);
      if (elo) engineState.elo = { min: Number(elo[1]), max: Number(elo[2]) };
      if (line === 'uciok') {
        engine.onLine = previous;
        resolve();
      }
    };
  });
  engine.send('uci');
  await uciok;
  const uciokMs = performance.now() - started;
  offerLevels(engineState.elo);
  const cores = Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 4));
  if (threads && cores > 1) engine.send(`setoption name Threads value ${cores}`);
  await isReady();
  $('engine-status').textContent = threads
    ? `Engine ready on ${cores} thread${cores > 1 ? 's' : ''} (cross-origin isolated page)`
    : 'Engine ready on one thread: this page is not cross-origin isolated, so threads are not available';

  $('new-game').addEventListener('click', () => newGame());
  $('take-back').addEventListener('click', takeBack);
  $('flip').addEventListener('click', () => board.setOrientation(board.getOrientation() === COLOR.white ? COLOR.black : COLOR.white));
  $('mode').addEventListener('change', () => {
    game.mode = $('mode').value;
    stopClock();
    afterPositionChange();
  });
  $('multipv').addEventListener('change', () => { if (game.mode === 'analysis') afterPositionChange(); });
  $('side').addEventListener('change', () => newGame());
  $('set-fen').addEventListener('click', () => {
    const fen = $('fen').value.trim();
    try {
      new Chess(fen);
    } catch (e) {
      $('game-status').textContent = `Not a position: ${e.message}`;
      return;
    }
    newGame(fen);
  });
  $('copy-pgn').addEventListener('click', async () => {
    $('pgn').select();
    try {
      await navigator.clipboard.writeText($('pgn').value);
      $('game-status').textContent = 'PGN copied';
    } catch {
      $('game-status').textContent = 'PGN selected: copy it with Ctrl+C';
    }
  });
  $('move-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const text = $('move-input').value;
    if (!(await humanMove(parseTyped(text)))) {
      $('game-status').textContent = game.over ? 'The game is over' : !humanToMove() ? 'Not your move' : `Not a legal move: ${text}`;
    } else {
      $('move-input').value = '';
    }
  });
  setInterval(showClocks, 200);

  // For tests and other scripts: the game's state and the engine's readiness.
  window.tarnPage = {
    uciokMs,
    threads,
    fen: () => game.chess.fen(),
    moves: () => [...game.moves],
    over: () => game.over,
    status: () => $('game-status').textContent,
    lines: () => thinking.lines.filter(Boolean).map((line) => ({ ...line })),
    thinking: () => !!engineState.busy,
    pgn: () => $('pgn').value,
  };
  await newGame();
  document.body.dataset.ready = 'true';
}

main().catch((error) => {
  $('engine-status').textContent = `The engine did not start: ${error.message}`;
  document.body.dataset.ready = 'error';
});
