// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's worker: loads one of the two WebAssembly builds and speaks UCI
// over postMessage. Each message it takes is a string of one or more lines
// for the engine; each line the engine writes comes back as a string.
// The first message sets it up (index.mjs sends it):
//   { type: 'init', script, wasm, pthreadWorker, threads, args }
// and it answers { type: 'ready', threads } once the engine runs, then
// { type: 'exit', status } when the engine ends ("quit") and
// { type: 'error', message } when it cannot start or fails.
// Runs as a classic web worker and as a Node worker thread alike.
'use strict';

(function () {
  var node = typeof importScripts !== 'function';
  var port = null;
  if (node) {
    port = require('worker_threads').parentPort;
  }
  function post(message) {
    if (node) port.postMessage(message);
    else self.postMessage(message);
  }
  function listen(handler) {
    if (node) port.on('message', function (data) { handler(data); });
    else self.onmessage = function (event) { handler(event.data); };
  }

  var engine = null;      // the emscripten module, once it runs
  var pending = [];       // lines not yet taken by the engine's input queue
  var early = [];         // lines that came before the engine ran
  var retry = null;
  var ended = false;

  // Hands the waiting lines to the engine's queue; a full queue keeps the
  // rest for a moment, so that nothing sent is lost.
  function flush() {
    retry = null;
    while (pending.length > 0 && !ended) {
      var taken = offer(pending[0]);
      if (!taken) {
        retry = setTimeout(flush, 5);
        break;
      }
      pending.shift();
    }
    // Without threads the engine sleeps in the loop's turn: wake it.
    if (typeof engine.tarnWake === 'function') engine.tarnWake();
  }

  // The line in the engine's memory for tarn_input. Not through ccall, which
  // in the one-thread build waits for the engine's own sleep to end.
  function offer(line) {
    var size = engine.lengthBytesUTF8(line) + 1;
    var at = engine._malloc(size);
    if (!at) return 0;
    engine.stringToUTF8(line, at, size);
    var taken = engine._tarn_input(at);
    engine._free(at);
    return taken;
  }

  function take(text) {
    var lines = String(text).split(/\r?\n/);
    // "a\n" is one line, not a line and an empty one.
    if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
    if (!engine) {
      Array.prototype.push.apply(early, lines);
      return;
    }
    Array.prototype.push.apply(pending, lines);
    if (retry === null) flush();
  }

  function fail(message) {
    ended = true;
    post({ type: 'error', message: String(message) });
  }

  function start(init) {
    var factory;
    try {
      if (node) {
        // Emscripten's loader would fetch the file by its path where the
        // host has fetch: Node reads it from the disk instead.
        try { delete globalThis.fetch; } catch (e) { globalThis.fetch = undefined; }
        factory = require(init.script);
      } else {
        importScripts(init.script);
        factory = self.TarnModule;
      }
    } catch (e) {
      fail('cannot load ' + init.script + ': ' + (e && e.message ? e.message : e));
      return;
    }
    // A bundler may inline the small pthread worker as a data: URL, whose
    // worker would have no origin and could not load the engine's script:
    // it runs from a blob: URL of this origin instead.
    var pthreadWorker = init.pthreadWorker;
    if (!node && /^data:/.test(pthreadWorker)) {
      fetch(pthreadWorker).then(function (response) { return response.blob(); }).then(function (blob) {
        init.pthreadWorker = URL.createObjectURL(blob);
        run(factory, init);
      }, function (e) { fail('cannot read the pthread worker: ' + e); });
      return;
    }
    run(factory, init);
  }

  function run(factory, init) {
    var settings = {
      arguments: init.args || ['--uci'],
      locateFile: function (path) {
        if (/\.wasm$/.test(path)) return init.wasm;
        if (/\.worker\.js$/.test(path)) return init.pthreadWorker;
        return path;
      },
      mainScriptUrlOrBlob: init.script,
      print: function (line) { post(line); },
      printErr: function (line) { post({ type: 'stderr', line: line }); },
      onExit: function (status) {
        ended = true;
        post({ type: 'exit', status: status });
      },
      onAbort: function (what) { fail('engine stopped: ' + what); }
    };
    factory(settings).then(function (module) {
      engine = module;
      post({ type: 'ready', threads: !!init.threads });
      Array.prototype.push.apply(pending, early);
      early = [];
      flush();
    }, function (e) {
      fail('cannot start the engine: ' + (e && e.message ? e.message : e));
    });
  }

  var started = false;
  listen(function (data) {
    if (!started) {
      if (data && typeof data === 'object' && data.type === 'init') {
        started = true;
        start(data);
      }
      return;
    }
    if (typeof data === 'string' && !ended) take(data);
  });
})();
