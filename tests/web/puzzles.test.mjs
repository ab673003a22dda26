// Puzzle files on the page: opened with the "Open puzzle" button, dropped on
// the page, or named by ?puzzle=URL; each screen equals the replay driver's
// shot of the same puzzle and keys, each puzzle's save is its own, and a file
// the readers refuse is said under the screen while the game goes on.
//
//     TAVIK_PAGE=build-web/web TAVIK_REPLAY=build/tavik-replay node --test puzzles.test.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";

import { serve } from "../../web/serve.mjs";
import { assertSameScreen, launch, openPage } from "./lib/page.mjs";
import { Replay } from "./lib/replay.mjs";

const pageFolder = process.env.TAVIK_PAGE;
const driver = process.env.TAVIK_REPLAY;
const fixtures = join(dirname(fileURLToPath(import.meta.url)), "..", "data", "puzzles");
const fixture = (name) => join(fixtures, name);

// The page with the fixtures beside it, so that ?puzzle= can name them.
const site = mkdtempSync(join(tmpdir(), "tavik-puzzles-"));
let server, chromium;
before(async () => {
  cpSync(pageFolder, site, { recursive: true });
  mkdirSync(join(site, "puzzles"));
  for (const name of ["grid-15x15.puz", "grid-21x21.puz", "cat-3x3.puz"])
    cpSync(fixture(name), join(site, "puzzles", name));
  server = await serve(site);
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  server?.close();
  rmSync(site, { recursive: true, force: true });
});

// What the readers make of a file: its save's name, or their words for what
// is wrong with it.
function described(file) {
  const run = spawnSync(driver, ["--describe", file], { encoding: "utf8" });
  if (run.status === 0) return { save: JSON.parse(run.stdout).save };
  return { error: run.stderr.trim().slice(`tavik-replay: ${file}: `.length) };
}

async function openWithButton(game, file) {
  const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#open")]);
  await chooser.accept([file]);
}

// A file dropped on the page, as a browser hands it over.
async function drop(game, file) {
  await game.page.evaluate((name, base64) => {
    const binary = atob(base64);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    const carried = new DataTransfer();
    carried.items.add(new File([bytes], name));
    document.body.dispatchEvent(new DragEvent("dragover", { dataTransfer: carried, bubbles: true, cancelable: true }));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: carried, bubbles: true, cancelable: true }));
  }, basename(file), readFileSync(file).toString("base64"));
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const text = (game, selector) => game.page.$eval(selector, (e) => (e.hidden ? null : e.textContent));
const stored = (game, key) => game.page.evaluate((k) => localStorage.getItem(k), key);

// Moves, letters, the solution and back, Esc and Y: each screen as the
// replay driver shows it for the same file.
const play = ["x", "<shot:board>", "<Right>", "<Right>", "q", "<Down>", "w", "<KP2>", "<Left>", "e",
              "<shot:letters>", "\\", "<shot:solution>", "<Up>", "<shot:after>", "<Esc>", "<shot:prompt>", "y"];

for (const [size, name, how] of [["15 x 15", "grid-15x15.puz", "the button"], ["21 x 21", "grid-21x21.puz", "a drop"],
                                 ["zipped .jpz 15 x 15", "grid-15x15.zipped.jpz", "the button"],
                                 [".xd 7 x 11", "rect-7x11.xd", "a drop"],
                                 ["<ACROSS PUZZLE> text 5 x 5", "heart-5x5.txt", "the button"]]) {
  test(`a ${size} puzzle opened with ${how} plays as the replay driver plays it, and keeps its own save`, async () => {
    const file = fixture(name);
    const { save } = described(file);
    const replay = new Replay(driver);
    const shots = replay.run(play, { puzzle: file });
    const expected = replay.saveFile(save);
    assert.ok(expected, `the replay driver saved ${save}`);
    const game = await openPage(chromium.browser, server.url);
    try {
      await game.settle("the built-in title", { blinking: true });
      if (how === "a drop") await drop(game, file);
      else await openWithButton(game, file);
      await game.page.waitForFunction((n) => document.getElementById("download").textContent === `Download ${n}`,
                                      {}, save);
      assert.equal(await text(game, "#builtin"), "Built-in puzzle");
      await game.play(play, shots);
      // Its save under its own name, the built-in one untouched.
      assert.deepEqual(Buffer.from(await stored(game, save), "base64"), expected);
      assert.equal(await stored(game, "tavik9.sav"), null);
      assert.equal(await text(game, "#load"), `Load ${save}…`);

      // The next load opens the same puzzle, and finds its save.
      const next = ["x", "<shot:continue-prompt>", "c", "<shot:continued>"];
      const again = replay.run(next, { puzzle: file });
      await game.reload();
      await game.play(next, again);
    } finally {
      await game.close();
      replay.remove();
    }
  });
}

test("?puzzle= opens a puzzle of the page's own site; a reload comes back to the same screen of it", async () => {
  const file = fixture("grid-15x15.puz");
  const replay = new Replay(driver);
  const keys = ["x", "<Right>", "z", "<Down>"];
  const shots = replay.run([...keys, "<shot:left>"], { puzzle: file });
  const game = await openPage(chromium.browser, `${server.url}?puzzle=puzzles/grid-15x15.puz`);
  try {
    await game.play([...keys, "<shot:left>"], shots);
    assert.deepEqual((await game.seam()).keys, keys);
    await game.reload();
    await game.settle("the journal of the puzzle");
    assertSameScreen("reloaded", await game.screen(), shots.left);
  } finally {
    await game.close();
    replay.remove();
  }
});

test("an address of another site, or one that is not there, opens nothing: the page says so and plays", async () => {
  const replay = new Replay(driver);
  const shots = replay.run(["x", "<shot:board>"]);
  for (const [address, words] of [
    ["http://example.com/daily.puz", "only a puzzle of this page's own site opens here"],
    ["puzzles/missing.puz", "the site answered 404"],
  ]) {
    const game = await openPage(chromium.browser, `${server.url}?puzzle=${encodeURIComponent(address)}`);
    try {
      await game.settle("the built-in title", { blinking: true });
      const said = await text(game, "#message");
      assert.ok(said.startsWith(`Could not open ${address}: ${words}`), said);
      await game.play(["x", "<shot:board>"], shots);
    } finally {
      await game.close();
    }
  }
  replay.remove();
});

test("a file the readers refuse is said in their words; the game in progress goes on", async () => {
  const folder = mkdtempSync(join(tmpdir(), "tavik-bad-puzzle-"));
  const files = [
    ["words.puz", Buffer.from("not a crossword at all")],
    ["cut.puz", readFileSync(fixture("grid-15x15.puz")).subarray(0, 200)],
    ["empty.ipuz", Buffer.alloc(0)],
  ];
  const replay = new Replay(driver);
  const before = ["x", "<Right>", "a"];
  const after = ["<Down>", "b", "<shot:after>"];
  const shots = replay.run([...before, "<shot:before>", ...after]);
  const game = await openPage(chromium.browser, server.url);
  try {
    await game.play([...before, "<shot:before>"], { before: shots.before });
    for (const [name, bytes] of files) {
      const file = join(folder, name);
      writeFileSync(file, bytes);
      const { error } = described(file);
      assert.ok(error, `the readers take ${name}`);
      await openWithButton(game, file);
      await game.page.waitForFunction((n) => document.getElementById("message").textContent.includes(n), {}, name);
      assert.equal(await text(game, "#message"), `Could not open ${name}: ${error}.`);
      await game.settle(`after ${name}`);
      assertSameScreen(`after ${name}`, await game.screen(), shots.before);
    }
    assert.equal(await text(game, "#download"), "Download tavik9.sav");
    await game.play(after, { after: shots.after });
    assert.deepEqual((await game.seam()).keys, [...before, ...after.slice(0, -1)]);
  } finally {
    await game.close();
    replay.remove();
    rmSync(folder, { recursive: true, force: true });
  }
});

test("the built-in puzzle is a button away, and stays after a reload", async () => {
  const replay = new Replay(driver);
  const shots = replay.run(["x", "<shot:board>"]);
  const game = await openPage(chromium.browser, `${server.url}?puzzle=puzzles/cat-3x3.puz`);
  try {
    await game.settle("the puzzle's title", { blinking: true });
    await game.page.click("#builtin");
    await game.play(["x", "<shot:board>"], shots);
    assert.equal(await text(game, "#builtin"), null);
    assert.equal(await text(game, "#download"), "Download tavik9.sav");
    assert.equal(new URL(game.page.url()).search, "", "the address names no puzzle any more");
    await game.reload();
    await game.play(["<shot:board>"], shots);
  } finally {
    await game.close();
    replay.remove();
  }
});

test("beside another puzzle's save under its name, the page journals, downloads and loads the save the game keeps", async () => {
  const file = fixture("grid-15x15.puz"), other = fixture("cat-3x3.puz");
  const shared = described(file).save;
  const replay = new Replay(driver);
  // The 15 x 15 puzzle's own save, made apart, for Load.
  const apart = new Replay(driver);
  apart.run(["x", "z", "<Esc>", "y"], { puzzle: file });
  const loaded = apart.saveFile(shared);
  apart.remove();
  // The other puzzle's save where this puzzle's short name is: the game
  // leaves it and saves beside it under the long name.
  replay.run(["x", "k", "<Esc>", "y"], { puzzle: other });
  const others = replay.saveFile(described(other).save);
  rmSync(join(replay.directory, described(other).save));
  writeFileSync(join(replay.directory, shared), others);
  const keys = ["x", "<shot:board>", "q", "<Right>", "w", "<shot:typed>"];
  const shots = replay.run([...keys, "<Esc>", "y"], { puzzle: file });
  const own = readdirSync(replay.directory).find((name) => /^tavik-[0-9a-f]{64}\.sav$/.test(name));
  assert.ok(own, "the replay driver saved beside the other puzzle's save");
  const expected = replay.saveFile(own);
  const folder = mkdtempSync(join(tmpdir(), "tavik-beside-"));
  const game = await openPage(chromium.browser, `${server.url}?puzzle=puzzles/grid-15x15.puz`, {
    before: (name, bytes) => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem(name, bytes);
    },
    beforeArgs: [shared, others.toString("base64")],
  });
  try {
    await game.page.waitForFunction((n) => document.getElementById("download").textContent === `Download ${n}`,
                                    {}, own);
    assert.equal(await text(game, "#load"), `Load ${own}…`);
    await game.play(keys, { board: shots.board, typed: shots.typed });
    // The game in progress is kept under that name, and no other.
    const journal = `tavik.journal.${own.slice(0, -4)}`;
    const deadline = Date.now() + 10000;
    while (!(await stored(game, journal)) && Date.now() < deadline) await sleep(20);
    assert.deepEqual(JSON.parse(await stored(game, journal)), { puzzle: own, keys: ["x", "q", "<Right>", "w"] });
    assert.equal(await stored(game, `tavik.journal.${shared.slice(0, -4)}`), null);

    await game.type(["<Esc>", "y"]);
    await game.settle("the save");
    assert.deepEqual(Buffer.from(await stored(game, own), "base64"), expected);
    assert.equal(await stored(game, shared), others.toString("base64"), "the other puzzle's save was replaced");

    // Download hands over the save the game wrote, by its name.
    const downloaded = await game.page.evaluate(async () => {
      const taken = new Promise((done) => {
        HTMLAnchorElement.prototype.click = function () {
          done({ name: this.download, href: this.href });
        };
      });
      document.getElementById("download").click();
      const { name, href } = await taken;
      const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
      return { name, bytes: btoa(String.fromCharCode(...bytes)) };
    });
    assert.equal(downloaded.name, own);
    assert.deepEqual(Buffer.from(downloaded.bytes, "base64"), expected);

    // Load puts a save of this puzzle where the next start reads it.
    const path = join(folder, "apart.sav");
    writeFileSync(path, loaded);
    const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#load")]);
    await chooser.accept([path]);
    await game.page.waitForFunction(() => document.getElementById("message").textContent.startsWith("Loaded"));
    assert.equal(await text(game, "#message"),
                 `Loaded apart.sav (${loaded.length} bytes) as ${own}: the game reads it when it starts.`);
    assert.deepEqual(Buffer.from(await stored(game, own), "base64"), loaded);
    assert.equal(await stored(game, shared), others.toString("base64"));
  } finally {
    await game.close();
    replay.remove();
    rmSync(folder, { recursive: true, force: true });
  }
});

describe("the status line", () => {
  // The 3 x 3 puzzle's answers, typed square by square from its first.
  const answers = ["x", "c", "<Right>", "a", "<Right>", "t", "<Down>", "e", "<Left>", "r", "<Left>", "a",
                   "<Down>", "t", "<Right>", "e", "<Right>", "n"];
  for (const [what, keys, status] of [
    ["says Solved while every square holds its answer", answers, "Solved"],
    ["says nothing with one letter wrong", [...answers.slice(0, -1), "m"], null],
    ["says nothing again once a letter is erased", [...answers, "<Space>"], null],
  ]) {
    test(what, async () => {
      const replay = new Replay(driver);
      const shots = replay.run([...keys, "<shot:end>"], { puzzle: fixture("cat-3x3.puz") });
      const game = await openPage(chromium.browser, `${server.url}?puzzle=puzzles/cat-3x3.puz`);
      try {
        await game.play([...keys, "<shot:end>"], shots);
        assert.equal(await text(game, "#status"), status === null ? "" : status);
      } finally {
        await game.close();
        replay.remove();
      }
    });
  }
});

test("Load takes a save of the puzzle played and refuses the built-in puzzle's", async () => {
  const file = fixture("grid-15x15.puz");
  const { save } = described(file);
  const replay = new Replay(driver);
  replay.run(["x", "k", "<Esc>", "y"], { puzzle: file });
  replay.run(["x", "k", "<Esc>", "y"]);
  const own = replay.saveFile(save), builtin = replay.saveFile();
  const shots = replay.run(["x", "<shot:continue-prompt>", "c", "<shot:continued>"], { puzzle: file });
  const folder = mkdtempSync(join(tmpdir(), "tavik-puzzle-save-"));
  const game = await openPage(chromium.browser, `${server.url}?puzzle=puzzles/grid-15x15.puz`);
  try {
    await game.settle("the puzzle's title", { blinking: true });
    for (const [name, bytes] of [["builtin.sav", builtin], ["own.sav", own]]) {
      const path = join(folder, name);
      writeFileSync(path, bytes);
      const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#load")]);
      await chooser.accept([path]);
      await game.page.waitForFunction((n) => document.getElementById("message").textContent.includes(n), {}, name);
      assert.match(await text(game, "#message"), name === "own.sav" ? /^Loaded own\.sav/ : /^Could not load builtin\.sav/);
    }
    assert.deepEqual(Buffer.from(await stored(game, save), "base64"), own);
    assert.equal(await stored(game, "tavik9.sav"), null, "the built-in puzzle's save was refused");
    await game.reload();
    await game.play(["x", "<shot:continue-prompt>", "c", "<shot:continued>"], shots);
  } finally {
    await game.close();
    replay.remove();
    rmSync(folder, { recursive: true, force: true });
  }
});
