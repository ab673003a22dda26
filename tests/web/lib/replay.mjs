// The replay driver, run on the same keys as the page: its shots and the
// save file it writes are what the page must show and store.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { readIndexedPng } from "./png.mjs";

// A working directory of its own, for the save files (every save, a
// puzzle file's too, is kept there); remove() when done.
export class Replay {
  constructor(driver) {
    this.driver = driver;
    this.directory = mkdtempSync(join(tmpdir(), "tavik-replay-"));
  }

  // Runs the driver on `tokens` (replay script tokens) in the working
  // directory; returns the shots by name: { width, height, indices }.
  // With `puzzle`, the driver plays that puzzle file instead of the
  // built-in one.
  run(tokens, { puzzle } = {}) {
    const out = mkdtempSync(join(this.directory, "shots-"));
    const puzzleArgs = puzzle ? ["--puzzle", puzzle] : [];
    const args = [...puzzleArgs, "--save-dir", this.directory, "--out", out, "--", ...tokens];
    const result = spawnSync(this.driver, args, {
      cwd: this.directory,
      encoding: "utf8",
    });
    if (result.status !== 0)
      throw new Error(`replay ${tokens.join(" ")} failed (${result.status}): ${result.stderr}`);
    const shots = {};
    for (const name of shotNames(tokens).concat("final")) {
      const file = join(out, `${name}.png`);
      if (existsSync(file)) shots[name] = readIndexedPng(file);
    }
    return shots;
  }

  // The save file's bytes (the built-in puzzle's, or the one named), or
  // null when there is none.
  saveFile(name = "tavik9.sav") {
    const file = join(this.directory, name);
    return existsSync(file) ? readFileSync(file) : null;
  }

  remove() {
    rmSync(this.directory, { recursive: true, force: true });
  }
}

export function shotNames(tokens) {
  return tokens.filter((t) => t.startsWith("<shot:")).map((t) => t.slice(6, -1));
}
