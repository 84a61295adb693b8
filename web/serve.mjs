#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's small static server: this folder (the page, the package's
// engine files and the board and rules packages in node_modules/) on the
// loopback address, with the headers that make the page cross-origin
// isolated, so that the engine gets its threads.
//   node serve.mjs [--port N] [--host ADDRESS] [--no-isolation]
// --no-isolation leaves the headers out: the page then runs the engine on
// one thread, as on a host that does not send them. --port 0 takes a free port.
import http from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.map': 'application/json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

function option(args, name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
}

// The file a request names inside the served folder, or null: no path
// outside it, no hidden file, nothing but regular files.
function fileFor(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://x').pathname);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  if (name.includes('\0')) return null;
  const file = path.normalize(path.join(root, name));
  if (!file.startsWith(root + path.sep)) return null;
  if (path.relative(root, file).split(path.sep).some((part) => part.startsWith('.'))) return null;
  try {
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// `root`: the folder served (default this one, whose page/ is the page).
export function serve({ port = 8080, host = '127.0.0.1', isolation = true, root = here } = {}) {
  const server = http.createServer((request, response) => {
    const headers = { 'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff' };
    if (isolation) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      headers['Cross-Origin-Resource-Policy'] = 'same-origin';
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { ...headers, Allow: 'GET, HEAD' });
      response.end();
      return;
    }
    // The page is the folder page/; its files name each other relatively.
    if (root === here && (request.url === '/' || request.url.startsWith('/?'))) {
      response.writeHead(302, { ...headers, Location: `/page/${request.url.slice(1)}` });
      response.end();
      return;
    }
    const file = fileFor(root, request.url);
    if (!file) {
      response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    headers['Content-Type'] = TYPES[path.extname(file)] || 'application/octet-stream';
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(file).on('error', () => response.destroy()).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const isolation = !args.includes('--no-isolation');
  const server = await serve({
    port: Number(option(args, '--port', '8080')),
    host: option(args, '--host', '127.0.0.1'),
    isolation,
  });
  const { address, port } = server.address();
  console.log(`Tarn's page: http://${address}:${port}/ (${isolation ? 'cross-origin isolated: threads' : 'not isolated: one thread'})`);
}
