// The page draws what the desktop build draws: the same seeded autoplay of level A, pictured by
// both at the same frames, gives the same menu, the same first frame of A and the same assembled
// jigsaw within a small tolerance (WebGL in SwiftShader against Mesa's OpenGL: edges and
// filtering differ by a few levels). The frames between depend on shuffles, which the web's C++
// library does differently from the desktop's, so the pieces fly elsewhere there
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { test } from "node:test";
import { openGame, pageFiles, useBrowser } from "./browser.mjs";

// Mean difference per channel, in levels of 255, and the share of pixels off by more than 48
const kMeanTolerance = 1.0;
const kFarShareTolerance = 0.001;
const compared = ["scene-menu", "scene-play-A", "A-letters-done"];

const web = useBrowser();

const byPhase = (files) => new Map([...files].map(([name, data]) => [name.replace(/^\d+-|\.png$/g, ""), data]));

// Both pictures decoded by the browser and compared pixel by pixel
async function difference(page, a, b) {
  return page.evaluate(async (first, second) => {
    const pixels = async (base64) => {
      const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
      const image = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await pixels(first), await pixels(second)];
    if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
    let sum = 0;
    let far = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(x.data[i + c] - y.data[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) ++far;
    }
    const count = x.width * x.height;
    return { mean: sum / (count * 3), farShare: far / count };
  }, a.toString("base64"), b.toString("base64"));
}

test("the menu, A's first frame and A's jigsaw look as on the desktop", async () => {
  const nativeDir = path.join(process.env.ABC_WEB_WORK, "native");
  fs.rmSync(nativeDir, { recursive: true, force: true });
  await promisify(execFile)(process.env.ABC_NATIVE_SIM,
    ["--headless", "--autoplay", "--levels", "1-1", "--seed", "1", "--screenshots", nativeDir,
     "--data-dir", path.join(process.env.ABC_WEB_WORK, "native-data")]);
  const native = byPhase(new Map(fs.readdirSync(nativeDir).map((name) => [name, fs.readFileSync(path.join(nativeDir, name))])));

  const game = await openGame(web.browser, `${web.server.url}?autoplay&fast&levels=1-1&seed=1&screenshots=/shots`);
  await game.page.waitForFunction(() => globalThis.abcExitCode === 0, { timeout: 120000 });
  const shots = byPhase(await pageFiles(game, "/shots"));

  for (const phase of compared) {
    assert.ok(native.has(phase) && shots.has(phase), `${phase}: native ${[...native.keys()]}, web ${[...shots.keys()]}`);
    const seen = await difference(game.page, native.get(phase), shots.get(phase));
    fs.writeFileSync(path.join(process.env.ABC_WEB_WORK, `web-${phase}.png`), shots.get(phase));
    assert.ok(seen.mean <= kMeanTolerance && seen.farShare <= kFarShareTolerance,
              `${phase} differs from the desktop's: ${JSON.stringify(seen)}`);
  }
  assert.deepEqual(game.errors, []);
});
