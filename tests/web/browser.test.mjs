// The web page in headless Chromium, played with real key events; its
// canvas must equal, index for index, the replay driver's shots of the same
// keys, and its save file the one the replay driver writes.
//
//     TAVIK_PAGE=build-web/web TAVIK_REPLAY=build/tavik-replay node --test browser.test.mjs
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { serve } from "../../web/serve.mjs";
import { assertSameScreen, launch, openPage } from "./lib/page.mjs";
import { Replay } from "./lib/replay.mjs";

const pageFolder = process.env.TAVIK_PAGE;
const driver = process.env.TAVIK_REPLAY;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

let server, chromium;
before(async () => {
  server = await serve(pageFolder);
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  server?.close();
});

function decoded(base64) {
  return base64 === null ? null : Buffer.from(base64, "base64");
}

function storedSave(game) {
  return game.page.evaluate(() => localStorage.getItem("tavik9.sav")).then(decoded);
}

async function waitFor(what, check) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

describe("a game from the first key to the closing screen, then the next start", () => {
  const replay = () => shared.replay;
  const shared = {};
  before(() => {
    shared.replay = new Replay(driver);
  });
  after(async () => {
    await shared.game?.close();
    shared.replay.remove();
  });

  test("moves, letters in both cases, the solution, the save prompt and the closing screen", async () => {
    const tokens = [
      "x", "<Right>", "<Right>", "a", "<Down>", "B", "<KP2>", "<Left>", "c", "<shot:moves>",
      "<CapsLock>", "d", "<Right>", "E", "<shot:letters-both-cases>",
      "\\", "<shot:solution>", "<Up>", "<shot:after-solution>",
      "<Esc>", "<shot:save-prompt>", "y",
    ];
    const shots = replay().run(tokens);
    const game = (shared.game = await openPage(chromium.browser, server.url));
    await game.play(tokens, shots);
    const seam = await game.seam();
    assert.deepEqual(seam, { waiting: false, ended: true, mode: "text" });
    // The text screen fills the same 4:3 frame as the graphics screen did.
    const frame = await game.page.$eval("#screen", (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
    assert.deepEqual(frame, [640, 400, 1280, 960]);
    assert.equal(await game.page.$eval("#again", (b) => b.hidden), false, "play again is offered");
  });

  test("the stored save and the downloaded one are the replay's save file byte for byte", async () => {
    const game = shared.game;
    const expected = replay().saveFile();
    assert.ok(expected, "the replay driver saved");
    assert.deepEqual(await storedSave(game), expected);

    const folder = mkdtempSync(join(tmpdir(), "tavik-download-"));
    try {
      await game.context.setDownloadBehavior({ policy: "allow", downloadPath: folder });
      await game.page.click("#download");
      const file = join(folder, "tavik9.sav");
      await waitFor("the download", () => existsSync(file) && readFileSync(file).length === expected.length);
      assert.deepEqual(readFileSync(file), expected);
      shared.downloaded = readFileSync(file);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("a reload finds the save: the board is drawn again, and continues", async () => {
    const tokens = ["x", "<shot:continue-prompt>", "c", "<shot:continued>", "<Esc>", "n"];
    const shots = replay().run(tokens);
    await shared.game.reload();
    await shared.game.play(tokens, shots);
  });

  test("play again starts the program afresh, which finds the save", async () => {
    const game = shared.game;
    const tokens = ["x", "<shot:continue-prompt>", "r", "<shot:renewed>"];
    const shots = replay().run(tokens);
    await game.page.click("#again");
    assert.equal(await game.page.$eval("#again", (b) => b.hidden), true);
    await game.play(tokens, shots);
  });

  test("a save file loaded from disk into a new browser gives the same board", async () => {
    const tokens = ["x", "<shot:continue-prompt>", "c", "<shot:continued>"];
    const shots = replay().run(tokens);
    const folder = mkdtempSync(join(tmpdir(), "tavik-upload-"));
    const game = await openPage(chromium.browser, server.url);
    try {
      const file = join(folder, "board.sav");
      writeFileSync(file, shared.downloaded);
      await game.settle("the title", { blinking: true });
      const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#load")]);
      await chooser.accept([file]);
      await waitFor("the stored file", async () => (await storedSave(game)) !== null);
      assert.deepEqual(await storedSave(game), shared.downloaded);
      await game.play(tokens, shots);
    } finally {
      await game.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

test("the title prompt blinks in real time, one timer to a phase; waiting for a key the tab has no timer", async () => {
  const replay = new Replay(driver);
  const shots = replay.run(["<shot:title>", "x", "<shot:board>"]);
  const game = await openPage(chromium.browser, server.url);
  try {
    await game.settle("the title", { blinking: true });
    // The prompt's 16 characters at row 27, column 50 of the text grid.
    const inPrompt = (i) => {
      const x = i % 640, y = Math.floor(i / 640);
      return x >= 392 && x < 520 && y >= 416 && y < 432;
    };
    const phases = [];
    let firedAtStart = null;
    for (const deadline = Date.now() + 30000; phases.length < 5 && Date.now() < deadline;) {
      const [screen, timers] = [await game.screen(), await game.page.evaluate(() => window.__timers())];
      firedAtStart ??= timers.fired;
      // Letting time pass is one timer and nothing else.
      assert.equal(timers.pending.length, 1, `pending timers ${JSON.stringify(timers)}`);
      assert.equal(timers.intervals + timers.frames, 0);
      const shown = screen.indices.some((v, i) => v !== shots.title.indices[i]);
      if (shown) {
        // Only the prompt, in yellow, differs from the screen before it.
        screen.indices.forEach((v, i) => {
          if (v !== shots.title.indices[i] && !(v === 14 && inPrompt(i)))
            assert.fail(`prompt shown: pixel (${i % 640},${Math.floor(i / 640)}) is ${v}`);
        });
      } else {
        assertSameScreen("title, prompt hidden", screen, shots.title);
      }
      if (phases.at(-1) !== shown) phases.push(shown);
      await sleep(50);
    }
    assert.ok(phases.length >= 5, `the prompt changed ${phases.length - 1} times`);
    const fired = (await game.page.evaluate(() => window.__timers())).fired - firedAtStart;
    assert.ok(fired <= phases.length, `${fired} timers fired for ${phases.length - 1} changes of the prompt`);

    await game.type(["x"]);
    await game.settle("the board");
    assertSameScreen("board", await game.screen(), shots.board);
    const timers = await game.page.evaluate(() => window.__timers());
    assert.deepEqual([timers.pending, timers.intervals, timers.frames], [[], 0, 0]);
  } finally {
    await game.close();
    replay.remove();
  }
});

test("keys the game takes are kept from the browser; Ctrl, Alt and Meta combinations are not", async () => {
  const game = await openPage(chromium.browser, server.url);
  try {
    await game.settle("the title", { blinking: true });
    await game.type(["x"]);
    await game.settle("the board");
    const before = await game.screen();
    const combinations = [
      ["KeyA", "Control"], ["KeyR", "Control"], ["KeyD", "Alt"], ["KeyC", "Meta"],
      ["ArrowRight", "Control"], ["Escape", "Control"], ["Backslash", "Alt"],
    ];
    await game.page.evaluate(() => (window.__keyEvents.length = 0));
    for (const [key, modifier] of combinations) await game.press(key, { modifiers: [modifier] });
    await game.settle("the combinations");
    assertSameScreen("after the combinations", await game.screen(), before);
    const events = await game.page.evaluate(() => window.__keyEvents.splice(0));
    assert.deepEqual(events.filter((e) => e.prevented), [], "no combination was kept from the browser");
    assert.equal(events.length, 2 * combinations.length);

    for (const key of ["ArrowDown", "Space", "Tab", "Backspace", "Slash", "F5"]) await game.press(key);
    await game.settle("the game's keys");
    const taken = await game.page.evaluate(() => window.__keyEvents.splice(0));
    assert.deepEqual(taken.map((e) => [e.key, e.prevented]), [
      ["ArrowDown", true], [" ", true], ["Tab", true], ["Backspace", true], ["/", true], ["F5", true],
    ]);
  } finally {
    await game.close();
  }
});

for (const [what, failure, line] of [
  ["full", "QuotaExceededError", "Could not save tavik9.sav: the browser's storage for this page is full"],
  ["denied", "SecurityError", "Could not save tavik9.sav: this browser does not let the page use its storage"],
]) {
  test(`storage that is ${what}: the save fails, the old entry stays as it was, the page says so`, async () => {
    const replay = new Replay(driver);
    replay.run(["x", "q", "<Esc>", "y"]);
    const old = replay.saveFile().toString("base64");
    const tokens = ["x", "<shot:continue-prompt>", "c", "z", "<shot:changed>", "<Esc>", "y"];
    const shots = replay.run(tokens);
    delete shots.final; // a failed save may yet be shown on the closing screen
    const game = await openPage(chromium.browser, server.url, {
      before: (entry, name) => {
        localStorage.setItem("tavik9.sav", entry);
        Storage.prototype.setItem = () => {
          throw new DOMException("no room", name);
        };
      },
      beforeArgs: [old, failure],
    });
    try {
      await game.play(tokens, shots);
      assert.equal((await game.seam()).ended, true);
      assert.equal(await game.page.evaluate(() => localStorage.getItem("tavik9.sav")), old);
      assert.equal(await game.page.$eval("#message", (m) => m.textContent), line);
    } finally {
      await game.close();
      replay.remove();
    }
  });
}

test("a stored entry that is no base64: the page says so, and play starts on an empty board", async () => {
  const replay = new Replay(driver);
  const tokens = ["x", "<shot:board>"];
  const shots = replay.run(tokens);
  const game = await openPage(chromium.browser, server.url, {
    before: () => localStorage.setItem("tavik9.sav", "not base64!"),
  });
  try {
    await game.play(tokens, shots);
    assert.equal(await game.page.$eval("#message", (m) => m.textContent),
                 "Could not read tavik9.sav: the browser's stored copy is damaged");
  } finally {
    await game.close();
    replay.remove();
  }
});

test("without WebAssembly the page says so", async () => {
  const game = await openPage(chromium.browser, server.url, {
    before: () => {
      delete window.WebAssembly;
    },
  });
  try {
    const message = await game.page.$eval("#message", (m) => m.textContent);
    assert.match(message, /needs WebAssembly/);
    assert.equal(await game.page.evaluate(() => window.tavik), undefined);
  } finally {
    await game.close();
  }
});

test("the canvas is the largest whole multiple of the screen that fits, crisp, and takes the keys", async () => {
  for (const [width, height, scale] of [[700, 700, 1], [1300, 1100, 2], [2000, 1700, 3]]) {
    const game = await openPage(chromium.browser, server.url, { viewport: { width, height } });
    try {
      await game.settle("the title", { blinking: true });
      const canvas = await game.page.$eval("#screen", (c) => ({
        size: [c.clientWidth, c.clientHeight],
        rendering: getComputedStyle(c).imageRendering,
        focused: document.activeElement === c,
      }));
      assert.deepEqual(canvas, { size: [640 * scale, 480 * scale], rendering: "pixelated", focused: true },
                       `${width} x ${height}`);
      await game.page.click("#keys");
      assert.equal(await game.page.evaluate(() => document.activeElement.id), "");
      await game.page.click("#screen");
      assert.equal(await game.page.evaluate(() => document.activeElement.id), "screen");
    } finally {
      await game.close();
    }
  }
});
