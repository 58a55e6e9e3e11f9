// Keeps every file of the site after the first visit, so that the lab opens offline.
const CACHE = 'ljlab-v1';
const FILES = ['./', 'index.html', 'page.js', 'worker.js', 'charts.js', 'style.css', 'ljlab.js',
               'ljlab.wasm', 'ball.bmp', 'readme4Kolt', 'manifest.webmanifest'];
self.addEventListener('install', e => e.waitUntil(caches.open(CACHE).then(c => c.addAll(FILES))));
self.addEventListener('activate', e => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', e => {
  e.respondWith(caches.match(e.request, { ignoreSearch: true }).then(hit => hit ||
    fetch(e.request).then(response => {
      const copy = response.clone();
      caches.open(CACHE).then(c => c.put(e.request, copy));
      return response;
    })));
});
