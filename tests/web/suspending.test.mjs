// Which of its two builds of the game the page runs: the one the browser's
// engine suspends (tavik-jspi.wasm) where the browser can, the one Asyncify
// suspends (tavik.wasm) where it cannot or where the first will not start;
// each downloaded alone. The other browser tests run on whichever this
// browser takes, and again with TAVIK_WEB_WITHOUT_SUSPENDING set.
//
//     TAVIK_PAGE=build-web/web TAVIK_REPLAY=build/tavik-replay node --test suspending.test.mjs
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { serve } from "../../web/serve.mjs";
import { assertSameScreen, launch, openPage, withoutSuspending } from "./lib/page.mjs";
import { Replay } from "./lib/replay.mjs";

const pageFolder = process.env.TAVIK_PAGE;
const driver = process.env.TAVIK_REPLAY;

let chromium, shots;
before(async () => {
  chromium = await launch();
  const replay = new Replay(driver);
  shots = replay.run(["x", "<Right>", "k", "<Down>", "<shot:board>"]);
  replay.remove();
});
after(async () => {
  await chromium?.close();
});

// Plays a few keys on the page in `folder` (the board must be the replay's)
// and says which build the page compiled first and which files it fetched.
async function playIn(folder) {
  const server = await serve(folder);
  const game = await openPage(chromium.browser, server.url);
  try {
    await game.play(["x", "<Right>", "k", "<Down>", "<shot:board>"], shots);
    return await game.page.evaluate(async () => ({
      suspending: (await window.tavikCode).suspending,
      fetched: performance.getEntriesByType("resource").map((r) => new URL(r.name).pathname.slice(1))
        .filter((name) => name.endsWith(".wasm")).sort(),
    }));
  } finally {
    await game.close();
    server.close();
  }
}

test("the page runs the game its browser suspends natively where it can, and fetches that one alone", async () => {
  const engine = await chromium.browser.newPage();
  const can = !withoutSuspending &&
              (await engine.evaluate(() => typeof WebAssembly.Suspending === "function"));
  await engine.close();
  const wasm = can ? "tavik-jspi.wasm" : "tavik.wasm";
  assert.deepEqual(await playIn(pageFolder), { suspending: can, fetched: [wasm] });
});

test("a suspending build that is missing or will not start leaves the page on the other", async (t) => {
  if (withoutSuspending) return t.skip("this browser has no suspending of its own");
  const site = mkdtempSync(join(tmpdir(), "tavik-suspending-"));
  try {
    cpSync(pageFolder, site, { recursive: true });
    rmSync(join(site, "tavik-jspi.wasm"));
    const missing = await playIn(site);
    assert.deepEqual(missing, { suspending: false, fetched: ["tavik-jspi.wasm", "tavik.wasm"] });
    // A wasm that compiles but cannot be instantiated (it imports what
    // tavik.js does not give): the page instantiates tavik.wasm instead.
    const name = [...Buffer.from("elsewhere")];
    const imports = [1, 3, ...Buffer.from("env"), name.length, ...name, 0, 0];
    const foreign = Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0,
                                 2, imports.length, ...imports]);
    writeFileSync(join(site, "tavik-jspi.wasm"), foreign);
    const unlinked = await playIn(site);
    assert.deepEqual(unlinked.fetched, ["tavik-jspi.wasm", "tavik.wasm"]);
  } finally {
    rmSync(site, { recursive: true, force: true });
  }
});
