// A picture missing from the server's package, or broken in it, gives the desktop's placeholder
// and its one log line naming the picture; the game goes on to the menu
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { openGame, site, useBrowser, waitForLine } from "./browser.mjs";

const web = useBrowser();
const picture = "Loding_Screen_Title.png";

// The package's table of contents in the loader names each file with its place in the package
function packageEntry(loader) {
  const entry = new RegExp(`\\{"filename":\\s*"/assets/${picture.replace(".", "\\.")}",\\s*"start":\\s*(\\d+),\\s*"end":\\s*(\\d+)[^}]*\\},?`);
  const found = entry.exec(loader);
  assert.ok(found, `no ${picture} in the package`);
  return { text: found[0], start: Number(found[1]), end: Number(found[2]) };
}

// What the server sends instead of the built files
const damages = [
  {
    what: "missing",
    line: `TextureCache: missing picture ${picture}`,
    serve(name, data, entry) {
      return name === "abc-hatch.js" ? Buffer.from(data.toString().replace(entry.text, "")) : data;
    },
  },
  {
    what: "broken",
    line: new RegExp(`^TextureCache: cannot decode ${picture.replace(".", "\\.")}: `),
    serve(name, data, entry) {
      if (name !== "abc-hatch.data") return data;
      const copy = Buffer.from(data);
      copy.fill(0x42, entry.start, entry.end);
      return copy;
    },
  },
];

for (const damage of damages) {
  test(`a ${damage.what} picture shows the placeholder after one line`, async () => {
    const loader = fs.readFileSync(path.join(site, "abc-hatch.js"));
    const entry = packageEntry(loader.toString());
    const game = await openGame(web.browser, `${web.server.url}?ads=instant`, {
      beforeLoad: async (page) => {
        await page.setRequestInterception(true);
        page.on("request", (request) => {
          const name = new URL(request.url()).pathname.slice(1) || "index.html";
          const file = path.join(site, name);
          if (!fs.existsSync(file)) return request.continue();
          request.respond({
            status: 200,
            contentType: name.endsWith(".wasm") ? "application/wasm" : undefined,
            body: damage.serve(name, fs.readFileSync(file), entry),
          });
        });
      },
    });
    await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
    const named = game.lines.filter((line) => line.includes(picture));
    assert.equal(named.length, 1, named.join("\n"));
    if (typeof damage.line === "string") assert.equal(named[0], damage.line);
    else assert.match(named[0], damage.line);
    assert.deepEqual(game.errors, []);
    await game.page.close();
  });
}
