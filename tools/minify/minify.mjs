// Minifies one of the page's files for the build: a script (an ES module,
// the game's glue among them) loses its comments and white space and its
// local names are shortened; a page (index.html) loses its comments, its
// runs of white space and its style sheet's. Names seen from outside a
// script (its exports, the properties the page and the glue share) are
// left as they are, so the files still fit each other.
//
//     node tools/minify/minify.mjs IN OUT
//
// OUT may be IN (the glue is minified where the link wrote it).
import { readFileSync, writeFileSync } from "node:fs";
import { transformSync } from "esbuild";

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error("usage: node tools/minify/minify.mjs IN OUT");
  process.exit(2);
}
const text = readFileSync(input, "utf8");
// The browsers the page plays in run ES2020 modules (the page's own
// scripts use nothing later), and a minified file says nothing more.
const script = (source, format) =>
  transformSync(source, { loader: "js", format, minify: true, target: "es2020", legalComments: "none" }).code;

function page(html) {
  // Text inside these elements is kept exactly as written.
  const kept = [];
  const keep = (match) => `\u0000${kept.push(match) - 1}\u0000`;
  let out = html.replace(/<style>([\s\S]*?)<\/style>/g, (_, css) =>
    keep(`<style>${transformSync(css, { loader: "css", minify: true }).code.trim()}</style>`),
  );
  out = out.replace(/<(script|pre|textarea)\b[\s\S]*?<\/\1>/g, keep);
  out = out.replace(/<!--[\s\S]*?-->/g, "");
  // White space between words is one space as the browser lays it out; a
  // run of it is the same one space, and nothing between two tags of the
  // head, where no text is laid out.
  out = out.replace(/\s+/g, " ");
  const body = out.indexOf("<body");
  out = out.slice(0, body).replace(/> </g, "><") + out.slice(body);
  return out.replace(/\u0000(\d+)\u0000/g, (_, i) => kept[Number(i)]).trim() + "\n";
}

let minified;
if (input.endsWith(".html")) minified = page(text);
else if (input.endsWith("sw.js")) minified = script(text, "iife");
else minified = script(text, "esm");
writeFileSync(output, minified);
