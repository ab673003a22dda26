// The game's code, compiled while the rest of the page loads; each start of
// the program instantiates it. Where the browser can suspend a wasm itself,
// the game built for that (tavik-jspi.wasm) is taken: a key costs it about
// a tenth less than Asyncify's unwinding and rewinding does (tavik.wasm,
// for every other browser, and for this one should the other not compile).
//
// `code` is a promise of {code, suspending}, or of null when neither
// compiles; null itself where the browser cannot compile as it downloads
// (the module then fetches tavik.wasm itself). The page loads this module
// on its own as well, ahead of the rest, so that the download starts with
// the page's.

function compiled() {
  if (typeof WebAssembly !== "object" || !WebAssembly.compileStreaming) return null;
  const compile = (name, suspending) =>
    WebAssembly.compileStreaming(fetch(name, { credentials: "same-origin" })).then((module) => ({
      code: module,
      suspending,
    }));
  const everywhere = () => compile("tavik.wasm", false);
  const suspends = typeof WebAssembly.Suspending === "function" && typeof WebAssembly.promising === "function";
  return (suspends ? compile("tavik-jspi.wasm", true).catch(everywhere) : everywhere()).catch(() => null);
}

export const code = compiled();
// Which build runs, for the page's benchmark.
window.tavikCode = code;
