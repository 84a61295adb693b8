// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the WebAssembly benchmark (dist/bench-*/bench.js) in a worker of the
// page, for the figures of scripts/measure.mjs: its lines come back as
// strings, its end as { exit }.
self.onmessage = function (event) {
  var script = event.data.script;
  self.Module = {
    arguments: event.data.args,
    mainScriptUrlOrBlob: script,
    // Its .wasm and pthread worker lie beside the script, not this worker.
    locateFile: function (path) { return new URL(path, new URL(script, location.href)).href; },
    onAbort: function (what) { postMessage({ exit: 'abort: ' + what }); },
    print: function (line) { postMessage(line); },
    printErr: function (line) { postMessage('stderr: ' + line); },
    onExit: function (status) { postMessage({ exit: status }); }
  };
  importScripts(script);
};
