// A tablet's browser: the canvas follows the window when the tablet is turned on its side, the
// game shows in the centred 4:3 frame and touches are mapped through it; sound is held until the
// first touch, then plays; a hidden tab is an app in the background
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, probe, sleep, tap, useBrowser, waitForLine, waitForProbe } from "./browser.mjs";

const web = useBrowser();

const canvasSize = (game) => game.page.evaluate(() => {
  const canvas = document.getElementById("canvas");
  return [canvas.width, canvas.height];
});

test("turned to portrait, the canvas fills the window, the game its 4:3 frame, and Play still plays", async () => {
  const game = await openGame(web.browser, `${web.server.url}?ads=instant`);
  await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
  assert.deepEqual(await canvasSize(game), [1024, 768]);
  const landscape = await probe(game);

  await game.page.setViewport({ width: 768, height: 1024, hasTouch: true });
  await game.page.waitForFunction(() => document.getElementById("canvas").width === 768, { timeout: 5000 });
  assert.deepEqual(await canvasSize(game), [768, 1024]);
  await sleep(1500);
  // The game keeps its 4:3 frame, centred: 768 x 576 pixels, 224 from the top
  const portrait = await probe(game);
  const expected = [landscape.play[0] * 0.75, 224 + landscape.play[1] * 0.75];
  assert.ok(Math.hypot(portrait.play[0] - expected[0], portrait.play[1] - expected[1]) < 1,
            `play at ${portrait.play}, expected ${expected}`);
  await tap(game, portrait.play);
  await waitForProbe(game, "the letter selection", (seen) => seen.screen === "selection");
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

// Headless Chromium does not hold sound itself, so the test holds it as a tablet's browser does
test("sound held until the first touch plays from then on", async () => {
  const game = await openGame(web.browser, `${web.server.url}?ads=instant`);
  await waitForLine(game, /^SdlAudioBackend: emscripten driver/);
  await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
  await sleep(500);
  assert.equal(await game.page.evaluate(() => Module.SDL2.audioContext.state), "suspended");
  await tap(game, [20, 700]);
  await game.page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 5000 });
  // The game's mix reaches the context: its clock runs
  const before = await game.page.evaluate(() => Module.SDL2.audioContext.currentTime);
  await sleep(500);
  assert.ok(await game.page.evaluate(() => Module.SDL2.audioContext.currentTime) > before);
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

test("a hidden tab sends the game to the background at once, and it comes back when shown", async () => {
  const game = await openGame(web.browser, `${web.server.url}?ads=instant`);
  await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
  assert.equal((await probe(game)).animating, true);
  const other = await web.browser.newPage();
  await other.goto("about:blank");
  await other.bringToFront();
  assert.equal(await game.page.evaluate(() => document.visibilityState), "hidden");
  // No animation frame comes to a hidden page: the game went to the background in the event
  assert.equal((await probe(game)).animating, false);
  await game.page.bringToFront();
  await waitForProbe(game, "the game running again", (seen) => seen.animating);
  await other.close();
  assert.deepEqual(game.errors, []);
  await game.page.close();
});
