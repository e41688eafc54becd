// SDL's window on the page is the canvas's store, in the store's own pixels: WebPlatform sizes it
// as the page asks (the screen's density, capped) and SDL scales the browser's CSS-pixel events
// to it. A window asked for at high density would have SDL multiply that size again by the whole
// density, so SDL counts one pixel a point here
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return 1;
  },
});
