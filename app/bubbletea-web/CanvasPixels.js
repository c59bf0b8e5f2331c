// The canvas's pixels per CSS pixel, which SDL takes for the device's pixel ratio when it sizes
// the canvas's backing store: as it opens its window and whenever the page is resized. At a
// phone's own ratio (2.6, 3) the game would draw its whole picture at 1080x1920 pixels or more
// each frame, which a mid-range phone cannot keep up with (docs/web.md has the figures):
// the ratio is the device's, but never so high that the game's upright 9:16 picture, letterboxed
// in the canvas, is drawn more than kPictureHeight pixels tall, nor below one pixel a CSS pixel.
// The canvas keeps the page's size and the browser scales it; the game draws its labels at the
// size it draws the picture, so they stay as sharp as the picture is. SDL reports the pointer and
// the fingers in CSS pixels, which the game maps through its window's size in CSS pixels too, so
// they land where they did.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    const kPictureHeight = 1536;
    const device = window.devicePixelRatio || 1;
    const canvas = Module['canvas'];
    const width = canvas.clientWidth;
    const height = canvas.clientHeight;
    if (!(width > 0 && height > 0)) return device;
    const pictureHeight = Math.min(height, width * 16 / 9);
    return Math.min(device, Math.max(1, kPictureHeight / pictureHeight));
  },
});
