// Puzzles on the page: the "Open puzzle" button, a file dropped on the page
// and ?puzzle=URL (an address of the page's own site) open a .puz or .ipuz
// file; "Built-in puzzle" goes back to the one the game was born with. A
// file is read by the game's own readers before anything else happens: one
// they refuse is said in their words under the screen, and the game in
// progress goes on. The puzzle last opened is kept in localStorage under
// tavik.puzzle ({"name", "file": base64}), so that the next load opens it
// again, and finds its save and its game in progress; each tab keeps its
// own in sessionStorage too, so that a tab's reload opens the puzzle that
// tab played, whatever another tab opened since.
//
// createPuzzles(page) takes the page's hooks: say(line), game() (the running
// program, or null), start(puzzle) (a new start of the program with that
// puzzle, null for the built-in one). It returns first() (the puzzle the
// page opens at its load, or a function of the program to a promise of
// it), open(name, bytes), openFile(file),
// opened(puzzle, error) (the program has read, or refused, what it was
// handed) and the names of the controls it works.

export function createPuzzles(page) {
  const storedName = "tavik.puzzle";

  function base64(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  }

  function bytesOf(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The puzzle this tab played before its reload (sessionStorage, where
  // "null" is the built-in puzzle), else the one last opened in any tab.
  function stores() {
    const found = [];
    for (const name of ["sessionStorage", "localStorage"]) {
      try {
        found.push({ storage: window[name], tab: name === "sessionStorage" });
      } catch {
        // Storage denied.
      }
    }
    return found;
  }

  function remembered() {
    for (const { storage } of stores()) {
      try {
        const text = storage.getItem(storedName);
        if (text === null) continue;
        const kept = JSON.parse(text);
        if (kept === null) return null;
        if (typeof kept.name === "string" && typeof kept.file === "string")
          return { name: kept.name, bytes: bytesOf(kept.file) };
      } catch {
        // Storage denied, or an entry that is not ours.
      }
    }
    return null;
  }

  // Storage that is full or denied keeps nothing: the puzzle plays all the
  // same, and the next load opens the built-in one.
  function remember(puzzle) {
    const text = puzzle ? JSON.stringify({ name: puzzle.name, file: base64(puzzle.bytes) }) : null;
    for (const { storage, tab } of stores()) {
      try {
        if (text !== null) storage.setItem(storedName, text);
        else if (tab) storage.setItem(storedName, "null");
        else storage.removeItem(storedName);
      } catch {
        // As above.
      }
    }
  }

  function rememberForTab(puzzle) {
    for (const { storage, tab } of stores()) {
      try {
        if (tab)
          storage.setItem(
            storedName,
            puzzle ? JSON.stringify({ name: puzzle.name, file: base64(puzzle.bytes) }) : "null",
          );
      } catch {
        // As above.
      }
    }
  }

  // The address no longer names a puzzle once another one is opened, so
  // that a reload keeps what the player chose.
  function forgetAddress() {
    const url = new URL(location.href);
    if (!url.searchParams.has("puzzle")) return;
    url.searchParams.delete("puzzle");
    history.replaceState(history.state, "", url.href);
  }

  // How long an address may take: no byte for `silent` seconds, or not all
  // of the file within `whole`, and it opens nothing (a server that never
  // answers, or one that drips its answer a byte at a time).
  const waits = { silent: 10, whole: 30 };

  // The fetch of an address under way, to be called off when the player
  // chooses another puzzle meanwhile.
  let fetching = null;
  function cancel() {
    if (fetching) fetching.abort();
    fetching = null;
  }

  // A puzzle at an address of the page's own site, read within `limit`
  // bytes: {puzzle} or {error}, or {cancelled}. A redirect stays on the
  // site (one to another site is refused before that site is asked), a
  // file larger than the limit is refused from its header or as soon as
  // more than the limit has come, and a connection that breaks off or
  // stalls is said, each in one line.
  async function fetched(address, limit) {
    const refused = (why) => ({ error: "Could not open " + address + ": " + why });
    let url;
    try {
      url = new URL(address, location.href);
    } catch {
      return refused("it is no address");
    }
    if (url.origin !== location.origin) return refused("only a puzzle of this page's own site opens here");
    cancel();
    const controller = new AbortController();
    fetching = controller;
    let late = null;
    const giveUp = (why) => {
      late = why;
      controller.abort();
    };
    const whole = setTimeout(
      () => giveUp("the site did not send it within " + waits.whole + " seconds"),
      waits.whole * 1000,
    );
    let silence = null;
    const heard = () => {
      clearTimeout(silence);
      silence = setTimeout(() => giveUp("the site sent nothing for " + waits.silent + " seconds"), waits.silent * 1000);
    };
    const larger = (size) =>
      "at " + size + " it is larger than any crossword (at most " + limit.toLocaleString("en") + " bytes)";
    const failed = (why) => {
      if (controller !== fetching) return { cancelled: true };
      return refused(late || why);
    };
    try {
      heard();
      let response;
      try {
        response = await fetch(url.href, {
          mode: "same-origin",
          credentials: "same-origin",
          signal: controller.signal,
        });
      } catch {
        if (late || controller !== fetching) return failed("");
        // A redirect off the site and a connection refused both end the
        // fetch with no answer: asked again without following, the site
        // says which.
        const again = await fetch(url.href, {
          mode: "same-origin",
          redirect: "manual",
          signal: controller.signal,
        }).catch(() => null);
        return failed(
          again && again.type === "opaqueredirect"
            ? "the site sends it on to another site, and only a puzzle of this page's own site opens here"
            : "the site cannot be reached",
        );
      }
      if (!response.ok) return failed("the site answered " + response.status + " " + response.statusText);
      const declared = Number(response.headers.get("Content-Length"));
      if (declared > limit) return failed(larger(declared.toLocaleString("en") + " bytes"));
      const reader = response.body.getReader();
      const chunks = [];
      let size = 0;
      for (;;) {
        let part;
        try {
          part = await reader.read();
        } catch {
          return failed("the connection broke off before the whole file came");
        }
        if (part.done) break;
        heard();
        size += part.value.length;
        if (size > limit) {
          reader.cancel().catch(() => {});
          return failed(larger("more than " + limit.toLocaleString("en") + " bytes"));
        }
        chunks.push(part.value);
      }
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      const name = decodeURIComponent(url.pathname.slice(url.pathname.lastIndexOf("/") + 1)) || address;
      return controller === fetching ? { puzzle: { name: name, bytes: bytes } } : { cancelled: true };
    } finally {
      // Whatever was not read is not fetched any further.
      controller.abort();
      clearTimeout(whole);
      clearTimeout(silence);
      if (fetching === controller) fetching = null;
    }
  }

  // The puzzle the page opens at its load: the one its address names, else
  // the one last opened (null for the built-in one). An address's puzzle
  // is a function of the new program, which gives the most bytes its
  // readers take, to a promise of the puzzle; the built-in puzzle is a
  // button away while it comes, and should it not come the page opens the
  // puzzle it had.
  function first() {
    const address = new URLSearchParams(location.search).get("puzzle");
    if (address === null || address === "") return remembered();
    page.say("Opening " + address + "…");
    builtin.hidden = false;
    return async function (game) {
      const got = await fetched(address, game.puzzleLimit()).catch(() => ({
        error: "Could not open " + address + ": the browser could not read it",
      }));
      if (got.cancelled) return null;
      if (got.puzzle) {
        page.say("");
        return got.puzzle;
      }
      page.say(got.error + "; the page opens the puzzle it had.");
      return remembered();
    };
  }

  function open(name, bytes) {
    const game = page.game();
    if (!game) return;
    const error =
      bytes.length > game.puzzleLimit()
        ? "at " + bytes.length.toLocaleString("en") + " bytes it is larger than any crossword"
        : game.checkPuzzle(bytes);
    if (error) {
      page.say("Could not open " + name + ": " + error + ".");
      return;
    }
    page.say("");
    cancel();
    forgetAddress();
    page.start({ name: name, bytes: bytes });
  }

  function openFile(file) {
    const game = page.game();
    if (!file || !game) return;
    // One larger than any crossword is refused before a byte of it is read.
    if (file.size > game.puzzleLimit()) {
      page.say(
        "Could not open " +
          file.name +
          ": at " +
          file.size.toLocaleString("en") +
          " bytes it is larger than any crossword.",
      );
      return;
    }
    file.arrayBuffer().then(
      function (buffer) {
        open(file.name, new Uint8Array(buffer));
      },
      function () {
        page.say("Could not open " + file.name + ": the browser could not read it.");
      },
    );
  }

  function opened(puzzle, error) {
    // The tab's own puzzle, for its reload, whichever it is.
    if (!puzzle) return rememberForTab(null);
    if (error) {
      page.say("Could not open " + puzzle.name + ": " + error + "; this is the built-in puzzle.");
      const kept = remembered();
      if (kept && kept.name === puzzle.name) remember(null);
      else rememberForTab(null);
    } else {
      remember(puzzle);
    }
  }

  // The controls: the button and its file chooser, and the page as a place
  // to drop a file on.
  const button = document.getElementById("open");
  const chooser = document.getElementById("open-file");
  const builtin = document.getElementById("builtin");
  button.addEventListener("click", function () {
    chooser.click();
  });
  chooser.addEventListener("change", function () {
    const file = chooser.files[0];
    chooser.value = "";
    openFile(file);
  });
  builtin.addEventListener("click", function () {
    page.say("");
    cancel();
    remember(null);
    forgetAddress();
    page.start(null);
  });
  const carriesFiles = (e) => e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, "Files") >= 0;
  document.addEventListener("dragover", function (e) {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = "copy";
  });
  document.addEventListener("drop", function (e) {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    openFile(e.dataTransfer.files[0]);
  });

  return { first: first, open: open, openFile: openFile, opened: opened };
}
