// The browser test's phone-app checks: installable (manifest and icons),
// links with ?args= keep off the save, one playing page at a time, saving
// through storage trouble, a new build at the next launch, and offline play.
// Called by browser_test.js with its helpers; the last part stops the server.
"use strict";
const fs = require("fs");
const path = require("path");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The player's save as browser storage holds it, parsed ({} when none).
async function storedPrefs(t, page) {
  const text = (await t.storedFiles(page))["/data/prefs.json"];
  try {
    return text ? JSON.parse(text) : {};
  } catch (e) {
    return { unreadable: text };
  }
}

const visible = (page, id) => page.evaluate((id) => {
  const e = document.getElementById(id);
  return getComputedStyle(e).display !== "none" ? e.textContent : "";
}, id);

// A phone of the size the cards were looked at in.
const bigPhone = (t) => ({ ...t.phone, viewport: { ...t.phone.viewport, width: 412, height: 915 } });

async function installable(t) {
  const { check, base } = t;
  const page = await t.newPage();
  const missing = [];
  page.on("response", (r) => { if (r.status() >= 400) missing.push(`${r.status()} ${r.url()}`); });
  await page.goto(base + "index.html");
  await t.waitStatus(page, 's => s.panel === "StartPanel"', 60000, "the start screen");
  check("the page asks for no file the site lacks (favicon.ico included)", missing.length === 0, missing.join(", "));
  const got = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifestUrl = new URL(link.getAttribute("href"), location.href);
    const manifest = await (await fetch(manifestUrl)).json();
    const size = (url) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve(`${img.naturalWidth}x${img.naturalHeight}`);
      img.onerror = () => resolve("undecodable");
      img.src = url;
    });
    const icons = [];
    for (const icon of manifest.icons || []) {
      icons.push({ sizes: icon.sizes, purpose: icon.purpose || "any", got: await size(new URL(icon.src, manifestUrl)) });
    }
    const apple = document.querySelector('link[rel="apple-touch-icon"]');
    const favicon = document.querySelector('link[rel="icon"]');
    return {
      manifest, icons, page: location.href,
      start: new URL(manifest.start_url, manifestUrl).href, scope: new URL(manifest.scope, manifestUrl).href,
      apple: apple && (await size(apple.href)), favicon: favicon && (await size(favicon.href)),
    };
  });
  const m = got.manifest;
  const folder = got.page.slice(0, got.page.lastIndexOf("/") + 1);
  check("the manifest names the game", m.name === "Morph Runner" && !!m.short_name, `${m.name} / ${m.short_name}`);
  check("its start and scope are the page's folder, relative", got.scope === folder && got.start.startsWith(folder) &&
        !m.start_url.startsWith("/") && !m.scope.startsWith("/"), `${m.start_url} ${m.scope}`);
  check("it opens without the browser's bars, upright, in the game's colours",
        ["standalone", "fullscreen"].includes(m.display) && m.orientation === "portrait" &&
        /^#[0-9a-f]{6}$/i.test(m.theme_color || "") && /^#[0-9a-f]{6}$/i.test(m.background_color || ""),
        `${m.display} ${m.orientation} ${m.theme_color} ${m.background_color}`);
  const at = (s, purpose) => got.icons.some((i) => i.sizes === s && i.got === s && i.purpose.split(" ").includes(purpose));
  check("its icons decode at their sizes: 192 and 512, and a maskable one",
        got.icons.length >= 3 && got.icons.every((i) => i.got === i.sizes) && at("192x192", "any") && at("512x512", "any") &&
        got.icons.some((i) => i.purpose.includes("maskable") && i.got === i.sizes), JSON.stringify(got.icons));
  check("an apple-touch-icon (180) and a favicon (32) decode", got.apple === "180x180" && got.favicon === "32x32",
        `${got.apple} ${got.favicon}`);
  await page.close();
}

// ?args= is for tests and benchmarks: its runs never touch the player's save.
async function linksKeepOffTheSave(t) {
  const { check, base } = t;
  let page = await t.newPage();
  await page.goto(base + "blank.html");
  const before = await storedPrefs(t, page);
  await page.close();

  page = await t.newPage();
  await page.goto(base + "index.html?args=--frames%20300%20--report%20/data/prefs.json");
  await sleep(3000);
  let said = await visible(page, "what");
  check("?args= that would write the report over the save is refused on the page",
        /did not start: .*--report '\/data\/prefs\.json' would overwrite/.test(said) &&
        (await page.evaluate(() => window.morphRunner.status)) === null, said);
  await page.goto(base + "index.html?args=--no-such-flag");
  await sleep(2000);
  said = await visible(page, "what");
  check("a bad flag gets one line on the page, not \"Starting…\" forever",
        /did not start: .*--no-such-flag/.test(said) && !said.includes("\n"), said);
  await page.goto(base + "index.html?args=--autoplay%20--seed%207");
  const played = await t.waitStatus(page, "s => s.started && s.storage === \"scratch\"", 60000, "an autoplayed run in scratch");
  await sleep(4000);  // it plays (and spends, and saves) a while
  const scratch = await page.evaluate(() => window.morphRunner.status);
  check("a run with ?args= plays in a scratch folder of its own", played, JSON.stringify(scratch && scratch.storage));
  await page.close();

  page = await t.newPage();
  await page.goto(base + "blank.html");
  const after = await storedPrefs(t, page);
  check("and the player's save is as it was", JSON.stringify(after) === JSON.stringify(before),
        `${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
  await page.close();
}

// Two pages of the game: one plays, the other offers to take it over.
async function oneTabAtATime(t, noLocks) {
  const { check, base } = t;
  const what = noLocks ? " (no Web Locks)" : "";
  const prepare = async (page) => {
    if (noLocks) await page.evaluateOnNewDocument(() => { Object.defineProperty(navigator, "locks", { get: () => undefined }); });
  };
  const first = await t.newPage();
  await prepare(first);
  await first.emulate(bigPhone(t));
  await first.goto(base + "index.html?args=--autoplay%20--seed%203%20--data-dir%20/data");
  check("the first page plays" + what, await t.waitStatus(first, "s => s.started && s.storage === \"indexeddb\"", 60000, "a run"));
  // Ahead of its last save, so a page that loaded that save would go backwards.
  const ahead = noLocks || await t.waitStatus(first, "s => s.level >= 2 || s.coins > 0", 120000, "progress");
  const second = await t.newPage();
  await prepare(second);
  await second.emulate(bigPhone(t));
  await second.goto(base + "index.html");
  const carded = await second.waitForFunction(() => window.morphRunner.card === "other-tab", { timeout: 15000 }).then(() => true, () => false);
  const card = await visible(second, "card");
  check("the second page shows the other-tab card" + what, carded && /Morph Runner is open in another tab/.test(card), card);
  const untouched = await second.evaluate(() => window.morphRunner.status === null && !(window.Module && window.Module.mrStorage));
  check("and neither plays nor opens the save" + what, untouched);
  if (!noLocks) await second.screenshot({ path: path.join(t.shots, "other-tab-412x915.png") });

  await second.click("#cardButton");
  const moved = await t.waitStatus(second, 's => s.panel === "StartPanel" && s.storage === "indexeddb"', 60000, "the game here");
  const last = await first.evaluate(() => window.morphRunner.status);
  const firstCard = await visible(first, "card");
  check("taking over moves the game" + what, moved && last.takenOver, JSON.stringify({ takenOver: last.takenOver }));
  check("the first page says it was taken over" + what, /taken over by another tab/.test(firstCard), firstCard);
  if (!noLocks) await first.screenshot({ path: path.join(t.shots, "taken-over-412x915.png") });
  const here = await second.evaluate(() => window.morphRunner.status);
  check("the second page goes on from the first one's last save" + what,
        ahead && here.level === last.level && here.coins === last.coins,
        `level/coins ${last.level}/${last.coins} -> ${here.level}/${here.coins}`);
  const frames = last.frame;
  await t.setHidden(second, true);
  await t.waitStatus(second, "s => s.saved", 10000, "the save");
  const stored = await storedPrefs(t, second);
  await sleep(1500);
  const later = await storedPrefs(t, second);
  const still = await first.evaluate(() => [window.morphRunner.status.frame, window.Module.mrStorage.closed]);
  check("no save goes backwards and the first page writes no more" + what,
        stored.PLAYER_CURLEVEL === last.level && stored.PLAYER_COIN === last.coins &&
        JSON.stringify(later) === JSON.stringify(stored) && still[0] === frames && still[1] === true,
        `${JSON.stringify(stored)}; first page frames ${frames} -> ${still[0]}, closed ${still[1]}`);
  if (!noLocks) {
    // "Play here" on the taken-over card takes the game back at once, without the other-tab card.
    await first.bringToFront();  // the player is back on that tab
    await first.click("#cardButton");
    const back = await t.waitStatus(first, 's => s.panel === "StartPanel" && s.storage === "indexeddb"', 60000, "the game back");
    const gone = await second.waitForFunction(() => window.morphRunner.card === "taken-over", { timeout: 15000 }).then(() => true, () => false);
    check("and the first page's Play here takes it back", back && gone);
  }
  await first.close();
  await second.close();
}

// IndexedDB writes that fail: said once, tried again after a growing wait, and saving comes back.
async function storageTrouble(t) {
  const { check, base } = t;
  const page = await t.newPage();
  await page.emulate(bigPhone(t));
  await page.evaluateOnNewDocument(() => {
    window.mrWrites = { fail: true, tries: 0 };
    const seen = new WeakSet();
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.mrWrites.fail) {
        if (!seen.has(this.transaction)) { seen.add(this.transaction); window.mrWrites.tries++; }
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      }
      return put.apply(this, args);
    };
  });
  const before = t.logs.length;
  await page.goto(base + "index.html");
  // Failing from the start: what the game logged while it started is there to save.
  await t.waitStatus(page, 's => s.panel === "StartPanel"', 60000, "the start screen");
  await sleep(8000);
  const tries = await page.evaluate(() => window.mrWrites.tries);
  const notice = await visible(page, "trouble");
  const status = await page.evaluate(() => window.morphRunner.status);
  check("a failing write is told on the page", /^Progress could not be saved: .*storage .* is full/.test(notice), notice);
  check("once", t.logs.slice(before).filter((l) => /saving to browser storage failed/.test(l)).length === 1);
  check("and tried again after growing waits, not every frame", tries >= 2 && tries <= 5, `${tries} tries in 8 s`);
  check("the page does not say saved meanwhile", status.saved === false);
  await page.screenshot({ path: path.join(t.shots, "storage-trouble-412x915.png") });
  await page.evaluate(() => { window.mrWrites.fail = false; });
  const back = await t.waitStatus(page, "s => s.saved", 20000, "a save once space returns");
  check("saving resumes when space returns and the notice goes", back && !(await visible(page, "trouble")));
  check("and the save is in IndexedDB", (await storedPrefs(t, page)).PLAYER_CURLEVEL >= 1);

  // The site's data cleared under the page: it writes the whole folder anew.
  const other = await t.newPage();
  await other.goto(base + "blank.html");
  await other.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.deleteDatabase("/data");
    req.onsuccess = () => resolve();
    req.onerror = () => reject(String(req.error));
  }));
  await sleep(1500);
  const again = await t.waitStatus(page, "s => s.saved", 10000, "the save written anew");
  check("a deleted database is written anew, and only then is it saved",
        again && (await storedPrefs(t, other)).PLAYER_CURLEVEL >= 1);
  await other.close();
  await page.close();
}

// A malformed entry in IndexedDB is moved aside; the game loads and saves on.
async function malformedEntry(t) {
  const { check, base } = t;
  let page = await t.newPage();
  await page.goto(base + "blank.html");
  const level = (await storedPrefs(t, page)).PLAYER_CURLEVEL;
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction("FILE_DATA", "readwrite");
      tx.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: "a file", contents: "not bytes" }, "/data/settings.json");
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(String(tx.error));
    };
  }));
  await page.goto(base + "index.html");
  const up = await t.waitStatus(page, `s => s.panel === "StartPanel" && s.storage === "indexeddb" && s.level === ${level}`, 60000, "the start screen");
  check("a malformed stored entry does not stop the game or the save", up && await t.waitStatus(page, "s => s.saved", 10000, "a save"));
  const files = await t.storedFiles(page);
  const aside = Object.keys(files).filter((k) => k.startsWith("/data/settings.json.broken-"));
  check("it is moved aside as a broken save is", aside.length === 1 && !("/data/settings.json" in files), aside.join(", "));
  await page.close();
}

// A new build is served once no page of the old one is open; the save stays.
async function newBuild(t) {
  const { check, base, served } = t;
  let page = await t.newPage();
  await page.goto(base + "index.html");
  await t.waitStatus(page, 's => s.panel === "StartPanel"', 60000, "the start screen");
  const level = (await page.evaluate(() => window.morphRunner.status)).level;
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 }).catch(() => {});
  // What a rebuild changes: the page and the worker's build name.
  const sw = path.join(served, "service-worker.js");
  fs.writeFileSync(sw, fs.readFileSync(sw, "utf8").replace(/var build = "[0-9a-f]+";/, 'var build = "0123456789abcdef";'));
  fs.writeFileSync(path.join(served, "index.html"),
                   fs.readFileSync(path.join(served, "index.html"), "utf8").replace("<title>", '<meta name="mr-test-build" content="B"><title>'));
  const waiting = await page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update();
    for (let i = 0; i < 100 && !r.waiting; i++) await new Promise((ok) => setTimeout(ok, 100));
    return !!r.waiting;
  });
  const frame = (await page.evaluate(() => window.morphRunner.status)).frame;
  await sleep(500);
  const running = await page.evaluate(() => [window.morphRunner.status.frame, !!document.querySelector('meta[name="mr-test-build"]')]);
  check("a new build waits while the game is open", waiting && running[0] > frame && !running[1], JSON.stringify({ waiting, running }));
  await page.close();
  await sleep(1500);  // the last page of the old build is gone: the new one takes over
  page = await t.newPage();
  await page.goto(base + "index.html");
  const up = await t.waitStatus(page, `s => s.panel === "StartPanel" && s.level === ${level}`, 60000, `level ${level}`);
  const got = await page.evaluate(async () => ({ marked: !!document.querySelector('meta[name="mr-test-build"]'),
                                                 caches: await caches.keys() }));
  check("at the next launch the new build plays, its save still there", up && got.marked, JSON.stringify(got.marked));
  check("and the old build's cache is gone", got.caches.length === 1 && got.caches[0].endsWith(" 0123456789abcdef"),
        JSON.stringify(got.caches));
  await page.close();
}

// With the server gone, the game still starts from what the worker kept.
async function offline(t) {
  const { check, base } = t;
  const page = await t.newPage();
  await page.goto(base + "index.html");
  await t.waitStatus(page, 's => s.panel === "StartPanel"', 60000, "the start screen");
  await t.stopServer();
  await page.reload();
  check("with the server stopped, a reload plays from the cache",
        await t.waitStatus(page, 's => s.panel === "StartPanel" && s.storage === "indexeddb"', 60000, "the start screen offline"));
  await page.close();
}

async function appChecks(t) {
  await installable(t);
  await linksKeepOffTheSave(t);
  await oneTabAtATime(t, false);
  await oneTabAtATime(t, true);
  await storageTrouble(t);
  await malformedEntry(t);
  await newBuild(t);
  await offline(t);
}

module.exports = { appChecks, installable, linksKeepOffTheSave, oneTabAtATime, storageTrouble, malformedEntry, newBuild, offline };
