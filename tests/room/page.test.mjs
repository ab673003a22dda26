// The page's room module (the bundle scripts/run-web writes) against a real
// server, with the programs' scripted player in the same room: each takes
// what the other sends, and the page's refusals are the programs'.
//
//     node --experimental-websocket tests/room/page.test.mjs BUNDLE TAVIK-ROOM
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFile } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { createInterface } from "node:readline";

const [bundle, player] = process.argv.slice(2);
const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const puzzle = join(root, "tests", "data", "puzzles", "cat-3x3.puz");

if (!bundle || !existsSync(bundle) || typeof WebSocket === "undefined") {
  console.log("skipped: the page's room bundle is not built (scripts/run-web), or node has no WebSocket");
  process.exit(process.env.TAVIK_WEB_REQUIRED ? 1 : 0);
}
const { join: joinRoom, parseLink, RoomRefusal } = await import(pathToFileURL(bundle).href);

// Servers as scripts/run-room starts them; its lines by their names.
async function serve() {
  const folder = mkdtempSync(join(tmpdir(), "tavik-page-room-"));
  const child = spawn(
    "python3",
    [join(root, "tools", "room", "room_server.py"), "--dir", folder, "--port", "0", "--no-page", puzzle],
    { stdio: ["ignore", "pipe", "inherit"] },
  );
  const lines = {};
  for await (const line of createInterface({ input: child.stdout })) {
    const [name, ...rest] = line.split(": ");
    lines[name] = rest.join(": ");
    if (name === "page") break;
  }
  return {
    lines,
    stop() {
      child.kill("SIGTERM");
      return new Promise((resolve) => child.on("exit", resolve)).then(() => rmSync(folder, { recursive: true }));
    },
  };
}

function scripted(link, ...actions) {
  return new Promise((resolve) => {
    execFile(player, [link, ...actions], { timeout: 20000 }, (error, stdout, stderr) =>
      resolve({ status: error ? error.code : 0, stdout, stderr }),
    );
  });
}

test("the page and a program share one room", async () => {
  const server = await serve();
  try {
    const pageLink = new URL(server.lines.page).searchParams.get("room");
    const link = parseLink(pageLink);
    assert.equal(link.room, parseLink(server.lines.room.replace(/^nats:/, "ws:")).room);
    assert.ok(!link.shown.includes(link.secret));

    const arrived = [];
    const room = await joinRoom(pageLink, {
      name: "Page",
      onMessage: (subject, bytes, sequence) => arrived.push({ subject, text: new TextDecoder().decode(bytes), sequence }),
    });
    assert.deepEqual(Buffer.from(room.puzzleFile), readFileSync(puzzle));

    // The program writes a square; the page gets it, as the program sent it.
    const wrote = await scripted(server.lines.room, "put:1:1:C", "sync");
    assert.equal(wrote.status, 0, wrote.stderr);
    assert.ok(await room.sync(10000));
    const square = arrived.find((m) => m.subject === "room.sq.1.1");
    assert.ok(square, JSON.stringify(arrived));
    const sent = JSON.parse(square.text);
    assert.equal(sent.text, "C");

    // The page writes one in the same form; the program takes it.
    room.send("room.sq.1.2", JSON.stringify({ ...sent, player: "00000000000000aa", name: "Page", column: 2, text: "A" }));
    assert.ok(await room.sync(10000));
    const read = await scripted(server.lines.room, "wait:1:2:A");
    assert.equal(read.status, 0, read.stderr);
    assert.match(room.stateLine(), /^room: connected to /);
    await room.leave();

    // A wrong secret, another room: refused, the secret in no line.
    const wrong = pageLink.replace(`:${link.secret}@`, ":nottheone@");
    await assert.rejects(joinRoom(wrong), (e) => e instanceof RoomRefusal && e.reason === "credentials" && !e.message.includes("nottheone"));
    const elsewhere = pageLink.replace(/\/[^/]+$/, "/0123456789abcdef0123456789abcdef");
    await assert.rejects(joinRoom(elsewhere), (e) => e instanceof RoomRefusal && e.reason === "no_room");
  } finally {
    await server.stop();
  }
});
