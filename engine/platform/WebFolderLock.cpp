#include "engine/platform/WebFolderLock.h"

#include "engine/core/Log.h"

#include <emscripten.h>

#include <utility>

namespace {

std::function<void()>& Held() {
  static std::function<void()> held;
  return held;
}
std::function<void(std::function<void()>)>& GiveUp() {
  static std::function<void(std::function<void()>)> giveUp;
  return giveUp;
}

}  // namespace

// The JavaScript half, in Module.mrFolderLock. The page draws the cards
// (window.morphRunner.otherTab, .tabHeld, .takenOver); a "Play here" on the
// taken-over card reloads with a note in sessionStorage, and that page asks
// for the game at once instead of showing the card again.
// clang-format off
EM_JS(void, mr_folder_lock_acquire, (const char* folderUtf8), {
  var name = "morph-runner:" + UTF8ToString(folderUtf8);
  var page = window.morphRunner || {};
  var l = Module.mrFolderLock = { name: name, id: Math.random().toString(36).slice(2) + "-" + Date.now(),
                                  holding: false, givingUp: false, release: null };
  var listeners = [];
  // Messages to this site's other pages: a BroadcastChannel, else storage events.
  var slot = name + ":message";
  function post(msg) {
    msg.from = l.id;
    if (l.channel) {
      l.channel.postMessage(msg);
      return;
    }
    try {
      localStorage.setItem(slot, JSON.stringify({ msg: msg, nonce: Math.random() }));
    } catch (e) {}
  }
  function receive(msg) {
    if (!msg || msg.from === l.id) return;
    listeners.slice().forEach(function(f) { f(msg); });
  }
  if (typeof BroadcastChannel !== "undefined") {
    l.channel = new BroadcastChannel(name);
    l.channel.onmessage = function(e) { receive(e.data); };
  } else {
    window.addEventListener("storage", function(e) {
      if (e.key !== slot || !e.newValue) return;
      try {
        receive(JSON.parse(e.newValue).msg);
      } catch (err) {}
    });
  }
  listeners.push(function(msg) {
    if (msg.type !== "take-over" || !l.holding || l.givingUp) return;
    l.givingUp = true;
    _mr_folder_lock_give_up();
  });
  function start() {
    if (l.holding) return;
    l.holding = true;
    if (page.tabHeld) page.tabHeld();
    _mr_folder_lock_held();
  }
  // The card waits a moment: the page this one replaces (a reload) may still
  // be letting go. Its button asks the holder to give the game up; this page
  // waits for the game either way, so it plays as soon as the other page goes.
  function showCard() {
    var ask = function() { post({ type: "take-over" }); };
    var note = "morph-runner-take-over";
    try {
      if (sessionStorage.getItem(note)) {
        sessionStorage.removeItem(note);
        ask();
        return;
      }
    } catch (e) {}
    setTimeout(function() {
      if (l.holding) return;
      if (page.otherTab) page.otherTab(ask); else ask();
    }, 600);
  }

  if (navigator.locks && navigator.locks.request) {
    var hold = function(lock) {
      if (!lock) {
        showCard();
        navigator.locks.request(name, hold);
        return;
      }
      start();
      return new Promise(function(resolve) { l.release = resolve; });
    };
    navigator.locks.request(name, { ifAvailable: true }, hold);
    return;
  }

  // No Web Locks: the holder writes a heartbeat each second and answers
  // "who" at once (a hidden page's timers may be slowed, its messages are not).
  var key = name + ":holder";
  function read() {
    try {
      return JSON.parse(localStorage.getItem(key) || "null");
    } catch (e) {
      return null;
    }
  }
  function beat() {
    try {
      localStorage.setItem(key, JSON.stringify({ id: l.id, at: Date.now() }));
    } catch (e) {}
  }
  listeners.push(function(msg) { if (msg.type === "who" && l.holding) post({ type: "here" }); });
  function claim(then) {
    var answered = false;
    var listen = function(msg) { if (msg.type === "here") answered = true; };
    listeners.push(listen);
    post({ type: "who" });
    setTimeout(function() {
      listeners.splice(listeners.indexOf(listen), 1);
      var v = read();
      if (answered || (v && v.id !== l.id && Date.now() - v.at < 3000)) return then(false);
      beat();
      // Two pages that claimed together: the last write wins, the other sees it.
      setTimeout(function() {
        var mine = read();
        then(!mine || mine.id === l.id);
      }, 100);
    }, 400);
  }
  function startBeating() {
    if (l.holding) return;
    beat();
    l.timer = setInterval(beat, 1000);
    window.addEventListener("pagehide", function() {
      var v = read();
      if (l.holding && v && v.id === l.id) localStorage.removeItem(key);
    });
    l.release = function() {
      clearInterval(l.timer);
      var v = read();
      if (v && v.id === l.id) localStorage.removeItem(key);
      post({ type: "released" });
    };
    start();
  }
  var trying = false;
  function retry() {
    if (l.holding || trying) return;
    trying = true;
    claim(function(got) {
      trying = false;
      if (got) startBeating(); else setTimeout(retry, 500);
    });
  }
  claim(function(ok) {
    if (ok) return startBeating();
    showCard();
    listeners.push(function(msg) { if (msg.type === "released") retry(); });
    setTimeout(retry, 500);
  });
});
// clang-format on

// clang-format off
EM_JS(void, mr_folder_lock_release, (), {
  var l = Module.mrFolderLock;
  if (!l || !l.holding) return;
  l.holding = false;
  if (l.release) l.release();
  l.release = null;
  var page = window.morphRunner || {};
  if (page.takenOver) page.takenOver();
});
// clang-format on

extern "C" {

EMSCRIPTEN_KEEPALIVE void mr_folder_lock_held() {
  engine::Log::Info("this page holds the data folder's lock");
  std::function<void()> held = std::move(Held());
  Held() = nullptr;
  if (held) held();
}

EMSCRIPTEN_KEEPALIVE void mr_folder_lock_give_up() {
  engine::Log::Info("another page takes the game over: saving, then this page stops");
  if (GiveUp()) {
    GiveUp()([] { mr_folder_lock_release(); });
  } else {
    mr_folder_lock_release();
  }
}

}  // extern "C"

namespace engine::WebFolderLock {

void Acquire(const std::string& folder, std::function<void()> held, std::function<void(std::function<void()>)> giveUp) {
  Held() = std::move(held);
  GiveUp() = std::move(giveUp);
  mr_folder_lock_acquire(folder.c_str());
}

}  // namespace engine::WebFolderLock
