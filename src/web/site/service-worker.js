// Keeps every file of the site after the first visit, so that the lab opens offline. The
// network comes first, so that a rebuilt site reaches its visitors; the cache answers when
// the server cannot be reached.
const CACHE = 'ljlab';
const FILES = ['./', 'index.html', 'i18n.js', 'i18n/languages.json', 'page.js', 'worker.js',
               'charts.js', 'layout.js', 'help.js',
               'readme.js', 'activity.js', 'style.css', 'ljlab.js', 'ljlab.wasm', 'ball.bmp',
               'readme4Kolt', 'manifest.webmanifest', 'icon.svg', 'compiled.js'];
self.addEventListener('install', e => e.waitUntil(caches.open(CACHE).then(c => c.addAll(FILES))));
self.addEventListener('activate', e => e.waitUntil(self.clients.claim()));
// The class server's API and the teacher's page are never kept (hand-ins are the teacher's):
// they go to the network only.
const UNKEPT = /\/(api\/|teacher)/;
self.addEventListener('fetch', e => {
  const url = new URL(e.request.url);
  if (url.origin === location.origin && UNKEPT.test(url.pathname)) return;
  e.respondWith(fetch(e.request).then(response => {
    if (response.ok && url.origin === location.origin && e.request.method === 'GET') {
      const copy = response.clone();
      caches.open(CACHE).then(c => c.put(e.request, copy));
    }
    return response;
  }).catch(() => caches.match(e.request, { ignoreSearch: true })));
});
