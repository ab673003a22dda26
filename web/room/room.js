// The page's connection to a room, on the NATS JavaScript client over the
// servers' WebSocket listeners: the same room, subjects and stream as the
// programs' (src/platform/room/), bundled at build time into room.js beside
// the page, which loads it only when a room is joined.
//
// It carries the room's messages and does not read them: each one goes,
// as it came, to `onMessage`, for the game's own codec (the one the
// programs check with, in the wasm) to check before anything uses it. The
// link's secret is never put into a line it says.
//
//     const room = await join("ws://USER:SECRET@HOST:PORT[,HOST:PORT...]/ROOM", {
//         name, puzzleFile,            // the file this player brings, or null
//         onMessage(subject, bytes, sequence, timeNs),
//         onState(line), onNotice(line)});
//     room.puzzleFile                  // the room's puzzle file (Uint8Array)
//     room.send(subject, text)         // an edit, kept until acknowledged
//     room.sendFirst(subject, text)    // kept only if the room has none there
//     room.showCursor(subject, text)   // not kept, sent again every 3 s
//     await room.sync(ms)              // every edit acknowledged, the room's
//                                      // board arrived; false past ms
//     room.stateLine()  await room.leave()
import { wsconnect } from "@nats-io/nats-core";
import { jetstream, jetstreamManager, DeliverPolicy } from "@nats-io/jetstream";

const cursorInterval = 3000;
const publishWait = 2000;
// The server's answers that say an edit will never be taken.
const refusedForGood = new Set([10054, 10059]);
const wrongLastSequence = 10071;
const noMessage = 10037;

export class RoomRefusal extends Error {
  constructor(reason, line) {
    super(line);
    this.reason = reason;
  }
}

// A link's parts, or a RoomRefusal that does not repeat it.
export function parseLink(text) {
  const refuse = (why) => {
    throw new RoomRefusal("link", `room: ${why}`);
  };
  const match = /^(ws|wss):\/\/([A-Za-z0-9._-]{1,128}):([!-~]{1,256})@([^/]+)\/([A-Za-z0-9_-]{1,128})$/.exec(text);
  if (!match) refuse("the room link is not ws://USER:SECRET@HOST:PORT/ROOM");
  const [, scheme, user, secret, hosts, room] = match;
  if (/[@/:,]/.test(secret)) refuse("the room link's secret holds a character a secret cannot");
  const servers = hosts.split(",").map((host) => {
    const m = /^([A-Za-z0-9._-]{1,253}):(\d{1,5})$/.exec(host);
    if (!m || Number(m[2]) < 1 || Number(m[2]) > 65535) refuse("a server of the room link is not HOST:PORT");
    return `${scheme}://${m[1]}:${m[2]}`;
  });
  if (servers.length > 16) refuse("the room link names more than 16 servers");
  return { scheme, user, secret, room, servers, shown: `${scheme}://${user}@${hosts}/${room}` };
}

function errorCode(error) {
  return error?.api_error?.err_code ?? error?.code ?? 0;
}

export async function join(text, options = {}) {
  const link = parseLink(text);
  const stream = `ROOM_${link.room}`;
  const player = [...crypto.getRandomValues(new Uint8Array(8))].map((b) => b.toString(16).padStart(2, "0")).join("");
  const notice = options.onNotice ?? ((line) => console.error(line));
  let nc;
  try {
    nc = await wsconnect({
      servers: link.servers,
      user: link.user,
      pass: link.secret,
      name: "tavik page",
      maxReconnectAttempts: -1,
      reconnectTimeWait: 200,
      pingInterval: 2000,
      maxPingOut: 2,
      timeout: options.timeout ?? 10000,
    });
  } catch (error) {
    const refused = /authori[sz]ation/i.test(String(error?.message));
    throw new RoomRefusal(
      refused ? "credentials" : "unreachable",
      `room ${link.shown}: ${refused ? "the server refused the link's user or secret" : "no server of the link answers"}`,
    );
  }
  const js = jetstream(nc, { timeout: publishWait });
  const jsm = await jetstreamManager(nc, { checkAPI: false, timeout: publishWait });
  try {
    await jsm.streams.info(stream);
  } catch {
    await nc.close();
    throw new RoomRefusal("no_room", `room ${link.shown}: the servers hold no such room for this link`);
  }

  let puzzleFile = null;
  if (options.puzzleFile) {
    try {
      await js.publish("puzzle", options.puzzleFile, { expect: { lastSubjectSequence: 0 } });
      puzzleFile = options.puzzleFile;
    } catch (error) {
      // A room that has a puzzle takes no other: the one it has comes below.
      if (!errorCode(error)) {
        await nc.close();
        throw new RoomRefusal("unreachable", `room ${link.shown}: the room did not take the puzzle`);
      }
    }
  }
  if (!puzzleFile) {
    try {
      puzzleFile = (await jsm.streams.getMessage(`PUZZLE_${link.room}`, { last_by_subj: "puzzle" })).data;
    } catch (error) {
      await nc.close();
      throw errorCode(error) === noMessage || /no message/i.test(String(error?.message))
        ? new RoomRefusal("no_puzzle", "room: the room has no puzzle yet: the first player brings one")
        : new RoomRefusal("unreachable", `room ${link.shown}: the room's puzzle did not come`);
    }
  }
  return new Room(nc, js, jsm, stream, player, puzzleFile, options, notice);
}

class Room {
  constructor(nc, js, jsm, stream, player, puzzleFile, options, notice) {
    Object.assign(this, { nc, js, jsm, stream, player, puzzleFile, notice });
    this.onMessage = options.onMessage ?? (() => {});
    this.onState = options.onState ?? (() => {});
    this.outbox = [];
    this.sent = 0;
    this.delivered = 0;
    this.connected = true;
    this.closed = false;
    this.cursor = null;
    this.waiters = new Set();
    this.watchStatus();
    this.read();
    this.timer = setInterval(() => this.sendCursor(), cursorInterval);
    this.pump();
  }

  // Whoever waits for a change looks again.
  changed() {
    for (const wake of this.waiters) wake();
  }
  until(test, ms) {
    return new Promise((resolve) => {
      if (test()) return resolve(true);
      const check = () => {
        if (test()) done(true);
      };
      const timer = setTimeout(() => done(false), ms);
      const done = (result) => {
        clearTimeout(timer);
        this.waiters.delete(check);
        resolve(result);
      };
      this.waiters.add(check);
    });
  }

  async watchStatus() {
    for await (const status of this.nc.status()) {
      if (status.type === "disconnect") this.connected = false;
      if (status.type === "reconnect") {
        this.connected = true;
        this.sendCursor();
      }
      this.onState(this.stateLine());
      this.changed();
    }
  }

  async read() {
    // The room's stream holds its subjects only: no filter (which a 2.9
    // server would not take for an ordered consumer) is needed.
    const consumer = await this.js.consumers.get(this.stream, { deliver_policy: DeliverPolicy.All });
    const messages = await consumer.consume();
    for await (const m of messages) {
      this.onMessage(m.subject, m.data, m.seq, m.info.timestampNanos);
      if (m.seq > this.delivered) this.delivered = m.seq;
      this.changed();
    }
  }

  send(subject, text, first = false) {
    this.outbox.push({ subject, text, id: `${this.player}.${++this.sent}`, first });
    this.changed();
  }
  sendFirst(subject, text) {
    this.send(subject, text, true);
  }
  showCursor(subject, text) {
    this.cursor = { subject, text };
    this.sendCursor();
  }
  sendCursor() {
    if (this.cursor && this.connected && !this.closed) this.nc.publish(this.cursor.subject, this.cursor.text);
  }

  // Sends the outbox in order, each edit until the server acknowledges it
  // (the same id each time, which the server stores once).
  async pump() {
    while (!this.closed) {
      if (!this.connected || this.outbox.length === 0) {
        await this.until(() => this.closed || (this.connected && this.outbox.length > 0), cursorInterval);
        continue;
      }
      const next = this.outbox[0];
      const options = { msgID: next.id, timeout: publishWait };
      if (next.first) options.expect = { lastSubjectSequence: 0 };
      try {
        await this.js.publish(next.subject, next.text, options);
        this.outbox.shift();
      } catch (error) {
        const code = errorCode(error);
        if (code === wrongLastSequence) {
          this.outbox.shift();
        } else if (refusedForGood.has(code)) {
          this.outbox.shift();
          this.notice(`room: the room refused an edit (${next.subject}, error ${code})`);
        } else {
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
      }
      this.changed();
    }
  }

  async sync(ms) {
    const deadline = Date.now() + ms;
    if (!(await this.until(() => this.outbox.length === 0, ms))) return false;
    let last;
    while (last === undefined) {
      if (Date.now() >= deadline) return false;
      try {
        last = (await this.jsm.streams.info(this.stream)).state.last_seq;
      } catch {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    return this.until(() => this.delivered >= last, Math.max(0, deadline - Date.now()));
  }

  stateLine() {
    const n = this.outbox.length;
    const waiting = n === 0 ? "" : n === 1 ? " (1 edit waiting)" : ` (${n} edits waiting)`;
    if (this.closed) return `room: closed${waiting}`;
    if (!this.connected) return `room: connection lost, reconnecting${waiting}`;
    return `room: connected to ${this.nc.getServer()}${waiting}`;
  }

  async leave(text) {
    await this.until(() => this.outbox.length === 0 || !this.connected, 2000);
    if (text && this.cursor) this.nc.publish(this.cursor.subject, text);
    this.closed = true;
    clearInterval(this.timer);
    this.changed();
    await this.nc.drain();
  }
}
