// The page's side of the browser backend (declared in browser.h), linked
// into tavik.js. The page hands the module the canvas that holds the screen
// 1:1 (`canvas`), the canvas the player sees (`view`) and the size of its
// frame in device pixels so far (`viewSize()`: [width, height]), the test
// seam object (`tavik`: waiting, ended, mode, keys) and its own hooks
// (`page`: ended(), report(line), opened(saveName, error), status(text)),
// and the puzzle file to open (`puzzle`: {name, bytes}, or none for the
// built-in one). Module.stop() ends the program for another to take the
// page, and returns a promise that settles once nothing of it is left
// running or listening.

mergeInto(LibraryManager.library, {
  $TavikPage: {
    // Wakes the suspended program; set while it sleeps.
    wake: null,
    // Whether that sleep waits for input (a click wakes it) rather than
    // letting time pass (a click leaves it be).
    untilInput: false,
    // Stops taking the canvas's events.
    detach: null,
    // The pause's timer, while one runs.
    timer: null,
    stopped: false,
    // Whether main is on the stack (suspended or running), and what waits
    // for it to return.
    running: false,
    exitWaiters: [],
    // Each key name and code the game has been handed, as a string in its
    // memory (a Map, made at the start); past the most kept, the buffer a
    // keydown's name and code go in (each in its half), made when first
    // needed.
    copies: null,
    keyBuffer: 0,
    keyBytes: 128,
    context: null,
    viewContext: null,
    // One ImageData for each picture put (the screen, the view), a view of
    // the program's memory kept while the picture and the memory stay
    // where they are: a present makes no new one.
    images: {},
    imageOf: function(slot, rgba, width, height) {
      var kept = TavikPage.images[slot];
      if (!kept || kept.buffer !== HEAPU8.buffer || kept.at !== rgba || kept.image.width !== width ||
          kept.image.height !== height) {
        kept = {
          buffer: HEAPU8.buffer,
          at: rgba,
          image: new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width,
                               height),
        };
        TavikPage.images[slot] = kept;
      }
      return kept.image;
    },
  },

  // The page stops the program (another puzzle, a new start): it takes no
  // more events, its pause's timer is cleared, its journal is stored as it
  // stands (a game left is a game to come back to) and closed, and
  // a program suspended in a wait is woken with the news, so that it
  // unwinds and main returns. The promise settles once main has returned:
  // nothing of the program waits on anything any more, and the instance
  // can go.
  $TavikStop__deps: ['$TavikPage', '$TavikJournal'],
  $TavikStop__postset: "Module['stop'] = TavikStop;",
  $TavikStop: function() {
    if (!TavikPage.stopped) {
      TavikPage.stopped = true;
      if (TavikPage.detach) TavikPage.detach();
      TavikPage.detach = null;
      if (TavikPage.timer !== null) clearTimeout(TavikPage.timer);
      TavikPage.timer = null;
      TavikJournal.close();
      if (TavikPage.wake) TavikPage.wake(1);
    }
    if (!TavikPage.running) return Promise.resolve();
    return new Promise(function(done) { TavikPage.exitWaiters.push(done); });
  },

  // main says so as it begins and as it returns.
  tavik_web_running__deps: ['$TavikPage'],
  tavik_web_running: function(running) {
    TavikPage.running = !!running;
    if (running) return;
    var waiters = TavikPage.exitWaiters;
    TavikPage.exitWaiters = [];
    for (var i = 0; i < waiters.length; ++i) waiters[i]();
  },

  // What a storage call came to: the codes of StorageStatus
  // (platform/web/storage/storage_status.h), whose table a test holds this
  // one to. Module.storageStatus is this table, Module.storageWords(code)
  // the words the game's table has for a code.
  $TavikStorageStatus: {done: 0, missing: 1, denied: 2, full: 3, damaged: 4, kept: 5},
  $TavikStorageStatus__postset:
      "Module['storageStatus'] = TavikStorageStatus;" +
      "Module['storageWords'] = function(code) { return UTF8ToString(_tavik_web_storage_words(code)); };",

  // The save file's bytes in localStorage, as base64. Another tab of the
  // page may save the same file meanwhile: what this program last read or
  // wrote of each entry is kept, and a write over an entry that has changed
  // since asks the player first (declined, the other tab's board stays and
  // the save fails as kept). The page's own write of a file loaded from
  // disk (`replace`) asks nothing.
  $TavikStorage__deps: ['$TavikStorageStatus'],
  $TavikStorage__postset: "Module['storage'] = TavikStorage;",
  $TavikStorage: {
    seen: {},
    read: function(name) {
      var text;
      try {
        text = window.localStorage.getItem(name);
      } catch (e) {
        return {status: TavikStorageStatus.denied};
      }
      TavikStorage.seen[name] = text;
      if (text === null) return {status: TavikStorageStatus.missing};
      var binary;
      try {
        binary = atob(text);
      } catch (e) {
        return {status: TavikStorageStatus.damaged};
      }
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return {status: TavikStorageStatus.done, bytes: bytes};
    },
    // Replaces the entry whole; a failed store leaves the old one as it was.
    write: function(name, bytes, replace) {
      var binary = '';
      for (var i = 0; i < bytes.length; ++i) binary += String.fromCharCode(bytes[i]);
      var text = btoa(binary);
      try {
        var now = window.localStorage.getItem(name);
        if (!replace && Object.prototype.hasOwnProperty.call(TavikStorage.seen, name) &&
            now !== TavikStorage.seen[name] && now !== text &&
            !window.confirm('Another tab of this page has saved ' + name + ' since this game read it. ' +
                            'Replace the board that tab saved with this one?'))
          return TavikStorageStatus.kept;
        window.localStorage.setItem(name, text);
      } catch (e) {
        return e && (e.name === 'QuotaExceededError' || e.code === 22) ? TavikStorageStatus.full
                                                                       : TavikStorageStatus.denied;
      }
      TavikStorage.seen[name] = text;
      return TavikStorageStatus.done;
    },
  },

  // The game's own check of a file loaded as the save, for the page:
  // Module.saveLimit() is the most bytes a save takes, Module.isSave(bytes)
  // whether the game reads these bytes as a save it could have written.
  $TavikSaveCheck__deps: ['malloc', 'free'],
  $TavikSaveCheck__postset:
      "Module['saveLimit'] = TavikSaveCheck.limit; Module['isSave'] = TavikSaveCheck.check;",
  $TavikSaveCheck: {
    limit: function() {
      return _tavik_web_save_limit();
    },
    check: function(bytes) {
      if (bytes.length === 0 || bytes.length > _tavik_web_save_limit()) return false;
      var data = _malloc(bytes.length);
      HEAPU8.set(bytes, data);
      var taken = _tavik_web_check_save(data, bytes.length);
      _free(data);
      return taken === 1;
    },
  },

  // Work that waits until the browser is idle after the frame (the
  // journal's store, the page's words for screen readers, through
  // Module.later(callback)): one idle callback takes all of it, within a
  // tenth of a second however busy, since a request for one costs about
  // what the game's own handling of a key does.
  $TavikIdle: {queue: [], requested: false},
  $TavikLater__deps: ['$TavikIdle'],
  $TavikLater__postset: "Module['later'] = TavikLater;",
  $TavikLater: function(callback) {
    TavikIdle.queue.push(callback);
    if (TavikIdle.requested) return;
    TavikIdle.requested = true;
    var run = function() {
      TavikIdle.requested = false;
      var queue = TavikIdle.queue;
      TavikIdle.queue = [];
      for (var i = 0; i < queue.length; ++i) queue[i]();
    };
    if (window.requestIdleCallback) window.requestIdleCallback(run, {timeout: 100});
    else setTimeout(run, 0);
  },

  // The keys and clicks of the game in progress as replay tokens, in
  // localStorage under the key the page chose for this game
  // (Module.journalSlot: each puzzle's own, web/journals.js; tavik.journal
  // without one): {"puzzle": the puzzle's save name, "keys": [tokens]}. A store of it costs more than the game's handling of
  // a key, so it is not made on the way from the key to the canvas: the
  // tokens since the last store go in together once the browser is idle
  // after the frame, or at once when the page is hidden or left (a reload,
  // a tab closed, another app in front). Storage that is full or denied
  // keeps the tokens on the seam alone: the game goes on, only a reload
  // would not find them.
  $TavikJournal__deps: ['$TavikLater'],
  $TavikJournal__postset: "Module['journal'] = TavikJournal;",
  $TavikJournal: {
    // The key it is stored under.
    name: 'tavik.journal',
    // Kept no more, for this run (a save loaded meanwhile: the next start
    // reads it, and the keys so far are of the board before it).
    dropped: false,
    // The stored text without its closing "]}", ready for the next token.
    text: '',
    // Tokens not stored yet, and whether a store of them waits for the
    // browser to be idle.
    unstored: 0,
    waiting: false,
    listening: false,
    begin: function(puzzle) {
      var seam = Module['tavik'];
      TavikJournal.name = Module['journalSlot'] || 'tavik.journal';
      TavikJournal.dropped = false;
      TavikJournal.cancel();
      var keys = [];
      try {
        var kept = JSON.parse(window.localStorage.getItem(TavikJournal.name));
        if (kept && kept.puzzle === puzzle && Array.isArray(kept.keys) &&
            kept.keys.every(function(k) { return typeof k === 'string' && /^\S+$/.test(k); }))
          keys = kept.keys;
      } catch (e) {
      }
      if (!keys.length) TavikJournal.end();
      seam.keys = keys.slice();
      TavikJournal.text = JSON.stringify({puzzle: puzzle, keys: keys}).slice(0, -2);
      if (!TavikJournal.listening) {
        TavikJournal.listening = true;
        window.addEventListener('pagehide', TavikJournal.flush);
        document.addEventListener('visibilitychange', TavikJournal.flushHidden);
      }
      return keys.join(' ');
    },
    flush: function() {
      TavikJournal.store();
    },
    flushHidden: function() {
      if (document.visibilityState === 'hidden') TavikJournal.store();
    },
    // The program is stopped: the keys so far are stored, and nothing more
    // is written; the page's listeners go with the program, which they
    // would keep.
    close: function() {
      TavikJournal.store();
      TavikJournal.dropped = true;
      TavikJournal.unlisten();
    },
    unlisten: function() {
      if (!TavikJournal.listening) return;
      TavikJournal.listening = false;
      window.removeEventListener('pagehide', TavikJournal.flush);
      document.removeEventListener('visibilitychange', TavikJournal.flushHidden);
    },
    // The tokens go into the stored text only at the store, once the
    // browser is idle: on the way from a key to the canvas a token is only
    // kept.
    add: function(token) {
      if (TavikJournal.dropped) return;
      Module['tavik'].keys.push(token);
      ++TavikJournal.unstored;
      if (!TavikJournal.waiting) {
        TavikJournal.waiting = true;
        TavikLater(TavikJournal.idle);
      }
    },
    // A store cancelled meanwhile (the page hidden, a new journal) does
    // nothing when the browser is idle.
    idle: function() {
      if (TavikJournal.waiting) TavikJournal.store();
    },
    store: function() {
      TavikJournal.cancel();
      if (!TavikJournal.unstored || TavikJournal.dropped) return;
      var keys = Module['tavik'].keys;
      for (var i = keys.length - TavikJournal.unstored; i < keys.length; ++i)
        TavikJournal.text += (i ? ',' : '') + JSON.stringify(keys[i]);
      TavikJournal.unstored = 0;
      try {
        window.localStorage.setItem(TavikJournal.name, TavikJournal.text + ']}');
      } catch (e) {
      }
    },
    cancel: function() {
      TavikJournal.waiting = false;
    },
    end: function() {
      TavikJournal.cancel();
      TavikJournal.unstored = 0;
      Module['tavik'].keys = [];
      try {
        window.localStorage.removeItem(TavikJournal.name);
      } catch (e) {
      }
    },
    // The page has changed what the next start finds (a save loaded): the
    // game in progress is no longer one a reload could play again.
    drop: function() {
      TavikJournal.dropped = true;
      TavikJournal.end();
    },
  },

  tavik_web_journal_begin__deps: ['$TavikJournal', 'malloc'],
  tavik_web_journal_begin: function(puzzle, tokensOut) {
    var text = TavikJournal.begin(UTF8ToString(puzzle));
    HEAP32[tokensOut >> 2] = 0;
    if (!text.length) return 0;
    var size = lengthBytesUTF8(text);
    var data = _malloc(size + 1);
    stringToUTF8(text, data, size + 1);
    HEAP32[tokensOut >> 2] = data;
    return size;
  },

  tavik_web_journal_add__deps: ['$TavikJournal'],
  tavik_web_journal_add: function(token) {
    TavikJournal.add(UTF8ToString(token));
  },

  tavik_web_journal_end__deps: ['$TavikJournal'],
  tavik_web_journal_end: function() {
    TavikJournal.end();
  },

  // The readers' check of a puzzle file, for the page: Module.puzzleLimit()
  // is the most bytes a puzzle file may take, Module.checkPuzzle(bytes) what
  // is wrong with the file in the reader's words ("" when it reads).
  $TavikPuzzleCheck__deps: ['malloc', 'free'],
  // Module.saveNameOf(bytes) is the name of the save of the puzzle a
  // program handed these bytes plays (bytes null: the built-in puzzle's),
  // which the page keeps its journal by.
  $TavikPuzzleCheck__postset:
      "Module['puzzleLimit'] = TavikPuzzleCheck.limit; Module['checkPuzzle'] = TavikPuzzleCheck.check;" +
      "Module['saveNameOf'] = TavikPuzzleCheck.saveName;",
  $TavikPuzzleCheck: {
    limit: function() {
      return _tavik_web_puzzle_limit();
    },
    check: function(bytes) {
      var data = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, data);
      var error = UTF8ToString(_tavik_web_check_puzzle(data, bytes.length));
      _free(data);
      return error;
    },
    saveName: function(bytes) {
      if (!bytes) return UTF8ToString(_tavik_web_save_name(0, -1));
      var data = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, data);
      var name = UTF8ToString(_tavik_web_save_name(data, bytes.length));
      _free(data);
      return name;
    },
  },

  tavik_web_start__deps: ['$TavikPage', '$TavikSaveCheck', '$TavikTokens', '$TavikPuzzleCheck', '$TavikStop',
                          'malloc'],
  tavik_web_start: function() {
    var canvas = Module['canvas'];
    var view = Module['view'];
    var seam = Module['tavik'];
    seam.waiting = false;
    seam.ended = false;
    seam.mode = 'graphics';
    seam.keys = [];
    TavikPage.copies = new Map();
    // The two strings go to the game as copies in its memory, each made
    // once and kept (a keyboard has few keys; past a few hundred, which an
    // input method's characters might reach, each goes in the buffer kept
    // for one key), with no call into the program but the key's. No key's
    // name or code comes near the buffer's size: a longer one is none of
    // the game's.
    var copyOf = function(text, at) {
      var kept = TavikPage.copies.get(text);
      if (kept) return kept;
      var size = lengthBytesUTF8(text) + 1;
      if (size > TavikPage.keyBytes) return 0;
      if (TavikPage.copies.size >= 512) {
        if (!TavikPage.keyBuffer) TavikPage.keyBuffer = _malloc(2 * TavikPage.keyBytes);
        kept = TavikPage.keyBuffer + at;
      } else {
        kept = _malloc(size);
        TavikPage.copies.set(text, kept);
      }
      stringToUTF8(text, kept, size);
      return kept;
    };
    // Keys reach the game wherever the page has the focus, except in a form
    // control, which keeps its own.
    var onKeyDown = function(e) {
      if (e.isComposing || e.defaultPrevented) return;
      // (The view, where the focus mostly is, is neither; asking an element
      // whether it is editable may bring the page's style up to date.)
      var target = e.target;
      if (target && target !== view &&
          (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.nodeName || '')))
        return;
      var key = e.key || '';
      var character = key.length > 0 && key.length === String.fromCodePoint(key.codePointAt(0)).length
                          ? key.codePointAt(0) : 0;
      var modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
                      (e.metaKey ? 8 : 0) |
                      (e.getModifierState && e.getModifierState('AltGraph') ? 16 : 0) |
                      (e.repeat ? 32 : 0);
      var keyAt = copyOf(key, 0), codeAt = copyOf(e.code || '', TavikPage.keyBytes);
      if (!keyAt || !codeAt) return;
      if (!_tavik_web_key(keyAt, codeAt, character, modifiers)) return;
      // A key for the game neither scrolls the page nor reaches a shortcut.
      e.preventDefault();
      seam.waiting = false;
      if (TavikPage.wake) TavikPage.wake();
    };
    document.addEventListener('keydown', onKeyDown);

    // A press at a point of the view goes to the game as a click on the
    // screen pixel under it, the scaling undone (the view has no border or
    // padding). It wakes a read waiting for input, which takes it or passes
    // over it; it does not end a pause.
    var press = function(clientX, clientY) {
      var box = view.getBoundingClientRect();
      if (!(box.width > 0 && box.height > 0)) return false;
      var x = Math.floor((clientX - box.left) * canvas.width / box.width);
      var y = Math.floor((clientY - box.top) * canvas.height / box.height);
      if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return false;
      if (!_tavik_web_click(x, y)) return false;
      if (TavikPage.wake && TavikPage.untilInput) {
        seam.waiting = false;
        TavikPage.wake();
      }
      return true;
    };
    var onMouseDown = function(e) {
      // No text selection starts on the view; the page focuses it itself.
      if (e.button === 0 && press(e.clientX, e.clientY)) e.preventDefault();
    };
    var onTouchStart = function(e) {
      // A tap neither scrolls nor zooms the page, nor comes again as a
      // mouse press. One finger down is a tap; a second is a gesture.
      e.preventDefault();
      if (e.touches.length === 1 && e.changedTouches.length === 1)
        press(e.changedTouches[0].clientX, e.changedTouches[0].clientY);
    };
    view.addEventListener('mousedown', onMouseDown);
    view.addEventListener('touchstart', onTouchStart, {passive: false});
    TavikPage.detach = function() {
      document.removeEventListener('keydown', onKeyDown);
      view.removeEventListener('mousedown', onMouseDown);
      view.removeEventListener('touchstart', onTouchStart);
    };
    var size = Module['viewSize'] && Module['viewSize']();
    if (size) _tavik_web_view(size[0], size[1]);
  },

  tavik_web_present__deps: ['$TavikPage'],
  tavik_web_present: function(rgba, width, height, rects, count, textMode) {
    var canvas = Module['canvas'];
    var whole = false;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      whole = true;
    }
    if (!TavikPage.context) TavikPage.context = canvas.getContext('2d', {alpha: false});
    // A view of the program's picture, not a copy: only the rectangles are
    // taken from it.
    var image = TavikPage.imageOf('screen', rgba, width, height);
    if (whole) {
      TavikPage.context.putImageData(image, 0, 0);
    } else {
      for (var i = 0, at = rects >> 2; i < count; ++i, at += 4) {
        var left = HEAP32[at], top = HEAP32[at + 1];
        TavikPage.context.putImageData(image, 0, 0, left, top, HEAP32[at + 2] - left,
                                       HEAP32[at + 3] - top);
      }
    }
    Module['tavik'].mode = textMode ? 'text' : 'graphics';
  },

  tavik_web_present_view__deps: ['$TavikPage'],
  tavik_web_present_view: function(rgba, width, height, rects, count) {
    var view = Module['view'];
    if (view.width !== width || view.height !== height) {
      view.width = width;
      view.height = height;
      TavikPage.viewContext = null;
    }
    if (!TavikPage.viewContext) TavikPage.viewContext = view.getContext('2d', {alpha: false});
    var image = TavikPage.imageOf('view', rgba, width, height);
    for (var i = 0, at = rects >> 2; i < count; ++i, at += 4) {
      var left = HEAP32[at], top = HEAP32[at + 1];
      TavikPage.viewContext.putImageData(image, 0, 0, left, top, HEAP32[at + 2] - left,
                                         HEAP32[at + 3] - top);
    }
  },

  // One timer for a pause, none while waiting for a key: the tab sleeps.
  // The wasm that suspends natively (Module.suspending, set by the page
  // that loaded it) takes the promise this returns as its wait: the
  // engine suspends it until the promise is resolved, in the microtask
  // right after the handler that woke it. Otherwise Asyncify unwinds the
  // program here and rewinds it when woken, within that handler.
  $TavikSleep__deps: ['$TavikPage'],
  // The wait returns 1 when the page has stopped the program, which then
  // unwinds, else 0.
  $TavikSleep: function(milliseconds, wakeUp) {
    var seam = Module['tavik'];
    var done = function(stopped) {
      if (TavikPage.wake !== done) return;
      TavikPage.wake = null;
      if (TavikPage.timer !== null) clearTimeout(TavikPage.timer);
      TavikPage.timer = null;
      seam.waiting = false;
      wakeUp(stopped === 1 ? 1 : 0);
    };
    if (TavikPage.stopped) return wakeUp(1);
    if (milliseconds >= 0) TavikPage.timer = setTimeout(done, milliseconds);
    TavikPage.wake = done;
    TavikPage.untilInput = milliseconds < 0;
    seam.waiting = true;
  },
#if ASYNCIFY
  tavik_web_sleep__deps: ['$TavikSleep', '$Asyncify'],
#else
  tavik_web_sleep__deps: ['$TavikSleep'],
#endif
  tavik_web_sleep: function(milliseconds) {
#if ASYNCIFY
    if (!Module['suspending'])
      return Asyncify.handleSleep(function(wakeUp) { TavikSleep(milliseconds, wakeUp); });
#endif
    return new Promise(function(wakeUp) { TavikSleep(milliseconds, wakeUp); });
  },

  tavik_web_finished__deps: ['$TavikPage', '$TavikDescribed'],
  tavik_web_finished: function() {
    TavikDescribed.settle();
    if (TavikPage.detach) TavikPage.detach();
    TavikPage.detach = null;
    var seam = Module['tavik'];
    seam.waiting = false;
    seam.ended = true;
    Module['page'].ended();
  },

  tavik_web_storage_read__deps: ['$TavikStorage', '$TavikStorageStatus', 'malloc'],
  tavik_web_storage_read: function(name, bytesOut, sizeOut) {
    var found = TavikStorage.read(UTF8ToString(name));
    if (found.status !== TavikStorageStatus.done) return found.status;
    var data = _malloc(Math.max(1, found.bytes.length));
    HEAPU8.set(found.bytes, data);
    HEAP32[bytesOut >> 2] = data;
    HEAP32[sizeOut >> 2] = found.bytes.length;
    return TavikStorageStatus.done;
  },

  tavik_web_storage_replace__deps: ['$TavikStorage'],
  tavik_web_storage_replace: function(name, bytes, size) {
    return TavikStorage.write(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },

  tavik_web_puzzle_file__deps: ['malloc'],
  tavik_web_puzzle_file: function(bytesOut) {
    var puzzle = Module['puzzle'];
    HEAP32[bytesOut >> 2] = 0;
    if (!puzzle) return -1;
    var data = _malloc(Math.max(1, puzzle.bytes.length));
    HEAPU8.set(puzzle.bytes, data);
    HEAP32[bytesOut >> 2] = data;
    return puzzle.bytes.length;
  },

  tavik_web_puzzle_opened: function(saveName, error) {
    Module['page'].opened(UTF8ToString(saveName), UTF8ToString(error));
  },

  // The game says so after every key: the line is touched only when it changes.
  $TavikStatus: {shown: ''},
  tavik_web_status__deps: ['$TavikStatus'],
  // The screen in front of the player, for the page's on-screen keys and
  // its text for screen readers: page.screen({kind, row, column, letter,
  // across: {number, clue}, down: {number, clue}, text}).
  $TavikScreenKinds: ['title', 'play', 'solution', 'save-prompt', 'continue-prompt', 'closing'],
  // Its words are read from the game's memory when asked for (the page says
  // them once the browser is idle, the latest description's alone), not on
  // the way from a key to the canvas: the game keeps the strings until it
  // describes another screen, or until it ends, when the last description's
  // words are read at once.
  $TavikDescribed: {
    latest: null,
    // The latest description with its words read: its strings are about to go.
    settle: function() {
      var summary = TavikDescribed.latest;
      TavikDescribed.latest = null;
      if (!summary) return;
      var fix = function(object, name) {
        Object.defineProperty(object, name, {value: object[name], enumerable: true});
      };
      fix(summary, 'letter');
      fix(summary, 'text');
      fix(summary.across, 'clue');
      fix(summary.down, 'clue');
    },
  },
  // A description, and a clue of it: the numbers as they are, the words
  // read from the game's memory when asked for. (Getters of the prototype:
  // an object made with getters of its own costs the engine a few
  // microseconds for each, on the way from the key.)
  $TavikClue: function(number, at) {
    this.number = number;
    this.at = at;
  },
  $TavikClue__postset:
      "Object.defineProperty(TavikClue.prototype, 'clue', {get: function() { return UTF8ToString(this.at); }});",
  $TavikSummary__deps: ['$TavikClue', '$TavikScreenKinds'],
  $TavikSummary: function(kind, row, column, letter, acrossNumber, across, downNumber, down, text) {
    this.kind = TavikScreenKinds[kind] || 'title';
    this.row = row;
    this.column = column;
    this.letterAt = letter;
    this.textAt = text;
    this.across = new TavikClue(acrossNumber, across);
    this.down = new TavikClue(downNumber, down);
  },
  $TavikSummary__postset:
      "Object.defineProperties(TavikSummary.prototype, {" +
      "letter: {get: function() { return UTF8ToString(this.letterAt); }}," +
      "text: {get: function() { return UTF8ToString(this.textAt); }}});",
  tavik_web_screen__deps: ['$TavikSummary', '$TavikDescribed'],
  tavik_web_screen: function(kind, row, column, letter, acrossNumber, across, downNumber, down, text) {
    if (!Module['page'].screen) return;
    var summary = new TavikSummary(kind, row, column, letter, acrossNumber, across, downNumber, down, text);
    TavikDescribed.latest = summary;
    Module['page'].screen(summary);
  },

  // The page's own keys: Module.pressToken(token) hands the game the key a
  // replay driver token stands for, as a keydown would; true when it took it.
  $TavikTokens__deps: ['$TavikPage'],
  $TavikTokens__postset: "Module['pressToken'] = TavikTokens.press;",
  $TavikTokens: {
    press: function(token) {
      var stack = stackSave();
      var taken = _tavik_web_token(allocateUTF8OnStack(token));
      stackRestore(stack);
      if (!taken) return false;
      Module['tavik'].waiting = false;
      if (TavikPage.wake) TavikPage.wake();
      return true;
    },
  },

  tavik_web_status: function(status) {
    var text = UTF8ToString(status);
    if (text === TavikStatus.shown) return;
    TavikStatus.shown = text;
    Module['page'].status(text);
  },

  tavik_web_report: function(line) {
    Module['page'].report(UTF8ToString(line));
  },
});
