// The page's service worker: it keeps the page's files so that the game
// loads and plays with no network. Every request of the page goes to the
// server first, so that a new build, once served, is what the next load
// takes; each answer is kept, and when the server cannot be reached the
// kept one is served instead. The game itself never waits for it: the page
// registers it once the game has started.
"use strict";

const cacheName = "tavik";
// What a first visit already needs offline; the apple icon is kept as it
// is fetched. Nothing else goes through here: a puzzle file opened by
// address goes to the server alone (the page keeps the puzzle it plays),
// so that its fetch is the page's own, with the page's limits of time and
// size, and no copy of an answer of any size is kept.
const files = [
  "./",
  "tavik.js",
  "tavik.wasm",
  "tavik-jspi.wasm",
  "page.js",
  "code.js",
  "frame.js",
  "journals.js",
  "puzzles.js",
  "touch-keys.js",
  "manifest.webmanifest",
  "icons/32/tavik.png",
  "icons/192/tavik.png",
  "icons/512/tavik.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(files))
      .then(() => self.skipWaiting()),
  );
});

// The open page is served from here at once, not only after its next load.
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

const kept = new Set([...files, "icons/180/tavik.png"].map((file) => new URL(file, self.location).href));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode !== "navigate" && !kept.has(url.origin + url.pathname)) return;
  event.respondWith(
    fetch(request).then(
      (response) => {
        if (response.ok && response.type === "basic") {
          const copy = response.clone();
          event.waitUntil(caches.open(cacheName).then((cache) => cache.put(request, copy)));
        }
        return response;
      },
      // The page's address with a query (?puzzle=...) is the page itself.
      () =>
        caches
          .open(cacheName)
          .then((cache) =>
            cache.match(request).then((kept) => kept || (request.mode === "navigate" ? cache.match("./") : undefined)),
          )
          .then((kept) => kept || Response.error()),
    ),
  );
});
