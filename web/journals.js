// Where the page keeps each game in progress: a journal for each puzzle,
// under a key of its own in localStorage (the built-in puzzle's
// tavik.journal, a puzzle file's tavik.journal.tavik-XXXXXXXX, its save's
// name), so that switching puzzles keeps the game left and going back to a
// puzzle continues it. Two tabs on one puzzle keep a journal each: a tab
// holds its puzzle's journal (a lock of the browser's, let go when the tab
// closes or leaves the puzzle), and a second tab takes the next one
// (tavik.journal~2, ~3, ...). A tab that reloads takes the one it had; a
// new tab takes a free one that holds a game before an empty one.
//
// claim(saveName) is a promise of {key, release()}: the journal the new
// program keeps, and the hold on it to let go once the program has stopped.

const builtinSave = "tavik9.sav";
// The one journal of all puzzles, before each kept its own.
const shared = "tavik.journal";
const most = 8;

export function journalKey(saveName) {
  return saveName === builtinSave ? shared : "tavik.journal." + saveName.replace(/\.sav$/, "");
}

function slots(base) {
  return Array.from({ length: most }, (_, i) => (i === 0 ? base : base + "~" + (i + 1)));
}

function stored(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

// A puzzle file's game that the page kept in the one journal of all
// puzzles moves to its puzzle's own, where that puzzle finds it.
function moveShared() {
  const text = stored(shared);
  let kept = null;
  try {
    kept = JSON.parse(text);
  } catch {
    return;
  }
  if (!kept || typeof kept.puzzle !== "string" || !/^[\w-]+\.sav$/.test(kept.puzzle) || kept.puzzle === builtinSave)
    return;
  const free = slots(journalKey(kept.puzzle)).find((key) => stored(key) === null);
  try {
    if (free) localStorage.setItem(free, text);
    localStorage.removeItem(shared);
  } catch {
    // Storage denied: there is nothing to keep anything in.
  }
}

// A hold on `key`, or null when another tab has it (after `wait`
// milliseconds, when given).
function hold(key, wait) {
  return new Promise((done) => {
    const options = wait ? { signal: AbortSignal.timeout(wait) } : { ifAvailable: true };
    navigator.locks
      .request("tavik " + key, options, (lock) => {
        if (!lock) return done(null);
        return new Promise((release) => done(release));
      })
      .catch(() => done(null));
  });
}

export async function claim(saveName) {
  moveShared();
  const base = journalKey(saveName);
  const keys = slots(base);
  // Without the browser's locks (a page not served securely) every tab
  // keeps the puzzle's first journal.
  if (!navigator.locks) return { key: base, release() {} };
  const mine = "tavik.slot." + base;
  let had = null;
  try {
    had = sessionStorage.getItem(mine);
  } catch {
    had = null;
  }
  // The tab's own journal from before a reload, whose hold the page before
  // may still be letting go; then the others.
  const order = keys.includes(had) ? [[had, 1000]] : [];
  for (const key of [...keys.filter((k) => stored(k) !== null), ...keys.filter((k) => stored(k) === null)])
    if (key !== had) order.push([key, 0]);
  for (const [key, wait] of order) {
    const release = await hold(key, wait);
    if (!release) continue;
    try {
      sessionStorage.setItem(mine, key);
    } catch {
      // It is only a preference.
    }
    return { key, release };
  }
  return { key: base, release() {} };
}
