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
bool g_persistent = false;
std::function<void()> g_onSaved;

}  // namespace

// The JavaScript half. It keeps the modification times the last completed
// save saw, so a save starts only when something changed, and one at a time.
// The times are looked at only after the file system was written to (`touched`):
// most frames write nothing, and walking the folder every frame costs.
EM_JS(void, mr_storage_mount, (const char* folderUtf8), {
  var folder = UTF8ToString(folderUtf8);
  var s = Module.mrStorage = { folder: folder, persistent: false, busy: false, again: false,
                               savedTimes: null, failures: 0, touched: true };
  ["write", "truncate", "rename", "unlink", "rmdir", "mkdir", "symlink", "utime"].forEach(function(name) {
    var original = FS[name];
    FS[name] = function(what) {
      // Writes to the console's streams are no change to the folder.
      if (name !== "write" || (what && what.path && what.path.indexOf(folder) === 0)) s.touched = true;
      return original.apply(this, arguments);
    };
  });
  var done = false;
  function finish(ok, why) {
    if (done) return;
    done = true;
    if (!ok) {
      try { FS.unmount(folder); } catch (e) {}
      try { FS.mkdirTree(folder); } catch (e) {}
    }
    s.persistent = ok;
    s.why = why || "";
    if (ok) s.savedTimes = Module.mrStorageTimes();
    var text = s.why;
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    _mr_storage_mounted(ok ? 1 : 0, at);
    _free(at);
  }
  Module.mrStorageTimes = function() {
    var times = {};
    var walk = function(dir) {
      FS.readdir(dir).forEach(function(name) {
        if (name === "." || name === "..") return;
        var path = dir + "/" + name;
        var st = FS.stat(path);
        if (FS.isDir(st.mode)) walk(path); else times[path] = st.mtime.getTime() + ":" + st.size;
      });
    };
    walk(folder);
    return times;
  };
  try {
    FS.mkdirTree(folder);
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("this browser has no IndexedDB");
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    finish(false, String(e && e.message || e));
    return;
  }
  // WebKit keeps a page it leaves in its back-forward cache with the database
  // connection open, and the game's next page then waits on IndexedDB for
  // ever. The connection goes with the page; the next save opens it again.
  window.addEventListener("pagehide", function() {
    var db = IDBFS.dbs[folder];
    if (!db) return;
    delete IDBFS.dbs[folder];
    db.close();
  });
  // A browser that blocks storage may also never answer.
  setTimeout(function() { finish(false, "IndexedDB did not answer"); }, 10000);
  FS.syncfs(true, function(err) { finish(!err, err ? String(err && err.message || err) : ""); });
});

EM_JS(int, mr_storage_save, (), {
  var s = Module.mrStorage;
  if (!s || !s.persistent) return 0;
  if (!s.touched) return 0;
  if (s.busy) { s.again = true; return 1; }
  var now = Module.mrStorageTimes();
  s.touched = false;
  if (JSON.stringify(now) === JSON.stringify(s.savedTimes)) return 0;
  s.busy = true;
  s.again = false;
  FS.syncfs(false, function(err) {
    s.busy = false;
    if (err) {
      s.touched = true;  // the next look tries again, as before
      if (s.failures++ === 0) _mr_storage_failed();
    } else {
      s.savedTimes = now;
    }
    if (s.again) _mr_storage_save_again(); else _mr_storage_save_done();
  });
  return 1;
});

EM_JS(int, mr_storage_saved, (), {
  var s = Module.mrStorage;
  if (!s || !s.persistent || s.busy) return 0;
  if (!s.touched) return 1;  // nothing written since the times matched or a save of them landed
  return JSON.stringify(Module.mrStorageTimes()) === JSON.stringify(s.savedTimes) ? 1 : 0;
});

extern "C" {

EMSCRIPTEN_KEEPALIVE void mr_storage_mounted(int persistent, const char* why) {
  g_persistent = persistent != 0;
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

EMSCRIPTEN_KEEPALIVE void mr_storage_failed() {
  engine::Log::Error("saving to browser storage failed; the last whole save stays there");
}

EMSCRIPTEN_KEEPALIVE void mr_storage_save_done() {
  if (g_onSaved) g_onSaved();
}

EMSCRIPTEN_KEEPALIVE void mr_storage_save_again() {
  if (!mr_storage_save()) mr_storage_save_done();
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

}  // namespace engine::WebStorage
