"""Serves rooms to solve a crossword together in, on Debian's NATS server.

    scripts/run-room [--cluster 3] [--port N] [--page-port N] [--dir DIR] [FILE]
    scripts/run-room --new [--count N] [--dir DIR] [FILE]

The first form writes the servers' configuration into DIR (build-room/
unless told otherwise), starts one server (or three as one cluster, each
room's data on all three), makes a room and prints

    room: LINK      the room's link, which the programs join with
    join: COMMAND   the command that joins it
    page: URL       the page's address that joins it

and serves until Ctrl+C or SIGTERM. The second makes one more room on the
servers that a first form is serving from DIR, prints the same lines and
ends. With FILE the room starts with that puzzle; without one, the first
player to join brings theirs.

How a room comes to be, with no program of ours between the players: each
room is a NATS account of its own, whose JetStream stream holds the room's
board (the latest message of each square, and the clock) and
whose users are the room's: the players' user, whose permissions reach the
room's own subjects and streams and nothing else (no stream listing, no
stream made, changed or removed), and the maker's, with which this script
makes the streams once (the puzzle's file has one of its own, which takes
the first file and no other). The accounts are written into DIR/rooms.conf, which
every server's configuration includes, and each server is told to read its
configuration again (a reload keeps every connection). Only the bcrypt hash
of each secret is written: the link printed is the only copy of the players'
secret, and the maker's is forgotten once the stream is made.

Layout of DIR: server-N.conf (N from 1), rooms.conf, rooms/ROOM.json (one
room's users, hashed), data/sN/ (JetStream's files), run/sN.pid and
run/sN.log (the servers while they run), servers.json (their ports), and
cluster.conf (the password the servers of a cluster know each other by:
written for them in the clear, as a route's address must carry it, and
readable by its owner only, like the whole folder).
"""

import argparse
import json
import os
import re
import secrets
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import time
import urllib.parse
import warnings

with warnings.catch_warnings():
    # bcrypt through the system's crypt(3); the module is deprecated, not gone.
    warnings.simplefilter("ignore", DeprecationWarning)
    import crypt

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Limits. A message is at most the largest puzzle file a room takes plus its
# headers; a room holds one message per square of the largest grid (25 x 25),
# the puzzle and the clock, in at most a mebibyte.
PUZZLE_LIMIT = 192 * 1024
MAX_PAYLOAD = 256 * 1024
ROOM_BYTES = 1024 * 1024
ROOM_MESSAGES = 25 * 25 + 64
ROOM_CONSUMERS = 128
# A retried publish within this window is known by its id and stored once.
DUPLICATE_WINDOW_NS = 3600 * 10**9
# bcrypt's cost: the secrets are 128 random bits, which no cost makes any
# harder to guess; the hash only keeps them out of the files, and a low cost
# keeps a thousand players' connections cheap.
BCRYPT_ROUNDS = 16

DEFAULT_CLIENT_PORT = 4222
CLUSTER_PORT_OFFSET = 2000
WEBSOCKET_PORT_OFFSET = 5000
DEFAULT_PAGE_PORT = 8080


class RoomError(Exception):
    pass


def say(text):
    print(f"run-room: {text}", file=sys.stderr, flush=True)


# ---- the NATS protocol, as much of it as making a room takes ---------------


class Connection:
    """A NATS client connection for requests: connect, request, close."""

    def __init__(self, host, port, user, password, timeout=5.0):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        self.buffer = b""
        info = self._line()
        if not info.startswith(b"INFO "):
            raise RoomError(f"{host}:{port} is not a NATS server")
        connect = {
            "verbose": False,
            "pedantic": False,
            "user": user,
            "pass": password,
            "headers": True,
            "no_responders": True,
            "protocol": 1,
            "name": "run-room",
            "lang": "python",
            "version": "1",
        }
        self.sock.sendall(b"CONNECT " + json.dumps(connect).encode() + b"\r\nPING\r\n")
        while True:
            line = self._line()
            if line == b"PONG":
                break
            if line.startswith(b"-ERR"):
                raise RoomError(f"{host}:{port} refused the connection: {line[5:].decode(errors='replace')}")
        self.next_sid = 1

    def close(self):
        self.sock.close()

    def _fill(self):
        data = self.sock.recv(65536)
        if not data:
            raise RoomError("the server closed the connection")
        self.buffer += data

    def _line(self):
        while b"\r\n" not in self.buffer:
            self._fill()
        line, self.buffer = self.buffer.split(b"\r\n", 1)
        return line

    def _bytes(self, count):
        while len(self.buffer) < count + 2:
            self._fill()
        data, self.buffer = self.buffer[:count], self.buffer[count + 2 :]
        return data

    def request(self, subject, payload, headers=None):
        """Sends a request; returns (headers text, payload) of the reply."""
        sid = self.next_sid
        self.next_sid += 1
        inbox = "_INBOX." + secrets.token_hex(12)
        out = f"SUB {inbox} {sid}\r\nUNSUB {sid} 1\r\n".encode()
        if headers:
            block = "NATS/1.0\r\n" + "".join(f"{k}: {v}\r\n" for k, v in headers.items()) + "\r\n"
            block = block.encode()
            out += f"HPUB {subject} {inbox} {len(block)} {len(block) + len(payload)}\r\n".encode()
            out += block + payload + b"\r\n"
        else:
            out += f"PUB {subject} {inbox} {len(payload)}\r\n".encode() + payload + b"\r\n"
        try:
            # Short, and asked again: a cluster just started drops what comes
            # before it has chosen its leader.
            self.sock.settimeout(1.0)
            self.sock.sendall(out)
            while True:
                line = self._line()
                if line == b"PING":
                    self.sock.sendall(b"PONG\r\n")
                elif line.startswith(b"-ERR"):
                    raise RoomError(f"the server refused a request: {line[5:].decode(errors='replace')}")
                elif line.startswith(b"MSG ") or line.startswith(b"HMSG "):
                    parts = line.split()
                    if line.startswith(b"MSG "):
                        header_length, total = 0, int(parts[-1])
                    else:
                        header_length, total = int(parts[-2]), int(parts[-1])
                    data = self._bytes(total)
                    # A late answer to an earlier request is passed over.
                    if parts[2] == str(sid).encode():
                        return data[:header_length].decode(errors="replace"), data[header_length:]
        except (socket.timeout, TimeoutError):
            raise RoomError(f"no answer to {subject}")
        except OSError as error:
            raise RoomError(f"the connection broke: {error.strerror}")


def api(connection, subject, body, headers=None):
    """A JetStream request: its JSON answer, or RoomError with the server's words."""
    head, data = connection.request(subject, body, headers)
    if head.startswith("NATS/1.0 503"):
        raise RoomError("JetStream is not answering yet")
    answer = json.loads(data) if data else {}
    if "error" in answer:
        raise RoomError(answer["error"].get("description", "refused"))
    return answer


# ---- the servers' configuration ---------------------------------------------


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def choose_ports(count, base):
    """Each server's client, cluster and WebSocket port."""
    servers = []
    for i in range(count):
        if base == 0:
            servers.append({"client": free_port(), "cluster": free_port(), "websocket": free_port()})
        else:
            servers.append(
                {
                    "client": base + i,
                    "cluster": base + CLUSTER_PORT_OFFSET + i,
                    "websocket": base + WEBSOCKET_PORT_OFFSET + i,
                }
            )
    return servers


def quote(text):
    return json.dumps(text)


def write_private(path, text):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as out:
        out.write(text)


def write_server_configs(folder, servers):
    cluster_secret = None
    if len(servers) > 1:
        secret_file = os.path.join(folder, "cluster.conf")
        if os.path.exists(secret_file):
            match = re.search(r'"([0-9a-f]{32})"', open(secret_file).read())
            cluster_secret = match.group(1) if match else None
        if not cluster_secret:
            cluster_secret = secrets.token_hex(16)
            write_private(secret_file, f"# The password the servers of the cluster know each other by.\nroute_secret: {quote(cluster_secret)}\n")
    for n, ports in enumerate(servers, 1):
        data = os.path.join(folder, "data", f"s{n}")
        os.makedirs(data, mode=0o700, exist_ok=True)
        lines = [
            "# Written by scripts/run-room; written again at each start.",
            f"server_name: s{n}",
            f"listen: \"127.0.0.1:{ports['client']}\"",
            f"max_payload: {MAX_PAYLOAD}",
            "max_pending: 8MB",
            "max_connections: 20000",
            "max_subscriptions: 64",
            "max_control_line: 4KB",
            "write_deadline: \"5s\"",
            "jetstream {",
            f"    store_dir: {quote(data)}",
            "    max_memory_store: 256MB",
            "    max_file_store: 8GB",
            "}",
            "websocket {",
            f"    listen: \"127.0.0.1:{ports['websocket']}\"",
            "    no_tls: true",
            "}",
        ]
        if cluster_secret:
            routes = ", ".join(
                f"\"nats-route://route:{cluster_secret}@127.0.0.1:{other['cluster']}\""
                for m, other in enumerate(servers, 1)
                if m != n
            )
            lines += [
                "cluster {",
                "    name: tavik",
                f"    listen: \"127.0.0.1:{ports['cluster']}\"",
                f"    authorization {{ user: route, password: {quote(cluster_secret)} }}",
                f"    routes: [{routes}]",
                "}",
            ]
        lines.append('include "rooms.conf"')
        write_private(os.path.join(folder, f"server-{n}.conf"), "\n".join(lines) + "\n")


def bcrypt(secret):
    return crypt.crypt(secret, crypt.mksalt(crypt.METHOD_BLOWFISH, rounds=BCRYPT_ROUNDS))


def stream_name(room):
    return f"ROOM_{room}"


def puzzle_stream_name(room):
    return f"PUZZLE_{room}"


def player_permissions(room):
    stream = stream_name(room)
    puzzle_stream = puzzle_stream_name(room)
    return {
        "publish": {
            "allow": [
                "room.>",
                "live.>",
                "puzzle",
                f"$JS.API.STREAM.INFO.{stream}",
                f"$JS.API.STREAM.INFO.{puzzle_stream}",
                f"$JS.API.STREAM.MSG.GET.{puzzle_stream}",
                f"$JS.API.CONSUMER.CREATE.{stream}",
                f"$JS.API.CONSUMER.CREATE.{stream}.>",
                f"$JS.API.CONSUMER.DELETE.{stream}.*",
                f"$JS.API.CONSUMER.INFO.{stream}.*",
                f"$JS.API.CONSUMER.MSG.NEXT.{stream}.*",
                f"$JS.FC.{stream}.>",
            ]
        },
        "subscribe": {"allow": ["_INBOX.>", "live.>"]},
    }


def write_rooms_conf(folder):
    rooms = []
    room_dir = os.path.join(folder, "rooms")
    for name in sorted(os.listdir(room_dir)) if os.path.isdir(room_dir) else []:
        if name.endswith(".json"):
            with open(os.path.join(room_dir, name)) as record:
                rooms.append(json.load(record))
    lines = ["# Written by scripts/run-room from rooms/*.json: one account a room.", "accounts {"]
    for room in rooms:
        users = [
            {"user": room["player"], "password": room["player_hash"], "permissions": player_permissions(room["room"])},
            {"user": room["maker"], "password": room["maker_hash"]},
        ]
        lines += [
            f"    R_{room['room']}: {{",
            "        jetstream: { max_mem: 0, max_file: %d, max_streams: 2, max_consumers: %d }"
            % (4 * ROOM_BYTES, ROOM_CONSUMERS),
            f"        users: {json.dumps(users)}",
            "    }",
        ]
    lines.append("}")
    write_private(os.path.join(folder, "rooms.conf"), "\n".join(lines) + "\n")


# ---- the servers -------------------------------------------------------------


def pid_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def running_pids(folder, count):
    pids = []
    for n in range(1, count + 1):
        try:
            pid = int(open(os.path.join(folder, "run", f"s{n}.pid")).read().split()[0])
        except (OSError, ValueError, IndexError):
            return None
        if not pid_alive(pid):
            return None
        pids.append(pid)
    return pids


def wait_for_port(port, process, deadline):
    while time.monotonic() < deadline:
        if process is not None and process.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def start_servers(folder, servers):
    run = os.path.join(folder, "run")
    os.makedirs(run, mode=0o700, exist_ok=True)
    processes = []
    for n, ports in enumerate(servers, 1):
        log = os.path.join(run, f"s{n}.log")
        process = subprocess.Popen(
            ["nats-server", "-c", os.path.join(folder, f"server-{n}.conf"), "-l", log,
             "-P", os.path.join(run, f"s{n}.pid")],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            start_new_session=True,
        )
        processes.append(process)
    deadline = time.monotonic() + 20
    for n, (process, ports) in enumerate(zip(processes, servers), 1):
        if not wait_for_port(ports["client"], process, deadline):
            stop_servers(processes)
            error = process.stderr.read().decode(errors="replace").strip() if process.stderr else ""
            log = os.path.join(run, f"s{n}.log")
            tail = ""
            if os.path.exists(log):
                tail = "".join(open(log, errors="replace").readlines()[-3:]).strip()
            raise RoomError(f"server {n} did not start on port {ports['client']}: {error or tail}")
    return processes


def stop_servers(processes):
    for process in processes:
        if process.poll() is None:
            process.terminate()
    for process in processes:
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


RELOADED = "Reloaded server configuration"


def reloads_logged(folder, n):
    try:
        with open(os.path.join(folder, "run", f"s{n}.log"), errors="replace") as log:
            return log.read().count(RELOADED)
    except OSError:
        return 0


def reload_servers(folder, pids):
    """Has each server read its configuration again, and waits until it has.

    A client may connect with a new room's user while the server is still
    taking in the new account; what it makes then can be lost with the old
    account, so nothing is made before the server says it is done."""
    before = [reloads_logged(folder, n) for n in range(1, len(pids) + 1)]
    for pid in pids:
        os.kill(pid, signal.SIGHUP)
    deadline = time.monotonic() + 20
    for n in range(1, len(pids) + 1):
        while reloads_logged(folder, n) <= before[n - 1]:
            if time.monotonic() > deadline:
                raise RoomError(f"server {n} did not read its configuration again")
            time.sleep(0.02)


# ---- rooms -------------------------------------------------------------------


def puzzle_bytes(path):
    try:
        with open(path, "rb") as source:
            data = source.read(PUZZLE_LIMIT + 1)
    except OSError as error:
        raise RoomError(f"{path}: {error.strerror}")
    if len(data) > PUZZLE_LIMIT:
        raise RoomError(f"{path}: larger than a room takes ({PUZZLE_LIMIT // 1024} KiB)")
    is_puz = len(data) > 14 and data[2:14] == b"ACROSS&DOWN\0"
    is_ipuz = False
    if not is_puz:
        try:
            kind = json.loads(data.decode("utf-8-sig")).get("kind", [])
            is_ipuz = any("ipuz.org/crossword" in str(k) for k in kind)
        except (ValueError, AttributeError):
            is_ipuz = False
    if not (is_puz or is_ipuz):
        raise RoomError(f"{path}: not a .puz or .ipuz crossword")
    return data


def connect_when_ready(host, port, user, password, deadline):
    """Connects once the server knows the user (a reload takes a moment)."""
    while True:
        try:
            return Connection(host, port, user, password)
        except (RoomError, OSError) as error:
            if time.monotonic() > deadline:
                raise RoomError(f"127.0.0.1:{port} did not take the new room: {error}")
            time.sleep(0.1)


def make_rooms(folder, servers, pids, puzzle, count=1):
    """Makes `count` rooms with one reload: (room, user, secret) of each."""
    made = []
    room_dir = os.path.join(folder, "rooms")
    os.makedirs(room_dir, mode=0o700, exist_ok=True)
    for _ in range(count):
        room = secrets.token_hex(16)
        player_secret = secrets.token_hex(16)
        maker_secret = secrets.token_hex(16)
        record = {
            "room": room,
            "player": f"player-{room}",
            "player_hash": bcrypt(player_secret),
            "maker": f"maker-{room}",
            "maker_hash": bcrypt(maker_secret),
        }
        write_private(os.path.join(room_dir, f"{room}.json"), json.dumps(record) + "\n")
        made.append((room, record["player"], player_secret, record["maker"], maker_secret))
    write_rooms_conf(folder)
    reload_servers(folder, pids)
    for room, user, secret, maker, maker_secret in made:
        make_stream(servers, room, maker, maker_secret, puzzle)
    return [(room, user, secret) for room, user, secret, _, _ in made]


def make_stream(servers, room, maker_user, maker_secret, puzzle):
    deadline = time.monotonic() + 30
    for ports in servers:
        connect_when_ready("127.0.0.1", ports["client"], maker_user, maker_secret, deadline).close()
    config = {
        "name": stream_name(room),
        "subjects": ["room.>"],
        "retention": "limits",
        "storage": "file",
        "num_replicas": len(servers),
        "max_msgs": ROOM_MESSAGES,
        "max_bytes": ROOM_BYTES,
        "max_msg_size": MAX_PAYLOAD,
        "max_msgs_per_subject": 1,
        "max_consumers": ROOM_CONSUMERS,
        "discard": "old",
        "duplicate_window": DUPLICATE_WINDOW_NS,
        "max_age": 0,
    }
    # Each step is asked again until it is done: a reload still under way
    # may close the connection, and a cluster chooses its leader first.
    # Making the same stream twice is no change, and the puzzle goes in only
    # where the room holds none.
    # The puzzle's stream takes one file and refuses any other, so that no
    # player can change the room's puzzle for those who join after.
    puzzle_config = {
        "name": puzzle_stream_name(room),
        "subjects": ["puzzle"],
        "retention": "limits",
        "storage": "file",
        "num_replicas": len(servers),
        "max_msgs": 1,
        "max_bytes": PUZZLE_LIMIT + 4096,
        "max_msg_size": MAX_PAYLOAD,
        "max_consumers": 0,
        "discard": "new",
        "max_age": 0,
    }
    steps = [
        (f"$JS.API.STREAM.CREATE.{stream_name(room)}", json.dumps(config).encode(), None),
        (f"$JS.API.STREAM.CREATE.{puzzle_stream_name(room)}", json.dumps(puzzle_config).encode(), None),
    ]
    if puzzle is not None:
        steps.append(("puzzle", puzzle, {"Nats-Expected-Last-Subject-Sequence": "0"}))
    for subject, body, headers in steps:
        while True:
            try:
                maker = connect_when_ready("127.0.0.1", servers[0]["client"], maker_user, maker_secret, deadline)
                try:
                    api(maker, subject, body, headers)
                finally:
                    maker.close()
                break
            except RoomError as error:
                # A retried puzzle that was taken the first time.
                if headers and ("wrong last sequence" in str(error) or "maximum messages" in str(error)):
                    break
                if time.monotonic() > deadline:
                    raise RoomError(f"the room was not made ({subject}): {error}")
                time.sleep(0.2)


def room_lines(servers, room, user, secret, page_port):
    hosts = ",".join(f"127.0.0.1:{ports['client']}" for ports in servers)
    link = f"nats://{user}:{secret}@{hosts}/{room}"
    web_hosts = ",".join(f"127.0.0.1:{ports['websocket']}" for ports in servers)
    web_link = f"ws://{user}:{secret}@{web_hosts}/{room}"
    page = f"http://localhost:{page_port}/?room={urllib.parse.quote(web_link, safe='')}"
    return [f"room: {link}", f"join: tavik --room {shlex.quote(link)}", f"page: {page}"]


def load_state(folder):
    try:
        with open(os.path.join(folder, "servers.json")) as source:
            return json.load(source)
    except (OSError, ValueError):
        return None


def serve(args, folder):
    count = args.cluster
    state = load_state(folder)
    if state and running_pids(folder, len(state["servers"])):
        raise RoomError(f"servers are running from {folder} already (scripts/run-room --new adds a room)")
    if not shutil.which("nats-server"):
        raise RoomError("nats-server is not installed (scripts/setup.sh room)")
    puzzle = puzzle_bytes(args.file) if args.file else None
    servers = choose_ports(count, args.port)
    page_port = args.page_port if args.page_port is not None else (
        free_port() if args.port == 0 else DEFAULT_PAGE_PORT)
    write_server_configs(folder, servers)
    write_rooms_conf(folder)
    processes = start_servers(folder, servers)
    stopping = []

    def stop(signum, frame):
        stopping.append(signum)

    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)
    page_server = None
    try:
        write_private(os.path.join(folder, "servers.json"),
                      json.dumps({"servers": servers, "page_port": page_port}) + "\n")
        pids = [process.pid for process in processes]
        [(room, user, secret)] = make_rooms(folder, servers, pids, puzzle)
        page_dir = os.path.join(ROOT, "build-web", "web")
        if os.path.exists(os.path.join(page_dir, "index.html")) and not args.no_page and shutil.which("node"):
            page_server = subprocess.Popen(
                ["node", os.path.join(ROOT, "web", "serve.mjs"), page_dir, str(page_port), "localhost"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, start_new_session=True)
        elif not args.no_page:
            say(f"the page is not built here: scripts/run-web --port {page_port} serves it")
        for line in room_lines(servers, room, user, secret, page_port):
            print(line, flush=True)
        kind = f"a cluster of {count} servers" if count > 1 else "one server"
        say(f"serving {kind} from {os.path.relpath(folder)} until Ctrl+C")
        parent = os.getppid()
        while not stopping:
            # Whoever started it is gone (a test that died): nobody can stop it.
            if os.getppid() != parent:
                break
            for n, process in enumerate(processes, 1):
                if process.poll() is not None and not args.keep_going:
                    raise RoomError(f"server {n} stopped (its log: {os.path.join(folder, 'run', f's{n}.log')})")
            time.sleep(0.2)
    finally:
        if page_server is not None:
            page_server.terminate()
        stop_servers(processes)
    return 0


def new_room(args, folder):
    state = load_state(folder)
    pids = running_pids(folder, len(state["servers"])) if state else None
    if not pids:
        raise RoomError(f"no servers are running from {folder} (scripts/run-room starts them)")
    puzzle = puzzle_bytes(args.file) if args.file else None
    for room, user, secret in make_rooms(folder, state["servers"], pids, puzzle, args.count):
        for line in room_lines(state["servers"], room, user, secret, state["page_port"]):
            print(line, flush=True)
    return 0


def main():
    parser = argparse.ArgumentParser(
        prog="scripts/run-room",
        description="Serves rooms to solve a crossword together in, on NATS (one server or a cluster).",
    )
    parser.add_argument("file", nargs="?", metavar="FILE", help="the room's puzzle (.puz or .ipuz)")
    parser.add_argument("--cluster", type=int, default=1, metavar="N",
                        help="start N servers as one cluster (3), each room on all of them")
    parser.add_argument("--port", type=int, default=DEFAULT_CLIENT_PORT, metavar="N",
                        help=f"the first server's client port (default {DEFAULT_CLIENT_PORT}; the next "
                        f"servers take the next ports, their cluster ports are {CLUSTER_PORT_OFFSET} and "
                        f"their WebSocket ports {WEBSOCKET_PORT_OFFSET} above; 0 picks free ports)")
    parser.add_argument("--page-port", type=int, metavar="N",
                        help=f"where the page is served (default {DEFAULT_PAGE_PORT})")
    parser.add_argument("--dir", default=os.path.join(ROOT, "build-room"), metavar="DIR",
                        help="where the configuration and the rooms are kept (default build-room/)")
    parser.add_argument("--new", action="store_true", help="make one more room on the servers running from DIR")
    parser.add_argument("--count", type=int, default=1, metavar="N", help="with --new: make N rooms (the benchmarks)")
    parser.add_argument("--no-page", action="store_true", help="do not serve the page")
    parser.add_argument("--keep-going", action="store_true",
                        help="go on serving when a server stops (the tests stop and start servers)")
    args = parser.parse_args()
    if args.cluster not in (1, 3):
        parser.error("--cluster takes 3 (or 1, a single server)")
    if not 0 <= args.port <= 65535 - WEBSOCKET_PORT_OFFSET - args.cluster:
        parser.error(f"--port takes 0 or a port up to {65535 - WEBSOCKET_PORT_OFFSET - args.cluster}")
    folder = os.path.abspath(args.dir)
    os.makedirs(folder, mode=0o700, exist_ok=True)
    os.chmod(folder, 0o700)
    try:
        return new_room(args, folder) if args.new else serve(args, folder)
    except RoomError as error:
        say(str(error))
        return 1


if __name__ == "__main__":
    sys.exit(main())
