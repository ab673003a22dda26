// The journal: the keys and clicks of the game in progress, kept in the
// page's storage and played again on the next load, so that a reload or a
// closed tab comes back to the very screen it left; none after the end.
//
//     TAVIK_PAGE=build-web/web TAVIK_REPLAY=build/tavik-replay node --test journal.test.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";

import { serve } from "../../web/serve.mjs";
import { assertSameScreen, launch, openInContext, openPage } from "./lib/page.mjs";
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

const stored = (game) =>
  game.page.evaluate(() => ({ journal: localStorage.getItem("tavik.journal"), save: localStorage.getItem("tavik9.sav") }));

// Where a game is left: the keys so far, the last of them taken and drawn.
// The journal is stored once the page is idle after a key, or when the page
// is left: the reload comes after the one, or at once.
const leftAt = [
  ["after letters, a click and a lock key", "once stored",
   ["x", "<Right>", "a", "<Down>", "B", "<click:130,282>", "<CapsLock>", "c", "<KP6>", "d"]],
  ["with the solution panel up", "at once", ["x", "a", "<Right>", "b", "\\"]],
  ["at the save prompt", "at once", ["x", "q", "<Right>", "<Esc>"]],
];

const journalKeys = async (game) => JSON.parse((await stored(game)).journal)?.keys;

describe("a game left in progress comes back", () => {
  for (const [where, when, keys] of leftAt) {
    test(`reloaded ${where}, ${when}: the same screen and keys, and play goes on from there`, async () => {
      const replay = new Replay(driver);
      const next = where === "at the save prompt" ? ["n"] : ["<Left>", "e"];
      const shots = replay.run([...keys, "<shot:left>", ...next]);
      const game = await openPage(chromium.browser, server.url);
      try {
        await game.play([...keys, "<shot:left>"], { left: shots.left });
        assert.deepEqual((await game.seam()).keys, keys);
        if (when === "once stored") {
          const deadline = Date.now() + 10000;
          while (JSON.stringify(await journalKeys(game)) !== JSON.stringify(keys) && Date.now() < deadline)
            await sleep(20);
          assert.deepEqual(await journalKeys(game), keys);
        }

        await game.reload();
        await game.settle("the journal played again");
        assertSameScreen(`${where}, reloaded`, await game.screen(), shots.left);
        assert.deepEqual((await game.seam()).keys, keys);
        assert.deepEqual(await journalKeys(game), keys);
        // Only Y writes the save.
        assert.equal((await stored(game)).save, null);

        // The replay's last screen after the keys that follow.
        await game.play(next, shots);
        const seam = await game.seam();
        if (seam.ended) {
          assert.deepEqual(seam.keys, []);
          assert.equal((await stored(game)).journal, null);
        } else {
          assert.deepEqual(seam.keys, [...keys, ...next]);
        }
      } finally {
        await game.close();
        replay.remove();
      }
    });
  }

  test("the tab closed and the page opened again in another tab, twice", async () => {
    const replay = new Replay(driver);
    const first = ["x", "<Down>", "h", "<Right>", "i"];
    const second = ["<Right>", "\\"];
    const shots = replay.run([...first, "<shot:first>", ...second, "<shot:second>"]);
    const context = await chromium.browser.createBrowserContext();
    try {
      let game = await openInContext(context, server.url);
      await game.play([...first, "<shot:first>"], { first: shots.first });
      await game.page.close();

      game = await openInContext(context, server.url);
      await game.settle("the first journal");
      assertSameScreen("opened again", await game.screen(), shots.first);
      await game.type(second);
      await game.settle("more keys");
      await game.page.close();

      game = await openInContext(context, server.url);
      await game.settle("the second journal");
      assertSameScreen("opened a third time", await game.screen(), shots.second);
      assert.deepEqual((await game.seam()).keys, [...first, ...second]);
    } finally {
      await context.close();
      replay.remove();
    }
  });
});

test("a game that has ended leaves no journal: the next load, and play again, start on the title", async () => {
  const replay = new Replay(driver);
  const shots = replay.run(["<shot:title>", "x", "a", "<Esc>", "y"]);
  const afterwards = replay.run(["x", "<shot:continue-prompt>"]);
  const game = await openPage(chromium.browser, server.url);
  try {
    await game.play(["x", "a", "<Esc>", "y"], { final: shots.final });
    const seam = await game.seam();
    assert.equal(seam.ended, true);
    assert.deepEqual(seam.keys, []);
    assert.equal((await stored(game)).journal, null);
    assert.notEqual((await stored(game)).save, null, "Y saved the board");

    await game.page.click("#again");
    await game.settle("a new start", { blinking: true });
    assert.deepEqual((await game.seam()).keys, []);
    assert.equal((await stored(game)).journal, null);

    await game.reload();
    await game.settle("the title", { blinking: true });
    // The title's blink may show its prompt: compare away from it.
    const screen = await game.screen();
    screen.indices.forEach((v, i) => {
      const x = i % 640, y = Math.floor(i / 640);
      if (!(x >= 392 && x < 520 && y >= 416 && y < 432) && v !== shots.title.indices[i])
        assert.fail(`after the end, pixel (${x},${y}) is ${v}, not the title's`);
    });
    // The save Y made is what the next game finds.
    await game.play(["x", "<shot:continue-prompt>"], afterwards);
  } finally {
    await game.close();
    replay.remove();
  }
});

test("a journal the page cannot play is dropped (another puzzle's goes to that puzzle's own), and the game starts " +
     "on the title", async () => {
  const replay = new Replay(driver);
  const shots = replay.run(["x", "<shot:board>"]);
  const kept = [
    ["no JSON", "{\"puzzle\":"],
    ["a token the replay driver does not read", JSON.stringify({ puzzle: "tavik9.sav", keys: ["x", "<Nope>"] })],
    ["a shot among the keys", JSON.stringify({ puzzle: "tavik9.sav", keys: ["x", "<shot:a>"] })],
    ["a token that is no string", JSON.stringify({ puzzle: "tavik9.sav", keys: ["x", 7] })],
    ["another puzzle's keys", JSON.stringify({ puzzle: "tavik-0123abcd.sav", keys: ["x", "a"] })],
  ];
  try {
    for (const [what, journal] of kept) {
      const game = await openPage(chromium.browser, server.url, {
        before: (entry) => localStorage.setItem("tavik.journal", entry),
        beforeArgs: [journal],
      });
      try {
        await game.settle(`the title, ${what}`, { blinking: true });
        assert.deepEqual((await game.seam()).keys, [], what);
        assert.equal((await stored(game)).journal, null, what);
        if (what === "another puzzle's keys")
          assert.equal(await game.page.evaluate(() => localStorage.getItem("tavik.journal.tavik-0123abcd")), journal);
        await game.play(["x", "<shot:board>"], shots);
      } finally {
        await game.close();
      }
    }
  } finally {
    replay.remove();
  }
});

test("a save loaded during a game drops its journal: the next load starts on the title and reads that save", async () => {
  const replay = new Replay(driver);
  replay.run(["x", "w", "<Esc>", "y"]);
  const save = replay.saveFile();
  const shots = replay.run(["x", "<shot:continue-prompt>"]);
  const game = await openPage(chromium.browser, server.url);
  const folder = mkdtempSync(join(tmpdir(), "tavik-journal-"));
  try {
    await game.play(["x", "a", "<Right>"], {});
    assert.deepEqual((await game.seam()).keys, ["x", "a", "<Right>"]);
    const file = join(folder, "board.sav");
    writeFileSync(file, save);
    const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#load")]);
    await chooser.accept([file]);
    for (let i = 0; (await stored(game)).save === null && i < 300; ++i) await sleep(20);
    assert.equal((await stored(game)).journal, null);
    // The game goes on, and writes no journal again.
    await game.page.focus("#view");
    await game.type(["b"]);
    await game.settle("a key after the load");
    assert.equal((await stored(game)).journal, null);
    assert.deepEqual((await game.seam()).keys, []);

    await game.reload();
    await game.play(["x", "<shot:continue-prompt>"], shots);
  } finally {
    await game.close();
    rmSync(folder, { recursive: true, force: true });
    replay.remove();
  }
});

const fixtures = join(dirname(fileURLToPath(import.meta.url)), "..", "data", "puzzles");
const saveOf = (file) => JSON.parse(spawnSync(driver, ["--describe", file], { encoding: "utf8" }).stdout).save;

async function openWithButton(game, file) {
  const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#open")]);
  await chooser.accept([file]);
  await game.page.waitForFunction((n) => document.getElementById("download").textContent === `Download ${n}`,
                                  {}, saveOf(file));
}

test("each puzzle keeps its own game: switching three times finds every game where it was left", async () => {
  const replay = new Replay(driver);
  const puzzles = ["cat-3x3.puz", "grid-15x15.puz"].map((name) => join(fixtures, name));
  // The built-in game, and one of each puzzle file, each left on the board.
  const games = [
    { puzzle: null, keys: ["x", "a", "<Right>", "b"] },
    { puzzle: puzzles[0], keys: ["x", "c", "<Down>"] },
    { puzzle: puzzles[1], keys: ["x", "<Right>", "q", "\\", "<Enter>", "w"] },
  ];
  for (const g of games) g.shots = replay.run([...g.keys, "<shot:left>"], g.puzzle ? { puzzle: g.puzzle } : {});
  const game = await openPage(chromium.browser, server.url);
  const to = async (g) => {
    if (g.puzzle) await openWithButton(game, g.puzzle);
    else await game.page.click("#builtin");
  };
  try {
    await game.settle("the title", { blinking: true });
    for (const [i, g] of games.entries()) {
      if (i > 0) await to(g);
      await game.play([...g.keys, "<shot:left>"], g.shots);
    }
    // Back to each, three rounds: every game as it was left.
    for (const [round, order] of [[0, 1, 2], [1, 0, 2], [0, 2, 1]].entries()) {
      for (const g of order.map((i) => games[i])) {
        await to(g);
        await game.settle(`round ${round + 1}, ${g.puzzle ?? "the built-in puzzle"}`);
        assertSameScreen(`round ${round + 1}, ${g.puzzle ?? "built-in"}`, await game.screen(), g.shots.left);
        assert.deepEqual((await game.seam()).keys, g.keys);
      }
    }
    // Each under its own key, the built-in puzzle's where it always was.
    const keys = await game.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("tavik.journal"))
      .sort());
    assert.deepEqual(keys, ["tavik.journal", ...puzzles.map((p) => `tavik.journal.${saveOf(p).slice(0, -4)}`)].sort());
    // A game played to its end (the first puzzle's, the last one left)
    // takes its own journal with it, and no other.
    await game.type(["<Esc>", "n"]);
    await game.settle("the end");
    const journals = await game.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("tavik.journal")));
    assert.deepEqual(journals.sort(), keys.filter((k) => k !== `tavik.journal.${saveOf(puzzles[0]).slice(0, -4)}`));
    await openWithButton(game, puzzles[1]);
    await game.settle("the second puzzle after the end of the first's game");
    assertSameScreen("the second puzzle after the end of the first's game", await game.screen(), games[2].shots.left);
  } finally {
    await game.close();
    replay.remove();
  }
});

test("a journal kept for a puzzle file in the one journal of all puzzles opens with that puzzle", async () => {
  const replay = new Replay(driver);
  const file = join(fixtures, "cat-3x3.puz");
  const keys = ["x", "t", "<Right>", "a"];
  const shots = replay.run([...keys, "<shot:left>"], { puzzle: file });
  const puzzle = readFileSync(file).toString("base64");
  const game = await openPage(chromium.browser, server.url, {
    before: (entries) => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      for (const [key, value] of entries) localStorage.setItem(key, value);
    },
    beforeArgs: [[["tavik.journal", JSON.stringify({ puzzle: saveOf(file), keys })],
                  ["tavik.puzzle", JSON.stringify({ name: "cat-3x3.puz", file: puzzle })]]],
  });
  try {
    await game.settle("the journal played again");
    assertSameScreen("the kept game", await game.screen(), shots.left);
    const stored = await game.page.evaluate(() => ({ ...localStorage }));
    assert.equal(stored["tavik.journal"], undefined);
    assert.deepEqual(JSON.parse(stored[`tavik.journal.${saveOf(file).slice(0, -4)}`]).keys, keys);
  } finally {
    await game.close();
    replay.remove();
  }
});

describe("two tabs", () => {
  test("on one puzzle and on two, each tab's game comes back to that tab, and to new tabs", async () => {
    const replay = new Replay(driver);
    const file = join(fixtures, "cat-3x3.puz");
    const tabs = [
      { keys: ["x", "a", "<Right>", "b"] },
      { keys: ["x", "<Down>", "<Down>", "c"] },
      { keys: ["x", "c", "<Right>", "a"], puzzle: file },
    ];
    for (const t of tabs) t.shots = replay.run([...t.keys, "<shot:left>"], t.puzzle ? { puzzle: t.puzzle } : {});
    const context = await chromium.browser.createBrowserContext();
    try {
      for (const t of tabs) {
        t.game = await openInContext(context, server.url);
        await t.game.settle("the title", { blinking: true });
        if (t.puzzle) await openWithButton(t.game, t.puzzle);
        await t.game.play([...t.keys, "<shot:left>"], t.shots);
      }
      // Each tab reloaded, in turn, finds its own game.
      for (const [i, t] of tabs.entries()) {
        await t.game.reload();
        await t.game.settle(`tab ${i + 1} reloaded`);
        assertSameScreen(`tab ${i + 1} reloaded`, await t.game.screen(), t.shots.left);
        assert.deepEqual((await t.game.seam()).keys, t.keys);
      }
      // Closed, every game is still there for the tabs that open the page
      // next: the first opens the puzzle last opened, with its game, then
      // goes to the built-in puzzle (which a load opens from then on), and
      // each finds one of its games.
      for (const t of tabs) await t.game.page.close();
      const found = [];
      for (let i = 0; i < 2; ++i) {
        const next = await openInContext(context, server.url);
        await next.settle(`new tab ${i + 1}`);
        if (i === 0) {
          assertSameScreen("new tab 1", await next.screen(), tabs[2].shots.left);
          await next.page.click("#builtin");
          await next.page.waitForFunction(() => document.getElementById("builtin").hidden);
          await next.settle("new tab 1, the built-in puzzle");
        }
        found.push((await next.seam()).keys);
      }
      assert.deepEqual(found.sort(), [tabs[0].keys, tabs[1].keys].sort());
    } finally {
      await context.close();
      replay.remove();
    }
  });

  test("a save another tab made since this one read it is not replaced without asking", async () => {
    const replay = new Replay(driver);
    const first = ["x", "a", "<Esc>", "y"];
    const second = ["x", "<Right>", "b", "<Esc>", "y"];
    replay.run(first);
    const saved = replay.saveFile();
    const replay2 = new Replay(driver);
    replay2.run(second);
    const replacing = replay2.saveFile();
    const stored = (game) =>
      game.page.evaluate(() => localStorage.getItem("tavik9.sav")).then((b) => b && Buffer.from(b, "base64"));
    try {
      for (const answer of ["dismiss", "accept"]) {
        const context = await chromium.browser.createBrowserContext();
        const a = await openInContext(context, server.url);
        const b = await openInContext(context, server.url);
        // Both read the save (there is none) as they begin.
        await b.play(["x"], {});
        await a.play(first, {});
        assert.deepEqual(await stored(a), saved);
        const asked = [];
        b.page.once("dialog", (dialog) => {
          asked.push(dialog.message());
          dialog[answer]();
        });
        await b.play(second.slice(1), {});
        assert.equal(asked.length, 1, `${answer}: asked once`);
        assert.match(asked[0], /Another tab of this page has saved tavik9\.sav/);
        if (answer === "dismiss") {
          assert.deepEqual(await stored(b), saved, "the other tab's save stays");
          assert.equal(await b.page.$eval("#message", (m) => m.textContent),
                       "Could not save tavik9.sav: another tab saved since; its board stays");
        } else {
          assert.deepEqual(await stored(b), replacing);
        }
        // A save this tab made itself is replaced without a word.
        await b.page.click("#again");
        b.page.once("dialog", (dialog) => assert.fail(`asked: ${dialog.message()}`));
        await b.play(["x", "c", "<Esc>", "y"], {});
        await context.close();
      }
    } finally {
      replay.remove();
      replay2.remove();
    }
  });
});
