// The page's files, kept for playing offline. Each build fills a cache of its own, named by the
// build, and only with the very files it was built with (their SHA-256 sums are below); once
// filled it takes over and the older builds' caches go. A page asks for its files with its build
// in the address, so that it gets its own build's files or a plain "gone", never another's.
'use strict';
const BUILD = '@VX_BUILD@';
const CACHE = 'vondrelix-' + BUILD;
const FILES = {
@VX_PAGE_FILES@
};

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The page's file an address names (the folder itself is index.html), or null.
function fileName(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.keys(FILES).map(
    (name) => fetch(new Request(name + '?v=' + BUILD, { cache: 'no-cache' }))
      .then((response) => {
        if (!response.ok) throw new Error(name + ': ' + response.status);
        return response.clone().arrayBuffer().then((bytes) => crypto.subtle.digest('SHA-256', bytes))
          .then((sum) => {
            // The server has already another build: this one is not kept.
            if (hex(sum) !== FILES[name]) throw new Error(name + ' is of another build');
            return cache.put(name, response);
          });
      }))))
    .catch((error) => caches.delete(CACHE).then(() => { throw error; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('vondrelix-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const name = fileName(url);
  if (name === null) return;
  const wanted = url.searchParams.get('v') || BUILD;
  event.respondWith(caches.match(name, { cacheName: 'vondrelix-' + wanted }).then((kept) => {
    if (kept) return kept;
    if (wanted !== BUILD)
      return new Response('This build of the game has been replaced.', { status: 410 });
    return fetch(request);
  }));
});
