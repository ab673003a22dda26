// Measures the page where the player meets it, for the record (no test
// depends on these figures), beside two pages served the same way in the
// same run:
//
// - a floor page: the title screen's colour indices (as the replay driver
//   draws it) fetched at load and scaled into a canvas of the frame's size,
//   and for every key one 40 x 40 block of them changed, scaled into one
//   ImageData kept for the purpose and put;
// - the peer: a React crossword component from npm showing the same
//   15 x 15 puzzle (bench/web, built here from its lock file).
//
// All three run in a headed Chromium on a private X server (Xvfb), as a
// player's browser draws them. Figures:
// - a key to changed window pixels: the key sent through XTest and the
//   browser's window followed with DAMAGE and read back by the window probe
//   (tavik-window-probe --attach), letters and arrows in turn on the board,
//   the page on the 15 x 15 puzzle; median and 95th percentile, in rounds
//   that take the three pages in turn;
// - navigation to the first contentful paint (the browser's own paint
//   timing), median of loads each in a fresh browser context, the three
//   pages in turn;
// - what each page transfers, every answer of its load gzipped (-9), and
//   the page's by file (the service worker's copy for offline play, made
//   after the game has started, is not counted); the wasm memory the game
//   has once it waits;
//
//     node tests/web/measure.mjs build-web/web build/tavik-replay [ROUNDS]
//
// ROUNDS of keys, default 3; TAVIK_MEASURE_LOADS sets the loads (9), and
// TAVIK_MEASURE_TRACE=1 prints every key's time.
//
// The window probe is taken from the replay driver's build folder; the peer
// needs `npm ci` in bench/web.
import { spawn, spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

import { serve } from "../../web/serve.mjs";
import { findChromium } from "./lib/chromium.mjs";
import { palette } from "./lib/page.mjs";
import { Replay } from "./lib/replay.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const [folder, driver] = process.argv.slice(2, 4).map((p) => resolve(p));
const rounds = Number(process.argv[4] || 3);
const probeExe = join(dirname(driver), "tavik-window-probe");
const puzzle = join(repo, "tests/data/puzzles/grid-15x15.ipuz");
const loads = Number(process.env.TAVIK_MEASURE_LOADS || 9); // of each page, for the first paint
const keysPerRound = 40; // of each page, letters and arrows in turn

const sorted = (values) => values.slice().sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const p95 = (values) => sorted(values)[Math.min(values.length - 1, Math.floor(values.length * 0.95))];
const ms = (value, digits = 1) => `${value.toFixed(digits)} ms`;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const sleep = (time) => new Promise((done) => setTimeout(done, time));

for (const [what, path] of [["the window probe", probeExe], ["the peer's packages (npm ci in bench/web)",
                                                             join(repo, "bench/web/node_modules/esbuild")]]) {
  if (!existsSync(path)) {
    console.error(`measure.mjs: ${what} not found: ${path}`);
    process.exit(2);
  }
}

// ---- the site: the page, the floor page and the peer -----------------------
const site = mkdtempSync(join(tmpdir(), "tavik-measure-site-"));
cpSync(folder, site, { recursive: true });
mkdirSync(join(site, "puzzles"), { recursive: true });
cpSync(puzzle, join(site, "puzzles/grid-15x15.ipuz"));
const title = new Replay(driver);
writeFileSync(join(site, "title.bin"), title.run(["<shot:title>"]).title.indices);
title.remove();
const built = spawnSync(process.execPath, [join(repo, "bench/web/build.mjs"), join(site, "peer"), puzzle],
                        { stdio: "inherit" });
if (built.status !== 0) throw new Error("the peer page did not build");
const rgba = palette.map(([r, g, b]) => (0xff000000 | (b << 16) | (g << 8) | r) >>> 0);
writeFileSync(join(site, "floor.html"), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>floor</title></head>
<body style="margin:0;background:#000;overflow:hidden">
<canvas id="view" style="display:block"></canvas>
<script>
"use strict";
const rgba = new Uint32Array(${JSON.stringify(rgba)});
const canvas = document.getElementById("view");
// The frame the page would take: the largest 4:3 one above a line of text.
const ratio = devicePixelRatio || 1;
const h = Math.floor(Math.min(innerHeight - 60, innerWidth * 3 / 4) * ratio), w = Math.floor(h * 4 / 3);
canvas.width = w;
canvas.height = h;
canvas.style.width = w / ratio + "px";
canvas.style.height = h / ratio + "px";
const context = canvas.getContext("2d", { alpha: false });
window.tavik = { waiting: false };
fetch("title.bin").then((r) => r.arrayBuffer()).then((buffer) => {
  const indices = new Uint8Array(buffer);
  // Screen pixels [x, x + n) as window pixels [from, to), and back.
  const from = (x) => Math.floor(x * w / 640), to = (x) => Math.floor(x * w / 640);
  const scaled = (image, left, top) => {
    const pixels = new Uint32Array(image.data.buffer);
    for (let y = 0; y < image.height; ++y) {
      const row = Math.min(479, Math.floor((top + y) * 480 / h)) * 640;
      for (let x = 0; x < image.width; ++x)
        pixels[y * image.width + x] = rgba[indices[row + Math.min(639, Math.floor((left + x) * 640 / w))]];
    }
    context.putImageData(image, left, top);
  };
  scaled(new ImageData(w, h), 0, 0);
  window.tavik.waiting = true;
  let n = 0;
  const images = new Map();
  document.addEventListener("keydown", (e) => {
    e.preventDefault();
    const x = 8 + 24 * (n % 13), y = 60 + 24 * (Math.floor(n / 13) % 13);
    ++n;
    for (let row = y; row < y + 40; ++row)
      for (let column = x; column < x + 40; ++column) indices[row * 640 + column] ^= 7;
    const left = from(x), top = Math.floor(y * h / 480);
    const width = to(x + 40) - left, height = Math.floor((y + 40) * h / 480) - top;
    const key = width + "x" + height;
    if (!images.has(key)) images.set(key, new ImageData(width, height));
    scaled(images.get(key), left, top);
  });
});
</script></body></html>`);

const pages = {
  tavik: { load: "", keys: "?puzzle=puzzles/grid-15x15.ipuz" },
  floor: { load: "floor.html", keys: "floor.html" },
  peer: { load: "peer/", keys: "peer/" },
};
const names = Object.keys(pages);

// ---- the X server and the browser ------------------------------------------
function startXvfb() {
  return new Promise((done, fail) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    let number = "";
    xvfb.stdio[3].on("data", (chunk) => {
      number += chunk;
      if (number.includes("\n")) done({ display: `:${number.trim()}`, close: () => xvfb.kill() });
    });
    xvfb.on("error", fail);
    xvfb.on("exit", () => fail(new Error("Xvfb ended")));
  });
}

async function launch(display) {
  const profile = mkdtempSync(join(tmpdir(), "tavik-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--window-position=0,0",
                "--window-size=1280,1040", "--disable-features=Translate,MediaRouter"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: false, userDataDir: profile, defaultViewport: null, args,
    env: { ...process.env, DISPLAY: display },
  });
  return {
    browser,
    pid: browser.process().pid,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Until the page has drawn what it shows first and waits.
async function ready(page, name) {
  if (name === "peer") await page.waitForSelector("svg rect", { timeout: 30000 });
  else await page.waitForFunction(() => window.tavik && window.tavik.waiting, { polling: 10, timeout: 30000 });
}

// ---- the window probe --------------------------------------------------------
class Probe {
  constructor(pid, display) {
    this.process = spawn(probeExe, ["--attach", String(pid)], {
      env: { ...process.env, DISPLAY: display }, stdio: ["pipe", "pipe", "inherit"],
    });
    this.lines = [];
    this.waiting = null;
    let buffer = "";
    this.process.stdout.on("data", (chunk) => {
      buffer += chunk;
      for (let nl; (nl = buffer.indexOf("\n")) >= 0; buffer = buffer.slice(nl + 1)) {
        this.lines.push(buffer.slice(0, nl));
        if (this.waiting) this.waiting();
      }
    });
  }

  async line() {
    while (!this.lines.length) await new Promise((done) => (this.waiting = done));
    const words = this.lines.shift().split(" ");
    if (words[0] === "error") throw new Error(`window probe: ${words.slice(1).join(" ")}`);
    return words;
  }

  async ask(command) {
    this.process.stdin.write(command + "\n");
    return this.line();
  }

  close() {
    this.process.stdin.end("quit\n");
  }
}

const keysyms = [];
for (let i = 0; i < keysPerRound; ++i)
  keysyms.push(i % 2 === 0 ? String.fromCharCode(97 + ((i / 2) % 26)) : ["Right", "Down", "Left", "Up"][(i >> 1) % 4]);

// One round of keys on one page in a browser of its own: milliseconds from
// each key to the window's changed pixels.
async function keyRound(name, display, url) {
  const chromium = await launch(display);
  try {
    const [page] = await chromium.browser.pages();
    await page.goto(url);
    await ready(page, name);
    if (name === "tavik") {
      await page.keyboard.press("KeyX");
      await sleep(300);
      await page.waitForFunction(() => window.tavik.waiting, { polling: 10 });
    } else if (name === "peer") {
      // The component takes keys once one of its cells is chosen.
      await page.click("svg g rect");
    }
    await sleep(500);
    const probe = new Probe(chromium.pid, display);
    try {
      const attached = await probe.line();
      if (attached[0] !== "attached") throw new Error(`window probe: ${attached.join(" ")}`);
      const times = [];
      let unchanged = 0;
      for (const keysym of keysyms) {
        const answer = await probe.ask(`key ${keysym} 2000`);
        if (answer[0] === "changed") times.push({ keysym, ms: Number(answer[1]) / 1000 });
        else ++unchanged;
        await sleep(50);
      }
      return { times, unchanged };
    } finally {
      probe.close();
    }
  } finally {
    await chromium.close();
  }
}

// One load in a fresh context: the first contentful paint and, when asked,
// every answer's body gzipped.
async function load(browser, name, url, transfer) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    // The game's memory, as its instance exports it.
    await page.evaluateOnNewDocument(() => {
      const instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = function (...args) {
        return instantiate.apply(this, args).then((result) => {
          const exports = (result.instance || result).exports;
          if (exports && exports.memory) window.__wasmMemory = exports.memory;
          return result;
        });
      };
    });
    const bodies = [];
    if (transfer) {
      page.on("response", (response) => {
        if (response.status() === 200 && response.url().startsWith("http"))
          bodies.push(response.buffer().then((b) => ({ url: response.url(), raw: b.length,
                                                           gzipped: gzipSync(b, { level: 9 }).length }),
                                             () => null));
      });
    }
    await page.goto(url);
    await ready(page, name);
    const fcp = await (await page.waitForFunction(() => {
      const entry = performance.getEntriesByName("first-contentful-paint")[0];
      return entry && entry.startTime;
    }, { polling: 10, timeout: 30000 })).jsonValue();
    let memory = null, files = null;
    if (transfer) {
      await page.waitForNetworkIdle({ idleTime: 500 });
      files = (await Promise.all(bodies)).filter(Boolean);
      if (name === "tavik") {
        memory = await page.evaluate(async () => {
          const code = await window.tavikCode;
          return { suspending: Boolean(code && code.suspending),
                   bytes: window.__wasmMemory ? window.__wasmMemory.buffer.byteLength : 0 };
        });
      }
    }
    return { fcp, files, memory };
  } finally {
    await context.close();
  }
}

// ---- the runs ----------------------------------------------------------------
const server = await serve(site, 0, "localhost");
const x = await startXvfb();
const figures = Object.fromEntries(names.map((n) => [n, { keys: [], keyed: [], unchanged: 0, fcp: [], files: [] }]));
let wasm = null;
try {
  console.error(`the page measured on Xvfb ${x.display}: ${loads} loads of each page, in turn`);
  const chromium = await launch(x.display);
  try {
    for (let run = 0; run < loads + 1; ++run) {
      for (const name of names) {
        const result = await load(chromium.browser, name, server.url + pages[name].load, run === 0);
        // The first load of each, on a browser just started, is not counted.
        if (run === 0) figures[name].files = result.files;
        else figures[name].fcp.push(result.fcp);
        if (result.memory) wasm = result.memory;
      }
    }
  } finally {
    await chromium.close();
  }
  console.error(`keys: ${rounds} rounds of ${keysPerRound} keys on each page, in turn`);
  for (let round = 0; round < rounds; ++round) {
    for (const name of names) {
      const { times, unchanged } = await keyRound(name, x.display, server.url + pages[name].keys);
      figures[name].keys.push(...times.map((t) => t.ms));
      figures[name].keyed.push(...times);
      if (process.env.TAVIK_MEASURE_TRACE)
        console.error(name, times.map((t) => `${t.keysym} ${t.ms.toFixed(1)}`).join(", "));
      figures[name].unchanged += unchanged;
    }
  }
} finally {
  x.close();
  server.close();
  rmSync(site, { recursive: true, force: true });
}

// ---- the table ---------------------------------------------------------------
const total = (name) => figures[name].files.reduce((sum, f) => sum + f.gzipped, 0);
const rows = [];
const row = (figure, values, format, target, pass) =>
  rows.push([figure, ...values.map((v) => (v === null ? "" : format(v))),
             values[1] ? `${(values[0] / values[1]).toFixed(2)} x` : "",
             values[2] ? `${(values[0] / values[2]).toFixed(2)} x` : "", target, pass ? "PASS" : "MISS"]);
const keyMedian = names.map((n) => median(figures[n].keys));
const keyP95 = names.map((n) => p95(figures[n].keys));
const fcp = names.map((n) => median(figures[n].fcp));
const transfer = names.map(total);
row("key to changed pixels, median", keyMedian, ms, "<= 1.1 x floor", keyMedian[0] <= 1.1 * keyMedian[1]);
row("key to changed pixels, p95", keyP95, ms, "<= 16.7 ms", keyP95[0] <= 16.7);
row("navigation to first contentful paint", fcp, ms, "<= peer", fcp[0] <= fcp[2]);
row("transfer, gzipped (-9)", transfer, kb, "<= peer", transfer[0] <= transfer[2]);
const header = ["figure", "tavik", "floor page", "peer", "/ floor", "/ peer", "target", "result"];
const widths = header.map((_, i) => Math.max(...[header, ...rows].map((r) => r[i].length)));
const line = (cells) => cells.map((c, i) => (i === 0 || i === 7 ? c.padEnd(widths[i]) : c.padStart(widths[i])))
  .join("  ").trimEnd();
console.log(`The page (headed Chromium on Xvfb 1920x1080, window 1280x1040): keys ${rounds} rounds of ` +
            `${keysPerRound} on each page in turn, the page on grid-15x15.ipuz; first paint median of ` +
            `${loads} loads of each in turn; the page on ` +
            `${wasm && wasm.suspending ? "tavik-jspi.wasm" : "tavik.wasm"}`);
console.log("");
console.log(line(header));
console.log(line(widths.map((w) => "-".repeat(w))));
for (const r of rows) console.log(line(r));
console.log("");
console.log("details:");
for (const name of names) {
  const keys = figures[name].keys;
  const of = (test) => figures[name].keyed.filter((k) => test(k.keysym)).map((k) => k.ms);
  const slow = figures[name].keyed.filter((k) => k.ms > 100);
  const slowKeys = [...new Set(slow.map((k) => k.keysym))].join(" ");
  console.log(`  ${name}: ${keys.length} keys changed pixels (${figures[name].unchanged} did not): letters ` +
              `${ms(median(of((k) => k.length === 1)))}, arrows ${ms(median(of((k) => k.length > 1)))} ` +
              `(median); ${slow.length} over 100 ms${slow.length ? ` (${slowKeys})` : ""}, most ` +
              `${ms(Math.max(...keys))}; first paint in each load (ms): ` +
              figures[name].fcp.map((v) => v.toFixed(1)).join(" "));
}
for (const name of names) {
  const files = figures[name].files.map((f) => `${new URL(f.url).pathname.replace(/^\/+/, "") || "index"} ` +
                                                `${f.gzipped}`);
  console.log(`  ${name}: transfer ${transfer[names.indexOf(name)]} B gzipped: ${files.join(", ")}`);
}
for (const file of ["tavik.wasm", "tavik-jspi.wasm", "tavik.js", "index.html"]) {
  const bytes = readFileSync(join(folder, file));
  console.log(`  ${file}: ${bytes.length} B, ${gzipSync(bytes, { level: 9 }).length} gzipped (-9)`);
}
if (wasm) console.log(`  tavik: wasm memory ${(wasm.bytes / 1048576).toFixed(2)} MiB once the title waits`);
