// The web page in headless Chromium, played with real key, mouse and touch
// events; its canvas must equal, index for index, the replay driver's shots
// of the same keys and clicks, and its save file the one the replay driver
// writes.
//
//     TAVIK_PAGE=build-web/web TAVIK_REPLAY=build/tavik-replay node --test browser.test.mjs
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { serve } from "../../web/serve.mjs";
import { assertSameScreen, launch, openPage, palette } from "./lib/page.mjs";
import { readRgbPng } from "./lib/png.mjs";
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

// The view's frame: its backing store, which is its size in device pixels.
function viewFrame(game) {
  return game.page.$eval("#view", (v) => [v.width, v.height]);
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
    await game.settle("the title", { blinking: true });
    shared.frame = await viewFrame(game);
    await game.play(tokens, shots);
    const seam = await game.seam();
    assert.deepEqual(seam, { waiting: false, ended: true, mode: "text", keys: [] });
    // The text screen fills the same 4:3 frame as the graphics screen did.
    assert.deepEqual(await game.page.$eval("#screen", (c) => [c.width, c.height]), [640, 400]);
    assert.deepEqual(await viewFrame(game), shared.frame);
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

describe("what the player sees fills the largest 4:3 frame the page leaves, sharply", () => {
  let replay, shots;
  const tokens = ["x", "a", "<Right>", "w", "<shot:board>", "<Esc>", "n"];
  before(() => {
    replay = new Replay(driver);
    shots = replay.run(tokens);
  });
  after(() => replay.remove());

  // The view as the screen shows it, in device pixels: the part of a
  // screenshot of the tab where the view's backing store lands.
  async function visiblePixels(game) {
    const box = await game.page.$eval("#view", (v) => {
      const r = v.getBoundingClientRect();
      return { left: Math.round(r.left * devicePixelRatio), top: Math.round(r.top * devicePixelRatio),
               width: v.width, height: v.height };
    });
    const tab = readRgbPng(Buffer.from(await game.page.screenshot({ type: "png" })));
    const rgb = new Uint8Array(box.width * box.height * 3);
    for (let y = 0; y < box.height; ++y) {
      const from = 3 * ((box.top + y) * tab.width + box.left);
      rgb.set(tab.rgb.subarray(from, from + 3 * box.width), 3 * y * box.width);
    }
    return { width: box.width, height: box.height, rgb };
  }

  // Every device pixel inside one screen pixel's area (the frame divided
  // evenly among the picture's pixels) has its exact colour; one that
  // straddles the edge between pixels may blend them, each channel between
  // theirs, so that an edge blends over one device pixel at most.
  function assertSharp(what, seen, picture) {
    const sx = seen.width / picture.width, sy = seen.height / picture.height;
    const spans = (n, scale, count) => {
      const first = [], last = [];
      for (let j = 0; j < n; ++j) {
        first.push(Math.min(count - 1, Math.floor(j / scale)));
        last.push(Math.min(count - 1, Math.ceil((j + 1) / scale) - 1));
      }
      return { first, last };
    };
    const across = spans(seen.width, sx, picture.width), down = spans(seen.height, sy, picture.height);
    let pure = 0, blended = 0, mixed = 0;
    for (let y = 0; y < seen.height; ++y) {
      for (let x = 0; x < seen.width; ++x) {
        const at = 3 * (y * seen.width + x);
        const got = [seen.rgb[at], seen.rgb[at + 1], seen.rgb[at + 2]];
        const colours = [];
        for (let py = down.first[y]; py <= down.last[y]; ++py)
          for (let px = across.first[x]; px <= across.last[x]; ++px)
            colours.push(palette[picture.indices[py * picture.width + px]]);
        if (colours.length === 1) {
          ++pure;
          if (got.some((v, k) => v !== colours[0][k]))
            assert.fail(`${what}: device pixel ${x},${y} is ${got}, its screen pixel ${colours[0]}`);
        } else {
          ++blended;
          if (colours.every((c) => c.some((v, k) => v !== got[k]))) ++mixed;
          for (let k = 0; k < 3; ++k) {
            const low = Math.min(...colours.map((c) => c[k])), high = Math.max(...colours.map((c) => c[k]));
            if (got[k] < low || got[k] > high)
              assert.fail(`${what}: device pixel ${x},${y} is ${got}, no blend of ${JSON.stringify(colours)}`);
          }
        }
      }
    }
    return { pure, blended, mixed };
  }

  for (const [width, height, ratio] of [[390, 844, 3], [1920, 940, 1], [1366, 768, 1], [1366, 768, 2], [1440, 900, 2]]) {
    test(`${width} x ${height} at ${ratio} device pixels to a CSS pixel`, async () => {
      const game = await openPage(chromium.browser, server.url,
                                  { viewport: { width, height, deviceScaleFactor: ratio } });
      try {
        await game.play(tokens.slice(0, 5), { board: shots.board });
        const layout = await game.page.evaluate(() => {
          const v = document.getElementById("view"), s = document.getElementById("stage");
          const r = v.getBoundingClientRect(), q = s.getBoundingClientRect();
          return { view: [r.left, r.top, r.width, r.height], store: [v.width, v.height],
                   stage: [q.left, q.top, q.width, q.height],
                   rendering: getComputedStyle(v).imageRendering, focused: document.activeElement === v };
        });
        const [left, top, w, h] = layout.view;
        const [stageLeft, stageTop, stageWidth, stageHeight] = layout.stage;
        // A 4:3 frame inside the room left for it, filling its width or its height.
        assert.ok(left >= stageLeft && top >= stageTop && left + w <= stageLeft + stageWidth + 0.01 &&
                  top + h <= stageTop + stageHeight + 0.01, JSON.stringify(layout));
        assert.ok(w >= 0.95 * stageWidth || h >= 0.95 * stageHeight, JSON.stringify(layout));
        assert.ok(Math.abs(w / h - 4 / 3) < 0.01, JSON.stringify(layout));
        // Its own pixels are the device's, one for one.
        layout.store.forEach((v, i) => assert.ok(Math.abs(v / ratio - [w, h][i]) <= 1 / 32, JSON.stringify(layout)));
        assert.equal(layout.focused, true);
        if (width === 390) assert.equal(w, 390, "upright, a phone's whole width");

        const board = await visiblePixels(game);
        const counts = assertSharp("board", board, shots.board);
        assert.ok(counts.pure >= (640 * 480) / 4, JSON.stringify(counts));
        // No whole multiple: edges blend (a nearest-pixel scaling has none,
        // and blocks a pixel apart in width).
        assert.ok(counts.mixed > 1000, JSON.stringify(counts));

        // The closing screen's 400 rows, even in the same frame.
        await game.type(tokens.slice(5));
        await game.settle("the closing screen");
        const closing = await visiblePixels(game);
        assertSharp("closing screen", closing, await game.screen());
      } finally {
        await game.close();
      }
    });
  }

  // Runs in the page first: the view's frame and place at its first put,
  // and whether the text under the screen was on show then.
  const atFirstPicture = () => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      if (!window.__firstPicture && this.canvas.id === "view") {
        const { left, top, width, height } = this.canvas.style;
        window.__firstPicture = { frame: [this.canvas.width, this.canvas.height], place: [left, top, width, height],
                                  text: document.getElementById("keys").checkVisibility() };
      }
      return put.apply(this, args);
    };
  };
  for (const [what, viewport] of [
    ["a desktop", { width: 1920, height: 940 }], ["a laptop at 2 x", { width: 1366, height: 768, deviceScaleFactor: 2 }],
    ["a window just under the help's one line", { width: 1000, height: 700 }],
    ["a small window", { width: 800, height: 600 }], ["a wide, low window", { width: 1280, height: 400 }],
    ["a phone held upright", { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
    ["a narrow phone held upright", { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ["a phone on its side", { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
    ["a small phone on its side", { width: 568, height: 320, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ]) {
    test(`the text under the screen comes after the first picture, which stays as it was: ${what}`, async () => {
      const game = await openPage(chromium.browser, server.url, { viewport, before: atFirstPicture });
      try {
        await game.settle("the title", { blinking: true });
        await waitFor("the text under the screen", () =>
          game.page.evaluate(() => document.getElementById("keys").checkVisibility()));
        // A frame later, with whatever the text moved laid out and measured.
        await game.frames();
        const first = await game.page.evaluate(() => window.__firstPicture);
        const now = await game.page.evaluate(() => {
          const v = document.getElementById("view"), keys = document.getElementById("keys").getBoundingClientRect();
          const below = document.getElementById("below").getBoundingClientRect();
          return { frame: [v.width, v.height], place: [v.style.left, v.style.top, v.style.width, v.style.height],
                   keys: [keys.width, keys.height], below: [below.top, below.bottom], height: innerHeight };
        });
        assert.equal(first.text, false, "the text was on show before the first picture");
        assert.deepEqual(now.frame, first.frame);
        assert.deepEqual(now.place, first.place);
        // The text is there in full, inside the page.
        assert.ok(now.keys[0] > 0 && now.keys[1] >= 21, JSON.stringify(now));
        assert.ok(now.below[1] <= now.height + 0.01, JSON.stringify(now));
      } finally {
        await game.close();
      }
    });
  }

  test("a new size of the tab is a new frame at once, drawn whole, in play and after the end", async () => {
    const game = await openPage(chromium.browser, server.url, { viewport: { width: 1000, height: 900 } });
    // Resizes the tab and waits for the view to take the new size and ratio,
    // which may come one after the other.
    const resize = async (viewport) => {
      await game.page.setViewport(viewport);
      const ratio = viewport.deviceScaleFactor ?? 1;
      return waitFor("the new frame", async () => {
        const [frame, css] = [await viewFrame(game), await game.page.$eval("#view", (v) => v.clientWidth)];
        return Math.abs(frame[0] - css * ratio) < 1 && frame;
      });
    };
    try {
      // While the game waits on the board, then on the closing screen.
      await game.play(tokens.slice(0, 5), { board: shots.board });
      const first = await viewFrame(game);
      const inPlay = await resize({ width: 1200, height: 700, deviceScaleFactor: 1.5 });
      assert.notDeepEqual(inPlay, first);
      assertSharp("board, resized", await visiblePixels(game), shots.board);
      await game.play(tokens.slice(5), { final: shots.final });
      const after = await resize({ width: 1500, height: 1000, deviceScaleFactor: 2 });
      assert.ok(after[0] > inPlay[0], `${inPlay} -> ${after}`);
      assertSharp("closing screen, resized", await visiblePixels(game), await game.screen());
    } finally {
      await game.close();
    }
  });

  test("a click on the page's text hands the focus back to the view", async () => {
    const game = await openPage(chromium.browser, server.url);
    try {
      await game.settle("the title", { blinking: true });
      await game.page.evaluate(() => document.activeElement.blur());
      await game.page.click("#keys");
      assert.equal(await game.page.evaluate(() => document.activeElement.id), "view");
      await game.page.evaluate(() => document.activeElement.blur());
      await game.page.click("#view");
      assert.equal(await game.page.evaluate(() => document.activeElement.id), "view");
    } finally {
      await game.close();
    }
  });
});

describe("pointing at the board with the mouse or a finger", () => {
  // Screen pixels, as in <click:X,Y>: the last white pixel of the cell in
  // row 10, column 5 before the grid lines right of and below it, and the
  // first of the cell in row 3, column 1 after the frame and the line above
  // it, so that a point mapped a pixel off lands on a line and does nothing.
  const beforeLines = "<click:130,282>";
  const afterLines = "<click:13,115>";
  // The black square in row 5, column 5, the lines next to those pixels,
  // the header, the side panel and the clue panels.
  const offTheCells = ["<click:119,166>", "<click:131,282>", "<click:130,283>", "<click:12,115>",
                       "<click:13,114>", "<click:5,5>", "<click:500,300>", "<click:200,440>"];
  const same = (a, b) => a.indices.every((v, i) => v === b.indices[i]);
  let replay;
  before(() => {
    replay = new Replay(driver);
  });
  after(() => replay.remove());

  // Where the view lies on the page, in CSS pixels.
  const placement = (game) => game.page.$eval("#view", (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });

  test("a mouse click on a cell moves the cursor there; on a black square, a line, off the grid " +
       "or under the solution it does nothing", async () => {
    const tokens = [
      "x", "<shot:board>", ...offTheCells, "<shot:off-the-cells>", beforeLines, "<shot:clicked>",
      "a", "<shot:written>", "\\", "<shot:solution>", afterLines, "<shot:solution-clicked>",
      "<Up>", "<shot:after-solution>",
    ];
    const shots = replay.run(tokens);
    // The points are what they are said to be.
    assert.ok(same(shots["off-the-cells"], shots.board), "the replay moved for a point off the cells");
    assert.ok(!same(shots.clicked, shots.board), "the replay did not move for a point on a cell");
    assert.ok(same(shots["solution-clicked"], shots.solution), "the replay moved under the solution");
    // At a scale of no whole multiple, away from the page's left edge.
    const game = await openPage(chromium.browser, server.url, { viewport: { width: 1600, height: 1100 } });
    try {
      const box = await placement(game);
      assert.ok(box.left > 100 && box.width % 640 !== 0, JSON.stringify(box));
      assert.equal(await game.page.$eval("#view", (c) => getComputedStyle(c).cursor), "default");
      await game.play(tokens, shots);
      const events = await game.page.evaluate(() => window.__pointerEvents);
      const taken = events.filter((e) => e.type === "mousedown");
      assert.equal(taken.length, offTheCells.length + 2);
      assert.ok(taken.every((e) => e.prevented), "a press on the canvas starts no selection");
    } finally {
      await game.close();
    }
  });

  test("a tap on a cell moves the cursor there; it is kept from the browser and comes as no mouse press", async () => {
    const tokens = ["x", "<shot:board>", afterLines, "<shot:tapped>", "<click:119,166>", "<shot:black-tapped>",
                    beforeLines, "<shot:tapped-again>", "1"];
    const shots = replay.run(tokens);
    assert.ok(!same(shots.tapped, shots.board) && !same(shots["tapped-again"], shots.tapped));
    assert.ok(same(shots["black-tapped"], shots.tapped));
    // At a ratio of 1.5 device pixels to a CSS pixel and no whole multiple,
    // the view moved down from the page's top, too.
    const game = await openPage(chromium.browser, server.url, {
      viewport: { width: 1900, height: 1500, deviceScaleFactor: 1.5, hasTouch: true },
      before: () => addEventListener("DOMContentLoaded", () => {
        document.getElementById("view").style.margin = "37px 0 0 23px";
      }),
    });
    try {
      const box = await placement(game);
      assert.ok((box.width * 1.5) % 640 !== 0, `the view is ${box.width} wide`);
      assert.ok(box.left >= 23 && box.top === 37, `the view is at ${box.left}, ${box.top}`);
      assert.equal(await game.page.$eval("#view", (c) => getComputedStyle(c).touchAction), "none");
      await game.play(tokens, shots, { pointer: "touch" });
      // The last key came after everything the taps could have brought.
      const events = await game.page.evaluate(() => window.__pointerEvents);
      assert.deepEqual(events.map((e) => e.type), Array(3).fill(["touchstart", "touchend"]).flat());
      // Kept from the browser, a touch scrolls and zooms nothing.
      assert.ok(events.every((e) => e.type !== "touchstart" || e.prevented),
                "every touchstart is kept from the browser");
    } finally {
      await game.close();
    }
  });

  test("a click on the title screen neither cuts its pause short nor reaches the board", async () => {
    const shots = replay.run([beforeLines, "x", "<shot:board>"]);
    const game = await openPage(chromium.browser, server.url);
    try {
      await game.settle("the title", { blinking: true });
      await game.point(130, 282);
      await game.settle("the click", { blinking: true });
      const timers = await game.page.evaluate(() => window.__timers());
      assert.equal(timers.cancelled, 0, "the click ended a pause");
      assert.equal(timers.pending.length, 1);
      assert.equal((await game.seam()).waiting, true);
      await game.play(["x", "<shot:board>"], shots);
      // A key does cut it short.
      assert.equal((await game.page.evaluate(() => window.__timers())).cancelled, 1);
    } finally {
      await game.close();
    }
  });
});

test("a change puts on the canvas only what it changed; a new picture size puts it all", async () => {
  // Runs in the page first: each putImageData on the 1:1 screen, its rectangle and the canvas's size then.
  const recordPuts = () => {
    window.__puts = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, ...dirty) {
      if (this.canvas.id !== "screen") return put.call(this, image, dx, dy, ...dirty);
      const [x, y, w, h] = dirty.length === 4 ? dirty : [0, 0, image.width, image.height];
      window.__puts.push({
        rect: [dx + x, dy + y, dx + x + w, dy + y + h],
        canvas: [this.canvas.width, this.canvas.height],
      });
      return put.call(this, image, dx, dy, ...dirty);
    };
  };
  // A cell and its grid lines, as left, top, right, bottom: x as it is, y
  // through the board's window (0..479 onto rows 59..479).
  const onBoard = (y) => 59 + Math.round((y * 420) / 479);
  const cell = (row, column) => [11 + 24 * (column - 1), onBoard(15 + 24 * (row - 1)), 12 + 24 * column,
                                 onBoard(15 + 24 * row) + 1];
  // Two neighbouring cells' changes go out as one put.
  const cells = (a, b) => [Math.min(a[0], b[0]), Math.min(a[1], b[1]),
                           Math.max(a[2], b[2]), Math.max(a[3], b[3])];
  const cluePanels = [0, 16 * 23, 8 * 42, 16 * 29];
  // The down clue's lines alone: a move along the across word prints its
  // clue again as it was, which puts nothing.
  const downClue = [0, 16 * 27, 8 * 42, 16 * 29];
  const cases = [
    { tokens: ["a"], allowed: [cell(1, 3)] },
    { tokens: ["1"], allowed: [] },
    { tokens: ["<Right>"], allowed: [cells(cell(1, 3), cell(1, 4)), cluePanels] },
    { tokens: ["<Right>"], allowed: [cells(cell(1, 4), cell(1, 5)), downClue] },
    { tokens: ["<click:130,282>"], allowed: [cell(1, 5), cell(10, 5), cluePanels] },
  ];
  const game = await openPage(chromium.browser, server.url, { before: recordPuts });
  const takePuts = () => game.page.evaluate(() => window.__puts.splice(0));
  // A whole picture goes out in full-width bands, top to bottom: the
  // rectangle the bands from the first of `puts` on cover together, with
  // the canvas's size at the last of them.
  const whole = (puts) => {
    let bottom = 0, canvas = null;
    for (const put of puts) {
      if (put.rect[0] !== 0 || put.rect[1] !== bottom || put.rect[2] !== puts[0].rect[2]) break;
      bottom = put.rect[3];
      canvas = put.canvas;
    }
    return { rect: [0, 0, puts[0].rect[2], bottom], canvas };
  };
  try {
    await game.settle("the title", { blinking: true });
    assert.deepEqual(whole(await takePuts()), { rect: [0, 0, 640, 480], canvas: [640, 480] });
    await game.type(["x"]);
    await game.settle("the board");
    await takePuts();
    for (const { tokens, allowed } of cases) {
      await game.type(tokens);
      await game.settle(tokens.join(" "));
      const puts = await takePuts();
      if (!allowed.length) assert.deepEqual(puts, [], `${tokens}: put something`);
      for (const { rect } of puts) {
        const inside = allowed.some(([left, top, right, bottom]) =>
          rect[0] >= left && rect[1] >= top && rect[2] <= right && rect[3] <= bottom);
        assert.ok(inside, `${tokens}: put ${rect}, outside ${JSON.stringify(allowed)}`);
      }
      if (allowed.length) assert.ok(puts.length > 0, `${tokens}: put nothing`);
    }
    // The closing screen is a picture of another size, put whole; a click
    // on it, the text screen, does nothing.
    await game.type(["<Esc>", "y"]);
    await game.settle("the closing screen");
    const closingPuts = await takePuts();
    const closingStart = closingPuts.findLastIndex((put) => put.rect[0] === 0 && put.rect[1] === 0);
    assert.deepEqual(whole(closingPuts.slice(closingStart)), { rect: [0, 0, 640, 400], canvas: [640, 400] });
    const closing = await game.screen();
    await game.point(320, 200);
    await game.settle("the click");
    assert.deepEqual(await takePuts(), []);
    assertSameScreen("closing screen, clicked", await game.screen(), closing);
  } finally {
    await game.close();
  }
});

describe("loading a save file from disk", () => {
  let replay, valid;
  before(() => {
    replay = new Replay(driver);
    replay.run(["x", "q", "<Right>", "u", "<Esc>", "y"]);
    valid = replay.saveFile();
  });
  after(() => replay.remove());

  // Runs in the page first: counts the files whose bytes the page asks for.
  const countReads = () => {
    window.__reads = 0;
    const read = Blob.prototype.arrayBuffer;
    Blob.prototype.arrayBuffer = function () {
      ++window.__reads;
      return read.call(this);
    };
  };

  async function loadInto(game, file) {
    const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#load")]);
    await chooser.accept([file]);
  }

  test("a file the game would not read is refused in one line, the stored save stays, the game goes on; " +
       "one larger than any save is refused before it is read", async () => {
    const stored = Buffer.from(valid);
    stored[0] = "Z".charCodeAt(0);
    const offBoard = Buffer.from(valid.toString("latin1").replace(/\r\n.*\r\n$/, "\r\n 126 \r\n"), "latin1");
    const lowerCase = Buffer.from(valid);
    lowerCase[0] = "q".charCodeAt(0);
    const cases = [
      { name: "empty.sav", bytes: Buffer.alloc(0), line: /: the file is empty;/, reads: 0 },
      { name: "seven.txt", bytes: Buffer.from("garbage"), line: /: it is no tavik9\.sav the game can read;/, reads: 1 },
      { name: "cursor.sav", bytes: offBoard, line: /: it is no tavik9\.sav the game can read;/, reads: 1 },
      { name: "lower.sav", bytes: lowerCase, line: /: it is no tavik9\.sav the game can read;/, reads: 1 },
      { name: "mega.bin", size: 1 << 20, line: /: at 1,048,576 bytes it is no tavik9\.sav \(one is at most 134 bytes\);/, reads: 0 },
      { name: "huge.bin", size: 300e6, line: /: at 300,000,000 bytes it is no tavik9\.sav/, reads: 0 },
    ];
    const folder = mkdtempSync(join(tmpdir(), "tavik-upload-"));
    const tokens = ["x", "<shot:continue-prompt>", "c", "<Right>", "<shot:moved>"];
    writeFileSync(join(replay.directory, "tavik9.sav"), stored);
    const shots = replay.run(tokens);
    const game = await openPage(chromium.browser, server.url, {
      before: (entry) => localStorage.setItem("tavik9.sav", entry),
      beforeArgs: [stored.toString("base64")],
    });
    await game.page.evaluateOnNewDocument(countReads);
    await game.reload();
    try {
      await game.settle("the title", { blinking: true });
      await game.type(["x"]);
      for (const { name, bytes, size, line, reads } of cases) {
        const file = join(folder, name);
        writeFileSync(file, bytes ?? "");
        if (size) truncateSync(file, size); // sparse: nothing is written
        await game.page.evaluate(() => {
          window.__reads = 0;
          document.getElementById("message").textContent = "";
        });
        await loadInto(game, file);
        const said = await waitFor(`the words for ${name}`, () =>
          game.page.$eval("#message", (m) => m.textContent));
        assert.ok(said.startsWith(`Could not load ${name}: `), said);
        assert.match(said, line);
        assert.match(said, / the stored tavik9\.sav stays as it was\.$/);
        assert.ok(!said.includes("\n"), `${name}: one line`);
        assert.equal(await game.page.evaluate(() => window.__reads), reads, `${name}: files read`);
        assert.deepEqual(await storedSave(game), stored, `${name}: the stored save changed`);
      }
      // The game in progress went on through all of it.
      await game.play(["c", "<Right>", "<shot:moved>"], shots);
      writeFileSync(join(folder, "good.sav"), valid);
      await loadInto(game, join(folder, "good.sav"));
      await waitFor("the valid save stored", async () => (await storedSave(game))?.equals(valid));
      assert.match(await game.page.$eval("#message", (m) => m.textContent),
                   new RegExp(`^Loaded good\\.sav \\(${valid.length} bytes\\) as tavik9\\.sav`));
    } finally {
      await game.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

test("after a save that worked the page's line is the save's, not what it said before", async () => {
  const replay = new Replay(driver);
  const tokens = ["a", "<Esc>", "y"];
  replay.run(["x", ...tokens]);
  const game = await openPage(chromium.browser, server.url, {
    before: () => localStorage.setItem("tavik9.sav", "not base64!"),
  });
  try {
    await game.settle("the title", { blinking: true });
    await game.type(["x"]);
    await game.settle("the board");
    assert.equal(await game.page.$eval("#message", (m) => m.textContent),
                 "Could not read tavik9.sav: the browser's stored copy is damaged");
    await game.type(tokens);
    await game.settle("the closing screen");
    assert.equal((await game.seam()).ended, true);
    assert.deepEqual(await storedSave(game), replay.saveFile());
    assert.equal(await game.page.$eval("#message", (m) => m.textContent),
                 "Saved tavik9.sav in this browser: the next start finds the board");
  } finally {
    await game.close();
    replay.remove();
  }
});

test("a click on the page beside the screen, then keys: the game gets them, and the screen shows its focus ring",
     async () => {
  const replay = new Replay(driver);
  const tokens = ["x", "<Right>", "k", "<shot:typed>"];
  const shots = replay.run(tokens);
  const game = await openPage(chromium.browser, server.url, { viewport: { width: 1600, height: 1100 } });
  try {
    await game.settle("the title", { blinking: true });
    await game.page.mouse.click(40, 600); // the margin left of the screen
    const focus = await game.page.evaluate(() => {
      const style = getComputedStyle(document.activeElement);
      return { id: document.activeElement.id, outline: style.outlineStyle, width: style.outlineWidth };
    });
    assert.deepEqual(focus, { id: "view", outline: "solid", width: "2px" });
    // With the focus on the page's body, too, keys go to the game.
    await game.page.evaluate(() => document.activeElement.blur());
    assert.equal(await game.page.evaluate(() => document.activeElement === document.body), true);
    await game.play(tokens, shots);
  } finally {
    await game.close();
    replay.remove();
  }
});

describe("a game by taps alone, with the page's own keys", () => {
  const play = [..."abcdefghijklmnopqrstuvwxyz", "<Space>", "\\", "<Left>", "<Up>", "<Down>", "<Right>", "<Esc>"];
  const offered = {
    title: ["<Enter>"], play, solution: ["<Enter>"], "save-prompt": ["y", "n"],
    "continue-prompt": ["c", "r"], closing: [],
  };
  // Each step: the keys tapped, then the screen that must be up and the
  // keys it offers.
  const first = [
    [["<Enter>"], "board", "play"],
    [["q", "<Right>", "u", "<Right>", "a"], "letters", "play"],
    [["<Left>", "<Space>"], "erased", "play"],
    [["\\"], "solution", "solution"],
    [["<Enter>"], "back", "play"],
    [["<Down>"], "moved", "play"],
    [["<Esc>"], "save-prompt", "save-prompt"],
    [["y"], "final", "closing"],
  ];
  const second = [
    [["<Enter>"], "continue-prompt", "continue-prompt"],
    [["c"], "continued", "play"],
  ];
  const script = (steps) => steps.flatMap(([keys, shot]) => (shot === "final" ? keys : [...keys, `<shot:${shot}>`]));

  // Counts the clicks on the page's keys and its buttons (a tap becomes one
  // after its touch events), so that a test knows a tap has arrived.
  const countTaps = () => {
    window.__taps = 0;
    document.addEventListener("click", (e) => {
      if (e.target.closest("button")) ++window.__taps;
    }, true);
  };

  // The keys on show, each with its box, and the view's box, as a frame
  // shows them: a change of the keys moves the view at the next frame,
  // when the browser measures its room, and a restarted game may be up and
  // waiting before that.
  const onShow = async (game) => {
    await game.frames();
    return game.page.evaluate(() => {
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
      };
      const keys = [...document.querySelectorAll("#touch-keys button")].filter((b) => b.checkVisibility());
      return { keys: keys.map((b) => ({ key: b.dataset.key, box: box(b) })), view: box(document.getElementById("view")),
               window: [innerWidth, innerHeight] };
    });
  };

  async function tap(game, selector, taps) {
    const button = await game.page.evaluateHandle((s) => {
      return typeof s === "string" ? document.querySelector(s)
                                   : [...document.querySelectorAll("#touch-keys button")]
                                       .find((b) => b.dataset.key === s.key && b.checkVisibility());
    }, selector);
    await button.tap();
    await waitFor("the tap", async () => (await game.page.evaluate(() => window.__taps)) >= taps);
    return taps;
  }

  async function assertOffered(game, screen, what) {
    const shown = await onShow(game);
    assert.deepEqual(shown.keys.map((k) => k.key), offered[screen], `${what}: the keys on show`);
    const v = shown.view;
    for (const { key, box } of shown.keys) {
      assert.ok(box.width >= 44 && box.height >= 44, `${what}: ${key} is ${box.width} x ${box.height}`);
      assert.ok(box.right <= v.left || box.left >= v.right || box.bottom <= v.top || box.top >= v.bottom,
                `${what}: ${key} covers the screen`);
      assert.ok(box.left >= 0 && box.top >= 0 && box.right <= shown.window[0] + 0.5 &&
                box.bottom <= shown.window[1] + 0.5, `${what}: ${key} is off the page`);
    }
  }

  for (const [what, viewport] of [
    ["a phone held upright", { width: 390, height: 844, deviceScaleFactor: 3 }],
    ["a phone on its side", { width: 844, height: 390, deviceScaleFactor: 3 }],
    ["a tablet", { width: 820, height: 1180, deviceScaleFactor: 2 }],
    ["a tablet on its side", { width: 1180, height: 820, deviceScaleFactor: 2 }],
  ]) {
    test(`${what}: every screen, the save and a new start, each step as the replay shows it`, async () => {
      const replay = new Replay(driver);
      const game = await openPage(chromium.browser, server.url,
                                  { viewport: { ...viewport, isMobile: true, hasTouch: true }, before: countTaps });
      try {
        const shots = replay.run(script(first));
        await game.settle("the title", { blinking: true });
        // Before a touch the page offers no keys; a touch anywhere shows them.
        assert.deepEqual((await onShow(game)).keys, []);
        await game.page.touchscreen.tap(viewport.width - 2, viewport.height - 2);
        await waitFor("the keys", async () => (await onShow(game)).keys.length > 0);
        await assertOffered(game, "title", "the title");
        let taps = 0;
        const sent = [];
        for (const [steps, shots_, run] of [[first, shots, 1], [second, null, 2]]) {
          const replayed = shots_ ?? replay.run(script(second));
          for (const [keys, shot, screen] of steps) {
            for (const key of keys) taps = await tap(game, { key }, taps + 1);
            sent.push(...keys);
            await game.settle(`shot ${shot}`);
            assertSameScreen(`${what}, game ${run}: ${shot}`, await game.screen(), replayed[shot]);
            await assertOffered(game, screen, `${what}, game ${run}: ${shot}`);
            if (screen !== "closing") assert.deepEqual((await game.seam()).keys, sent, "the journal");
          }
          if (run === 1) {
            assert.equal((await game.seam()).ended, true);
            assert.deepEqual(await storedSave(game), replay.saveFile(), "the save file");
            const again = await game.page.$eval("#again", (b) => {
              const r = b.getBoundingClientRect();
              return { shown: b.checkVisibility(), width: r.width, height: r.height };
            });
            assert.ok(again.shown && again.width >= 44 && again.height >= 44, JSON.stringify(again));
            taps = await tap(game, "#again", taps + 1);
            sent.length = 0;
            await game.settle("the title again", { blinking: true });
            await assertOffered(game, "title", "the title again");
          }
        }
        assert.equal(await game.page.evaluate(() => window.__keydowns), 0, "a keydown was sent");
      } finally {
        await game.close();
        replay.remove();
      }
    });
  }

  test("a keyboard puts the keys away and keeps working; a touch brings them back", async () => {
    const replay = new Replay(driver);
    const tokens = ["x", "a", "<shot:typed>", "b", "<shot:tapped>"];
    const shots = replay.run(tokens);
    const game = await openPage(chromium.browser, server.url,
                                { viewport: { width: 1024, height: 768, hasTouch: true }, before: countTaps });
    try {
      await game.settle("the title", { blinking: true });
      await game.page.touchscreen.tap(1000, 760);
      await waitFor("the keys", async () => (await onShow(game)).keys.length === 1);
      await game.type(["x", "a"]);
      await game.settle("the keys typed");
      assertSameScreen("typed", await game.screen(), shots.typed);
      assert.deepEqual((await onShow(game)).keys, [], "the keys stayed out with a keyboard");
      await game.page.touchscreen.tap(1000, 760);
      await waitFor("the keys back", async () => (await onShow(game)).keys.length === play.length);
      await tap(game, { key: "b" }, 1);
      await game.settle("the tap");
      assertSameScreen("tapped", await game.screen(), shots.tapped);
    } finally {
      await game.close();
      replay.remove();
    }
  });
});

describe("for screen readers, the page says what the screen shows", () => {
  // Every name in the accessibility tree, as a screen reader gets it.
  async function spoken(game) {
    const names = [];
    const walk = (node) => {
      if (node.name) names.push(node.name);
      for (const child of node.children ?? []) walk(child);
    };
    walk(await game.page.accessibility.snapshot());
    return names.join("\n");
  }
  // The words once they say `expected` (a string they include or a pattern
  // they match): the page puts them in after the frame that shows the key.
  async function spokenOnce(game, expected) {
    const says = (said) => (typeof expected === "string" ? said.includes(expected) : expected.test(said));
    const deadline = Date.now() + 2000;
    for (;;) {
      const said = await spoken(game);
      if (says(said) || Date.now() > deadline) return said;
      await sleep(20);
    }
  }

  test("the title, the cell under the cursor with both clues after each arrow key, the prompts, the closing text",
       async () => {
    const game = await openPage(chromium.browser, server.url);
    try {
      assert.equal(await game.page.$eval("#spoken", (e) => e.getAttribute("aria-live")), "polite");
      await game.settle("the title", { blinking: true });
      const title = /VOXTARILE Crossword\. .*Published Weekly by the Voxtarile Puzzle Workshop\. .*Press Any Key/;
      assert.match(await spokenOnce(game, title), title);
      const steps = [
        ["x", "Row 1, column 3: empty. 1 Across: Smut. 1 Down: Evening social."],
        ["<Right>", "Row 1, column 4: empty. 1 Across: Smut. 2 Down: Mine find."],
        ["<Down>", "Row 2, column 4: empty. 9 Across: Blacksmith's workshop. 2 Down: Mine find."],
        ["<Left>", "Row 2, column 3: empty. 9 Across: Blacksmith's workshop. 1 Down: Evening social."],
        ["o", "Row 2, column 3: O. 9 Across: Blacksmith's workshop. 1 Down: Evening social."],
        ["<Up>", "Row 1, column 3: empty. 1 Across: Smut. 1 Down: Evening social."],
        ["\\", "The solution is shown. Press any key to go back."],
        ["<Space>", "Row 1, column 3: empty. 1 Across: Smut. 1 Down: Evening social."],
        ["<Esc>", "Want to save? Y or N"],
      ];
      for (const [key, words] of steps) {
        await game.type([key]);
        await game.settle(key);
        const said = await spokenOnce(game, words);
        assert.ok(said.includes(words), `after ${key}: ${said}`);
      }
      await game.type(["y"]);
      await game.settle("the closing screen");
      const closing = /The VOXTARILE Crossword\. Published Every Monday by Voxtarile Puzzle Workshop\..*Your Comments Are Welcome\./;
      assert.match(await spokenOnce(game, closing), closing);
      // The board it saved: the next start asks.
      await game.page.click("#again");
      await game.settle("the title again", { blinking: true });
      await game.type(["x"]);
      await game.settle("the prompt");
      const prompt = "Want to continue or renew? C or R";
      assert.ok((await spokenOnce(game, prompt)).includes(prompt));
    } finally {
      await game.close();
    }
  });
});

test("the page reads no layout before its first frame: the view's size comes from the browser's measure", async () => {
  // Runs in the page first: every read that makes the browser lay the page
  // out there and then, with where it came from, until counting stops.
  const countLayoutReads = () => {
    window.__layoutReads = [];
    window.__countingLayout = true;
    const note = (what) => {
      if (window.__countingLayout)
        window.__layoutReads.push(`${what} ${new Error().stack.split("\n").slice(3, 4).join("")}`.trim());
    };
    const getters = [
      [HTMLElement.prototype, ["offsetWidth", "offsetHeight", "offsetTop", "offsetLeft", "offsetParent"]],
      [Element.prototype, ["clientWidth", "clientHeight", "clientTop", "clientLeft", "scrollWidth", "scrollHeight"]],
    ];
    for (const [proto, names] of getters) {
      for (const name of names) {
        const { get } = Object.getOwnPropertyDescriptor(proto, name);
        Object.defineProperty(proto, name, { configurable: true, get() { note(name); return get.call(this); } });
      }
    }
    for (const name of ["getBoundingClientRect", "getClientRects"]) {
      const method = Element.prototype[name];
      Element.prototype[name] = function (...args) { note(name); return method.apply(this, args); };
    }
    const computed = window.getComputedStyle;
    window.getComputedStyle = function (...args) { note("getComputedStyle"); return computed.apply(this, args); };
  };
  const game = await openPage(chromium.browser, server.url,
                              { viewport: { width: 390, height: 844, deviceScaleFactor: 3 }, before: countLayoutReads });
  try {
    await game.page.waitForFunction(() => window.tavik && window.tavik.waiting, { polling: "raf" });
    const reads = await game.page.evaluate(() => {
      window.__countingLayout = false;
      return window.__layoutReads;
    });
    assert.deepEqual(reads, []);
    // And the view it drew is the frame, at the page's full width.
    assert.deepEqual(await viewFrame(game), [1170, 876]);
  } finally {
    await game.close();
  }
});
