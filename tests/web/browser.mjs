// The page in Debian's Chromium, headless, driven over the DevTools protocol by puppeteer-core:
// a static server for the built site, a browser with WebGL in software and a touch screen, and
// the page's console gathered so a test can wait for a line and check that nothing went wrong
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { after, before } from "node:test";

const require = createRequire(path.join(process.env.ABC_WEB_NODE_MODULES, "/"));
const puppeteer = require("puppeteer-core");

export const site = process.env.ABC_WEB_SITE;
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

export async function serveSite() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://page");
    const file = path.join(site, url.pathname === "/" ? "index.html" : path.normalize(url.pathname));
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export async function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.ABC_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader"],
  });
}

// The site served and a browser open for the tests of one file: web.server.url, web.browser
export function useBrowser() {
  const web = {};
  before(async () => {
    web.server = await serveSite();
    web.browser = await launchBrowser();
  });
  after(async () => {
    await web.browser?.close();
    web.server?.close();
  });
  return web;
}

// A page on the game with its console: every line, and the errors among them
export async function openGame(browser, url, { context, beforeLoad } = {}) {
  const page = await (context || browser).newPage();
  await page.setViewport({ width: 1024, height: 768, hasTouch: true, isMobile: false });
  const game = { page, lines: [], errors: [] };
  page.on("console", (message) => {
    game.lines.push(message.text());
    if (message.type() === "error") game.errors.push(message.text());
  });
  page.on("pageerror", (error) => game.errors.push(String(error)));
  page.on("requestfailed", (request) => game.errors.push(`request failed: ${request.url()}`));
  if (beforeLoad) await beforeLoad(page);
  // A page behind another is hidden and gets no animation frames
  await page.bringToFront();
  await page.goto(url);
  return game;
}

// The first console line matching the pattern, waiting for it
export async function waitForLine(game, pattern, timeoutMs = 60000) {
  const start = Date.now();
  for (;;) {
    const found = game.lines.find((line) => pattern.test(line));
    if (found) return found;
    if (game.errors.length) throw new Error(`page error while waiting for ${pattern}: ${game.errors.join("; ")}`);
    if (Date.now() - start > timeoutMs) {
      throw new Error(`no line ${pattern} in ${timeoutMs} ms; last lines:\n${game.lines.slice(-20).join("\n")}`);
    }
    await sleep(50);
  }
}

// Where the things a child touches are, in the page's pixels
export async function probe(game) {
  return JSON.parse(await game.page.evaluate(() => Module.UTF8ToString(Module._abcWebProbe())));
}

// Polls the probe until the condition holds for it
export async function waitForProbe(game, what, condition, timeoutMs = 30000) {
  const start = Date.now();
  for (;;) {
    const seen = await probe(game);
    if (condition(seen)) return seen;
    if (Date.now() - start > timeoutMs) throw new Error(`${what}: not seen in ${timeoutMs} ms; last ${JSON.stringify(seen)}`);
    await sleep(100);
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function tap(game, [x, y]) {
  const touch = game.page.touchscreen;
  await touch.touchStart(x, y);
  await sleep(60);
  await touch.touchEnd();
}

// A finger put down, moved in steps along a path of points, and lifted
export async function drag(game, from, to, steps = 12, stepMs = 25) {
  const touch = game.page.touchscreen;
  await touch.touchStart(from[0], from[1]);
  for (let i = 1; i <= steps; ++i) {
    await sleep(stepMs);
    const t = i / steps;
    await touch.touchMove(from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t);
  }
  await sleep(stepMs);
  await touch.touchEnd();
}

// The files a run saved in the page's memory, by name
export async function pageFiles(game, dir) {
  const files = await game.page.evaluate((folder) =>
    Module.FS.readdir(folder).filter((name) => !name.startsWith("."))
      .map((name) => [name, Array.from(Module.FS.readFile(`${folder}/${name}`))]), dir);
  return new Map(files.map(([name, bytes]) => [name, Buffer.from(bytes)]));
}
