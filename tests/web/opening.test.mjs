// The page opens on the game's loading screen, reaches the menu with nothing wrong in the
// console, and its host answers through the bridge as the desktop host does in each ads mode
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, probe, useBrowser, waitForLine, waitForProbe } from "./browser.mjs";

const web = useBrowser();

test("the page shows the loading screen, then the menu, with no console error", async () => {
  const game = await openGame(web.browser, web.server.url);
  await waitForLine(game, /^SdlRenderer: /);
  await waitForProbe(game, "the loading screen", (seen) => seen.screen === "loading");
  await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
  const menu = await probe(game);
  assert.equal(menu.screen, "menu");
  // The canvas fills the window
  const canvas = await game.page.evaluate(() => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    return [box.width, box.height, innerWidth, innerHeight];
  });
  assert.deepEqual(canvas.slice(0, 2), canvas.slice(2));
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

// What the mode says of itself, and how it answers the menu's icon ad, a call with arguments
const modes = [
  { query: "", mode: "quiet", icon: /^icon ad removed$/ },
  { query: "?ads=instant", mode: "instant", icon: /^icon ad shown at \(\d+, \d+\), 100 x 100 px$/ },
  { query: "?ads=loud", mode: "quiet", icon: /^icon ad removed$/, warning: 'unknown ads mode "loud", using quiet' },
];
for (const { query, mode, icon, warning } of modes) {
  test(`the host in the page answers as the desktop host in ${query || "the default mode"}`, async () => {
    const game = await openGame(web.browser, web.server.url + query);
    // The loading screen waits for the interstitial, which every mode here has in time
    await waitForLine(game, /^\[host\] isLoadinterstitialAd\(\) -> "YES"$/, 30000);
    assert.ok(game.lines.includes(`[sdk] ads mode ${mode}`), game.lines.join("\n"));
    if (warning) assert.ok(game.lines.includes(`[sdk] ${warning}`));
    const iconAd = await waitForLine(game, /^\[host\] showIconAd\(/, 30000);
    assert.match(iconAd.split(" -> ")[1], icon);
    assert.deepEqual(game.errors, []);
    await game.page.close();
  });
}
