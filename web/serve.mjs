// Serves a folder of static files, as any static web server would: the page
// needs nothing more. It listens on the loopback interface unless given an
// address to listen on (0.0.0.0 or :: for every interface).
//
//     node web/serve.mjs FOLDER [PORT [HOST]]   (PORT 0: any free port)
//
// Also used by the browser tests: serve(folder, port, host) resolves to the
// address once the server listens, and close() stops it.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
  ".puz": "application/octet-stream",
  ".ipuz": "application/json",
  ".sav": "application/octet-stream",
};

// The address to open for a server listening on `host`: the host itself,
// or this machine's own name for one listening everywhere.
function addressOf(host, port) {
  const name = host === "0.0.0.0" || host === "::" ? "localhost" : host;
  return `http://${name.includes(":") ? `[${name}]` : name}:${port}/`;
}

// `headers` go with every answer (the benchmark asks for a cross-origin
// isolated page, whose clock is finer). `routes` answers paths of its own,
// each with handler(request, response), in place of a file (the browser
// tests' servers that misbehave).
export function serve(folder, port = 0, host = "localhost", { headers = {}, routes = {} } = {}) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (Object.hasOwn(routes, path)) {
      routes[path](request, response);
      return;
    }
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    let size = -1;
    if (file === root || file.startsWith(root + sep)) {
      try {
        const status = statSync(file);
        if (status.isFile()) size = status.size;
      } catch {
        size = -1;
      }
    }
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
    } else if (size < 0) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    } else {
      response.writeHead(200, {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Content-Length": size,
        "Cache-Control": "no-cache",
        ...headers,
      });
      if (request.method === "HEAD") response.end();
      else createReadStream(file).pipe(response);
    }
  });
  return new Promise((done, failed) => {
    server.once("error", failed);
    // localhost is the loopback interface, IPv4 as the browsers try first.
    server.listen(port, host === "localhost" ? "127.0.0.1" : host, () => {
      const { port: bound } = server.address();
      done({
        url: addressOf(host, bound),
        port: bound,
        close: () => {
          server.close();
          server.closeAllConnections();
        },
      });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, port = "8080", host = "localhost"] = process.argv.slice(2);
  if (!folder || !/^\d+$/.test(port) || Number(port) > 65535) {
    console.error("usage: node web/serve.mjs FOLDER [PORT [HOST]]");
    process.exit(2);
  }
  serve(folder, Number(port), host).then(
    ({ url }) => {
      const everywhere = host === "0.0.0.0" || host === "::";
      console.log(
        `Serving ${folder} on ${url}${everywhere ? " and every address of this machine" : ""} ` + "(Ctrl+C stops)",
      );
    },
    (error) => {
      console.error(`Cannot serve on ${host} port ${port}: ${error.message}`);
      process.exit(1);
    },
  );
}
