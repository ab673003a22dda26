// Runs the browser tests for CTest:
//
//     node tests/web/run.mjs PAGE_FOLDER REPLAY_DRIVER
//
// Without the built page, the npm packages or a browser the tests cannot
// run here: they say so and count as skipped, unless TAVIK_WEB_REQUIRED is
// set (as scripts/run-tests sets it), which makes that a failure.
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { findChromium } from "./lib/chromium.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [page, driver] = process.argv.slice(2).map((p) => resolve(p));
const missing = [
  [!existsSync(join(page, "tavik.wasm")), `the page in ${page} (scripts/run-web --no-serve builds it)`],
  [!existsSync(driver), `the replay driver ${driver}`],
  [!existsSync(join(here, "node_modules", "puppeteer-core")), "puppeteer-core (npm ci in tests/web)"],
  [!findChromium(), "a chromium on PATH or in $CHROMIUM"],
].filter(([absent]) => absent).map(([, what]) => what);
if (missing.length) {
  const line = `no ${missing.join(", no ")}`;
  if (process.env.TAVIK_WEB_REQUIRED) {
    console.error(`browser tests: ${line}`);
    process.exit(1);
  }
  console.log(`skipped: ${line}`);
  process.exit(0);
}
// Every *.test.mjs here, each file in a browser of its own.
const files = readdirSync(here).filter((name) => name.endsWith(".test.mjs")).sort().map((name) => join(here, name));
const run = spawnSync(process.execPath, ["--test", ...files], {
  stdio: "inherit",
  env: { ...process.env, TAVIK_PAGE: page, TAVIK_REPLAY: driver },
});
process.exit(run.status ?? 1);
