// Morph Runner's service worker: the game plays with the network gone. It
// keeps this folder's files (the list and the build below are written in by
// the web build) in a cache named after the folder and the build's content.
// A new build installs beside the old one and waits: it serves only once no
// page of the game is open (the next launch), never in the middle of a run.
// Then the older builds' caches go. The save lives in IndexedDB, which this
// never touches, so it survives every update.
"use strict";
var build = "@MR_WEB_BUILD@";
var files = @MR_WEB_FILES@;
var scope = self.registration.scope;
var prefix = "morph-runner " + scope + " ";
var cacheName = prefix + build;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    // Past the browser's HTTP cache: the files of this very build.
    return cache.addAll(files.map(function (f) { return new Request(f, { cache: "reload" }); }));
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf(prefix) === 0 && n !== cacheName; })
                            .map(function (n) { return caches.delete(n); }));
  }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  if (url.href.indexOf(scope) !== 0) return;
  // The folder's own address is the page; anything not of the build goes to the network.
  var rest = url.pathname.slice(new URL(scope).pathname.length) || "index.html";
  if (files.indexOf(rest) < 0) return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(rest).then(function (hit) { return hit || fetch(request); });
  }));
});
