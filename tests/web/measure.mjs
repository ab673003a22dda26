// Measures the page, for the record (no test depends on these figures),
// beside two pages of its own made in the same run and served the same way:
//
// - a naive page: the screen as 640 x 480 colour indices (the title, as the
//   replay driver draws it) fetched at load, the whole canvas converted into
//   a new ImageData and put at load and again for every key;
// - a floor page: the same load, and for every key one 40 x 40 block
//   converted into one ImageData kept for the purpose and put.
//
// Figures: the sizes of the two wasm builds and tavik.js, raw and gzipped; the time
// from navigation to the first pixels (the next frame after the first put on
// a canvas the player sees) of the page and of the naive page, and to the title screen waiting for a key
// (medians of 7 loads, each in a fresh browser context); the time from a
// keydown to the canvas put (the keydown's handling, from its capture on
// the window to its end) in each of the three pages, median and 95th
// percentile of 500 keys; the game's time for a key in the replay driver.
// The pages are cross-origin isolated, so that their clock reads to 5
// microseconds rather than 100.
//
//     node tests/web/measure.mjs build-web/web build/tavik-replay
import { spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

import { serve } from "../../web/serve.mjs";
import { launch, openPage, palette } from "./lib/page.mjs";
import { Replay } from "./lib/replay.mjs";

const [folder, driver] = process.argv.slice(2).map((p) => resolve(p));
const sorted = (values) => values.slice().sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const p95 = (values) => sorted(values)[Math.min(values.length - 1, Math.floor(values.length * 0.95))];
const ms = (value) => `${value.toFixed(3)} ms`;

const sizes = {};
for (const name of ["tavik.wasm", "tavik-jspi.wasm", "tavik.js", "index.html"]) {
  const bytes = readFileSync(join(folder, name));
  sizes[name] = { raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  console.log(`${name}: ${bytes.length} bytes, ${sizes[name].gzipped} gzipped (-9)`);
}

// The two pages of comparison, beside the page, with the title screen's
// colour indices they draw.
const site = mkdtempSync(join(tmpdir(), "tavik-measure-site-"));
cpSync(folder, site, { recursive: true });
const title = new Replay(driver);
writeFileSync(join(site, "title.bin"), title.run(["<shot:title>"]).title.indices);
title.remove();
const rgba = palette.map(([r, g, b]) => (0xff000000 | (b << 16) | (g << 8) | r) >>> 0);
const comparison = (perKey) => `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>comparison</title></head>
<body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas>
<script>
"use strict";
const rgba = new Uint32Array(${JSON.stringify(rgba)});
const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", { alpha: false });
window.tavik = { waiting: false };
fetch("title.bin").then((r) => r.arrayBuffer()).then((buffer) => {
  const indices = new Uint8Array(buffer);
  const whole = () => {
    const image = new ImageData(640, 480);
    const pixels = new Uint32Array(image.data.buffer);
    for (let i = 0; i < pixels.length; ++i) pixels[i] = rgba[indices[i]];
    context.putImageData(image, 0, 0);
  };
  whole();
  window.tavik.waiting = true;
  let n = 0;
  ${perKey}
});
</script></body></html>`;
writeFileSync(join(site, "naive.html"), comparison(`
  document.addEventListener("keydown", (e) => {
    e.preventDefault();
    const x = 8 + 24 * (n++ % 13), y = 60 + 24 * (Math.floor(n / 13) % 13);
    for (let row = y; row < y + 40; ++row)
      for (let column = x; column < x + 40; ++column) indices[row * 640 + column] ^= 7;
    whole();
  });`));
writeFileSync(join(site, "floor.html"), comparison(`
  const block = new ImageData(40, 40);
  const pixels = new Uint32Array(block.data.buffer);
  document.addEventListener("keydown", (e) => {
    e.preventDefault();
    const x = 8 + 24 * (n++ % 13), y = 60 + 24 * (Math.floor(n / 13) % 13);
    for (let row = 0; row < 40; ++row)
      for (let column = 0; column < 40; ++column) {
        const at = (y + row) * 640 + x + column;
        indices[at] ^= 7;
        pixels[row * 40 + column] = rgba[indices[at]];
      }
    context.putImageData(block, x, y);
  });`));

// Runs first in every page: the time of the first frame after the first put
// on a canvas the player sees (the page's #screen is the hidden 1:1 picture).
function firstPixels() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (window.__firstPut === undefined && !this.canvas.hidden) {
      window.__firstPut = performance.now();
      requestAnimationFrame(() => (window.__firstPixels = performance.now()));
    }
    return put.apply(this, args);
  };
}

// The same keys on the board, in the page, the comparison pages and the
// replay driver.
const keys = [];
for (let i = 0; i < 125; ++i) keys.push("<Right>", "a", "<Down>", "b");

const server = await serve(site, 0, "localhost", {
  headers: { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" },
});
const chromium = await launch();
const figures = {};
try {
  for (const [name, path] of [["tavik", ""], ["naive", "naive.html"]]) {
    const first = [], ready = [];
    for (let run = 0; run < 7; ++run) {
      const game = await openPage(chromium.browser, server.url + path, { before: firstPixels });
      await game.page.waitForFunction(() => window.__firstPixels !== undefined, { polling: "raf" });
      const handle = await game.page.waitForFunction(
        () => window.tavik && window.tavik.waiting && performance.now(), { polling: "raf" });
      ready.push(await handle.jsonValue());
      first.push(await game.page.evaluate(() => window.__firstPixels));
      if (run === 0 && !(await game.page.evaluate(() => crossOriginIsolated)))
        throw new Error(`${name}: the page is not cross-origin isolated`);
      await game.close();
    }
    figures[`${name} load`] = { first: median(first), ready: median(ready) };
    console.log(`${name}: load to first pixels median ${ms(median(first))} of ${first.map(ms).join(", ")}; ` +
                `to waiting for a key ${ms(median(ready))}`);
  }

  for (const [name, path] of [["tavik", ""], ["naive", "naive.html"], ["floor", "floor.html"]]) {
    const game = await openPage(chromium.browser, server.url + path);
    await game.settle("the title", { blinking: true });
    if (name === "tavik") {
      const suspending = await game.page.evaluate(async () => (await window.tavikCode)?.suspending);
      console.log(`tavik: the keys on ${suspending ? "tavik-jspi.wasm (suspended by the engine)" : "tavik.wasm (Asyncify)"}`);
      await game.type(["x"]);
      await game.settle("the board");
    }
    // The keydown's handling: from its capture on the window to its end
    // there, after the page's own handler on the document.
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
    // The clock reads to 5 us, so the median moves in steps of that; the
    // mean of the fastest 90 % does not, and leaves out the keys that met a
    // garbage collection or another task.
    const fastest = sorted(handled).slice(0, Math.max(1, Math.floor(handled.length * 0.9)));
    const trimmed = fastest.reduce((a, b) => a + b, 0) / fastest.length;
    figures[`${name} key`] = { median: median(handled), p95: p95(handled), trimmed };
    console.log(`${name}: ${handled.length} keys to the canvas, median ${ms(median(handled))}, ` +
                `p95 ${ms(p95(handled))}, mean ${ms(total / handled.length)}, ` +
                `mean of the fastest 90 % ${ms(trimmed)} a key`);
    await game.close();
  }
} finally {
  await chromium.close();
  server.close();
  rmSync(site, { recursive: true, force: true });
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

// The targets: first pixels at most 1.3 x the naive page's, a key at most
// 2 x the floor page's, the wasm at most 100 KB gzipped.
const load = figures["tavik load"].first / figures["naive load"].first;
const key = figures["tavik key"].median / figures["floor key"].median;
console.log("");
console.log("| figure | tavik | comparison | tavik / comparison | target |");
console.log("|---|---|---|---|---|");
console.log(`| load to first pixels, median | ${ms(figures["tavik load"].first)} | naive ${ms(figures["naive load"].first)} | ` +
            `${load.toFixed(2)} | <= 1.3 |`);
console.log(`| key to canvas, median / p95 | ${ms(figures["tavik key"].median)} / ${ms(figures["tavik key"].p95)} | ` +
            `floor ${ms(figures["floor key"].median)} / ${ms(figures["floor key"].p95)} | ${key.toFixed(2)} | <= 2 |`);
console.log(`| key to canvas, mean of the fastest 90 % | ${ms(figures["tavik key"].trimmed)} | ` +
            `floor ${ms(figures["floor key"].trimmed)} | ` +
            `${(figures["tavik key"].trimmed / figures["floor key"].trimmed).toFixed(2)} | |`);
console.log(`| key to canvas, median / p95 | | naive ${ms(figures["naive key"].median)} / ${ms(figures["naive key"].p95)} | ` +
            `${(figures["tavik key"].median / figures["naive key"].median).toFixed(2)} | |`);
console.log(`| tavik.wasm gzipped (-9) | ${sizes["tavik.wasm"].gzipped} bytes | | | <= 102400 |`);
console.log(`| tavik-jspi.wasm gzipped (-9) | ${sizes["tavik-jspi.wasm"].gzipped} bytes | | | <= 102400 |`);
