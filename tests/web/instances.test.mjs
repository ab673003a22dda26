// One game engine on the page: a new puzzle, "Play again" and "Built-in
// puzzle" stop the program before it and let its whole instance go (its
// listeners, its timer, its suspended stack), so that a page that switches
// puzzles all day holds one wasm instance and no more memory than at its
// start. Counted in heap snapshots taken through the DevTools protocol,
// after a full collection.
//
//     TAVIK_PAGE=build-web/web TAVIK_REPLAY=build/tavik-replay node --test instances.test.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "node:test";

import { assertSameScreen, openPage, servedPage } from "./lib/page.mjs";
import { Replay } from "./lib/replay.mjs";

const pageFolder = process.env.TAVIK_PAGE;
const driver = process.env.TAVIK_REPLAY;
const fixtures = join(dirname(fileURLToPath(import.meta.url)), "..", "data", "puzzles");

const served = servedPage(pageFolder);

// The wasm instances alive in the page and the bytes its heap holds (the
// instances' memories among them), once everything unreachable is collected.
async function heap(client) {
  const chunks = [];
  const take = (e) => chunks.push(e.chunk);
  client.on("HeapProfiler.addHeapSnapshotChunk", take);
  await client.send("HeapProfiler.collectGarbage");
  await client.send("HeapProfiler.takeHeapSnapshot", { reportProgress: false });
  client.off("HeapProfiler.addHeapSnapshotChunk", take);
  const { snapshot, nodes, strings } = JSON.parse(chunks.join(""));
  const fields = snapshot.meta.node_fields;
  const type = fields.indexOf("type"), name = fields.indexOf("name"), size = fields.indexOf("self_size");
  const objectType = snapshot.meta.node_types[0].indexOf("object");
  let instances = 0, bytes = 0;
  for (let i = 0; i < nodes.length; i += fields.length) {
    bytes += nodes[i + size];
    if (nodes[i + type] === objectType && strings[nodes[i + name]] === "Instance") ++instances;
  }
  return { instances, bytes };
}

async function openWithButton(game, file) {
  const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#open")]);
  await chooser.accept([file]);
}

const MiB = 1024 * 1024;

test("ten puzzles opened, play again and the built-in puzzle leave one wasm instance and the memory as it was",
  async () => {
    const replay = new Replay(driver);
    const puzzles = ["cat-3x3.puz", "grid-15x15.puz"].map((name) => join(fixtures, name));
    const saves = puzzles.map((file) => JSON.parse(spawnSync(driver, ["--describe", file], { encoding: "utf8" }).stdout).save);
    // The built-in game begun before the first open is where it was left.
    const builtin = replay.run(["x", "a", "<shot:board>"]);
    const game = await openPage(served.browser, served.server.url);
    try {
      const client = await game.page.createCDPSession();
      await game.settle("the title", { blinking: true });
      const start = await heap(client);
      assert.equal(start.instances, 1, "one instance at the start");

      const opened = [];
      for (let i = 0; i < 10; ++i) {
        const file = puzzles[i % 2];
        // Each game left where a suspended program waits: on the board, or
        // at the title's pause.
        if (i % 3 === 0) {
          await game.type(["x", "a"]);
          await game.settle(`keys before open ${i + 1}`);
        }
        await openWithButton(game, file);
        // Its save's name on the button once the new program has read it.
        await game.page.waitForFunction((n) => document.getElementById("download").textContent === `Download ${n}`,
                                        {}, saves[i % 2]);
        await game.settle(`open ${i + 1}`, { blinking: true });
        opened.push((await heap(client)).instances);
      }
      assert.deepEqual(opened, Array(10).fill(1), "instances alive after each open");
      // The last puzzle's game goes on from where its program before left
      // it (keys typed on it after the seventh open).
      await game.type(["<Right>", "b"]);
      await game.settle("the last puzzle's board");
      const keys = (await game.seam()).keys;
      assert.deepEqual(keys, ["x", "a", "<Right>", "b"]);
      assertSameScreen("the last puzzle, played", await game.screen(),
                       replay.run([...keys, "<shot:board>"], { puzzle: puzzles[1] }).board);
      const afterOpens = await heap(client);

      // To the end, play again, then the built-in puzzle.
      await game.type(["<Esc>", "n"]);
      await game.settle("the closing screen");
      await game.page.click("#again");
      await game.settle("the title again", { blinking: true });
      await game.page.click("#builtin");
      await game.page.waitForFunction(() => document.getElementById("builtin").hidden);
      await game.play(["<shot:board>"], builtin);
      const end = await heap(client);
      assert.equal(end.instances, 1, "one instance after play again and the built-in puzzle");
      // An instance's memory alone is 16 MiB.
      for (const [what, now] of [["ten opens", afterOpens], ["the end", end]]) {
        assert.ok(now.bytes - start.bytes < 4 * MiB,
                  `after ${what} the heap holds ${((now.bytes - start.bytes) / MiB).toFixed(1)} MiB more ` +
                  `than at the start (${(start.bytes / MiB).toFixed(1)} MiB)`);
      }
      assert.deepEqual(game.problems, []);
    } finally {
      await game.close();
      replay.remove();
    }
  });
