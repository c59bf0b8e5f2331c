// The page's files kept in the browser, so that it plays offline and installed as it does online.
// A build writes this worker with its own version (cmake/ServiceWorker.cmake): the browser takes a
// worker whose text changed for a new one, installs it beside the old one, keeps the new build's
// files in a cache of that version and then hands the page to it, dropping the older caches. A
// page never mixes two builds' files: each worker answers from its own build's cache only.
"use strict";

const kCache = "bubbletea-@PAGE_VERSION@";
const kFiles = [
  @PAGE_FILES@
];

self.addEventListener("install", (event) => {
  // Past the browser's own cache, or an old game.wasm could be kept beside a new game.js.
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("bubbletea-") && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The kept file where there is one (the address's query is the page's own: ?scenario=NAME is
// index.html), the network otherwise.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept ?? fetch(event.request)));
});
