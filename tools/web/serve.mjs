// Serves the game's page (build-web/game/page/) over HTTP, compressed where the browser accepts
// it, as a phone on the same network or the page's tests reach it:
//   node tools/web/serve.mjs --root DIR [--host ADDRESS] [--port PORT]
// Only files below the root are served, read-only; nothing else on the machine is reachable.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { pathToFileURL } from "node:url";

const kinds = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

// The file a request names, or null when it names something outside the root.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://page").pathname);
  } catch {
    return null;
  }
  if (path.endsWith("/")) path += "index.html";
  const file = resolve(root, "." + normalize(path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

// Starts serving `root`; resolves to the server and the address it listens on. Port 0 picks a
// free one.
export function startServer({ root, host = "127.0.0.1", port = 0 }) {
  const base = resolve(root);
  const packed = new Map(); // file -> { mtime, body }, compressed once per version of the file
  const server = createServer(async (request, response) => {
    const file = fileFor(base, request.url);
    if (file === null || (request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(file === null ? 404 : 405).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error("not a file");
      let body = await readFile(file);
      const headers = {
        "Content-Type": kinds[extname(file)] ?? "application/octet-stream",
        // A rebuilt page is fetched again, never an old game.wasm beside a new game.js.
        "Cache-Control": "no-cache",
      };
      if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
        let entry = packed.get(file);
        if (entry === undefined || entry.mtime !== info.mtimeMs) {
          entry = { mtime: info.mtimeMs, body: gzipSync(body, { level: 9 }) };
          packed.set(file, entry);
        }
        body = entry.body;
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === "IPv6" ? `[${address.address}]` : address.address;
      resolvePromise({ server, url: `http://${shown}:${address.port}/` });
    });
  });
}

function option(args, name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const root = option(args, "--root", null);
  if (root === null) {
    console.error("usage: node tools/web/serve.mjs --root DIR [--host ADDRESS] [--port PORT]");
    process.exit(2);
  }
  const { url } = await startServer({
    root,
    host: option(args, "--host", "127.0.0.1"),
    port: Number(option(args, "--port", "8642")),
  });
  console.log(`Bubble Tea is served at ${url} (Ctrl+C stops it)`);
}
