// The canvas's store has the screen's own pixels, up to what a frame of twice the design size
// needs, and follows the window and the density without a reload; the HD pictures are fetched
// only by a page whose frame opens wider than 1.25 x 1024 pixels; touches land where the game
// draws at every density
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { openGame, probe, sleep, tap, useBrowser, waitForLine, waitForProbe } from "./browser.mjs";

const web = useBrowser();

const storeSize = (game) => game.page.evaluate(() => {
  const canvas = document.getElementById("canvas");
  return [canvas.width, canvas.height];
});

// The page at a density, with every file it asked for
async function openAt(deviceScaleFactor, width = 1024, height = 768) {
  const requested = [];
  const game = await openGame(web.browser, `${web.server.url}?ads=instant`, {
    beforeLoad: async (page) => {
      await page.setViewport({ width, height, deviceScaleFactor, hasTouch: true, isMobile: false });
      page.on("request", (request) => requested.push(new URL(request.url()).pathname.slice(1)));
    },
  });
  await waitForLine(game, /^analytics: screen Mainscreen/, 60000);
  // The menu's buttons wait for their entrance
  await sleep(1500);
  return { game, requested };
}

async function resizeTo(game, width, height, deviceScaleFactor, store) {
  await game.page.setViewport({ width, height, deviceScaleFactor, hasTouch: true, isMobile: false });
  await game.page.waitForFunction(([w, h]) => {
    const canvas = document.getElementById("canvas");
    return canvas.width === w && canvas.height === h;
  }, { timeout: 5000 }, store).catch(() => {});
  // The game's window takes the store's size at its next frame
  await sleep(300);
}

const hdFiles = (requested) => requested.filter((name) => name.startsWith("hd."));

// How bright each quarter of the page's picture is, in levels of 255, as the screen shows it
async function quarterBrightness(game) {
  const shot = await game.page.screenshot({ encoding: "base64" });
  return game.page.evaluate(async (base64) => {
    const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
    const image = await createImageBitmap(blob);
    const context = new OffscreenCanvas(image.width, image.height).getContext("2d");
    context.drawImage(image, 0, 0);
    const [w, h] = [image.width / 2, image.height / 2];
    return [[0, 0], [w, 0], [0, h], [w, h]].map(([x, y]) => {
      const { data } = context.getImageData(x, y, w, h);
      let sum = 0;
      for (let i = 0; i < data.length; i += 4) sum += data[i] + data[i + 1] + data[i + 2];
      return [image.width, image.height, Math.round(sum / (data.length / 4 * 3))];
    });
  }, shot);
}

async function tapPlay(game) {
  await tap(game, (await probe(game)).play);
  await waitForProbe(game, "the letter selection", (seen) => seen.screen === "selection");
}

const hdPictures = fs.readdirSync(path.join(import.meta.dirname, "../../assets/hd")).sort();

test("at density 2 the store is 2048 x 1536, the HD package came before the game and Play plays", async () => {
  const { game, requested } = await openAt(2);
  assert.deepEqual(await storeSize(game), [2048, 1536]);
  assert.deepEqual(hdFiles(requested).sort(), ["hd.data", "hd.js"]);
  // The game draws over the whole store, not a CSS-sized corner of it: the menu's sky and meadow
  // fill every quarter of the 2048 x 1536 picture
  for (const [width, height, brightness] of await quarterBrightness(game)) {
    assert.deepEqual([width, height], [2048, 1536]);
    assert.ok(brightness > 60, `a quarter of the picture at ${brightness} levels`);
  }
  // Its loader asked before the game's runtime did, and the game has every HD picture
  assert.ok(requested.indexOf("hd.data") < requested.indexOf("abc-hatch.wasm"), requested.join(" "));
  assert.deepEqual(await game.page.evaluate(() => Module.FS.readdir("/assets/hd").filter((name) => !name.startsWith(".")).sort()),
                   hdPictures);
  await tapPlay(game);
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

// The window a page opens in and whether it fetches the HD package: only when its frame comes
// out wider than 1280 pixels
const openings = [
  { css: [1024, 768], density: 1, hd: false },
  { css: [1024, 768], density: 1.25, hd: false },
  { css: [1024, 768], density: 1.3, hd: true },
  // A desktop's full screen at density 1: a 1440 x 1080 frame
  { css: [1920, 1080], density: 1, hd: true },
];

for (const { css, density, hd } of openings) {
  test(`a page opened at ${css.join(" x ")} and density ${density} ${hd ? "fetches" : "does not fetch"} the HD package`, async () => {
    const { game, requested } = await openAt(density, ...css);
    assert.deepEqual(hdFiles(requested).sort(), hd ? ["hd.data", "hd.js"] : []);
    assert.deepEqual(game.errors, []);
    await game.page.close();
  });
}

test("a page opened at density 1 follows a density of 2 at once, and keeps its pictures", async () => {
  const { game, requested } = await openAt(1);
  assert.deepEqual(await storeSize(game), [1024, 768]);
  const menuAtOne = await probe(game);
  await resizeTo(game, 1024, 768, 2, [2048, 1536]);
  assert.deepEqual(await storeSize(game), [2048, 1536]);
  // The same CSS window: the button shows at the same place on the page, and a tap there plays
  const menuAtTwo = await probe(game);
  assert.ok(Math.hypot(menuAtTwo.play[0] - menuAtOne.play[0], menuAtTwo.play[1] - menuAtOne.play[1]) < 0.5,
            `play at ${menuAtTwo.play}, at density 1 at ${menuAtOne.play}`);
  await tapPlay(game);
  assert.deepEqual(hdFiles(requested), []);
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

// CSS window and density, and the store they give: the frame (4:3, in the store's pixels) at most
// 2048 x 1536, the rest of the store around it at the same ratio
const windows = [
  { css: [1024, 768], density: 1.5, store: [1536, 1152] },
  { css: [1024, 768], density: 1.9, store: [1945, 1459] },
  { css: [1024, 768], density: 2.1, store: [2048, 1536] },
  { css: [1024, 768], density: 3, store: [2048, 1536] },
  // A wide window: its frame is 1024 CSS pixels wide, so ratio 2, and the sides as well
  { css: [1366, 768], density: 3, store: [2732, 1536] },
  // A tablet turned: a 768-pixel frame, ratio 2 under the cap of 2.67
  { css: [768, 1024], density: 2, store: [1536, 2048] },
  // A large window at density 1: a 1600-pixel frame has its pixels; a 2400-pixel one gets fewer
  { css: [2400, 1200], density: 1, store: [2400, 1200] },
  { css: [3200, 1800], density: 1, store: [2730, 1536] },
];

// Where a point given as a fraction of the 4:3 frame shows in a CSS window
function inFrame([fx, fy], [width, height]) {
  const frame = [Math.min(width, height * 4 / 3), Math.min(width * 3 / 4, height)];
  return [(width - frame[0]) / 2 + fx * frame[0], (height - frame[1]) / 2 + fy * frame[1]];
}

test("the store follows the window and the density, capped at a 2048 x 1536 frame, and touches land", async () => {
  const { game } = await openAt(2);
  // The 1024 x 768 window is all frame
  const opened = (await probe(game)).play;
  const play = [opened[0] / 1024, opened[1] / 768];
  const seen = [];
  for (const { css, density, store } of windows) {
    await resizeTo(game, css[0], css[1], density, store);
    seen.push(`${css.join("x")}@${density}: ${(await storeSize(game)).join("x")}`);
  }
  assert.deepEqual(seen, windows.map(({ css, density, store }) => `${css.join("x")}@${density}: ${store.join("x")}`));
  // A store smaller than the CSS window, then one larger: the button lies where the frame puts
  // it on the page, and a tap there plays
  for (const { css, density, store } of [windows.at(-1), windows[4]]) {
    await resizeTo(game, css[0], css[1], density, store);
    const shown = (await probe(game)).play;
    const expected = inFrame(play, css);
    assert.ok(Math.hypot(shown[0] - expected[0], shown[1] - expected[1]) < 1.5,
              `${css.join("x")}@${density}: play at ${shown}, expected ${expected}`);
  }
  await tapPlay(game);
  assert.deepEqual(game.errors, []);
  await game.page.close();
});
