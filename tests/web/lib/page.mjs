// The page in headless Chromium, driven by real key events, and its canvas
// read back as colour indices.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before } from "node:test";
import puppeteer from "puppeteer-core";

import { serve } from "../../../web/serve.mjs";
import { findChromium } from "./chromium.mjs";
import { assertViewShowsScreen } from "./view.mjs";

// The 16 colours of the screen, by index.
export const palette = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "tavik-chromium-"));
  const args = [
    "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync",
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args,
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page in `folder` served and a browser, for the tests of one file:
// started before them and stopped after them. Returns {server, browser},
// filled in once they have started.
export function servedPage(folder) {
  const shared = {};
  let chromium = null;
  before(async () => {
    shared.server = await serve(folder);
    chromium = await launch();
    shared.browser = chromium.browser;
  });
  after(async () => {
    await chromium?.close();
    shared.server?.close();
  });
  return shared;
}

// Runs in the page before anything of its own: counts keydowns and pointer
// presses (so that a test knows its input has arrived) and keeps track of
// timers and frames.
function instrument() {
  window.__keydowns = 0;
  window.__presses = 0;
  window.__keyEvents = [];
  window.__pointerEvents = [];
  window.addEventListener("keydown", () => ++window.__keydowns, true);
  for (const type of ["mousedown", "touchstart"]) window.addEventListener(type, () => ++window.__presses, true);
  // After the page's own handlers: what became of each key and pointer event.
  window.addEventListener("keydown", (e) => {
    window.__keyEvents.push({ key: e.key, prevented: e.defaultPrevented });
  });
  for (const type of ["mousedown", "mouseup", "click", "touchstart", "touchend"]) {
    window.addEventListener(type, (e) => window.__pointerEvents.push({ type, prevented: e.defaultPrevented }));
  }
  const pending = new Map();
  let fired = 0, cancelled = 0, intervals = 0, frames = 0;
  const set = window.setTimeout.bind(window), clear = window.clearTimeout.bind(window);
  window.setTimeout = function (callback, delay, ...rest) {
    const id = set(() => {
      pending.delete(id);
      ++fired;
      callback(...rest);
    }, delay);
    pending.set(id, delay);
    return id;
  };
  window.clearTimeout = function (id) {
    // Only a timer that has not fired yet is cut short.
    if (pending.delete(id)) ++cancelled;
    clear(id);
  };
  const every = window.setInterval.bind(window);
  window.setInterval = (...args) => (++intervals, every(...args));
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => (++frames, frame(callback));
  // The tests' own wait for frames, which is not the page's and is not counted.
  window.__uncountedFrame = frame;
  window.__timers = () => ({ pending: [...pending.values()], fired, cancelled, intervals, frames });
}

// A page in a fresh browser context (its own localStorage) at `url`.
// `before(...beforeArgs)` runs in the page ahead of its own scripts.
// TAVIK_WEB_WITHOUT_SUSPENDING set: every page is opened as a browser that
// cannot suspend a wasm itself would open it, so that the page takes the
// game that Asyncify suspends.
export const withoutSuspending = Boolean(process.env.TAVIK_WEB_WITHOUT_SUSPENDING);
function hideSuspending() {
  delete WebAssembly.Suspending;
  delete WebAssembly.promising;
}

export async function openPage(browser, url,
                               { viewport = { width: 1300, height: 1100 }, before, beforeArgs = [] } = {}) {
  const context = await browser.createBrowserContext();
  return openInContext(context, url, { viewport, before, beforeArgs });
}

// A new tab at `url` in a browser context that may hold other tabs, and the
// storage they left.
export async function openInContext(context, url,
                                    { viewport = { width: 1300, height: 1100 }, before, beforeArgs = [] } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.evaluateOnNewDocument(instrument);
  if (withoutSuspending) await page.evaluateOnNewDocument(hideSuspending);
  if (before) await page.evaluateOnNewDocument(before, ...beforeArgs);
  await page.setViewport(viewport);
  await page.goto(url);
  return new GamePage(context, page, problems);
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The replay tokens as the keys a player presses.
const keyOfToken = {
  "<Up>": "ArrowUp", "<Down>": "ArrowDown", "<Left>": "ArrowLeft", "<Right>": "ArrowRight",
  "<Home>": "Home", "<End>": "End", "<PgUp>": "PageUp", "<PgDn>": "PageDown",
  "<Ins>": "Insert", "<Del>": "Delete", "<Esc>": "Escape", "<Enter>": "Enter", "<Tab>": "Tab",
  "<Backspace>": "Backspace", "<Space>": "Space", "<CapsLock>": "CapsLock",
  "<NumLock>": "NumLock", "<KP.>": "NumpadDecimal", "<lt>": "<",
};
for (let n = 0; n <= 9; ++n) keyOfToken[`<KP${n}>`] = `Numpad${n}`;
for (let n = 1; n <= 12; ++n) keyOfToken[`<F${n}>`] = `F${n}`;

export class GamePage {
  constructor(context, page, problems) {
    this.context = context;
    this.page = page;
    this.problems = problems;
    this.keydowns = 0;
    this.presses = 0;
  }

  async close() {
    await this.context.close();
  }

  seam() {
    return this.page.evaluate(() => (window.tavik ? { ...window.tavik } : null));
  }

  async reload() {
    await this.page.reload();
    this.keydowns = 0;
    this.presses = 0;
  }

  // Waits until two frames have passed: whatever the page changed by now is
  // laid out, measured (the view's frame follows its room at a frame) and
  // painted. The page's own count of frames is left as it was.
  async frames() {
    await this.page.evaluate(() => new Promise((done) =>
      window.__uncountedFrame(() => window.__uncountedFrame(done))));
  }

  // Waits until every key and pointer press sent has reached the page and
  // the game is suspended with nothing pending (or has ended). (A press
  // that arrived twice, a tap as a mouse press too, is for the tap test to
  // find.) A shot waits for a
  // suspension with no timer running: the game waits for a key, as it does
  // wherever the replay driver takes a shot. While the title lets time pass
  // for its blink it is suspended too, which `blinking` accepts.
  async settle(what = "the game to wait", { blinking = false } = {}) {
    const deadline = Date.now() + 30000;
    for (;;) {
      const state = await this.page.evaluate(() => ({
        keydowns: window.__keydowns,
        presses: window.__presses,
        waiting: !!(window.tavik && window.tavik.waiting),
        ended: !!(window.tavik && window.tavik.ended),
        timers: window.__timers().pending.length,
      }));
      const suspended = state.waiting && (blinking || state.timers === 0);
      const arrived = state.keydowns === this.keydowns && state.presses >= this.presses;
      if (arrived && (suspended || state.ended)) return state;
      if (this.problems.length) throw new Error(`page error: ${this.problems.join("; ")}`);
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(state)}`);
      await sleep(10);
    }
  }

  async press(key, { modifiers = [] } = {}) {
    for (const m of modifiers) {
      await this.page.keyboard.down(m);
      ++this.keydowns;
    }
    await this.page.keyboard.press(key);
    ++this.keydowns;
    for (const m of modifiers.slice().reverse()) await this.page.keyboard.up(m);
  }

  // The point of the page at the centre of screen pixel (x, y), wherever
  // and however large the page shows the screen (#view shows #screen).
  async pointAt(x, y) {
    const box = await this.page.evaluate(() => {
      const screen = document.getElementById("screen");
      const r = document.getElementById("view").getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height, w: screen.width, h: screen.height };
    });
    return { x: box.left + ((x + 0.5) * box.width) / box.w, y: box.top + ((y + 0.5) * box.height) / box.h };
  }

  // A press of the primary mouse button ("mouse") or a tap ("touch", on a
  // page opened with a touch screen) at screen pixel (x, y).
  async point(x, y, pointer = "mouse") {
    const at = await this.pointAt(x, y);
    if (pointer === "touch") await this.page.touchscreen.tap(at.x, at.y);
    else await this.page.mouse.click(at.x, at.y);
    ++this.presses;
  }

  // Presses the keys of replay tokens, and points where a <click:X,Y> token
  // says, with `pointer`; a lower-case letter is its key alone, an
  // upper-case one is Shift with it.
  async type(tokens, { pointer = "mouse" } = {}) {
    for (const token of tokens) {
      if (token.startsWith("<shot:")) throw new Error("shots are taken by play()");
      const click = /^<click:(\d+),(\d+)>$/.exec(token);
      if (click) {
        await this.point(Number(click[1]), Number(click[2]), pointer);
        continue;
      }
      if (keyOfToken[token]) {
        await this.press(keyOfToken[token]);
        continue;
      }
      if (token.startsWith("<")) throw new Error(`no key for token ${token}`);
      for (const c of token) {
        if (c >= "a" && c <= "z") await this.press(`Key${c.toUpperCase()}`);
        else if (c >= "A" && c <= "Z") await this.press(`Key${c}`, { modifiers: ["Shift"] });
        else if (c >= "0" && c <= "9") await this.press(`Digit${c}`);
        else await this.press(c);
      }
    }
  }

  // The canvas as colour indices; a pixel of no palette colour is -1.
  async screen() {
    const { width, height, rgba } = await this.page.evaluate(() => {
      const canvas = document.getElementById("screen");
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let binary = "";
      for (let i = 0; i < data.length; i += 0x8000)
        binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return { width: canvas.width, height: canvas.height, rgba: btoa(binary) };
    });
    const bytes = Buffer.from(rgba, "base64");
    const index = new Map(palette.map(([r, g, b], i) => [(r << 16) | (g << 8) | b, i]));
    const indices = new Int16Array(width * height);
    for (let i = 0; i < indices.length; ++i) {
      const at = 4 * i;
      const found = index.get((bytes[at] << 16) | (bytes[at + 1] << 8) | bytes[at + 2]);
      indices[i] = bytes[at + 3] === 255 && found !== undefined ? found : -1;
    }
    return { width, height, indices };
  }

  // Plays replay tokens: keys are pressed (and clicks made with `pointer`),
  // and at each <shot:NAME> the canvas must equal the replay's shot of that
  // name, and the view show it scaled. At the end, "final" too.
  async play(tokens, shots, { pointer = "mouse" } = {}) {
    await this.settle("the start", { blinking: true });
    let keys = [];
    for (const token of tokens) {
      if (!token.startsWith("<shot:")) {
        keys.push(token);
        continue;
      }
      await this.type(keys, { pointer });
      keys = [];
      const name = token.slice(6, -1);
      await this.settle(`shot ${name}`);
      assertSameScreen(name, await this.screen(), shots[name]);
      await assertViewShowsScreen(this.page, `shot ${name}`);
    }
    await this.type(keys, { pointer });
    await this.settle("the end of the keys");
    if (shots.final) assertSameScreen("final", await this.screen(), shots.final);
    await assertViewShowsScreen(this.page, "the end of the keys");
  }
}

// Fails naming the shot and the first pixels that differ.
export function assertSameScreen(name, page, replay) {
  if (!replay) throw new Error(`shot ${name}: the replay driver wrote no such shot`);
  if (page.width !== replay.width || page.height !== replay.height) {
    throw new Error(`shot ${name}: the canvas is ${page.width} x ${page.height}, ` +
                    `the replay's ${replay.width} x ${replay.height}`);
  }
  const differing = [];
  let count = 0;
  for (let i = 0; i < replay.indices.length; ++i) {
    if (page.indices[i] === replay.indices[i]) continue;
    if (++count <= 8) {
      const x = i % replay.width, y = Math.floor(i / replay.width);
      differing.push(`(${x},${y}) page ${page.indices[i]} replay ${replay.indices[i]}`);
    }
  }
  if (count > 0) {
    throw new Error(`shot ${name}: ${count} pixels differ from the replay's, first ` +
                    `${differing.join(", ")}`);
  }
}
