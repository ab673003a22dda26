// Measures the page, for the record (no test depends on these figures):
// the sizes of tavik.wasm and tavik.js, raw and gzipped; the time from
// navigation to the title screen in headless Chromium (median of 5 loads,
// each in a fresh browser context); and the time the game takes for a key
// in the page against the replay driver's.
//
//     node tests/web/measure.mjs build-web/web build/tavik-replay
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

import { serve } from "../../web/serve.mjs";
import { launch, openPage } from "./lib/page.mjs";

const [folder, driver] = process.argv.slice(2).map((p) => resolve(p));
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(2)} ms`;

for (const name of ["tavik.wasm", "tavik.js", "index.html"]) {
  const bytes = readFileSync(join(folder, name));
  console.log(`${name}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped (-9)`);
}

// The same keys on the board, in the page and in the replay driver.
const keys = [];
for (let i = 0; i < 125; ++i) keys.push("<Right>", "a", "<Down>", "b");

const server = await serve(folder);
const chromium = await launch();
try {
  const loads = [];
  for (let run = 0; run < 5; ++run) {
    const game = await openPage(chromium.browser, server.url);
    // Milliseconds since navigation began, at the first frame on which the
    // title screen waits.
    const handle = await game.page.waitForFunction(
      () => window.tavik && window.tavik.waiting && performance.now(), { polling: "raf" });
    loads.push(await handle.jsonValue());
    await game.close();
  }
  console.log(`page load to the title screen: median ${ms(median(loads))} of ${loads.map(ms).join(", ")}`);

  const game = await openPage(chromium.browser, server.url);
  await game.settle("the title", { blinking: true });
  await game.type(["x"]);
  await game.settle("the board");
  // The game handles a key within the canvas's keydown handler: from the
  // event's capture on the window to its bubbling back up is that handling.
  await game.page.evaluate(() => {
    window.__handled = [];
    let start = 0;
    window.addEventListener("keydown", () => (start = performance.now()), true);
    window.addEventListener("keydown", () => window.__handled.push(performance.now() - start));
  });
  await game.type(keys);
  await game.settle("the keys");
  const handled = await game.page.evaluate(() => window.__handled);
  const total = handled.reduce((a, b) => a + b, 0);
  console.log(`page: ${handled.length} keys, median ${ms(median(handled))}, mean ${ms(total / handled.length)} a key`);
  await game.close();
} finally {
  await chromium.close();
  server.close();
}

// The replay driver: the same run with and without the keys, five times
// each; the difference of the medians, per key.
const directory = mkdtempSync(join(tmpdir(), "tavik-measure-"));
try {
  const time = (tokens) => {
    const start = process.hrtime.bigint();
    const run = spawnSync(driver, ["--out", join(directory, "shots"), "--", ...tokens], { cwd: directory });
    if (run.status !== 0) throw new Error(`replay failed: ${run.stderr}`);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const base = [], loaded = [];
  for (let run = 0; run < 5; ++run) {
    base.push(time(["x"]));
    loaded.push(time(["x", ...keys]));
  }
  const perKey = (median(loaded) - median(base)) / keys.length;
  console.log(`replay driver: ${keys.length} keys, ${ms(perKey)} a key ` +
              `(runs of ${ms(median(loaded))} with the keys, ${ms(median(base))} without)`);
} finally {
  rmSync(directory, { recursive: true, force: true });
}
