// The page around the game: the canvas and its pixels, the packages it loads, the console, sound
// after the first touch, the browser's Back button as the back key, and what an ended game leaves
// behind
"use strict";

(function () {
  const canvas = document.getElementById("canvas");

  // The game shows in the largest 4:3 frame the canvas holds
  const frameAspect = 4 / 3;
  // Twice the design width: the HD pictures' own size, beyond which more pixels add no detail
  const largestFrameWidth = 2048;
  // The engine draws the HD pictures in a frame wider than this many pixels
  const hdFrameWidth = 1.25 * 1024;

  // The canvas's store has the screen's own pixels, fewer when its frame would outgrow the
  // largest one: its CSS size (the window) times the density, or times less
  function canvasStore() {
    const box = canvas.getBoundingClientRect();
    const cssFrameWidth = Math.min(box.width, box.height * frameAspect);
    const ratio = Math.min(devicePixelRatio || 1, largestFrameWidth / cssFrameWidth);
    // Floored, so a capped frame never comes out a pixel over; the margin keeps 1024 x 2 at 2048
    return [Math.floor(box.width * ratio + 1e-6), Math.floor(box.height * ratio + 1e-6)];
  }

  globalThis.Module = {
    canvas,
    canvasStore,
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
  };

  // A resize, a page zoom or a move to a screen of another density: the game's window follows.
  // The density is looked at in every animation frame, as a resolution query's change event
  // does not come for every change of it (not for a density set through DevTools, for one)
  const canvasChanged = () => Module._abcWebCanvasChanged && Module._abcWebCanvasChanged();
  window.addEventListener("resize", canvasChanged);
  let density = devicePixelRatio;
  (function watchDensity() {
    if (devicePixelRatio !== density) {
      density = devicePixelRatio;
      canvasChanged();
    }
    requestAnimationFrame(watchDensity);
  })();

  // Browsers hold sound until the page is touched; the game's sound waits in SDL's audio
  // context and starts, music included, with the first touch, click or key. Emscripten's own
  // resume listens for touchstart, which browsers do not count as such a gesture; touchend is
  const unlockEvents = ["touchend", "pointerup", "mousedown", "keydown"];
  function unlockSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    const stopListening = () => {
      for (const name of unlockEvents) document.removeEventListener(name, unlockSound, true);
    };
    if (context.state === "running") return stopListening();
    context.resume().then(() => {
      if (context.state === "running") stopListening();
    }, () => {});
  }
  for (const name of unlockEvents) document.addEventListener(name, unlockSound, true);

  // Back goes to the game as its back key; the page keeps an entry of its own to come back to
  history.pushState({ game: true }, "");
  window.addEventListener("popstate", () => {
    if (Module._abcWebBackKey) Module._abcWebBackKey();
    history.pushState({ game: true }, "");
  });

  // A page cannot close itself: when the child leaves the game from the menu, the game stops
  // cleanly and the page offers to play again
  globalThis.abcGameEnded = (code) => {
    globalThis.abcExitCode = code;
    document.getElementById("ended").style.display = "flex";
  };

  // The HD pictures are a download of their own, fetched before the game starts when the frame
  // it opens in needs them. A page that opened without them keeps the design-size pictures until
  // it is loaded again, whatever its window or density becomes: a phone turned or a window moved
  // to a sharper screen never starts a large download in the middle of a game
  const hdPackage = "@ABC_WEB_HD_PACKAGE@";
  const [storeWidth, storeHeight] = canvasStore();
  const frameWidth = Math.round(Math.min(storeWidth, storeHeight * frameAspect));
  const scripts = hdPackage && frameWidth > hdFrameWidth ? [hdPackage, "abc-hatch.js"] : ["abc-hatch.js"];
  // In this order: the package's loader registers its download before the game's runtime starts
  for (const src of scripts) {
    const script = document.createElement("script");
    script.src = src;
    script.async = false;
    document.body.append(script);
  }
})();
