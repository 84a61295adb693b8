// SPDX-License-Identifier: GPL-3.0-or-later
// Builds test/bundler/app with the package resolved by its name from this
// folder, as an application's bundler resolves it from node_modules.
import { fileURLToPath } from 'node:url';

export default {
  root: fileURLToPath(new URL('./app', import.meta.url)),
  logLevel: 'warn',
  resolve: { alias: { 'tarn-engine': fileURLToPath(new URL('../../index.mjs', import.meta.url)) } },
  build: { outDir: process.env.TARN_BUNDLE_OUT, emptyOutDir: true },
};
