// The web build's budgets, measured (never a test): the download (raw and
// gzip), the first game frame after navigation in headless chromium with its
// software GL, and a running level's median frame against the native window's
// at the same size (540 x 960) in this same run.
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
// panel over the game but its HUD, no full-screen ad), as the page sees them.
async function webLevelFrames(browser, base) {
  const page = await browser.newPage();
  await page.emulate({ viewport: { ...size, deviceScaleFactor: 1, isMobile: true, hasTouch: true }, userAgent: phone.userAgent });
  await page.evaluateOnNewDocument(() => {
    window.mrFrames = [];
    let last = 0;
    const hook = () => {
      const page = window.morphRunner;
      if (!page || page.mrHooked) return;
      page.mrHooked = true;
      const before = page.onStatus;
      page.onStatus = (s) => {
        if (before) before(s);
        const now = performance.now();
        const live = s.started && s.panel === "MainPanel" && s.ad === "" && !s.paused;
        if (live && last) window.mrFrames.push(now - last);
        last = live ? now : 0;
      };
    };
    const timer = setInterval(() => { hook(); if (window.morphRunner && window.morphRunner.mrHooked) clearInterval(timer); }, 5);
  });
  await page.goto(`${base}index.html?args=--autoplay%20--seed%20${seed}`);
  await page.waitForFunction("window.morphRunner && window.morphRunner.status && window.morphRunner.status.level >= 2",
                             { timeout: 180000, polling: 250 });
  const frames = await page.evaluate(() => window.mrFrames);
  const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  await page.close();
  return { frames, canvas };
}

async function firstFrames(browser, base, runs) {
  const out = [];
  for (let i = 0; i < runs; i++) {
    const page = await browser.newPage();
    await page.emulate(phone);
    await page.goto(base + "index.html");
    await page.waitForFunction("window.morphRunner && window.morphRunner.firstFrameMs !== null", { timeout: 60000 });
    out.push(await page.evaluate(() => ({ loaded: window.morphRunner.loadedMs, first: window.morphRunner.firstFrameMs })));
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
  console.log(`  total ${(sizes.raw / 1e6).toFixed(2)} MB raw (budget 6), ${(sizes.gzip / 1e6).toFixed(2)} MB gzip (budget 2.5): ` +
              `${sizes.raw <= 6e6 && sizes.gzip <= 2.5e6 ? "within" : "OVER"}`);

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

    console.log(`== a running level at ${size.width}x${size.height}, the built-in player, seed ${seed}`);
    const web = await webLevelFrames(browser, base);
    const webMedian = median(web.frames);
    console.log(`  web (canvas ${web.canvas.join("x")}): ${web.frames.length} frames, median ${webMedian.toFixed(2)} ms`);
    const nat = nativeLevelFrames();
    const natMedian = nat.gameplay ? nat.gameplay.median : nat.median;
    console.log(`  native window: ${nat.gameplay ? nat.gameplay.frames : "?"} frames, median ${natMedian.toFixed(2)} ms`);
    const ratio = webMedian / natMedian;
    console.log(`  web / native ${ratio.toFixed(2)} (budget 1.5): ${ratio <= 1.5 ? "within" : "OVER"}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
