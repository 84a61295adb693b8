// SPDX-License-Identifier: GPL-3.0-or-later
// Tarn for a page without a bundler or modules:
//   <script src="node_modules/tarn-engine/tarn-script.js"></script>
//   <script>
//     Tarn().then(function (engine) {
//       engine.onLine = function (line) { console.log(line); };
//       engine.send('uci');
//     });
//   </script>
// Defines the global Tarn(options) of index.mjs, loaded from beside this file.
(function () {
  'use strict';
  var script = document.currentScript;
  var base = new URL('.', script ? script.src : location.href).href;
  var loaded = null;
  function load() {
    if (!loaded) loaded = import(base + 'index.mjs');
    return loaded;
  }
  window.Tarn = function (options) {
    return load().then(function (module) { return module.Tarn(options); });
  };
  window.Tarn.threadsAvailable = function () {
    return load().then(function (module) { return module.threadsAvailable(); });
  };
})();
