// The peer page: a React crossword component from npm showing the puzzle
// the page plays, for the page benchmark to hold the page against. The
// puzzle's data comes in at build time (build.mjs) as PUZZLE.
import React from "react";
import { createRoot } from "react-dom/client";
import { Crossword } from "@jaredreisinger/react-crossword";

/* global PUZZLE */
createRoot(document.getElementById("root")).render(
  // The grid as high as the window, its clues below it.
  <div style={{ width: "min(100vw, calc(100vh - 8px))", margin: "0 auto" }}>
    <Crossword data={PUZZLE} />
  </div>,
);
