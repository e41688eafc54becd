// The address's options are the command line's: ?autoplay&fast plays all 26 levels through the
// page with fixed frames, printing the simulator's lines, ?monkey runs the monkey; bad options
// print the usage
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, useBrowser } from "./browser.mjs";

const web = useBrowser();

async function ended(game, timeoutMs) {
  await game.page.waitForFunction(() => globalThis.abcExitCode !== undefined, { timeout: timeoutMs });
  return game.page.evaluate(() => globalThis.abcExitCode);
}

test("?autoplay&fast plays every level to its end", async () => {
  const game = await openGame(web.browser, `${web.server.url}?autoplay&fast&seed=11`);
  assert.equal(await ended(game, 240000), 0, game.lines.slice(-20).join("\n"));
  const levels = game.lines.filter((line) => /^level \d+ /.test(line));
  assert.equal(levels.length, 26, levels.join("\n"));
  levels.forEach((line, i) => assert.match(line, new RegExp(`^level ${i + 1} [A-Z]+ done stars=[123] game_time=\\d+\\.\\ds$`)));
  assert.ok(game.lines.includes("autoplay: 26 levels, 0 failed"));
  assert.deepEqual(game.errors, []);
  // The page shows what a finished game leaves
  assert.equal(await game.page.$eval("#ended", (element) => getComputedStyle(element).display), "flex");
  await game.page.close();
});

test("?levels and ?seed choose the letters and make the run repeat", async () => {
  const runs = [];
  for (let i = 0; i < 2; ++i) {
    const game = await openGame(web.browser, `${web.server.url}?autoplay&fast&levels=24-26&seed=5`);
    assert.equal(await ended(game, 120000), 0);
    runs.push(game.lines.filter((line) => /^(level \d+|autoplay:) /.test(line)));
    await game.page.close();
  }
  assert.deepEqual(runs[0].map((line) => line.split(" ").slice(0, 4).join(" ")),
                   ["level 24 XRAY done", "level 25 YACHT done", "level 26 ZEBRA done", "autoplay: 3 levels, 0"]);
  assert.deepEqual(runs[1], runs[0]);
});

test("?monkey sends its events with the invariants checked, launching the game again", async () => {
  const game = await openGame(web.browser, `${web.server.url}?monkey=2500&seed=7&fast`);
  assert.equal(await ended(game, 180000), 0, game.lines.slice(-10).join("\n"));
  const report = game.lines.find((line) => line.startsWith("monkey: "));
  assert.match(report, /^monkey: 2500 events .* seed 7: no invariant broken$/);
  assert.match(report, / ([2-9]|[1-9]\d+) launches,/);
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

const badOptions = [
  ["?autoplay&levels=0-3", /levels/],
  ["?turbo", /turbo/],
  ["?headless&autoplay", /\?fast/],
  ["?window=800x600", /browser's/],
];
for (const [query, named] of badOptions) {
  test(`${query} is refused with the usage`, async () => {
    const game = await openGame(web.browser, web.server.url + query);
    assert.equal(await ended(game, 30000), 2);
    const refusal = game.lines.find((line) => line.startsWith("abc-hatch: "));
    assert.match(refusal, named);
    assert.ok(game.lines.some((line) => line.includes("--autoplay")), "no usage printed");
    await game.page.close();
  });
}
