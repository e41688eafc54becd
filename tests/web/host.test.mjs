// The page's host behind the bridge's JNI calls: its callbacks reach the game's native methods as
// the JVM's would, and a host method that throws is logged once by the bridge and leaves nothing
// pending, so the next calls go through
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, useBrowser, waitForLine } from "./browser.mjs";

const web = useBrowser();

test("the host's callbacks are delivered to the game's natives", async () => {
  const game = await openGame(web.browser, `${web.server.url}?ads=instant`);
  await waitForLine(game, /^\[sdk\] PromoDeckOnRewardADLoaded\(\) -> delivered to the game$/);
  await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
  assert.ok(!game.lines.some((line) => line.includes("library is not loaded")), game.lines.join("\n"));
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

test("a host method that throws is logged once and the game goes on", async () => {
  const game = await openGame(web.browser, `${web.server.url}?ads=instant`, {
    // The host as the page defines it, with its first interstitial query throwing
    beforeLoad: (page) => page.evaluateOnNewDocument(() => {
      let host;
      Object.defineProperty(globalThis, "abcHost", {
        get: () => host,
        set: (value) => {
          let thrown = false;
          const call = value.call;
          host = {
            has: value.has,
            call(className, method, descriptor, args) {
              if (method === "isLoadinterstitialAd" && !thrown) {
                thrown = true;
                throw new Error("the SDK is not ready");
              }
              return call(className, method, descriptor, args);
            },
          };
        },
      });
    }),
  });
  await waitForLine(game, /^analytics: screen Mainscreen/, 30000);
  const reported = game.lines.filter((line) => line.startsWith("JNI: "));
  assert.deepEqual(reported, ["JNI: org/abchatch/promodeck/PromoDeckBridge.isLoadinterstitialAd threw " +
                              "java.lang.RuntimeException: the SDK is not ready"]);
  assert.ok(game.lines.includes('[host] isLoadinterstitialAd() -> "YES"'));
  assert.deepEqual(game.errors, []);
  await game.page.close();
});
