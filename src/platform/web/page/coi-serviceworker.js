// Cross-origin isolation for hosts that cannot send headers (GitHub Pages and the like). Loaded
// by the page, this file registers itself as the page's service worker and reloads the page
// once; as the service worker, it adds the isolation headers to every answer of the page's
// origin, which makes SharedArrayBuffer (the game's own thread) available. A page that is
// isolated already (scripts/serve-web.py sends the headers) does nothing here.
'use strict';

if (typeof window === 'undefined') {
  self.addEventListener('install', () => self.skipWaiting());
  self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
  self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') {
      return;
    }
    event.respondWith(
      fetch(request).then((response) => {
        if (response.status === 0) {
          return response; // opaque: nothing to add to
        }
        const headers = new Headers(response.headers);
        headers.set('Cross-Origin-Opener-Policy', 'same-origin');
        headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
        headers.set('Cross-Origin-Resource-Policy', 'same-origin');
        return new Response(response.body, {
          status: response.status,
          statusText: response.statusText,
          headers,
        });
      }),
    );
  });
} else if (!window.crossOriginIsolated && window.isSecureContext && 'serviceWorker' in navigator) {
  // One reload at most: if the page is still not isolated after it, the page says why.
  const kReloadedMark = 'gloomhall-coi-reloaded';
  navigator.serviceWorker.register(document.currentScript.src).then((registration) => {
    const reloadOnce = () => {
      if (!sessionStorage.getItem(kReloadedMark)) {
        sessionStorage.setItem(kReloadedMark, '1');
        window.location.reload();
      }
    };
    if (registration.active && !navigator.serviceWorker.controller) {
      reloadOnce();
    }
    registration.addEventListener('updatefound', () => {
      registration.installing.addEventListener('statechange', (event) => {
        if (event.target.state === 'activated') {
          reloadOnce();
        }
      });
    });
  }, (error) => console.error(`gloomhall: the isolation service worker did not register: ${error}`));
}
