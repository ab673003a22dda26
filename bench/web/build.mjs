// Builds the peer page into a folder: index.html and one minified script,
// the component and React as npm has them (package-lock.json), on the
// puzzle of an .ipuz file.
//
//     node bench/web/build.mjs OUT-DIR PUZZLE.ipuz
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";

const [out, puzzlePath] = process.argv.slice(2);
if (!out || !puzzlePath) {
  console.error("usage: node bench/web/build.mjs OUT-DIR PUZZLE.ipuz");
  process.exit(2);
}

// The component's clues: {across: {N: {clue, answer, row, col}}, down: ...},
// each answer read along the solution from its numbered square. A square
// of several letters gives the component its first: it takes one a square.
export function componentData(ipuz) {
  const { width, height } = ipuz.dimensions;
  const number = (cell) => (cell && typeof cell === "object" ? cell.cell : cell);
  const letter = (row, col) => {
    const s = ipuz.solution[row][col];
    const text = s && typeof s === "object" ? s.value : s;
    return typeof text === "string" && text !== "#" && text !== "" ? text[0].toUpperCase() : null;
  };
  const starts = new Map();
  for (let row = 0; row < height; ++row)
    for (let col = 0; col < width; ++col) {
      const n = Number(number(ipuz.puzzle[row][col]));
      if (n > 0) starts.set(n, { row, col });
    }
  const direction = (clues, dr, dc) => {
    const out = {};
    for (const entry of clues) {
      const [n, clue] = Array.isArray(entry) ? entry : [entry.number, entry.clue];
      const at = starts.get(Number(n));
      if (!at) continue;
      let answer = "";
      for (let r = at.row, c = at.col; r < height && c < width && letter(r, c); r += dr, c += dc)
        answer += letter(r, c);
      out[n] = { clue, answer, row: at.row, col: at.col };
    }
    return out;
  };
  return { across: direction(ipuz.clues.Across, 0, 1), down: direction(ipuz.clues.Down, 1, 0) };
}

const here = dirname(fileURLToPath(import.meta.url));
const data = componentData(JSON.parse(readFileSync(puzzlePath, "utf8")));
mkdirSync(out, { recursive: true });
await build({
  entryPoints: [join(here, "peer.jsx")],
  bundle: true,
  minify: true,
  format: "iife",
  target: "es2020",
  jsx: "automatic",
  outfile: join(out, "peer.js"),
  define: { "process.env.NODE_ENV": '"production"', PUZZLE: JSON.stringify(data) },
  logLevel: "warning",
});
writeFileSync(join(out, "index.html"), `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>peer</title>
</head>
<body style="margin:0">
<div id="root"></div>
<script src="peer.js"></script>
</body>
</html>
`);
