// The view's frame: the largest 4:3 frame inside the stage, in device
// pixels, at its top, centred across. The browser keeps sizes and places in
// 1/64 CSS pixels: a frame whose sides or place fall between those would be
// painted a fraction of a pixel off, resampled, so each side is the nearest
// count of device pixels below that falls on one. The stage's size is
// measured by the browser as it lays out the page (no layout is read here),
// from the page's first frame on: measured here, before the game's code has
// arrived, the size is known when the game starts, which draws its first
// picture into the view at once.
//
// frame.size is the frame so far ([width, height] or null);
// frame.changed(width, height) is called on every new one.

const stage = document.getElementById("stage");
const view = document.getElementById("view");

export const frame = { size: null, changed: null };

function place(stageWidth, stageHeight) {
  const ratio = window.devicePixelRatio || 1;
  const fits = (n) => {
    const units = (n * 64) / ratio;
    return Math.abs(units - Math.round(units)) < 1e-3;
  };
  const down = (n) => {
    for (let m = n; m > 0; --m) if (fits(m)) return m;
    return n;
  };
  let w, h;
  if (stageWidth * 3 <= stageHeight * 4) {
    w = stageWidth;
    h = Math.floor((stageWidth * 3) / 4);
  } else {
    h = stageHeight;
    w = Math.floor((stageHeight * 4) / 3);
  }
  w = down(Math.max(w, 1));
  h = down(Math.max(h, 1));
  // Its place a whole CSS pixel on a whole device pixel, as its ring is.
  let left = Math.floor((stageWidth - w) / 2 / ratio);
  for (let tries = 0; left > 0 && tries < 64 && !Number.isInteger(left * ratio); ++tries) --left;
  view.style.left = left + "px";
  view.style.top = "0";
  view.style.width = w / ratio + "px";
  view.style.height = h / ratio + "px";
  frame.size = [w, h];
  if (frame.changed) frame.changed(w, h);
}

const measure = new ResizeObserver((entries) => {
  const entry = entries[entries.length - 1];
  const ratio = window.devicePixelRatio || 1;
  const width = Math.round(entry.contentRect.width * ratio);
  const height = Math.round(entry.contentRect.height * ratio);
  // The browser's own count of device pixels where it has one that fits the
  // ratio (an emulated ratio may not reach it).
  const device = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
  if (device && Math.abs(device.inlineSize - width) <= 1 && Math.abs(device.blockSize - height) <= 1)
    place(device.inlineSize, device.blockSize);
  else place(width, height);
});
try {
  measure.observe(stage, { box: "device-pixel-content-box" });
} catch {
  measure.observe(stage);
}
