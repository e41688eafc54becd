// Level A played through the protocol's touch events, as a finger on a tablet would: Play on
// the menu, a swipe of the carousel each way, a tap on the card, the character dragged onto its
// outline, the egg tapped open and a jigsaw piece dragged onto its slot; then Escape, the back
// key, asks whether to leave
import assert from "node:assert/strict";
import { test } from "node:test";
import { drag, openGame, probe, sleep, tap, useBrowser, waitForLine, waitForProbe } from "./browser.mjs";

const web = useBrowser();

const near = (a, b, reach) => Math.hypot(a[0] - b[0], a[1] - b[1]) <= reach;

test("a finger plays level A and Escape opens the exit popup", async () => {
  const game = await openGame(web.browser, `${web.server.url}?ads=instant&seed=4`);
  await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
  // The menu's buttons wait for their entrance
  await sleep(1500);
  const menu = await probe(game);
  await tap(game, menu.play);
  const selection = await waitForProbe(game, "the letter selection", (seen) => seen.screen === "selection");
  assert.equal(selection.cardLetter, 1);

  // A swipe to the left brings B to the middle, one to the right brings A back
  await sleep(1000);
  await drag(game, selection.card, [selection.card[0] - 260, selection.card[1]]);
  await waitForProbe(game, "card B in the middle", (seen) => seen.cardLetter === 2);
  await sleep(800);
  const atB = await probe(game);
  await drag(game, atB.card, [atB.card[0] + 260, atB.card[1]]);
  const atA = await waitForProbe(game, "card A in the middle again", (seen) => seen.cardLetter === 1);
  await sleep(800);
  await tap(game, (await probe(game)).card ?? atA.card);
  let play = await waitForProbe(game, "the play scene of A", (seen) => seen.screen === "play-A");

  // The character: picked up, then carried so that it, not the finger, lands on the outline
  await sleep(1000);
  play = await probe(game);
  const touch = game.page.touchscreen;
  await touch.touchStart(...play.character);
  await sleep(40);
  await touch.touchMove(play.character[0] + 5, play.character[1] + 5);
  await sleep(40);
  const held = await probe(game);
  const lift = [held.characterPoint[0] - held.touch[0], held.characterPoint[1] - held.touch[1]];
  const goal = [play.outline[0] - lift[0], play.outline[1] - lift[1]];
  for (let i = 1; i <= 12; ++i) {
    await touch.touchMove(held.touch[0] + (goal[0] - held.touch[0]) * i / 12,
                          held.touch[1] + (goal[1] - held.touch[1]) * i / 12);
    await sleep(25);
  }
  await touch.touchEnd();
  const placed = await probe(game);
  assert.ok(near(placed.characterPoint, placed.outline, 2), JSON.stringify(placed));

  // The egg grows; taps tear its wrapper and crack it until the pieces fly out
  let taps = 0;
  for (;;) {
    const egg = await waitForProbe(game, "the egg grown, or the pieces out",
                                   (seen) => seen.eggGrown || seen.pieces.length > 0);
    if (egg.pieces.length > 0) break;
    assert.ok(++taps <= 20, "the egg did not open after 20 taps");
    await tap(game, egg.egg);
    await sleep(250);
  }
  assert.ok(taps >= 8, `the egg opened after ${taps} taps`);

  // A piece onto its slot, once it has landed where the hatch threw it; a walking letter may
  // be in the way, so the finger tries again
  const loose = await waitForProbe(game, "the pieces out", (seen) => seen.pieces.length > 0);
  const before = loose.placedPieces;
  for (let attempt = 0; attempt < 5 && (await probe(game)).placedPieces === before; ++attempt) {
    let piece = (await probe(game)).pieces[0];
    for (;;) {
      await sleep(400);
      const now = (await probe(game)).pieces[0];
      if (near(now.piece, piece.piece, 0.5)) break;
      piece = now;
    }
    await drag(game, piece.piece, piece.slot, 14, 25);
    await sleep(500);
  }
  assert.equal((await probe(game)).placedPieces, before + 1);

  // The play scene's banner, shown by the host, was reported back to the game
  assert.ok(game.lines.includes('[sdk] BannerAdLoaded("top") -> delivered to the game'));

  await game.page.keyboard.press("Escape");
  await waitForProbe(game, "the exit popup", (seen) => seen.exitPopupOpen);
  assert.deepEqual(game.errors, []);
});
