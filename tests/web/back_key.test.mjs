// The browser's Back button is the game's back key: on the menu it leaves the game, which a page
// cannot close, so the game stops cleanly (settings kept) and the page offers to play again
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, sleep, useBrowser, waitForLine } from "./browser.mjs";

const web = useBrowser();

test("Back on the menu ends the game and the page offers to play again", async () => {
  const game = await openGame(web.browser, `${web.server.url}?ads=instant`);
  await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
  await sleep(500);
  assert.equal(await game.page.evaluate(() => globalThis.abcExitCode), undefined);
  await game.page.evaluate(() => history.back());
  await game.page.waitForFunction(() => globalThis.abcExitCode === 0, { timeout: 10000 });
  assert.equal(await game.page.$eval("#ended", (element) => getComputedStyle(element).display), "flex");
  // Still on the game's page
  assert.equal(new URL(game.page.url()).search, "?ads=instant");
  assert.deepEqual(game.errors, []);
});
