// The web build in WebKit, the engine of every iOS browser: Debian's
// MiniBrowser (WebKitGTK) driven by WebKitWebDriver over the W3C WebDriver
// protocol, in an X display (tests/web/run-webkit starts Xvfb when there is
// none). Plays as a phone player would: the start screen (its pixels), a
// finger's tap and drag (WebDriver touch actions), a reload that keeps the
// level, the landscape window, and offline after a first visit when the site
// has a service worker. WebKitGTK has no touch screen under X: it hands the
// page touch actions as pointer and mouse events, which the game takes as well.
//
//   node webkit_test.js SITE_FOLDER [SHOTS_FOLDER]
"use strict";
const fs = require("fs");
const path = require("path");
const { decodePng, colourSpread } = require("./png");
const { startServer } = require("./harness");
const { WebKitSession, WebDriverError } = require("./webdriver");

const site = path.resolve(process.argv[2] || "build/web/site");
const shots = path.resolve(process.argv[3] || path.join(site, "..", "shots"));
fs.mkdirSync(shots, { recursive: true });

const failures = [];
const skipped = [];
function check(name, ok, detail) {
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail !== undefined ? ": " + detail : ""}`);
  if (!ok) failures.push(name);
}
function skip(name, why) {
  console.log(`skip ${name}: ${why}`);
  skipped.push(name);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A phone held upright (412 x 915 CSS pixels asked; MiniBrowser's window is
// at least 447 wide and its title bar takes some height), and on its side.
const kPortrait = { width: 412, height: 915 };
const kLandscape = { width: 915, height: 412 };

// The status comes over as JSON text: WebKitWebDriver cannot always hand back
// an object, and a poll that lands while the page is between two documents (a
// reload, a navigation) is answered with an error; both read as "not yet".
async function status(s) {
  let text;
  try {
    text = await s.execute("return window.morphRunner && window.morphRunner.status ? JSON.stringify(window.morphRunner.status) : null;");
  } catch (e) {
    if (/script result|javascript error|no such window|unknown error/i.test(String(e.message))) return null;
    throw e;
  }
  return typeof text === "string" ? JSON.parse(text) : null;
}
// Polls the status until `test` holds (WebDriver has no wait of its own).
async function waitStatus(s, test, timeout, what) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await status(s);
    if (last && test(last)) return last;
    await sleep(100);
  }
  console.log(`  waited ${timeout} ms for ${what}; status: ${JSON.stringify(last)}`);
  return null;
}

async function viewport(s) {
  const [width, height] = await s.execute("return [innerWidth, innerHeight];");
  return { width, height };
}

async function screenshotSpread(s, name) {
  const png = await s.screenshot();
  fs.writeFileSync(path.join(shots, name + ".png"), png);
  return colourSpread(decodePng(png));
}

// The level the save in browser storage holds (IndexedDB "/data", store FILE_DATA).
async function storedLevel(s) {
  const text = await s.executeAsync(`const done = arguments[arguments.length - 1];
    const open = indexedDB.open("/data");
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); done(null); return; }
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/prefs.json");
      get.onsuccess = () => { db.close(); done(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null); };
      get.onerror = () => { db.close(); done(null); };
    };`);
  return Number((/"PLAYER_CURLEVEL"\s*:\s*(\d+)/.exec(text || "") || [])[1]);
}

// One finger: a tap, or a drag through `points` that stays down.
const tap = (s, x, y) => s.touch([{ type: "pointerMove", x, y }, { type: "pointerDown" }, { type: "pause", duration: 40 },
                                  { type: "pointerUp" }]);
const press = (s, x, y) => s.touch([{ type: "pointerMove", x, y }, { type: "pointerDown" }]);
const moveThrough = (s, points) => s.touch(points.map((p) => ({ type: "pointerMove", x: p.x, y: p.y, duration: 40 })));
const lift = (s) => s.touch([{ type: "pointerUp" }]);

async function main() {
  const server = await startServer(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const driverLog = [];
  const s = await WebKitSession.start({ log: (line) => driverLog.push(line) });
  console.log(`  ${s.capabilities.browserName} ${s.capabilities.browserVersion} through WebKitWebDriver`);
  try {
    // ---- a first visit: the start screen ----
    await s.setWindowRect(kPortrait.width, kPortrait.height);
    await s.navigate(base + "index.html");
    let vp = await viewport(s);
    const began = Date.now();
    const first = await waitStatus(s, (st) => st.panel === "StartPanel" && !!st.shape, 90000, "the start screen");
    check("the start screen comes up", !!first, `${Date.now() - began} ms, a ${vp.width}x${vp.height} window`);
    check("the loading bar is gone", await s.execute('return getComputedStyle(document.getElementById("loading")).display === "none";'));
    check("the progress goes to browser storage", !!first && first.storage === "indexeddb", first && first.storage);
    await sleep(2000);  // the body drops in and lands first
    const start = await screenshotSpread(s, "webkit-start-portrait");
    check("the start screen is a drawn scene", start.colours >= 12 && start.topShare < 0.6, JSON.stringify(start));

    // ---- a finger's tap starts the run; a drag shapes the body ----
    // The run goes on while the finger moves; should the body fall before the
    // drags are done (a slow machine), the page is loaded again, twice at most.
    const cx = vp.width / 2;
    let seen = null;
    for (let attempt = 1; attempt <= 3; attempt++) {
      if (attempt > 1) {
        console.log(`  the run ended before the drags were done; again (attempt ${attempt})`);
        await s.refresh();
        await waitStatus(s, (st) => st.panel === "StartPanel" && !!st.shape, 90000, "the start screen");
      }
      const got = { started: false, tall: null, flat: null, alive: false, lock: null };
      await tap(s, cx, vp.height * 0.45);  // on the track, clear of the buttons
      got.started = !!(await waitStatus(s, (st) => st.started, 15000, "the run to start"));
      // Up a quarter of the screen's height: tall and thin; then down below where it began: flat and wide.
      const y0 = vp.height * 0.6, reach = vp.height * 0.25;
      await press(s, cx, y0);
      await moveThrough(s, [1, 2, 3, 4].map((i) => ({ x: cx, y: y0 - (reach * i) / 4 })));
      const tall = await waitStatus(s, (st) => st.shape && st.shape.y > 1.2 && st.shape.x < 0.8, 5000, "a tall body");
      got.tall = tall && tall.shape;
      await moveThrough(s, [1, 2, 3, 4, 5, 6, 7, 8].map((i) => ({ x: cx, y: y0 - reach + (reach * 2 * i) / 8 })));
      const flat = await waitStatus(s, (st) => st.shape && st.shape.y < 0.8 && st.shape.x > 1.2, 5000, "a flat body");
      got.flat = flat && flat.shape;
      got.lock = await s.execute("return window.morphRunner.wakeLock || null;");
      got.alive = !!((await status(s)) || {}).started;
      await lift(s);
      seen = got;
      if (got.alive) break;
    }
    check("a touch tap starts the run", seen.started);
    check("dragging up stretches the body", !!seen.tall, JSON.stringify(seen.tall));
    check("dragging down squashes it flat and wide", !!seen.flat, JSON.stringify(seen.flat));
    // WebKit has the screen wake lock API; under Xvfb it may hold or refuse the lock, but the game asks.
    check("the live run asks WebKit for the screen wake lock", ["held", "asking", "refused"].includes(seen.lock), seen.lock);
    const running = await screenshotSpread(s, "webkit-running-portrait");
    check("the running level is a drawn scene", running.colours >= 12 && running.topShare < 0.6, JSON.stringify(running));

    // ---- progress: the built-in player finishes a level; a reload keeps it ----
    // The data folder is named, so the run plays on the page's own save.
    await s.navigate(base + "index.html?args=--autoplay%20--data-dir%20/data");
    const finished = await waitStatus(s, (st) => st.level >= 2 && st.saved, 150000, "level 2, saved");
    check("the built-in player finishes a level and it is saved", !!finished, finished && `level ${finished.level}`);
    const savedLevel = await storedLevel(s);
    check("browser storage holds the level reached", savedLevel >= 2, savedLevel);
    await s.navigate(base + "index.html");
    check("after a reload the level survived",
          !!(await waitStatus(s, (st) => st.panel === "StartPanel" && st.level === savedLevel, 90000, `level ${savedLevel}`)));

    // ---- on its side: the portrait game between two bars ----
    await s.setWindowRect(kLandscape.width, kLandscape.height);
    await sleep(1500);
    vp = await viewport(s);
    const wide = await screenshotSpread(s, "webkit-start-landscape");
    // The clear colour (26, 28, 36) falls in the (16, 16, 32) bucket.
    const bars = wide.top[0] === 16 && wide.top[1] === 16 && wide.top[2] === 32;
    check("a landscape window shows the portrait game between two bars", wide.colours >= 12 && bars && wide.topShare < 0.85,
          `${vp.width}x${vp.height} ${JSON.stringify(wide)}`);
    const errors = await s.execute("return window.morphRunner ? window.morphRunner.errors : [];");
    check("the page reported no error", errors.length === 0, errors.join("; "));

    // ---- offline after a first visit ----
    if (fs.existsSync(path.join(site, "service-worker.js"))) {
      const controlled = await s.executeAsync(`const done = arguments[arguments.length - 1];
        if (!navigator.serviceWorker) { done("no service worker API"); return; }
        navigator.serviceWorker.ready.then(() => done("ready"), (e) => done(String(e)));
        setTimeout(() => done("not ready after 20 s"), 20000);`);
      check("the service worker is ready after the first visit", controlled === "ready", controlled);
      server.close();
      server.closeAllConnections();
      // Without the files the page may not load at all, and the driver may lose it.
      let offline = null, why = "";
      try {
        await s.refresh();
        offline = await waitStatus(s, (st) => st.panel === "StartPanel" && st.level === savedLevel, 90000, "the start screen offline");
      } catch (e) {
        why = e.message;
      }
      check("with the server gone, a reload plays from the cache", !!offline, why || undefined);
    } else {
      skip("offline after a first visit", "the site has no service worker (service-worker.js)");
    }
  } catch (e) {
    if (driverLog.length) console.log("the driver said:\n  " + driverLog.slice(-20).join("\n  "));
    throw e;
  } finally {
    await s.close();
    server.close();
    server.closeAllConnections();
  }
  console.log(`screenshots in ${shots}`);
  if (failures.length) {
    console.log(`${failures.length} check(s) failed: ${failures.join("; ")}`);
    if (driverLog.length) console.log("the driver said:\n  " + driverLog.slice(-20).join("\n  "));
    process.exit(1);
  }
  console.log(`all WebKit checks passed${skipped.length ? ` (${skipped.length} skipped: ${skipped.join("; ")})` : ""}`);
}

// WebKitGTK's web process, drawing WebGL in software under Xvfb, now and then
// crashes by itself (MiniBrowser logs "WebProcess CRASHED"); the whole test
// then runs once more in a new browser, and says so. A second crash fails.
async function mainWithOneRetry() {
  try {
    await main();
  } catch (e) {
    if (!(e instanceof WebDriverError) || !/page crash/.test(String(e.message))) throw e;
    console.log(`WebKit's web process crashed (${e.message}); running the WebKit checks once more`);
    failures.length = 0;
    skipped.length = 0;
    await main();
  }
}

// A browser orphaned by a crash may linger; the test's own verdict is final.
mainWithOneRetry().then(() => process.exit(0), (e) => { console.error(e); process.exit(1); });
