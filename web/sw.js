// Keeps the whole build for the game to start with no network. The cache is
// named after the build's contents, so a new build replaces the old one.
const CACHE = "kelvano-@VERSION@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("kelvano-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The cached build first; the network for anything else. The page's own URL
// carries flags ("?args=..."), so pages match without their query.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, { ignoreSearch: event.request.mode === "navigate" })
        .then((hit) => hit || fetch(event.request))));
});
