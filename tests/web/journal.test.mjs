// The journal: the keys and clicks of the game in progress, kept in the
// page's storage and played again on the next load, so that a reload or a
// closed tab comes back to the very screen it left; none after the end.
//
//     TAVIK_PAGE=build-web/web TAVIK_REPLAY=build/tavik-replay node --test journal.test.mjs
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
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

test("a journal the page cannot play is dropped, and the game starts on the title", async () => {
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
