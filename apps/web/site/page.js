// The page around the game: the canvas, the console, sound after the first touch, the browser's
// Back button as the back key, and what an ended game leaves behind
"use strict";

(function () {
  const canvas = document.getElementById("canvas");

  globalThis.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
  };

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
})();
