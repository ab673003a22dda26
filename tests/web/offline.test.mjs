// The page as an installed app: its manifest, icons and favicon, and the
// service worker that lets it load and play with no server, and takes a new
// build once one is served.
//
//     TAVIK_PAGE=build-web/web TAVIK_REPLAY=build/tavik-replay node --test offline.test.mjs
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { serve } from "../../web/serve.mjs";
import { assertSameScreen, launch, openPage } from "./lib/page.mjs";
import { Replay } from "./lib/replay.mjs";

const pageFolder = process.env.TAVIK_PAGE;
const driver = process.env.TAVIK_REPLAY;

let chromium;
before(async () => {
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
});

test("the page is installable: its title, a favicon, a manifest with standalone display and icons at 192 and 512 pixels", async () => {
  const server = await serve(pageFolder);
  const game = await openPage(chromium.browser, server.url);
  try {
    await game.settle("the title", { blinking: true });
    const found = await game.page.evaluate(async () => {
      // Each image the page names, loaded as the browser loads it.
      const size = (href) => new Promise((done) => {
        const image = new Image();
        image.onload = () => done([image.naturalWidth, image.naturalHeight]);
        image.onerror = () => done(null);
        image.src = href;
      });
      const link = (rel) => document.querySelector(`link[rel="${rel}"]`);
      const manifestUrl = new URL(link("manifest").getAttribute("href"), location.href);
      const response = await fetch(manifestUrl);
      const manifest = await response.json();
      const icons = [];
      for (const icon of manifest.icons) {
        icons.push({ sizes: icon.sizes, type: icon.type, loaded: await size(new URL(icon.src, manifestUrl).href) });
      }
      return {
        title: document.title,
        favicon: await size(link("icon").href),
        type: response.headers.get("content-type"),
        name: manifest.name,
        display: manifest.display,
        start: new URL(manifest.start_url, manifestUrl).href === new URL("./", location.href).href,
        icons,
      };
    });
    assert.deepEqual(found, {
      title: "tavik",
      favicon: [32, 32],
      type: "application/manifest+json",
      name: "tavik",
      display: "standalone",
      start: true,
      icons: [
        { sizes: "192x192", type: "image/png", loaded: [192, 192] },
        { sizes: "512x512", type: "image/png", loaded: [512, 512] },
      ],
    });
  } finally {
    await game.close();
    server.close();
  }
});

describe("the service worker", () => {
  // A copy of the page that the tests build anew and take off the network.
  const folder = mkdtempSync(join(tmpdir(), "tavik-offline-"));
  const shared = {};
  before(async () => {
    cpSync(pageFolder, folder, { recursive: true });
    shared.server = await serve(folder);
    shared.replay = new Replay(driver);
  });
  after(async () => {
    await shared.game?.close();
    shared.server.close();
    shared.replay.remove();
    rmSync(folder, { recursive: true, force: true });
  });

  const controlled = (game) => game.page.evaluate(() => navigator.serviceWorker.controller !== null);

  test("takes charge of the page on its first visit", async () => {
    const game = (shared.game = await openPage(chromium.browser, shared.server.url));
    await game.settle("the title", { blinking: true });
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    const deadline = Date.now() + 10000;
    while (!(await controlled(game)) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
    assert.equal(await controlled(game), true);
  });

  test("a new build served is what the next load takes", async () => {
    const game = shared.game;
    const page = join(folder, "index.html");
    writeFileSync(page, readFileSync(page, "utf8").replace("<head>", '<head>\n<meta name="build" content="next">'));
    await game.reload();
    await game.settle("the title of the new build", { blinking: true });
    assert.equal(await game.page.evaluate(() => document.querySelector('meta[name="build"]')?.content), "next");
    assert.equal(await controlled(game), true);
  });

  test("with the server gone, a reload loads the last build and plays", async () => {
    const game = shared.game;
    const tokens = ["x", "<Right>", "a", "<shot:board>"];
    const shots = shared.replay.run(tokens);
    shared.server.close();
    // Nothing answers at the page's address any more.
    await assert.rejects(fetch(shared.server.url));
    await game.reload();
    await game.play(tokens, shots);
    assertSameScreen("offline", await game.screen(), shots.board);
    assert.equal(await game.page.evaluate(() => document.querySelector('meta[name="build"]')?.content), "next");
  });
});

test("the page starts whether the code is compiled while the page loads or not", async () => {
  const server = await serve(pageFolder);
  const replay = new Replay(driver);
  const shots = replay.run(["x", "<shot:board>"]);
  try {
    for (const [what, before] of [
      ["no compiling as it downloads", () => delete WebAssembly.compileStreaming],
      ["that compiling failing", () => (WebAssembly.compileStreaming = () => Promise.reject(new Error("no")))],
      ["as the browser offers it", () => {}],
    ]) {
      const game = await openPage(chromium.browser, server.url, { before });
      try {
        await game.play(["x", "<shot:board>"], shots);
        assert.equal(await game.page.$eval("#message", (m) => m.textContent), "", what);
      } finally {
        await game.close();
      }
    }
  } finally {
    replay.remove();
    server.close();
  }
});
