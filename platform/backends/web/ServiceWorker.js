// Keeps the page's files for play without a network. The build writes its version below from
// the files' contents, so a new build is a new worker with a cache of its own, which replaces
// the old one as soon as it is installed; the high scores live in IndexedDB, not here.
const kVersion = "@TANGLEPATH_PAGE_VERSION@";
const kCache = "tanglepath-" + kVersion;
const kFiles = ["./", "index.html", "tanglepath.js", "tanglepath.wasm", "manifest.webmanifest"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
                        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(
        names.filter((name) => name.startsWith("tanglepath-") && name !== kCache)
             .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// The page's own files from the cache, anything else from the network as usual.
self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(caches.open(kCache)
                          .then((cache) => cache.match(request, {ignoreSearch: true}))
                          .then((cached) => cached || fetch(request)));
});
