// The web build in a real browser: Debian's chromium, headless, software
// WebGL, a phone's viewport with touch. Plays like a player (tap, drag with a
// finger, a second finger), looks at the pixels, hides the page, reloads, loses
// the WebGL context, breaks the save and blocks storage, and reads what the
// game says through window.morphRunner.status; stand-ins for the phone's
// vibration and wake lock APIs note what the game asks of them.
//
//   node browser_test.js SITE_FOLDER [SHOTS_FOLDER]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { decodePng, colourSpread } = require("./png");
const { startServer, launchBrowser, phone } = require("./harness");
const { appChecks } = require("./app_checks");

const site = path.resolve(process.argv[2] || "build/web/site");
const shots = path.resolve(process.argv[3] || path.join(site, "..", "shots"));
fs.mkdirSync(shots, { recursive: true });

const failures = [];
function check(name, ok, detail) {
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail !== undefined ? ": " + detail : ""}`);
  if (!ok) failures.push(name);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function status(page) {
  return page.evaluate(() => (window.morphRunner ? window.morphRunner.status : null));
}
// Waits until the status satisfies `test` (a function source run in the page).
async function waitStatus(page, test, timeout, what) {
  try {
    await page.waitForFunction(`(function (s) { return !!s && (${test})(s); })(window.morphRunner && window.morphRunner.status)`,
                               { timeout, polling: 100 });
    return true;
  } catch (e) {
    console.log(`  waited ${timeout} ms for ${what}; status: ${JSON.stringify(await status(page))}`);
    return false;
  }
}

// The save as browser storage holds it (IndexedDB "/data", store FILE_DATA).
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve({}); return; }
      const out = {};
      const cursor = db.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); resolve(out); return; }
        out[c.key] = c.value.contents ? new TextDecoder().decode(c.value.contents) : null;
        c.continue();
      };
    };
  }));
}

async function writeStoredFile(page, key, text) {
  return page.evaluate((key, text) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction("FILE_DATA", "readwrite");
      tx.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 33206, contents: new TextEncoder().encode(text) }, key);
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(String(tx.error));
    };
    open.onerror = () => reject(String(open.error));
  }), key, text);
}

// The page going to the background and back, as a tab switch or a locked
// phone reports it to the page.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function screenshotSpread(page, name) {
  const file = path.join(shots, name + ".png");
  await page.screenshot({ path: file });
  return colourSpread(decodePng(fs.readFileSync(file)));
}

// Runs in a page before its own scripts: stands in for the phone's vibration
// and screen wake lock APIs and notes what the game asks of them in
// window.mrPhone. A stand-in lock is let go only by the page (a real one also
// goes when the page is hidden), so what the game lets go of is seen.
function phoneStubs() {
  const phone = window.mrPhone = { pulses: [], wakeRequests: [], held: 0 };
  Object.defineProperty(Navigator.prototype, "vibrate", {
    configurable: true, value: (pattern) => { phone.pulses.push(pattern); return true; } });
  const wakeLock = {
    request(type) {
      phone.wakeRequests.push(type);
      phone.held++;
      const lock = new EventTarget();
      lock.type = type;
      lock.released = false;
      lock.release = () => {
        if (!lock.released) { lock.released = true; phone.held--; lock.dispatchEvent(new Event("release")); }
        return Promise.resolve();
      };
      return Promise.resolve(lock);
    },
  };
  Object.defineProperty(Navigator.prototype, "wakeLock", { configurable: true, get: () => wakeLock });
}
const phoneRecord = (page) => page.evaluate(() => ({ ...window.mrPhone, state: window.morphRunner && window.morphRunner.wakeLock }));
async function waitPhone(page, test, timeout, what) {
  try {
    await page.waitForFunction(`(${test})(window.mrPhone)`, { timeout, polling: 50 });
    return true;
  } catch (e) {
    console.log(`  waited ${timeout} ms for ${what}; ${JSON.stringify(await phoneRecord(page))}`);
    return false;
  }
}

async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function main() {
  // A copy of the site: the new-build check changes it as a rebuild would.
  const served = fs.mkdtempSync(path.join(os.tmpdir(), "morph-runner-site-"));
  fs.cpSync(site, served, { recursive: true });
  const server = await startServer(served);
  let serving = true;
  const stopServer = async () => {
    serving = false;
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  };
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "morph-runner-chromium-"));
  const browser = await launchBrowser(profile);
  const logs = [];
  const newPage = async () => {
    const page = await browser.newPage();
    page.on("console", (m) => logs.push(m.text()));
    page.on("pageerror", (e) => logs.push("pageerror: " + e.message));
    await page.emulate(phone);
    return page;
  };
  try {
    // ---- a first visit: start screen, tap, drag, pixels ----
    let page = await newPage();
    await page.goto(base + "index.html");
    check("the start screen comes up", await waitStatus(page, 's => s.panel === "StartPanel" && !!s.shape', 90000, "the start screen"));
    const timing = await page.evaluate(() => ({ loaded: window.morphRunner.loadedMs, first: window.morphRunner.firstFrameMs }));
    console.log(`  downloads done ${timing.loaded.toFixed(0)} ms, first game frame ${timing.first.toFixed(0)} ms after navigation`);
    check("the loading bar is gone", await page.evaluate(() => getComputedStyle(document.getElementById("loading")).display === "none"));
    check("the page does not scroll", await page.evaluate(() => document.scrollingElement.scrollHeight <= innerHeight + 1));
    const vp = phone.viewport;
    const canvasPx = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    check("the canvas fills the phone's screen at its pixel ratio", canvasPx[0] === vp.width * vp.deviceScaleFactor &&
          canvasPx[1] === vp.height * vp.deviceScaleFactor, canvasPx.join("x"));
    await sleep(2000);  // the body drops in and lands first
    const start = await screenshotSpread(page, "start-portrait");
    check("the start screen is a drawn scene", start.colours >= 12 && start.topShare < 0.6, JSON.stringify(start));

    // ---- the page goes to the background (on the start screen): pause and save ----
    await setHidden(page, true);
    check("a hidden page pauses the game", await waitStatus(page, "s => s.paused", 5000, "the pause"));
    check("a hidden page saves to browser storage", await waitStatus(page, "s => s.saved", 10000, "the save"));
    let stored = await storedFiles(page);
    let prefs = stored["/data/prefs.json"];
    check("the save is in IndexedDB", !!prefs && /PLAYER_CURLEVEL/.test(prefs), prefs && prefs.slice(0, 80));
    await setHidden(page, false);
    check("a visible page resumes", await waitStatus(page, "s => !s.paused", 5000, "the resume"));

    // ---- a lost WebGL context comes back ----
    await page.evaluate(() => { window.mrLose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context"); window.mrLose.loseContext(); });
    check("a lost context is noticed and pauses", await waitStatus(page, "s => s.contextLost && s.paused", 5000, "the loss"));
    const lostNotice = await page.evaluate(() => getComputedStyle(document.getElementById("notice")).display !== "none" && document.getElementById("notice").textContent);
    check("the page says so", !!lostNotice, lostNotice);
    await page.evaluate(() => window.mrLose.restoreContext());
    const frameBefore = (await status(page)).frame;
    check("a restored context draws again", await waitStatus(page, `s => !s.contextLost && !s.paused && s.frame > ${frameBefore + 10}`, 10000, "frames after the restore"));
    const restored = await screenshotSpread(page, "restored-portrait");
    check("after the restore the scene is drawn", restored.colours >= 12 && restored.topShare < 0.6, JSON.stringify(restored));
    // ---- a tap starts the run; a finger shapes the body ----
    // The run goes on while the fingers move; should the body fall before the
    // checks are done (a slow machine), the page is loaded again, twice at most.
    const cdp = await page.target().createCDPSession();
    const cx = vp.width / 2, cy = vp.height * 0.45;  // on the track, clear of the buttons
    let seen = null;
    for (let attempt = 1; attempt <= 3; attempt++) {
      if (attempt > 1) {
        console.log(`  the run ended before the drags were done; again (attempt ${attempt})`);
        await page.reload();
        await waitStatus(page, 's => s.panel === "StartPanel" && !!s.shape', 90000, "the start screen");
      }
      const got = { started: false, tall: null, held: null, flat: false };
      await touch(cdp, "touchStart", [{ x: cx, y: cy, id: 1 }]);
      await touch(cdp, "touchEnd", []);
      got.started = await waitStatus(page, "s => s.started", 15000, "the run to start");
      const runStart = Date.now();
      // A finger drag upward stretches the body tall (a quarter of the screen's height).
      const y0 = vp.height * 0.6, yTop = y0 - vp.height * 0.25;
      await touch(cdp, "touchStart", [{ x: cx, y: y0, id: 7 }]);
      for (let i = 1; i <= 4; i++) await touch(cdp, "touchMove", [{ x: cx, y: y0 - (vp.height * 0.25 * i) / 4, id: 7 }]);
      if (await waitStatus(page, "s => s.shape && s.shape.y > 1.2 && s.shape.x < 0.8", 5000, "a tall body")) {
        got.tall = (await status(page)).shape;
      }
      // A second finger that comes down and moves far is not the pointer.
      await touch(cdp, "touchStart", [{ x: cx, y: yTop, id: 7 }, { x: cx + 60, y: 100, id: 8 }]);
      for (let i = 1; i <= 3; i++) await touch(cdp, "touchMove", [{ x: cx, y: yTop, id: 7 }, { x: cx + 60, y: 100 + i * 180, id: 8 }]);
      await sleep(100);
      got.held = (await status(page)).shape;
      // The first finger goes on (the second stays down): below where it began, the body squashes flat.
      for (let i = 1; i <= 4; i++) {
        await touch(cdp, "touchMove", [{ x: cx, y: yTop + (vp.height * 0.5 * i) / 4, id: 7 }, { x: cx + 60, y: 640, id: 8 }]);
      }
      got.flat = await waitStatus(page, "s => s.shape && s.shape.y < 0.8 && s.shape.x > 1.2", 5000, "a flat body");
      got.alive = (await status(page)).started;
      console.log(`  the drags took ${Date.now() - runStart} ms of the run`);
      seen = got;
      if (got.alive) break;
      await touch(cdp, "touchEnd", []);
    }
    check("a tap starts the run", seen.started);
    check("dragging up stretches the body", !!seen.tall, JSON.stringify(seen.tall));
    check("a second finger does not reshape the body",
          !!seen.tall && !!seen.held && seen.held.y > 1.2 && Math.abs(seen.held.y - seen.tall.y) < 0.05,
          `${JSON.stringify(seen.tall)} -> ${JSON.stringify(seen.held)}`);
    check("the first finger still shapes it (down: flat and wide)", seen.flat);
    const running = await screenshotSpread(page, "running-portrait");
    check("the running level is a drawn scene", running.colours >= 12 && running.topShare < 0.6, JSON.stringify(running));
    await touch(cdp, "touchEnd", []);

    await page.close();

    // ---- a notched phone: the game keeps its HUD below the notch ----
    // 412 x 915 with a 48 px notch and a 34 px home indicator, as the
    // browser reports them through env(safe-area-inset-*).
    page = await newPage();
    const tall = { width: 412, height: 915 };
    await page.setViewport({ ...phone.viewport, ...tall });
    const notchCdp = await page.target().createCDPSession();
    await notchCdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 48, bottom: 34, left: 0, right: 0 } });
    await page.goto(base + "index.html");
    check("the notched phone's start screen comes up", await waitStatus(page, 's => s.panel === "StartPanel"', 90000, "the start screen"));
    const insets = (await status(page)).insets || [];
    check("the game takes the page's safe-area insets", Math.abs(insets[0] - 48) < 0.5 && Math.abs(insets[2] - 34) < 0.5,
          JSON.stringify(insets));
    await screenshotSpread(page, "start-notch-412x915");
    await touch(notchCdp, "touchStart", [{ x: tall.width / 2, y: tall.height * 0.6, id: 1 }]);
    await touch(notchCdp, "touchEnd", []);
    check("the run starts on the notched phone", await waitStatus(page, "s => s.started && s.hudTop !== undefined", 15000, "the HUD"));
    const hudTop = (await status(page)).hudTop;
    check("the HUD sits below the top inset", hudTop >= 48 && hudTop < 48 + 40, `${hudTop} CSS px from the top`);
    await screenshotSpread(page, "hud-notch-412x915");
    await page.close();

    // ---- phone life: a page hidden mid-run comes back to a run that waits ----
    page = await newPage();
    await page.goto(base + "index.html");
    await waitStatus(page, 's => s.panel === "StartPanel" && !!s.shape', 90000, "the start screen");
    const lifeCdp = await page.target().createCDPSession();
    await touch(lifeCdp, "touchStart", [{ x: cx, y: cy, id: 1 }]);
    await touch(lifeCdp, "touchEnd", []);
    check("a run starts for the hide", await waitStatus(page, "s => s.started", 15000, "the run to start"));
    await setHidden(page, true);
    await waitStatus(page, "s => s.paused", 5000, "the pause");
    await sleep(1000);
    await setHidden(page, false);
    const back = await waitStatus(page, 's => !s.paused && s.panel === "PausePanel"', 5000, "the pause panel");
    check("a page hidden mid-run and shown again waits on the pause panel", back, JSON.stringify(await status(page)));
    const waiting = await status(page);
    await sleep(700);
    const later = await status(page);
    check("the waiting run stands still while the frames go on", later.frame > waiting.frame + 10 &&
          later.time === waiting.time && later.panel === "PausePanel", `${JSON.stringify(waiting)} -> ${JSON.stringify(later)}`);
    check("the automatic pause brings no interstitial", later.ad === "", later.ad);
    const waitingShot = await screenshotSpread(page, "waiting-after-return");
    check("the waiting run is drawn under its pause panel", waitingShot.colours >= 12, JSON.stringify(waitingShot));
    await page.keyboard.press("Escape");  // the back key resumes, as the resume button does
    check("the player's choice lets the run go on", await waitStatus(page, `s => s.panel === "MainPanel" && s.time > ${later.time}`,
                                                                    5000, "the resumed run"));
    // The window's focus going elsewhere, and a turn of the phone, leave the run waiting too.
    await page.evaluate(() => window.dispatchEvent(new Event("blur")));
    check("a blur mid-run waits on the pause panel", await waitStatus(page, 's => s.panel === "PausePanel"', 5000, "the pause panel"));
    await page.keyboard.press("Escape");
    await waitStatus(page, 's => s.panel === "MainPanel"', 5000, "the resumed run");
    await page.setViewport({ ...phone.viewport, width: phone.viewport.height, height: phone.viewport.width, isLandscape: true });
    check("a turned phone mid-run waits on the pause panel", await waitStatus(page, 's => s.panel === "PausePanel"', 5000, "the pause panel"));
    await page.keyboard.press("Escape");
    await waitStatus(page, 's => s.panel === "MainPanel"', 5000, "the resumed run");
    // Held sideways the phone had the turn card up; upright again is a turn too.
    await page.setViewport(phone.viewport);
    check("turned upright again, the run waits on the pause panel",
          await waitStatus(page, 's => !s.paused && s.panel === "PausePanel"', 5000, "the pause panel"));
    await page.keyboard.press("Escape");
    await waitStatus(page, 's => s.panel === "MainPanel"', 5000, "the resumed run");
    await page.evaluate(() => { window.mrLose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context"); window.mrLose.loseContext(); });
    await waitStatus(page, "s => s.contextLost", 5000, "the loss");
    await page.evaluate(() => window.mrLose.restoreContext());
    check("a context lost mid-run and restored waits on the pause panel",
          await waitStatus(page, 's => !s.contextLost && !s.paused && s.panel === "PausePanel"', 10000, "the pause panel"));
    await page.close();

    // ---- progress: the built-in player finishes a level; a reload keeps it ----
    page = await newPage();
    await page.evaluateOnNewDocument(phoneStubs);
    await page.goto(base + "index.html?args=--autoplay%20--data-dir%20/data");
    check("the built-in player finishes a level", await waitStatus(page, "s => s.level >= 2", 120000, "level 2"));
    // Clean wall passes (and bridges left, walls exploded) are 30 ms pulses on the phone.
    const played = await phoneRecord(page);
    check("clean wall passes vibrate the phone", played.pulses.length >= 3 && played.pulses.every((p) => p === 30),
          `${played.pulses.length} pulses: ${JSON.stringify(played.pulses.slice(0, 12))}`);
    check("the run held the screen wake lock", played.wakeRequests.length >= 1 && played.wakeRequests.every((t) => t === "screen"),
          JSON.stringify(played.wakeRequests));
    check("between levels it is let go", await waitPhone(page, "p => p.held === 0", 5000, "the lock let go"));
    await setHidden(page, true);
    check("hidden again, the progress is saved", await waitStatus(page, "s => s.paused && s.saved", 10000, "the save"));
    stored = await storedFiles(page);
    const savedLevel = Number((/"PLAYER_CURLEVEL"\s*:\s*(\d+)/.exec(stored["/data/prefs.json"] || "") || [])[1]);
    check("the stored level is the one reached", savedLevel >= 2, savedLevel);
    await page.goto(base + "index.html");
    check("after a reload the level survived", await waitStatus(page, `s => s.panel === "StartPanel" && s.level === ${savedLevel}`, 60000, `level ${savedLevel}`));
    await page.close();

    // ---- the screen stays on while the run is live, and only then ----
    // No ads: the pause's interstitial would hold the game until its close button.
    page = await newPage();
    await page.evaluateOnNewDocument(phoneStubs);
    await page.goto(base + "index.html?args=--ad-fill%200");
    await waitStatus(page, 's => s.panel === "StartPanel" && !!s.shape', 60000, "the start screen");
    await sleep(500);
    let phoneSeen = await phoneRecord(page);
    check("the start screen keeps no wake lock and vibrates nothing", phoneSeen.wakeRequests.length === 0 && phoneSeen.pulses.length === 0,
          JSON.stringify(phoneSeen));
    const wakeCdp = await page.target().createCDPSession();
    await touch(wakeCdp, "touchStart", [{ x: vp.width / 2, y: vp.height * 0.45, id: 1 }]);
    await touch(wakeCdp, "touchEnd", []);
    await waitStatus(page, "s => s.started", 15000, "the run to start");
    check("a live run asks for the screen wake lock", await waitPhone(page, 'p => p.held === 1 && p.wakeRequests.join() === "screen"', 5000, "the lock"));
    check("and the page says it holds it", (await phoneRecord(page)).state === "held");
    await page.keyboard.press("Escape");
    check("the back key pauses", await waitStatus(page, 's => s.panel === "PausePanel"', 5000, "the pause panel"));
    check("paused, the lock is let go", await waitPhone(page, "p => p.held === 0", 5000, "the lock let go"));
    await page.keyboard.press("Escape");
    check("resumed, it is asked for again", await waitPhone(page, "p => p.held === 1 && p.wakeRequests.length === 2", 5000, "a new lock"));
    await setHidden(page, true);
    check("hidden, it is let go", await waitPhone(page, "p => p.held === 0", 5000, "the lock let go"));
    await setHidden(page, false);
    await sleep(500);
    // Shown again, a run that waits paused holds none until the player goes on.
    if ((await status(page)).panel === "PausePanel") {
      check("shown again and waiting paused, it holds none", (await phoneRecord(page)).held === 0);
      await page.keyboard.press("Escape");
    }
    check("shown again and playing, it is asked for again", await waitPhone(page, "p => p.held === 1 && p.wakeRequests.length === 3", 5000, "a new lock"));
    await page.close();

    // ---- a broken save in browser storage is moved aside ----
    page = await newPage();
    await page.goto(base + "blank.html");
    await writeStoredFile(page, "/data/prefs.json", '{"PLAYER_CURLEVEL": 5, "PLAYER_COIN": ');
    await page.goto(base + "index.html");
    check("a broken save starts from defaults", await waitStatus(page, 's => s.panel === "StartPanel" && s.level === 1', 60000, "the start screen at level 1"));
    check("and that is saved", await waitStatus(page, "s => s.saved", 10000, "the save"));
    stored = await storedFiles(page);
    const aside = Object.keys(stored).filter((k) => k.startsWith("/data/prefs.json.broken-"));
    check("the broken save is kept aside in browser storage", aside.length === 1 && /"PLAYER_COIN": $/.test(stored[aside[0]] || ""), aside.join(", "));
    check("one log line says where it went", logs.filter((l) => /prefs\.json\.broken-/.test(l)).length >= 1);
    await page.close();

    // ---- storage blocked: the game plays on and says so once ----
    page = await newPage();
    await page.evaluateOnNewDocument(() => { Object.defineProperty(window, "indexedDB", { configurable: true, get: () => undefined }); });
    const before = logs.length;
    await page.goto(base + "index.html");
    check("without storage the game still starts", await waitStatus(page, 's => s.panel === "StartPanel" && s.storage === "memory"', 60000, "the start screen"));
    const blocked = await page.evaluate(() => document.getElementById("notice").textContent);
    check("the player is told progress will not be kept", /Progress will not be kept/.test(blocked), blocked);
    check("it is said once", logs.slice(before).filter((l) => /progress will not be kept/i.test(l)).length === 1);
    await page.close();

    // ---- sideways: a phone is asked to turn, a tablet or a desktop keeps the letterbox ----
    const cardShown = (p) => p.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
    // The portrait game between two bars of the clear colour (26, 28, 36), as in a wide desktop window.
    const barred = (spread) => spread.colours >= 12 && spread.topShare < 0.85 &&
                               spread.top[0] === 16 && spread.top[1] === 16 && spread.top[2] === 32;
    page = await newPage();
    await page.goto(base + "index.html");
    await waitStatus(page, 's => s.panel === "StartPanel" && !!s.shape', 60000, "the start screen");
    const pcdp = await page.target().createCDPSession();
    await touch(pcdp, "touchStart", [{ x: vp.width / 2, y: vp.height * 0.45, id: 1 }]);
    await touch(pcdp, "touchEnd", []);
    check("a run is under way before the phone turns", await waitStatus(page, "s => s.started", 15000, "the run to start"));
    // A finger held on a flat body while the screen's height changes (the
    // address bar coming and going): the body keeps its shape.
    const y0 = vp.height * 0.5;
    await touch(pcdp, "touchStart", [{ x: vp.width / 2, y: y0, id: 3 }]);
    for (let i = 1; i <= 4; i++) await touch(pcdp, "touchMove", [{ x: vp.width / 2, y: y0 + (vp.height * 0.15 * i) / 4, id: 3 }]);
    if (await waitStatus(page, "s => s.shape && s.shape.y < 0.8", 5000, "a flat body")) {
      const flat = (await status(page)).shape;
      const shapes = [];
      for (const height of [700, 844, 980, 844]) {
        await page.setViewport({ ...vp, height });
        await sleep(300);
        shapes.push((await status(page)).shape);
      }
      check("a held drag keeps its shape through changes of the screen's height",
            shapes.every((sh) => Math.abs(sh.y - flat.y) < 0.01 && Math.abs(sh.x - flat.x) < 0.01),
            `${JSON.stringify(flat)} -> ${JSON.stringify(shapes)}`);
    } else {
      check("a held drag keeps its shape through changes of the screen's height", false, "the drag made no flat body");
    }
    await touch(pcdp, "touchEnd", []);
    const sideways = { ...phone, viewport: { width: 915, height: 412, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true } };
    await page.emulate(sideways);
    check("a phone held sideways pauses the game", await waitStatus(page, "s => s.paused", 5000, "the pause"));
    check("and shows the turn card over it", await cardShown(page));
    const heldAt = await status(page);
    await sleep(1500);
    const stillHeld = await status(page);
    check("the run stands still under the card", stillHeld.frame > heldAt.frame && stillHeld.level === heldAt.level &&
          JSON.stringify(stillHeld.shape) === JSON.stringify(heldAt.shape) && stillHeld.paused,
          `${JSON.stringify(heldAt)} -> ${JSON.stringify(stillHeld)}`);
    await screenshotSpread(page, "turn-card-landscape-phone");
    // Over the whole screen, so no tap reaches the game beneath it.
    const covered = await page.evaluate(() => {
      const turn = document.getElementById("turn");
      return [[0.02, 0.02], [0.5, 0.5], [0.98, 0.98], [0.1, 0.9]].every(([fx, fy]) =>
        turn.contains(document.elementFromPoint(innerWidth * fx, innerHeight * fy)));
    });
    check("the card lies over the whole screen", covered);
    await page.emulate(phone);
    check("turned upright, the card goes and the run waits on its pause panel",
          await waitStatus(page, 's => !s.paused && s.panel === "PausePanel"', 5000, "the pause panel") && !(await cardShown(page)));
    await page.close();
    for (const [name, device] of [
      ["a tablet held sideways", { viewport: { width: 1024, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true }, userAgent: phone.userAgent }],
      ["a wide desktop window", { viewport: { width: 915, height: 412, deviceScaleFactor: 1, isMobile: false, hasTouch: false, isLandscape: true }, userAgent: "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Safari/537.36" }],
    ]) {
      page = await browser.newPage();
      page.on("console", (m) => logs.push(m.text()));
      await page.emulate(device);
      await page.goto(base + "index.html");
      await waitStatus(page, 's => s.panel === "StartPanel" && !!s.shape', 60000, "the start screen");
      await sleep(1000);
      const wide = await screenshotSpread(page, "start-" + name.replace(/ /g, "-"));
      check(`${name} shows the portrait game between two bars, with no card`,
            barred(wide) && !(await cardShown(page)) && !(await status(page)).paused, JSON.stringify(wide));
      await page.close();
    }

    // ---- the phone app: installable, links, one tab, storage trouble, updates, offline ----
    await appChecks({ browser, newPage, base, check, waitStatus, storedFiles, setHidden, logs, phone, shots, served,
                      stopServer });
  } finally {
    await browser.close();
    if (serving) server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(served, { recursive: true, force: true });
    const errors = logs.filter((l) => /pageerror|\[error\]|Aborted/.test(l) && !/Failed to load resource/.test(l));
    if (errors.length) console.log("errors the page logged:\n  " + errors.join("\n  "));
  }
  console.log(`screenshots in ${shots}`);
  if (failures.length) {
    console.log(`${failures.length} check(s) failed: ${failures.join("; ")}`);
    process.exit(1);
  }
  console.log("all browser checks passed");
}

main().catch((e) => { console.error(e); process.exit(1); });
