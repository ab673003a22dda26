// The page: it starts the game, hands it the canvases, the puzzle and the
// page's hooks, works the controls under the screen, and starts the game
// anew for another puzzle or another game, one instance at a time.
import { code } from "./code.js";
import { frame } from "./frame.js";
import { claim } from "./journals.js";
import { createPuzzles } from "./puzzles.js";
import { createTouchKeys } from "./touch-keys.js";

// The game's module factory, once tavik.js has loaded.
let createTavik = null;
// The save of the puzzle played, as the game names it.
let saveName = "tavik9.sav";
const canvas = document.getElementById("screen");
const view = document.getElementById("view");
const message = document.getElementById("message");
const download = document.getElementById("download");
const load = document.getElementById("load");
const loadFile = document.getElementById("load-file");
const again = document.getElementById("again");
const open = document.getElementById("open");
const builtin = document.getElementById("builtin");
const statusLine = document.getElementById("status");
const below = document.getElementById("below");
// The test seam: what the running program is doing.
const seam = { waiting: false, ended: false, mode: "graphics", keys: [] };
let game = null;
// A new frame size reaches the running program.
frame.changed = function (width, height) {
  if (game) game._tavik_web_view(width, height);
};
const touchKeys = createTouchKeys({
  panel: document.getElementById("touch-keys"),
  spoken: document.getElementById("spoken"),
  body: document.body,
  send(token) {
    if (game && !seam.ended) game.pressToken(token);
  },
  // The words wait with the game's own idle work (its journal's store):
  // one request of the browser for both. (Only a running game describes
  // its screen; a kept copy of an older game, offline, has no queue.)
  later(callback) {
    if (game && game.later) game.later(callback);
    else if (window.requestIdleCallback) window.requestIdleCallback(callback, { timeout: 100 });
    else setTimeout(callback, 0);
  },
});
// The puzzle file played ({name, bytes}), null for the built-in one.
let puzzle = null;

// The text under the screen is laid out once the game's first picture is
// on show: from the browser's idle time after that frame, or at once for
// a line to say (the game could not start, say) or the game's end.
let textShown = false,
  textQueued = false;
function showText() {
  textShown = true;
  below.classList.remove("later");
}
function showTextLater() {
  if (textShown || textQueued) return;
  textQueued = true;
  if (game && game.later) game.later(showText);
  else showText();
}

// One line under the screen; the view makes room for it.
function say(line) {
  showText();
  message.textContent = line;
}

// Once the game has started, the service worker keeps the page's files
// for a load with no network (where the browser offers it: a page served
// over HTTPS or from this machine). Registered with the game's idle work,
// after the frame of its first picture.
let keptForOffline = false;
function keepForOffline() {
  if (keptForOffline || !("serviceWorker" in navigator)) return;
  keptForOffline = true;
  navigator.serviceWorker.register("sw.js").catch(function () {});
}

// The module being started or running: a page keeps one. One that is
// no longer it (a new start came meanwhile) does nothing more.
let current = null;

// A new start of the program with `next` (a puzzle file, null for the
// built-in puzzle, or a function of the new program to a promise of one,
// which the program waits for before main; the one played when not
// given): the one before is stopped first, and the new one is made once
// nothing of the old one runs or listens any more, so that the old
// instance goes whole.
function start(next) {
  if (next !== undefined) puzzle = next;
  const previous = current;
  current = null;
  game = null;
  again.hidden = true;
  statusLine.textContent = "";
  const stopped = previous ? previous.stop() : Promise.resolve();
  stopped.then(function () {
    // Its journal is stored and closed: another tab may take it now.
    if (previous && previous.journalHold) previous.journalHold.release();
    if (current === null) launch();
  });
}

function launch() {
  seam.waiting = false;
  seam.ended = false;
  const module = {
    canvas: canvas,
    view: view,
    viewSize() {
      return frame.size;
    },
    tavik: seam,
    puzzle: typeof puzzle === "function" ? null : puzzle,
    page: {
      ended() {
        if (module !== current) return;
        again.hidden = false;
        showText();
      },
      report(line) {
        if (module === current) say(line);
      },
      opened(name, error) {
        if (module !== current) return;
        puzzles.opened(puzzle, error);
        if (error) puzzle = null;
        saveName = name;
        download.textContent = "Download " + name;
        load.textContent = "Load " + name + "…";
        builtin.hidden = puzzle === null;
      },
      // The game describes each screen it presents, the first one too.
      screen(summary) {
        if (module !== current) return;
        touchKeys.screen(summary);
        showTextLater();
      },
      status(text) {
        if (module !== current) return;
        statusLine.textContent = text;
        showTextLater();
      },
    },
    onRuntimeInitialized() {
      if (module !== current) return;
      // The module is the instance from here on: new frame sizes reach it.
      game = module;
      window.tavik = seam;
      // A puzzle still on its way comes first: the readers' limit is the
      // program's.
      const chosen = typeof puzzle === "function" ? puzzle(module) : Promise.resolve(puzzle);
      chosen
        .then(function (file) {
          if (module !== current) return null;
          puzzle = file;
          module.puzzle = file;
          // The journal this tab keeps of the puzzle's game, held while the
          // program runs.
          return claim(module.saveNameOf(file ? file.bytes : null));
        })
        .then(function (hold) {
          if (!hold) return;
          module.journalHold = hold;
          if (module !== current) return void hold.release();
          module.journalSlot = hold.key;
          run(module);
        });
    },
    onAbort(what) {
      if (module === current) say("The game stopped: " + what);
    },
  };
  current = module;

  // The code compiled while the page loaded; without it (a browser that
  // cannot compile as it downloads) the module fetches it itself.
  if (code) {
    module.instantiateWasm = function (imports, done) {
      const everywhere = function () {
        return WebAssembly.instantiateStreaming(fetch("tavik.wasm"), imports).then((r) => r.instance);
      };
      code
        .then(function (compiled) {
          if (!compiled) return everywhere();
          if (!compiled.suspending) return WebAssembly.instantiate(compiled.code, imports);
          // The game's one wait returns a promise, which suspends the wasm
          // until it is resolved; main, which waits, returns one in turn.
          const env = Object.assign({}, imports.env, {
            tavik_web_sleep: new WebAssembly.Suspending(imports.env.tavik_web_sleep),
          });
          return WebAssembly.instantiate(compiled.code, Object.assign({}, imports, { env: env })).then(
            function (instance) {
              const exports = Object.assign({}, instance.exports, {
                main: WebAssembly.promising(instance.exports.main),
              });
              module.suspending = true;
              return { exports: exports };
            },
            // (run-web checks that tavik.js gives it all it imports.)
            everywhere,
          );
        })
        .then(
          function (instance) {
            done(instance);
          },
          function (why) {
            say("Could not start the game (" + why + ").");
          },
        );
      return {};
    };
  }
  createTavik(module).then(
    function () {
      download.disabled = false;
      load.disabled = false;
      open.disabled = false;
      if (game && game.later) game.later(keepForOffline);
      else keepForOffline();
    },
    function (why) {
      say(
        "Could not start the game (" + why + "). The page needs to be served over " + "HTTP, as scripts/run-web does.",
      );
    },
  );
  view.focus();
}

// The program's main, called here rather than through the runtime's own
// call of it, which ends in a thrown exit status once main returns at the
// first wait (the engine's first exception in a page costs it about a
// millisecond, in the task that draws the first picture). main draws until
// the game first waits; on the build the engine suspends it returns a
// promise, which settles when the game ends.
function run(module) {
  const stopped = function (why) {
    if (module === current) say("The game stopped: " + why);
  };
  try {
    const running = module._main(0, 0);
    if (running && running.then) running.catch(stopped);
  } catch (why) {
    stopped(why);
  }
}

function storage() {
  return game.storage;
}

download.addEventListener("click", function () {
  if (!game) return;
  const found = storage().read(saveName);
  if (found.status !== game.storageStatus.done) {
    say("Could not download " + saveName + ": " + game.storageWords(found.status));
  } else {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([found.bytes], { type: "application/octet-stream" }));
    link.download = saveName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 60000);
  }
  view.focus();
});

load.addEventListener("click", function () {
  loadFile.click();
});
// A file loaded as the save takes the stored one's place only when the
// game reads it as a save: one larger than any save is refused from its
// size, before a byte of it is read.
loadFile.addEventListener("change", function () {
  const file = loadFile.files[0];
  loadFile.value = "";
  if (!file) return;
  const refuse = function (why) {
    say("Could not load " + file.name + ": " + why + "; the stored " + saveName + " stays as it was.");
    view.focus();
  };
  const limit = game.saveLimit();
  if (file.size === 0) return refuse("the file is empty");
  if (file.size > limit) {
    return refuse(
      "at " + file.size.toLocaleString("en") + " bytes it is no " + saveName + " (one is at most " + limit + " bytes)",
    );
  }
  file.arrayBuffer().then(
    function (buffer) {
      const bytes = new Uint8Array(buffer);
      if (!game.isSave(bytes)) return refuse("it is no " + saveName + " the game can read");
      const status = storage().write(saveName, bytes, true);
      if (status === game.storageStatus.done) {
        // The next start reads it: the game in progress is not one to play again.
        game.journal.drop();
        say(
          "Loaded " +
            file.name +
            " (" +
            bytes.length +
            " bytes) as " +
            saveName +
            ": the game reads it when it starts.",
        );
      } else {
        refuse(game.storageWords(status));
      }
      view.focus();
    },
    function () {
      refuse("the browser could not read it");
    },
  );
});

again.addEventListener("click", function () {
  say("");
  start();
});

const puzzles = createPuzzles({
  say: say,
  game() {
    return game;
  },
  start: start,
});

view.addEventListener("mousedown", function () {
  view.focus();
});
// A click anywhere else but on a control puts the focus back on the
// screen, which shows it with its ring (the keys reach the game anyway).
document.addEventListener("click", function (e) {
  if (!e.target.closest("button, input, select, textarea, a")) view.focus();
});
// A tap comes as no mouse press (the game keeps it from the browser).
view.addEventListener(
  "touchstart",
  function () {
    view.focus();
  },
  { passive: true },
);

// The game's glue loads beside the page (the head asks for it first);
// without it, or without WebAssembly, the page says so.
async function boot() {
  if (typeof WebAssembly !== "object") {
    say("This game needs WebAssembly, which this browser does not offer or has switched off.");
    return;
  }
  const glue = await import("./tavik.js").catch(() => null);
  if (!glue || typeof glue.default !== "function") {
    say("Could not load tavik.js.");
    return;
  }
  createTavik = glue.default;
  start(puzzles.first());
}
boot();
