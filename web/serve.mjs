// Serves the browser build's folder on 127.0.0.1 only, with the types the
// browser needs (application/wasm streams and compiles while downloading) and
// no caching, so a rebuilt game is what the next load gets.
//   node web/serve.mjs DIR [PORT]     (PORT 0 or absent: any free port)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
};

// Resolves with {server, url}; `offline.on = true` makes every request fail
// (the network cut, for the tests).
export function serve(dir, port = 0, offline = { on: false }) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    if (offline.on) { req.socket.destroy(); return; }
    let rel;
    try { rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname); } catch { rel = null; }
    const file = rel === null ? null : path.resolve(root, '.' + (rel === '/' ? '/sphaera.html' : rel));
    if (!file || (file !== root && !file.startsWith(root + path.sep))) { res.writeHead(400).end(); return; }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      });
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || !fs.existsSync(path.join(dir, 'sphaera.html'))) {
    console.error('usage: node web/serve.mjs DIR [PORT]   (DIR holds sphaera.html)');
    process.exit(2);
  }
  const { url } = await serve(dir, Number(port || 0));
  console.log(`serving the game at ${url}sphaera.html (Ctrl-C stops)`);
}
