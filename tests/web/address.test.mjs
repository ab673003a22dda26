// ?puzzle=ADDRESS against servers that misbehave: one that never answers,
// one that drips its answer, one that breaks the connection off, one that
// sends 600 MB (with its size in the header, and without), one that sends
// the page on to another site. Each ends in one line under the screen and a
// game to play, with the built-in puzzle a button away while the address
// is tried, after a reload that keeps the address too.
//
//     TAVIK_PAGE=build-web/web TAVIK_REPLAY=build/tavik-replay node --test address.test.mjs
import assert from "node:assert/strict";
import { cpSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";

import { serve } from "../../web/serve.mjs";
import { launch, openPage } from "./lib/page.mjs";
import { Replay } from "./lib/replay.mjs";

const pageFolder = process.env.TAVIK_PAGE;
const driver = process.env.TAVIK_REPLAY;
const fixtures = join(dirname(fileURLToPath(import.meta.url)), "..", "data", "puzzles");
const MiB = 1024 * 1024;

// What each misbehaving address was sent, and what asked the other site.
const sent = {};
let asked = 0;
const answers = [];

// An answer of `total` bytes of zeros, written as fast as the page reads
// them; what it sent is counted when the page hangs up.
const flood = (name, total, headers) => (request, response) => {
  response.writeHead(200, headers);
  const chunk = Buffer.alloc(64 * 1024);
  let count = 0;
  response.on("close", () => (sent[name] = count));
  const pump = () => {
    while (count < total && !response.destroyed) {
      count += chunk.length;
      if (!response.write(chunk)) return void response.once("drain", pump);
    }
    response.end();
  };
  pump();
};

const site = mkdtempSync(join(tmpdir(), "tavik-address-"));
let server, elsewhere, chromium, shots;
before(async () => {
  cpSync(pageFolder, site, { recursive: true });
  mkdirSync(join(site, "puzzles"));
  cpSync(join(fixtures, "cat-3x3.puz"), join(site, "puzzles", "cat-3x3.puz"));
  // Another site, which no request of the page may reach.
  elsewhere = createServer((request, response) => {
    ++asked;
    response.writeHead(200, { "Access-Control-Allow-Origin": "*" }).end("{}");
  });
  await new Promise((done) => elsewhere.listen(0, "127.0.0.1", done));
  const other = `http://127.0.0.1:${elsewhere.address().port}/daily.puz`;
  server = await serve(site, 0, "localhost", {
    routes: {
      // Headers never come.
      "/hang.puz": (request, response) => answers.push(response),
      // A byte every fifth of a second, for two minutes at most.
      "/drip.puz": (request, response) => {
        response.writeHead(200);
        let count = 0;
        const drip = setInterval(() => {
          if (response.destroyed || ++count > 600) return clearInterval(drip);
          response.write("{");
        }, 200);
        response.on("close", () => clearInterval(drip));
      },
      // Part of the file it announced, and then the connection is gone.
      "/reset.puz": (request, response) => {
        response.writeHead(200, { "Content-Length": 100000 });
        response.write(Buffer.alloc(4000, 0x41));
        setTimeout(() => request.socket.destroy(), 100);
      },
      "/huge.puz": flood("huge.puz", 600 * MiB, { "Content-Length": 600 * MiB }),
      "/huge-unsized.puz": flood("huge-unsized.puz", 600 * MiB, {}),
      "/away.puz": (request, response) => response.writeHead(302, { Location: other }).end(),
      // A redirect that stays on the site is followed.
      "/here.puz": (request, response) => response.writeHead(302, { Location: "/puzzles/cat-3x3.puz" }).end(),
    },
  });
  chromium = await launch();
  const replay = new Replay(driver);
  shots = {
    builtin: replay.run(["x", "<shot:board>"]),
    cat: replay.run(["x", "<shot:board>"], { puzzle: join(fixtures, "cat-3x3.puz") }),
  };
  replay.remove();
});
after(async () => {
  for (const response of answers) response.destroy();
  await chromium?.close();
  server?.close();
  elsewhere?.closeAllConnections();
  elsewhere?.close();
  rmSync(site, { recursive: true, force: true });
});

const said = (game) => game.page.$eval("#message", (m) => m.textContent);
const shown = (game, selector) => game.page.$eval(selector, (e) => !e.hidden && !e.disabled);

test("each misbehaving address ends in one line and the built-in game, within its time limit", async (t) => {
  const limit = "at most 1,048,576 bytes";
  const cases = [
    ["hang.puz", "the site sent nothing for 10 seconds", true],
    ["drip.puz", "the site did not send it within 30 seconds", true],
    ["reset.puz", "the connection broke off before the whole file came"],
    ["huge.puz", `at 629,145,600 bytes it is larger than any crossword (${limit})`],
    ["huge-unsized.puz", `at more than 1,048,576 bytes it is larger than any crossword (${limit})`],
    ["away.puz", "the site sends it on to another site, and only a puzzle of this page's own site opens here"],
  ];
  await Promise.all(cases.map(async ([address, why, slow]) => {
    const game = await openPage(chromium.browser, `${server.url}?puzzle=${address}`);
    try {
      // While a slow address is tried, the page says so and offers the
      // built-in puzzle.
      if (slow) {
        assert.equal(await said(game), `Opening ${address}…`, address);
        assert.equal(await game.page.$eval("#builtin", (b) => b.hidden), false, address);
      }
      await game.page.waitForFunction((a) => !document.getElementById("message").textContent.startsWith("Opening"),
                                      { timeout: 60000 }, address);
      assert.equal(await said(game), `Could not open ${address}: ${why}; the page opens the puzzle it had.`);
      await game.play(["x", "<shot:board>"], shots.builtin);
      assert.equal(await shown(game, "#open"), true, `${address}: another puzzle can be opened`);
      assert.deepEqual(game.problems, [], address);
    } finally {
      await game.close();
    }
  }));
  // The large answers were not read past the limit (what was sent before
  // the page hung up is in the sockets' buffers).
  for (const name of ["huge.puz", "huge-unsized.puz"]) {
    t.diagnostic(`${name}: ${(sent[name] / MiB).toFixed(1)} MiB sent before the page hung up`);
    assert.ok(sent[name] < 64 * MiB, `${name}: ${(sent[name] / MiB).toFixed(1)} MiB sent`);
  }
  assert.equal(asked, 0, "the other site was asked");
});

test("the built-in puzzle is a button away while an address hangs, also after a reload that keeps it", async () => {
  const game = await openPage(chromium.browser, `${server.url}?puzzle=hang.puz`);
  // The built-in game, once begun, is found again at each of its starts.
  const builtin = async (what, keys) => {
    const asked = Date.now();
    await game.page.waitForFunction(() => !document.getElementById("builtin").hidden);
    assert.equal(await said(game), "Opening hang.puz…", what);
    await game.page.click("#builtin");
    await game.play([...keys, "<shot:board>"], shots.builtin);
    assert.ok(Date.now() - asked < 8000, `${what}: the built-in game came after the address's time limit`);
    assert.equal(await said(game), "", what);
    assert.equal(new URL(game.page.url()).search, "", `${what}: the address names no puzzle any more`);
  };
  try {
    await builtin("the first load", ["x"]);
    await game.page.goto(`${server.url}?puzzle=hang.puz`);
    game.keydowns = 0;
    await builtin("the address again", []);
    // Left to its time limit, the address ends in the game the page had;
    // a reload that keeps the address goes the same way.
    await game.page.goto(`${server.url}?puzzle=hang.puz`);
    await game.page.waitForFunction(() => document.getElementById("message").textContent.includes("nothing for"),
                                    { timeout: 30000 });
    await game.play(["<shot:board>"], shots.builtin);
    assert.equal(new URL(game.page.url()).search, "?puzzle=hang.puz");
    await game.reload();
    await builtin("a reload", []);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

test("a redirect that stays on the page's site opens the puzzle", async () => {
  const game = await openPage(chromium.browser, `${server.url}?puzzle=here.puz`);
  try {
    await game.page.waitForFunction(() => document.getElementById("message").textContent === "");
    await game.play(["x", "<shot:board>"], shots.cat);
    assert.equal(await shown(game, "#builtin"), true);
  } finally {
    await game.close();
  }
});
