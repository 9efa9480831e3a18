// The web build's budgets, measured (never a test): the download (raw and
// gzip), the first game frame after navigation in headless chromium with its
// software GL (and at 4x CPU throttling), a running level's median frame
// against the native window's at the same size (540 x 960) in this same run,
// the main thread's time per gameplay frame, and the CPU the whole browser
// uses on the start screen and paused against a running level, as a phone.
//
//   node bench/web.js SITE_FOLDER NATIVE_EXECUTABLE
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const { startServer, launchBrowser, phone } = require("../tests/web/harness");

const site = path.resolve(process.argv[2] || "build/web/site");
const native = path.resolve(process.argv[3] || "build/release/morph-runner");
const size = { width: 540, height: 960 };
const seed = 7;

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? (v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2) : NaN;
}

function downloadSizes() {
  let raw = 0, gzip = 0;
  const rows = [];
  for (const name of fs.readdirSync(site).sort()) {
    const data = fs.readFileSync(path.join(site, name));
    const z = zlib.gzipSync(data, { level: 6 }).length;  // what a web server's gzip gives by default
    raw += data.length; gzip += z;
    rows.push(`    ${name.padEnd(22)} ${(data.length / 1e6).toFixed(3)} MB raw, ${(z / 1e6).toFixed(3)} MB gzip`);
  }
  return { raw, gzip, rows };
}

// Frame intervals while the built-in player runs a level (the run is live, no
// panel over the game but its HUD, no full-screen ad), as the page's animation
// frames see them, and the main thread's time in each of the game's frames.
async function webLevelFrames(browser, base) {
  const page = await browser.newPage();
  await page.emulate({ viewport: { ...size, deviceScaleFactor: 1, isMobile: true, hasTouch: true }, userAgent: phone.userAgent });
  await page.evaluateOnNewDocument(() => {
    window.mrFrames = [];
    window.mrMainMs = [];
    const live = () => {
      const s = window.morphRunner && window.morphRunner.status;
      return !!(s && s.started && s.panel === "MainPanel" && s.ad === "" && !s.paused);
    };
    let last = 0;
    const tick = (now) => {
      if (live() && last) window.mrFrames.push(now - last);
      last = live() ? now : 0;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    // The game's frame runs between these two hooks of its main loop.
    let module;
    Object.defineProperty(window, "Module", {
      configurable: true,
      get: () => module,
      set: (m) => {
        module = m;
        if (!m || m.mrHooked) return;
        m.mrHooked = true;
        let began = 0;
        m.preMainLoop = () => { began = performance.now(); };
        m.postMainLoop = () => { if (began && live()) window.mrMainMs.push(performance.now() - began); };
      },
    });
  });
  await page.goto(`${base}index.html?args=--autoplay%20--seed%20${seed}`);
  await page.waitForFunction("window.morphRunner && window.morphRunner.status && window.morphRunner.status.level >= 2",
                             { timeout: 180000, polling: 250 });
  const frames = await page.evaluate(() => window.mrFrames);
  const mainMs = await page.evaluate(() => window.mrMainMs);
  const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  await page.close();
  return { frames, mainMs, canvas };
}

async function firstFrames(browser, base, runs, throttle = 1) {
  const out = [];
  for (let i = 0; i < runs; i++) {
    const page = await browser.newPage();
    await page.emulate(phone);
    if (throttle > 1) await page.emulateCPUThrottling(throttle);
    await page.goto(base + "index.html");
    await page.waitForFunction("window.morphRunner && window.morphRunner.firstFrameMs !== null", { timeout: 60000 });
    out.push(await page.evaluate(() => ({ loaded: window.morphRunner.loadedMs, first: window.morphRunner.firstFrameMs })));
    await page.close();
  }
  return out;
}

// CPU ticks (user + system) of a process and of everything below it, by pid.
function treeTicks(root) {
  const parents = new Map(), ticks = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8"); } catch (e) { continue; }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parents.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  const out = new Map(), todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    if (ticks.has(pid)) out.set(pid, ticks.get(pid));
    for (const [p, parent] of parents) if (parent === pid) todo.push(p);
  }
  return out;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The whole browser's CPU, in cores, over `seconds`.
async function browserCores(browser, seconds) {
  const pid = browser.process().pid;
  const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim()) || 100;
  const before = treeTicks(pid);
  const seen = new Map(before);
  const begin = Date.now();
  while (Date.now() - begin < seconds * 1000) {
    await sleep(250);
    for (const [p, t] of treeTicks(pid)) seen.set(p, t);
  }
  let used = 0;
  for (const [p, t] of seen) used += t - (before.get(p) || 0);
  return used / ticksPerSecond / ((Date.now() - begin) / 1000);
}

// As a phone (412 x 860 CSS pixels at 2x), one page at a time: the start
// screen, two seconds after it came up; paused (tapped to start, then the back
// key; no ad, so the pause panel alone is on screen); a level the built-in
// player runs.
async function stillScreenCpu(browser, base) {
  const asPhone = { ...phone, viewport: { ...phone.viewport, width: 412, height: 860 } };
  const reach = (page, test) => page.waitForFunction(
      `(() => { const s = window.morphRunner && window.morphRunner.status; return !!(s && (${test})); })()`,
      { timeout: 120000, polling: 100 });
  const out = {};
  for (const state of ["start", "paused", "run"]) {
    const page = await browser.newPage();
    await page.emulate(asPhone);
    const args = state === "run" ? `--autoplay%20--seed%20${seed}` : `--seed%20${seed}%20--ad-fill%200`;
    await page.goto(`${base}index.html?args=${args}`);
    if (state === "run") {
      await reach(page, 's.started && s.panel === "MainPanel"');
    } else {
      await reach(page, 's.panel === "StartPanel"');
      await sleep(2000);
      if (state === "paused") {
        await page.touchscreen.tap(206, 500);
        await reach(page, "s.started");
        await sleep(300);
        await page.keyboard.press("Escape");
        await reach(page, 's.panel === "PausePanel"');
        await sleep(1500);
      }
    }
    out[state] = await browserCores(browser, 8);
    await page.close();
  }
  return out;
}

function nativeLevelFrames() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "morph-runner-bench-"));
  try {
    execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", native, "--autoplay", "--seed", String(seed),
                              "--levels", "1", "--window", `${size.width}x${size.height}`, "--data-dir", dir,
                              "--report", path.join(dir, "report.json")], { stdio: ["ignore", "ignore", "ignore"], timeout: 300000 });
    return JSON.parse(fs.readFileSync(path.join(dir, "report.json"), "utf8")).frame_ms;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function main() {
  const sizes = downloadSizes();
  console.log("== download");
  sizes.rows.forEach((r) => console.log(r));
  console.log(`  total ${(sizes.raw / 1e6).toFixed(2)} MB raw (budget 3), ${(sizes.gzip / 1e6).toFixed(2)} MB gzip (budget 0.9): ` +
              `${sizes.raw <= 3e6 && sizes.gzip <= 0.9e6 ? "within" : "OVER"}`);

  const server = await startServer(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "morph-runner-bench-chromium-"));
  const browser = await launchBrowser(profile);
  try {
    console.log("== first game frame (phone 390x844 at 2x, a fresh load each, cache off)");
    const firsts = await firstFrames(browser, base, 3);
    firsts.forEach((f, i) => console.log(`  load ${i + 1}: downloads done ${f.loaded.toFixed(0)} ms, first frame ${f.first.toFixed(0)} ms`));
    const firstMedian = median(firsts.map((f) => f.first));
    console.log(`  median ${firstMedian.toFixed(0)} ms after navigation (budget 1500): ${firstMedian <= 1500 ? "within" : "OVER"}`);
    console.log("== first game frame at 4x CPU throttling");
    const slow = await firstFrames(browser, base, 3, 4);
    slow.forEach((f, i) => console.log(`  load ${i + 1}: downloads done ${f.loaded.toFixed(0)} ms, first frame ${f.first.toFixed(0)} ms`));
    const slowMedian = median(slow.map((f) => f.first));
    console.log(`  median ${slowMedian.toFixed(0)} ms after navigation (budget 1000): ${slowMedian <= 1000 ? "within" : "OVER"}`);

    console.log(`== a running level at ${size.width}x${size.height}, the built-in player, seed ${seed}`);
    const web = await webLevelFrames(browser, base);
    const webMedian = median(web.frames);
    console.log(`  web (canvas ${web.canvas.join("x")}): ${web.frames.length} frames, median ${webMedian.toFixed(2)} ms`);
    // The page's clock ticks in 0.1 ms steps here; the mean shows the long frames too.
    const mainMedian = median(web.mainMs);
    const mainMean = web.mainMs.reduce((a, b) => a + b, 0) / Math.max(web.mainMs.length, 1);
    console.log(`  main thread per gameplay frame: median ${mainMedian.toFixed(1)} ms (mean ${mainMean.toFixed(3)}) ` +
                `of ${web.mainMs.length} frames (budget 0.6): ${mainMedian <= 0.6 ? "within" : "OVER"}`);
    const nat = nativeLevelFrames();
    const natMedian = nat.gameplay ? nat.gameplay.median : nat.median;
    console.log(`  native window: ${nat.gameplay ? nat.gameplay.frames : "?"} frames, median ${natMedian.toFixed(2)} ms`);
    const ratio = webMedian / natMedian;
    console.log(`  web / native ${ratio.toFixed(2)} (budget 1.5): ${ratio <= 1.5 ? "within" : "OVER"}`);

    console.log("== the whole browser's CPU as a phone (412x860 at 2x), 8 s each");
    const cpu = await stillScreenCpu(browser, base);
    console.log(`  cores: start screen ${cpu.start.toFixed(3)}, paused ${cpu.paused.toFixed(3)}, running level ${cpu.run.toFixed(3)}`);
    const paused = cpu.paused / cpu.run, start = cpu.start / cpu.run;
    console.log(`  paused / run ${(paused * 100).toFixed(1)} % (budget 5): ${paused <= 0.05 ? "within" : "OVER"}`);
    console.log(`  start screen / run ${(start * 100).toFixed(1)} % (budget 40): ${start <= 0.40 ? "within" : "OVER"}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
