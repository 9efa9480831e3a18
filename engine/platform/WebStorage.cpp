#include "engine/platform/WebStorage.h"

#include "engine/core/BetweenFrames.h"
#include "engine/core/Log.h"

#include <emscripten.h>

#include <utility>

namespace {

std::function<void(bool)>& Ready() {
  static std::function<void(bool)> ready;
  return ready;
}
std::function<void()>& Closed() {
  static std::function<void()> closed;
  return closed;
}
bool g_persistent = false;
std::function<void()> g_onSaved;

}  // namespace

// The JavaScript half, in Module.mrStorage. `stored` is what the database
// holds as far as this page knows (path -> "mode:mtime:size"), or null when
// that is unknown (the database was closed under us, cleared or deleted):
// the next save then reads the database's own entries before writing.
// The entries keep the layout earlier builds wrote (version 21, a timestamp
// index), so a save from any build loads.
// clang-format off
EM_JS(void, mr_storage_mount, (const char* folderUtf8), {
  var folder = UTF8ToString(folderUtf8);
  var STORE = "FILE_DATA";
  var s = Module.mrStorage = { folder: folder, persistent: false, db: null, stored: null, busy: false, again: false,
                               failures: 0, retryTimer: 0, closing: false, closed: false, waiters: [] };
  function call(fn, texts) {
    var ats = texts.map(function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var at = _malloc(size);
      stringToUTF8(text, at, size);
      return at;
    });
    fn.apply(null, ats);
    ats.forEach(function(at) { _free(at); });
  }
  function why(e) {
    if (!e) return "the browser gave no reason";
    if (e.name === "QuotaExceededError") return "the browser's storage for this site is full";
    return String(e.message || e.name || e);
  }
  function stampOf(mode, mtime, size) { return mode + ":" + mtime + ":" + size; }
  // The folder as it is now: path -> stamp, folders included. Walked again
  // only after something wrote to the file system: most frames write
  // nothing, and walking the folder every frame costs. Never changed by callers.
  var walked = null;
  ["write", "truncate", "rename", "unlink", "rmdir", "mkdir", "symlink", "utime", "chmod"].forEach(function(name) {
    var original = FS[name];
    FS[name] = function(what) {
      // Writes to the console's streams are no change to the folder.
      if (name !== "write" || (what && what.path && what.path.indexOf(folder) === 0)) walked = null;
      return original.apply(this, arguments);
    };
  });
  s.local = function() {
    if (walked) return walked;
    var out = {};
    var walk = function(dir) {
      FS.readdir(dir).forEach(function(name) {
        if (name === "." || name === "..") return;
        var path = dir + "/" + name;
        var st = FS.stat(path);
        var isDir = FS.isDir(st.mode);
        out[path] = stampOf(st.mode, st.mtime.getTime(), isDir ? 0 : st.size);
        if (isDir) walk(path);
      });
    };
    walk(folder);
    walked = out;
    return out;
  };
  function same(a, b) {
    if (!a || !b) return false;
    var ka = Object.keys(a), kb = Object.keys(b);
    if (ka.length !== kb.length) return false;
    for (var i = 0; i < ka.length; i++) if (a[ka[i]] !== b[ka[i]]) return false;
    return true;
  }
  function forget(db) {
    if (s.db !== db) return;
    s.db = null;
    s.stored = null;
    // Not saved any more, and written anew now: a hidden page has no frames to do it.
    if (!s.persistent || s.closing) return;
    setTimeout(function() {
      _mr_storage_save_done();
      s.save();
    }, 0);
  }
  s.open = function(then) {
    if (s.db) return then(null, s.db);
    var req;
    try {
      req = indexedDB.open(folder, 21);
    } catch (e) {
      return then(e);
    }
    req.onupgradeneeded = function() {
      var db = req.result;
      var store = db.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE) : db.createObjectStore(STORE);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    };
    req.onsuccess = function() {
      var db = req.result;
      // Someone deletes the database (or the browser clears the site): let
      // them, and write the whole folder anew at the next save.
      db.onversionchange = function() { db.close(); forget(db); };
      db.onclose = function() { forget(db); };
      s.db = db;
      then(null, db);
    };
    req.onerror = function(e) {
      e.preventDefault();
      then(req.error);
    };
  };

  // ---- loading ----
  function validEntry(key, v) {
    if (typeof key !== "string" || key.split("/").indexOf("..") >= 0) return false;
    if (key.indexOf(folder + "/") !== 0 && key !== folder) return false;
    if (!v || typeof v !== "object") return false;
    var t = v.timestamp instanceof Date ? v.timestamp.getTime() : NaN;
    if (!isFinite(t) || typeof v.mode !== "number") return false;
    if (FS.isDir(v.mode)) return true;
    return FS.isFile(v.mode) && v.contents instanceof Uint8Array;
  }
  function bytesOf(v) {
    if (v && v.contents instanceof Uint8Array) return v.contents;
    if (v && v.contents instanceof ArrayBuffer) return new Uint8Array(v.contents);
    var text;
    try {
      text = typeof v === "string" ? v : JSON.stringify(v);
    } catch (e) {
      text = String(v);
    }
    return new TextEncoder().encode(text === undefined ? String(v) : text);
  }
  function asideName(key) {
    var d = new Date();
    var two = function(n) { return (n < 10 ? "0" : "") + n; };
    var stamp = d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + "-" + two(d.getHours()) +
                two(d.getMinutes()) + two(d.getSeconds());
    var rel = String(key).indexOf(folder + "/") === 0 ? String(key).slice(folder.length + 1) : String(key);
    var base = folder + "/" + rel.split("/").join("_") + ".broken-" + stamp;
    var name = base;
    for (var n = 1; FS.analyzePath(name).exists; n++) name = base + "-" + n;
    return name;
  }
  // Puts a whole file into the folder as the database keeps it.
  function place(key, v) {
    var parent = key.slice(0, key.lastIndexOf("/"));
    if (FS.isDir(v.mode)) {
      FS.mkdirTree(key);
    } else {
      FS.mkdirTree(parent);
      FS.writeFile(key, v.contents);
    }
    FS.utime(key, v.timestamp.getTime(), v.timestamp.getTime());
  }

  var done = false;
  function finish(ok, reason) {
    if (done) return;
    done = true;
    s.persistent = ok;
    if (ok) {
      s.stored = s.local();
    } else if (s.db) {
      s.db.close();
      s.db = null;
    }
    if (s.closing) {
      s.closed = true;
      _mr_storage_closed();
      return;
    }
    call(_mr_storage_mounted, [ok ? "1" : "", reason || ""]);
  }
  try {
    FS.mkdirTree(folder);
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("this browser has no IndexedDB");
  } catch (e) {
    finish(false, why(e));
    return;
  }
  // WebKit keeps a page it leaves in its back-forward cache with the database
  // connection open, and the game's next page then waits on IndexedDB for
  // ever. The connection goes with the page; the next save opens it again.
  window.addEventListener("pagehide", function() {
    var db = s.db;
    if (!db) return;
    s.db = null;  // what it holds is still known: the next save only opens it again
    db.close();
  });
  // A browser that blocks storage may also never answer.
  setTimeout(function() { finish(false, "IndexedDB did not answer"); }, 10000);
  s.open(function(err, db) {
    if (err) return finish(false, why(err));
    var tx;
    try {
      tx = db.transaction([STORE], "readwrite");
    } catch (e) {
      return finish(false, why(e));
    }
    var store = tx.objectStore(STORE);
    var good = [], bad = [];
    store.openCursor().onsuccess = function(e) {
      var c = e.target.result;
      if (c) {
        if (validEntry(c.key, c.value)) good.push([c.key, c.value]); else bad.push([c.key, c.value]);
        c.continue();
        return;
      }
      // Folders before the files in them.
      good.sort(function(a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; });
      good.forEach(function(kv) {
        try {
          place(kv[0], kv[1]);
        } catch (err) {
          bad.push(kv);
        }
      });
      // What cannot be read back goes aside, whole, and the rest plays on.
      bad.forEach(function(kv) {
        var to = asideName(kv[0]);
        var entry = { timestamp: new Date(), mode: 33206, contents: bytesOf(kv[1]) };
        store.delete(kv[0]);
        store.put(entry, to);
        try {
          place(to, entry);
        } catch (err) {}
        call(_mr_storage_moved_aside, [String(kv[0]), to]);
      });
    };
    tx.oncomplete = function() { finish(true, ""); };
    tx.onabort = function() { finish(false, why(tx.error)); };
  });

  // ---- saving ----
  function settle(ok, reason) {
    s.busy = false;
    if (ok) {
      if (s.failures > 0) {
        s.failures = 0;
        _mr_storage_recovered();
      }
    } else {
      s.failures++;
      if (s.db) s.db.close();
      s.db = null;
      s.stored = null;  // a database deleted under us is made anew by the retry
      if (s.failures === 1) call(_mr_storage_failed, [reason]);
      if (!s.closing) {
        var wait = Math.min(1000 * Math.pow(2, s.failures - 1), 30000);
        s.retryTimer = setTimeout(function() { s.retryTimer = 0; s.save(); }, wait);
      }
    }
    if (s.again && !s.closing) {
      s.again = false;
      if (!s.save()) _mr_storage_save_done();
      return;
    }
    if (s.closing) return s.endClose();
    _mr_storage_save_done();
  }
  // Writes what differs between the folder and `have` (what the database holds).
  function write(store, have) {
    var now = s.local();
    Object.keys(now).sort().forEach(function(path) {
      if (have[path] === now[path]) return;
      var st = FS.stat(path);
      var entry = { timestamp: st.mtime, mode: st.mode };
      if (!FS.isDir(st.mode)) entry.contents = FS.readFile(path);
      store.put(entry, path);
    });
    Object.keys(have).forEach(function(path) { if (!(path in now)) store.delete(path); });
    return now;
  }
  s.save = function() {
    if (!s.persistent || s.closed) return 0;
    if (s.busy) {
      s.again = true;
      return 1;
    }
    if (s.retryTimer && !s.closing) return 0;
    if (s.stored && same(s.local(), s.stored)) return 0;
    s.busy = true;
    s.again = false;
    s.open(function(err, db) {
      if (err) return settle(false, why(err));
      var tx = null, written = null, over = false;
      var end = function(ok, reason) {
        if (over) return;
        over = true;
        if (ok) s.stored = written;
        settle(ok, reason);
      };
      try {
        tx = db.transaction([STORE], "readwrite");
        // A failed request aborts the whole transaction: nothing of it lands.
        tx.oncomplete = function() { end(true, ""); };
        tx.onabort = function() { end(false, why(tx.error)); };
        var store = tx.objectStore(STORE);
        if (s.stored) {
          written = write(store, s.stored);
        } else {
          var have = {};
          store.openCursor().onsuccess = function(e) {
            var c = e.target.result;
            if (c) {
              var v = c.value || {};
              var t = v.timestamp instanceof Date ? v.timestamp.getTime() : NaN;
              var size = v.contents && v.contents.length !== undefined ? v.contents.length : 0;
              have[c.key] = stampOf(v.mode, t, size);
              c.continue();
              return;
            }
            try {
              written = write(store, have);
            } catch (err) {
              try { tx.abort(); } catch (ignored) {}
              end(false, why(err));
            }
          };
        }
      } catch (e) {
        // Half a save must not land.
        try { if (tx) tx.abort(); } catch (ignored) {}
        end(false, why(e));
      }
    });
    return 1;
  };
  s.saved = function() {
    return s.persistent && !s.busy && !s.failures && !!s.stored && same(s.local(), s.stored);
  };
  s.close = function() {
    s.closing = true;
    if (s.retryTimer) {
      clearTimeout(s.retryTimer);
      s.retryTimer = 0;
    }
    if (!done) return;  // the mount ends it
    if (s.busy) {
      s.again = true;
      return;
    }
    if (s.again || !s.save()) s.endClose();
  };
  s.endClose = function() {
    if (s.again) {
      s.again = false;
      if (s.save()) return;
    }
    s.closed = true;
    if (s.db) s.db.close();
    s.db = null;
    _mr_storage_closed();
  };
});
// clang-format on

// clang-format off
EM_JS(int, mr_storage_save, (), {
  var s = Module.mrStorage;
  return s && s.save ? s.save() : 0;
});
// clang-format on

// clang-format off
EM_JS(int, mr_storage_saved, (), {
  var s = Module.mrStorage;
  return s && s.saved && s.saved() ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(int, mr_storage_close, (), {
  var s = Module.mrStorage;
  if (!s || s.closed) return 0;
  s.close();
  return 1;
});
// clang-format on

// The player's line about saving, on the page until saves land again ("" takes it away).
// clang-format off
EM_JS(void, mr_storage_trouble, (const char* text), {
  var page = window.morphRunner;
  var t = UTF8ToString(text);
  if (page && page.saveTrouble) page.saveTrouble(t); else if (t) console.warn(t);
});
// clang-format on

extern "C" {

EMSCRIPTEN_KEEPALIVE void mr_storage_mounted(const char* persistent, const char* why) {
  g_persistent = persistent != nullptr && *persistent != '\0';
  if (g_persistent) {
    engine::Log::Info("browser storage (IndexedDB) holds the data folder");
    engine::BetweenFrames::AddPump([] { engine::WebStorage::SaveChanges(); });
  } else {
    engine::Log::Warn("browser storage is blocked ({}); progress will not be kept", why ? why : "");
  }
  std::function<void(bool)> ready = std::move(Ready());
  Ready() = nullptr;
  if (ready) ready(g_persistent);
}

EMSCRIPTEN_KEEPALIVE void mr_storage_moved_aside(const char* from, const char* to) {
  engine::Log::Warn("browser storage: the entry {} could not be read back; it is kept aside as {}", from, to);
}

EMSCRIPTEN_KEEPALIVE void mr_storage_failed(const char* why) {
  engine::Log::Error("saving to browser storage failed ({}); the game plays on from memory and tries again later", why);
  mr_storage_trouble((std::string("Progress could not be saved: ") + why + ".").c_str());
}

EMSCRIPTEN_KEEPALIVE void mr_storage_recovered() {
  engine::Log::Info("saving to browser storage works again");
  mr_storage_trouble("");
}

EMSCRIPTEN_KEEPALIVE void mr_storage_save_done() {
  if (g_onSaved) g_onSaved();
}

EMSCRIPTEN_KEEPALIVE void mr_storage_closed() {
  engine::Log::Info("browser storage closed: this page writes no more");
  if (g_onSaved) g_onSaved();
  std::function<void()> closed = std::move(Closed());
  Closed() = nullptr;
  if (closed) closed();
}

}  // extern "C"

namespace engine::WebStorage {

void Mount(const std::string& folder, std::function<void(bool)> ready) {
  Ready() = std::move(ready);
  mr_storage_mount(folder.c_str());
}

bool persistent() { return g_persistent; }

void SaveChanges() { mr_storage_save(); }

bool saved() { return mr_storage_saved() != 0; }

void OnSaved(std::function<void()> listener) { g_onSaved = std::move(listener); }

void Close(std::function<void()> done) {
  Closed() = std::move(done);
  if (mr_storage_close()) return;
  std::function<void()> closed = std::move(Closed());
  Closed() = nullptr;
  if (closed) closed();
}

}  // namespace engine::WebStorage
