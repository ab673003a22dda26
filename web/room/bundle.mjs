// Bundles the page's room connection (room.js and the NATS client it
// imports, as package-lock.json pins them) into one module:
//
//     node web/room/bundle.mjs OUT.js
//
// scripts/run-web writes it beside the page, which imports it only when a
// room is joined; nothing of it is fetched from anywhere else.
import { build } from "esbuild";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const out = process.argv[2];
if (!out) {
  console.error("usage: node web/room/bundle.mjs OUT.js");
  process.exit(2);
}
await build({
  entryPoints: [join(dirname(fileURLToPath(import.meta.url)), "room.js")],
  outfile: out,
  bundle: true,
  format: "esm",
  platform: "browser",
  target: "es2022",
  minify: true,
  legalComments: "eof",
  logLevel: "warning",
});
