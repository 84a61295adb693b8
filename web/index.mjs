// SPDX-License-Identifier: GPL-3.0-or-later
// Tarn in a worker:
//   const engine = await Tarn();
//   engine.onLine = (line) => console.log(line);
//   engine.send('uci');
// The engine's files are found beside this module (new URL(..., import.meta.url)),
// which bundlers follow and copy; `base` puts them elsewhere. It runs on
// threads where the host shares memory between workers (a cross-origin
// isolated page, Node), on one thread otherwise.

// Each URL written out whole, as new URL('literal', import.meta.url), the
// form bundlers look for to copy the file and put its new name in its place.
const FILES = {
  worker: () => new URL('./tarn-worker.js', import.meta.url).href,
  threads: () => ({
    script: new URL('./dist/threads/tarn.js', import.meta.url).href,
    wasm: new URL('./dist/threads/tarn.wasm', import.meta.url).href,
    pthreadWorker: new URL('./dist/threads/tarn.worker.js', import.meta.url).href,
  }),
  single: () => ({
    script: new URL('./dist/single/tarn.js', import.meta.url).href,
    wasm: new URL('./dist/single/tarn.wasm', import.meta.url).href,
    pthreadWorker: '',
  }),
};

// Node's modules, loaded only under Node and kept out of a browser bundle.
const nodeModule = (name) => import(/* webpackIgnore: true */ /* @vite-ignore */ name);

const isNode = typeof process === 'object' && !!(process.versions && process.versions.node) &&
  typeof window === 'undefined' && typeof importScripts !== 'function';

// Whether the threaded build can run here: shared memory, and in a page the
// isolation that gives it.
export function threadsAvailable() {
  if (typeof SharedArrayBuffer === 'undefined' || typeof Atomics === 'undefined') return false;
  if (isNode) return true;
  return globalThis.crossOriginIsolated === true;
}

function filesFrom(base, kind) {
  // A folder given as a path ('/tarn/') is taken from the page's address.
  const folder = new URL(String(base), globalThis.location ? globalThis.location.href : undefined);
  const at = (name) => new URL(name, folder).href;
  return {
    worker: at('tarn-worker.js'),
    build: {
      script: at(`dist/${kind}/tarn.js`),
      wasm: at(`dist/${kind}/tarn.wasm`),
      pthreadWorker: kind === 'threads' ? at(`dist/${kind}/tarn.worker.js`) : '',
    },
  };
}

async function nodeWorker(url) {
  const { Worker } = await nodeModule('node:worker_threads');
  const { fileURLToPath } = await nodeModule('node:url');
  const worker = new Worker(fileURLToPath(url));
  // The web's interface over Node's.
  return {
    postMessage: (message) => worker.postMessage(message),
    terminate: () => worker.terminate(),
    listen: (onMessage, onError) => {
      worker.on('message', onMessage);
      worker.on('error', onError);
    },
    toPath: (href) => (href ? fileURLToPath(href) : href),
  };
}

function webWorker(url) {
  const worker = new Worker(url);
  return {
    postMessage: (message) => worker.postMessage(message),
    terminate: () => worker.terminate(),
    listen: (onMessage, onError) => {
      worker.onmessage = (event) => onMessage(event.data);
      worker.onerror = (event) => {
        event.preventDefault();
        onError(new Error(event.message || 'worker error'));
      };
    },
    toPath: (href) => href,
  };
}

/**
 * Starts the engine.
 * options.threads: true, false or 'auto' (the default: threads where available)
 * options.base: a folder URL holding tarn-worker.js and dist/ (default: beside this module)
 * options.args: the program's arguments (default ['--uci']: UCI at once)
 * Resolves to { send(text), onLine, onExit, onError, threads, terminate() }.
 */
export async function Tarn(options = {}) {
  const wanted = options.threads === undefined ? 'auto' : options.threads;
  const threads = wanted === 'auto' ? threadsAvailable() : !!wanted;
  if (threads && !threadsAvailable()) {
    throw new Error('Tarn: threads need SharedArrayBuffer (a cross-origin isolated page); ' +
      'start it with { threads: false } or serve the page with the COOP and COEP headers');
  }
  const kind = threads ? 'threads' : 'single';
  const files = options.base
    ? filesFrom(options.base, kind)
    : { worker: FILES.worker(), build: FILES[kind]() };
  const worker = isNode ? await nodeWorker(files.worker) : webWorker(files.worker);

  const engine = {
    threads,
    onLine: null,
    onExit: null,
    onError: null,
    send(text) {
      worker.postMessage(String(text));
    },
    terminate() {
      worker.terminate();
    },
  };
  let exitStatus;
  let settle;
  const ready = new Promise((resolve, reject) => { settle = { resolve, reject }; });
  worker.listen((data) => {
    if (typeof data === 'string') {
      if (engine.onLine) engine.onLine(data);
      return;
    }
    if (!data || typeof data !== 'object') return;
    if (data.type === 'ready') settle.resolve(engine);
    else if (data.type === 'exit') {
      exitStatus = data.status;
      if (engine.onExit) engine.onExit(exitStatus);
    } else if (data.type === 'error') {
      const error = new Error(data.message);
      settle.reject(error);
      if (engine.onError) engine.onError(error);
    } else if (data.type === 'stderr' && options.onStderr) {
      options.onStderr(data.line);
    }
  }, (error) => {
    settle.reject(error);
    if (engine.onError) engine.onError(error);
  });
  worker.postMessage({
    type: 'init',
    threads,
    args: options.args || ['--uci'],
    script: worker.toPath(files.build.script),
    wasm: worker.toPath(files.build.wasm),
    pthreadWorker: worker.toPath(files.build.pthreadWorker),
  });
  return ready;
}

export default Tarn;
