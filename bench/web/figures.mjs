// The page's figures: what it downloads (its files as served and gzipped, and what a page at
// density 1 and at density 2 fetches until the menu shows), how long from opening the page
// to the game's loading screen and to the menu, and the play scene's frame time in headless
// Chromium beside the native headless simulator on the same seeded level, in one run.
// Usage (scripts/web.sh --bench runs it): node bench/web/figures.mjs SITE NATIVE_SIM [RUNS]
import { execFile } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import zlib from "node:zlib";

process.env.ABC_WEB_SITE = process.argv[2];
const nativeSim = process.argv[3];
const runs = Number(process.argv[4] || 5);
const { launchBrowser, serveSite } = await import("../../tests/web/browser.mjs");

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const range = (values) => `${Math.min(...values).toFixed(2)}–${Math.max(...values).toFixed(2)}`;
const mb = (bytes) => (bytes / 1e6).toFixed(2);

// 1. Download size
const site = process.env.ABC_WEB_SITE;
let total = 0;
let totalGzip = 0;
console.log("| file | bytes | MB | gzip -9 MB |\n|---|---|---|---|");
for (const name of fs.readdirSync(site).sort()) {
  const data = fs.readFileSync(path.join(site, name));
  const gzip = zlib.gzipSync(data, { level: 9 }).length;
  total += data.length;
  totalGzip += gzip;
  console.log(`| ${name} | ${data.length} | ${mb(data.length)} | ${mb(gzip)} |`);
}
console.log(`| all | ${total} | ${mb(total)} | ${mb(totalGzip)} |\n`);

const server = await serveSite();
const browser = await launchBrowser();

// What a page fetches until its menu shows, by the browser's own count of the bytes received
async function downloadUntilMenu(deviceScaleFactor) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  const files = new Map();
  const received = new Map();
  cdp.on("Network.requestWillBeSent", (event) => files.set(event.requestId, new URL(event.request.url).pathname));
  cdp.on("Network.loadingFinished", (event) => received.set(files.get(event.requestId), event.encodedDataLength));
  const menu = new Promise((resolve) => page.on("console", (line) => {
    if (line.text().startsWith("analytics: screen Mainscreen")) resolve();
  }));
  await page.goto(server.url);
  await menu;
  await context.close();
  return received;
}

console.log("| 1024 x 768 page at density | files fetched until the menu | bytes | MB |\n|---|---|---|---|");
for (const density of [1, 2]) {
  const received = await downloadUntilMenu(density);
  const bytes = [...received.values()].reduce((sum, n) => sum + n, 0);
  console.log(`| ${density} | ${[...received.keys()].sort().join(" ")} | ${bytes} | ${mb(bytes)} |`);
}
console.log("");

// 2. Page open (navigation start) to the first animation frame showing each screen, read in the
// page at every frame, in a fresh browser context each time
async function openTimes(query) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768, hasTouch: true });
  await page.evaluateOnNewDocument(() => {
    globalThis.abcSeen = {};
    const look = () => {
      if (globalThis.Module && Module.calledRun && Module._abcWebProbe) {
        const screen = JSON.parse(Module.UTF8ToString(Module._abcWebProbe())).screen;
        if (!(screen in abcSeen)) abcSeen[screen] = performance.now();
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(server.url + query);
  await page.waitForFunction(() => "menu" in globalThis.abcSeen, { timeout: 60000, polling: 100 });
  const seen = await page.evaluate(() => globalThis.abcSeen);
  await context.close();
  return [seen.loading / 1000, seen.menu / 1000];
}

console.log("| page open to | ads mode | median s | range s |\n|---|---|---|---|");
for (const [mode, query] of [["quiet", ""], ["instant", "?ads=instant"]]) {
  const times = [];
  for (let i = 0; i < runs; ++i) times.push(await openTimes(query));
  for (const [k, what] of ["loading screen", "menu"].entries()) {
    const values = times.map((t) => t[k]);
    console.log(`| ${what} | ${mode} | ${median(values).toFixed(2)} | ${range(values)} |`);
  }
}

// 3. The play scene of A, seeded: wall time from the level's start to its end over its frames
// (its game time at 60 frames a second). The page runs ?fast (fixed frames, one in each browser
// frame drawn); the simulator --headless (none drawn). Timestamps are the page's own console's
// and the simulator's line-buffered output as it arrives
const kStart = "analytics: event AlphabetStart1";
const kDone = /^level 1 [A-Z]+ done stars=\d game_time=([\d.]+)s$/;

async function webLevel() {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send("Runtime.enable");
  const result = new Promise((resolve) => {
    let start;
    cdp.on("Runtime.consoleAPICalled", (event) => {
      const text = event.args.map((arg) => arg.value).join(" ");
      if (text === kStart) start = event.timestamp;
      const done = kDone.exec(text);
      if (done && start !== undefined) resolve((event.timestamp - start) / (Number(done[1]) * 60));
    });
  });
  await page.goto(`${server.url}?autoplay&fast&levels=1-1&seed=1`);
  const msPerFrame = await result;
  await page.close();
  return msPerFrame;
}

async function nativeLevel() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "abc-bench-"));
  const child = execFile("stdbuf", ["-oL", "-eL", nativeSim, "--headless", "--autoplay", "--levels", "1-1",
                                    "--seed", "1", "--data-dir", dataDir]);
  return new Promise((resolve, reject) => {
    let start;
    let buffered = "";
    const read = (chunk) => {
      const now = performance.now();
      buffered += chunk;
      const lines = buffered.split("\n");
      buffered = lines.pop();
      for (const line of lines) {
        if (line === kStart) start = now;
        const done = kDone.exec(line);
        if (done && start !== undefined) resolve((now - start) / (Number(done[1]) * 60));
      }
    };
    child.stdout.on("data", read);
    child.stderr.on("data", read);
    child.on("exit", () => fs.rmSync(dataDir, { recursive: true, force: true }));
    child.on("error", reject);
  });
}

const web = [];
const native = [];
const ratios = [];
for (let i = 0; i < runs; ++i) {
  const w = await webLevel();
  const n = await nativeLevel();
  web.push(w);
  native.push(n);
  ratios.push(w / n);
}
console.log("\n| play scene of A | median ms per frame | range |\n|---|---|---|");
console.log(`| headless Chromium, ?fast | ${median(web).toFixed(4)} | ${web.map((v) => v.toFixed(4)).join(", ")} |`);
console.log(`| native simulator, --headless | ${median(native).toFixed(4)} | ${native.map((v) => v.toFixed(4)).join(", ")} |`);
console.log(`| ratio, run by run | ${median(ratios).toFixed(2)} | ${range(ratios)} |`);
console.log(`\nload average ${os.loadavg().map((v) => v.toFixed(1)).join(" ")}, ${os.cpus().length} CPUs`);

await browser.close();
server.close();
