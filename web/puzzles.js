// Puzzles on the page: the "Open puzzle" button, a file dropped on the page
// and ?puzzle=URL (an address of the page's own site) open a .puz or .ipuz
// file; "Built-in puzzle" goes back to the one the game was born with. A
// file is read by the game's own readers before anything else happens: one
// they refuse is said in their words under the screen, and the game in
// progress goes on. The puzzle last opened is kept in localStorage under
// tavik.puzzle ({"name", "file": base64}), so that the next load opens it
// again, and finds its save and its game in progress.
//
// createPuzzles(page) takes the page's hooks: say(line), game() (the running
// program, or null), start(puzzle) (a new start of the program with that
// puzzle, null for the built-in one). It returns first() (a promise of the
// puzzle the page opens at its load), open(name, bytes), openFile(file),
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

  function remembered() {
    try {
      const kept = JSON.parse(localStorage.getItem(storedName));
      if (kept && typeof kept.name === "string" && typeof kept.file === "string")
        return { name: kept.name, bytes: bytesOf(kept.file) };
    } catch (e) {
      // Nothing kept, storage denied, or an entry that is not ours.
    }
    return null;
  }

  // Storage that is full or denied keeps nothing: the puzzle plays all the
  // same, and the next load opens the built-in one.
  function remember(puzzle) {
    try {
      if (puzzle) localStorage.setItem(storedName, JSON.stringify({ name: puzzle.name, file: base64(puzzle.bytes) }));
      else localStorage.removeItem(storedName);
    } catch (e) {
      // As above.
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

  // A puzzle at an address of the page's own site: {puzzle} or {error}.
  async function fetched(address) {
    let url;
    try {
      url = new URL(address, location.href);
    } catch (e) {
      return { error: "Could not open " + address + ": it is no address" };
    }
    if (url.origin !== location.origin)
      return { error: "Could not open " + address + ": only a puzzle of this page's own site opens here" };
    let response;
    try {
      response = await fetch(url.href);
    } catch (e) {
      return { error: "Could not open " + address + ": the site cannot be reached" };
    }
    if (!response.ok)
      return {
        error: "Could not open " + address + ": the site answered " + response.status + " " + response.statusText,
      };
    const bytes = new Uint8Array(await response.arrayBuffer());
    const name = decodeURIComponent(url.pathname.slice(url.pathname.lastIndexOf("/") + 1)) || address;
    return { puzzle: { name: name, bytes: bytes } };
  }

  async function first() {
    const address = new URLSearchParams(location.search).get("puzzle");
    if (address !== null && address !== "") {
      const got = await fetched(address);
      if (got.puzzle) return got.puzzle;
      page.say(got.error + "; the page opens the puzzle it had.");
    }
    return remembered();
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
    if (!puzzle) return;
    if (error) {
      page.say("Could not open " + puzzle.name + ": " + error + "; this is the built-in puzzle.");
      const kept = remembered();
      if (kept && kept.name === puzzle.name) remember(null);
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
