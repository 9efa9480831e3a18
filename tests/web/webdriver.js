// A small W3C WebDriver client over plain HTTP (node's fetch), for Debian's
// WebKitWebDriver driving MiniBrowser (WebKitGTK, the engine of every iOS
// browser). Only what the WebKit test needs: a session, navigation, scripts,
// touch pointer actions and screenshots.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const net = require("net");

const kDriver = "/usr/bin/WebKitWebDriver";
const kMiniBrowsers = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                       "/usr/libexec/webkit2gtk-4.1/MiniBrowser"];

function miniBrowserPath() {
  for (const p of [process.env.MR_MINIBROWSER, ...kMiniBrowsers]) {
    if (p && fs.existsSync(p)) return p;
  }
  return null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on("error", reject);
    s.listen(0, "127.0.0.1", () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class WebDriverError extends Error {
  constructor(command, status, value) {
    super(`${command}: HTTP ${status} ${value && value.error ? value.error + ": " + value.message : JSON.stringify(value)}`);
    this.code = value && value.error;
  }
}

// One driver process, one browser session in it.
class WebKitSession {
  static async start({ browserArgs = [], log = () => {} } = {}) {
    const binary = miniBrowserPath();
    const port = await freePort();
    const driver = spawn(kDriver, [`--port=${port}`], { stdio: ["ignore", "pipe", "pipe"] });
    driver.stdout.on("data", (d) => log(String(d).trimEnd()));
    driver.stderr.on("data", (d) => log(String(d).trimEnd()));
    const session = new WebKitSession(driver, `http://127.0.0.1:${port}`);
    // The driver answers once it listens.
    for (let i = 0; ; i++) {
      try {
        await session.raw("GET", "/status");
        break;
      } catch (e) {
        if (i >= 100 || driver.exitCode !== null) { driver.kill(); throw new Error("WebKitWebDriver did not start: " + e.message); }
        await sleep(100);
      }
    }
    const caps = { browserName: "MiniBrowser", "webkitgtk:browserOptions": { binary, args: ["--automation", ...browserArgs] } };
    const created = await session.raw("POST", "/session", { capabilities: { alwaysMatch: caps } });
    session.id = created.sessionId;
    session.capabilities = created.capabilities;
    return session;
  }

  constructor(driver, url) {
    this.driver = driver;
    this.url = url;
    this.id = null;
  }

  async raw(method, path, body) {
    const response = await fetch(this.url + path, {
      method, headers: body ? { "Content-Type": "application/json" } : undefined,
      body: body ? JSON.stringify(body) : undefined, signal: AbortSignal.timeout(120000),
    });
    const text = await response.text();
    const parsed = text ? JSON.parse(text) : {};
    if (!response.ok) throw new WebDriverError(`${method} ${path}`, response.status, parsed.value);
    // A new session answers {value: {sessionId, capabilities}}.
    return parsed.value;
  }

  command(method, path, body) { return this.raw(method, `/session/${this.id}${path}`, body); }

  navigate(url) { return this.command("POST", "/url", { url }); }
  refresh() { return this.command("POST", "/refresh", {}); }
  // `script` is a function body; it sees the arguments as `arguments`.
  execute(script, args = []) { return this.command("POST", "/execute/sync", { script, args }); }
  executeAsync(script, args = []) { return this.command("POST", "/execute/async", { script, args }); }
  setWindowRect(width, height) { return this.command("POST", "/window/rect", { width, height }); }
  async screenshot() { return Buffer.from(await this.command("GET", "/screenshot"), "base64"); }

  // One touch pointer's steps (pointerMove, pointerDown, pointerUp, pause),
  // positions in CSS pixels of the viewport. The finger's state (down or up)
  // lasts from one call to the next, so a drag can be held while the page is read.
  touch(steps, id = "finger") {
    const actions = steps.map((s) => (s.type === "pointerMove"
      ? { type: "pointerMove", duration: s.duration || 0, origin: "viewport", x: Math.round(s.x), y: Math.round(s.y) }
      : s.type === "pause" ? { type: "pause", duration: s.duration } : { type: s.type, button: 0 }));
    return this.command("POST", "/actions", { actions: [{ type: "pointer", id, parameters: { pointerType: "touch" }, actions }] });
  }
  releaseActions() { return this.command("DELETE", "/actions"); }

  async close() {
    try {
      if (this.id) await this.raw("DELETE", `/session/${this.id}`);
    } catch (e) {
      // The driver is stopped below either way.
    }
    this.driver.kill();
    // A browser left behind by a crashed session keeps the driver's pipes
    // open; they are not ours to wait for.
    this.driver.stdout.destroy();
    this.driver.stderr.destroy();
  }
}

module.exports = { WebKitSession, WebDriverError, miniBrowserPath, kDriver };
