// Keeps the whole build for the game to start with no network. The cache is
// named after the build's contents, so a new build replaces the old one.
const CACHE = "kelvano-@VERSION@";
const FILES = @FILES@;
// Kept once something asks for them (the home-screen icon, on install).
const LATER = @LATER@;

// The page has just fetched most of these: take them from the browser's own
// cache, so a first visit downloads each file once.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
                      .then(
                          (cache) => Promise.all(
                              FILES.map((file) => fetch(new Request(file, {cache: 'force-cache'})).then((response) => {
                                if (!response.ok) throw new Error(`${file}: ${response.status}`);
                                return cache.put(file, response);
                              }))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("kelvano-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The cached build first; the network for anything else. The page's own URL
// carries flags ("?args=..."), so pages match without their query, and any
// page of the game's folder is its one page.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const navigate = event.request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(
      (cache) => cache.match(event.request, {ignoreSearch: navigate})
                     .then((hit) => hit || (navigate ? cache.match('./') : undefined))
                     .then((hit) => hit || fetch(event.request).then((response) => {
                       const file = new URL(event.request.url).pathname.split('/').pop();
                       if (response.ok && LATER.includes(file) &&
                           new URL(event.request.url, self.location).origin === self.location.origin)
                         cache.put(event.request, response.clone());
                       return response;
                     }))));
});
