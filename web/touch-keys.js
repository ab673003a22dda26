// The page's on-screen keys and its words for screen readers, both from
// what the game says its screen is (title, play, the solution panel, the
// two prompts, the closing screen).
//
// The keys appear once the page is touched, and go again when a keyboard is
// used; each is a <button> whose data-key is the replay driver's token for
// the key it sends, and only the keys of the screen in front of the player
// are shown. The words go into an ARIA live region.

const letters = "abcdefghijklmnopqrstuvwxyz".split("");
// The keys of each screen: [token, label, words for a screen reader].
const play = letters
  .map((l) => [l, l.toUpperCase(), l.toUpperCase()])
  .concat([
    ["<Space>", "Erase", "Erase the letter"],
    ["\\", "Solution", "Show the solution"],
    ["<Left>", "←", "Left"],
    ["<Up>", "↑", "Up"],
    ["<Down>", "↓", "Down"],
    ["<Right>", "→", "Right"],
    ["<Esc>", "Esc", "End the game"],
  ]);
const keysOf = {
  title: [["<Enter>", "Start", "Start the game"]],
  play: play,
  solution: [["<Enter>", "Back", "Back to the board"]],
  "save-prompt": [
    ["y", "Y: save", "Yes, save the board"],
    ["n", "N: don't", "No, do not save"],
  ],
  "continue-prompt": [
    ["c", "C: continue", "Continue the saved board"],
    ["r", "R: renew", "Renew: an empty board"],
  ],
  closing: [],
};

function spokenCell(s) {
  const clue = (way, c) =>
    c.number > 0 ? c.number + " " + way + ": " + c.clue + "." : "No " + way.toLowerCase() + " word.";
  return (
    "Row " +
    s.row +
    ", column " +
    s.column +
    ": " +
    (s.letter ? s.letter : "empty") +
    ". " +
    clue("Across", s.across) +
    " " +
    clue("Down", s.down)
  );
}

// panel: the element the keys go in; spoken: the live region; send(token):
// hands the game a key; body: the element that says "touched"; later
// (callback): runs it once the browser is idle after the frame (the
// page's own request for that when not given).
export function createTouchKeys({ panel, spoken, send, body, later }) {
  const afterFrame =
    later ||
    ((callback) =>
      window.requestIdleCallback ? window.requestIdleCallback(callback, { timeout: 100 }) : setTimeout(callback, 0));
  // The keys are made with the first words, once the first picture is up
  // (or at the first touch, if that comes sooner): none is shown before a
  // touch.
  const groups = {};
  let built = false;
  const build = () => {
    if (built) return;
    built = true;
    for (const [screen, keys] of Object.entries(keysOf)) {
      const group = document.createElement("div");
      group.className = "key-group";
      group.dataset.screen = screen;
      group.hidden = true;
      for (const [token, label, words] of keys) {
        const key = document.createElement("button");
        key.type = "button";
        key.dataset.key = token;
        key.textContent = label;
        key.setAttribute("aria-label", words);
        // A tap leaves the focus where it was (the view with its ring).
        key.tabIndex = -1;
        if (label.length > 3 && screen === "play") key.className = "wide";
        group.appendChild(key);
      }
      panel.appendChild(group);
      groups[screen] = group;
    }
    for (const [screen, group] of Object.entries(groups)) group.hidden = screen !== shown;
  };

  panel.addEventListener("mousedown", (e) => e.preventDefault());
  panel.addEventListener("click", (e) => {
    const key = e.target.closest("button[data-key]");
    if (key) send(key.dataset.key);
  });

  // Touched, the page offers its keys; a keyboard puts them away again
  // (keys the browser makes of the on-screen ones never come as keydowns).
  const touched = () => {
    build();
    body.classList.add("touch");
  };
  document.addEventListener("touchstart", touched, { capture: true, passive: true });
  // Read before written: the class is there only after a touch, and a
  // write of it on every key would cost the key's handling a change of
  // the page's style.
  document.addEventListener(
    "keydown",
    (e) => {
      if (!e.ctrlKey && !e.altKey && !e.metaKey && body.classList.contains("touch")) body.classList.remove("touch");
    },
    true,
  );

  // The words change with nearly every key, and a change of the live
  // region's text costs more than the game's whole handling of the key:
  // they are made and go in once the browser is idle after the frame that
  // shows the key (within a tenth of a second however busy), the words of
  // the last screen since then alone.
  let shown = null;
  let latest = null,
    pending = false;
  const say = () => {
    pending = false;
    build();
    const words = latest.kind === "play" ? spokenCell(latest) : latest.text;
    if (spoken.textContent !== words) spoken.textContent = words;
  };
  return {
    screen(summary) {
      if (shown !== summary.kind) {
        for (const [screen, group] of Object.entries(groups)) group.hidden = screen !== summary.kind;
        shown = summary.kind;
        panel.dataset.screen = summary.kind;
      }
      latest = summary;
      if (!pending) {
        pending = true;
        afterFrame(say);
      }
    },
  };
}
