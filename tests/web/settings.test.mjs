// settings.json lives in the browser's IndexedDB: what one visit stores is there after a reload,
// stored whole (no temporary file left behind); without storage the game runs on defaults
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, sleep, useBrowser, waitForLine } from "./browser.mjs";

const web = useBrowser();

const noSettingsYet = /^UserDefault: no settings at \/abc-hatch\/settings\.json yet/;

// What IndexedDB holds for the page's directory, read by the page itself: file name to text
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open("/abc-hatch");
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve({});
      const files = {};
      const cursor = db.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
      cursor.onsuccess = () => {
        const entry = cursor.result;
        if (!entry) return resolve(files);
        files[entry.key] = entry.value.contents ? new TextDecoder().decode(entry.value.contents) : null;
        entry.continue();
      };
    };
  }));
}

// Until the stored settings have the key
async function waitForStored(page, key, timeoutMs = 20000) {
  const start = Date.now();
  for (;;) {
    const files = await storedFiles(page);
    const text = files["/abc-hatch/settings.json"];
    if (text && key in JSON.parse(text)) return files;
    if (Date.now() - start > timeoutMs) throw new Error(`${key} not stored; IndexedDB has ${JSON.stringify(files)}`);
    await sleep(200);
  }
}

test("the settings of one visit are there after a reload", async () => {
  const context = await web.browser.createBrowserContext();
  const game = await openGame(web.browser, `${web.server.url}?ads=instant`, { context });
  await waitForLine(game, noSettingsYet);
  // The opening screen notes its first showing when its bar is full
  await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
  const files = await waitForStored(game.page, "FirstTimeRateUs");
  assert.equal(JSON.parse(files["/abc-hatch/settings.json"]).FirstTimeRateUs, true);
  assert.deepEqual(Object.keys(files).filter((name) => /settings\.json./.test(name)), [], "a temporary file was stored");

  game.lines.length = 0;
  await game.page.reload();
  await waitForLine(game, /^analytics: initialized/);
  assert.ok(!game.lines.some((line) => noSettingsYet.test(line)), game.lines.join("\n"));
  const loaded = await game.page.evaluate(() => new TextDecoder().decode(Module.FS.readFile("/abc-hatch/settings.json")));
  assert.equal(JSON.parse(loaded).FirstTimeRateUs, true);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test("without browser storage the game runs on defaults after one line", async () => {
  const context = await web.browser.createBrowserContext();
  const game = await openGame(web.browser, `${web.server.url}?ads=instant`, {
    context,
    beforeLoad: (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", { get: () => undefined });
    }),
  });
  await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
  const storageLines = game.lines.filter((line) => line.startsWith("BrowserStorage: "));
  assert.deepEqual(storageLines,
                   ["BrowserStorage: the browser keeps no storage here (no IndexedDB); settings last until the page closes"]);
  assert.ok(game.lines.some((line) => noSettingsYet.test(line)));
  assert.deepEqual(game.errors, []);
  await context.close();
});
