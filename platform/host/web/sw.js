// The page's service worker: it keeps the page and the program, so that they start without
// a network too. Every request goes to the network first, so that a new build is taken as
// soon as it is there; what the network brings is kept, and what was kept is given when the
// network cannot be reached.
'use strict';

const CACHE = 'tessel';
const PROGRAM = ['./', 'index.html', 'Tessel.js', 'Tessel.wasm', 'Tessel.data',
                 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PROGRAM)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (error) {
      // The page's address may carry a choice (?lang=en): the page kept is the same page.
      const kept = await cache.match(request, {ignoreSearch: true});
      if (kept !== undefined) return kept;
      throw error;
    }
  })());
});
