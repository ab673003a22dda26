// The picture the player sees (#view), read back, against the screen
// (#screen, 1:1) scaled as the game scales it: every screen pixel an even
// block, its edges blended with the neighbour over at most one device
// pixel. A view that stopped updating, or that shows another picture, fails.

// Per window pixel along one axis: the screen pixel it shows, the one it
// blends with and the weight of that one (of 256).
function sharpTaps(source, dest) {
  const taps = [];
  const k = Math.max(1, Math.floor((dest + source - 1) / source));
  const enlarged = source * k;
  const clamp = (v) => Math.min(Math.max(v, 0), enlarged - 1);
  for (let j = 0; j < dest; ++j) {
    const num = (2 * j + 1) * enlarged - dest, den = 2 * dest;
    const a = num >= 0 ? Math.floor(num / den) : -1;
    let first = Math.floor(clamp(a) / k), second = Math.floor(clamp(a + 1) / k), weight = 0;
    if (second !== first) weight = Math.floor(((num - a * den) * 256 + Math.floor(den / 2)) / den);
    if (weight === 256) first = second;
    if (weight === 0 || weight === 256) {
      weight = 0;
      second = first;
    }
    taps.push({ first, second, weight });
  }
  return taps;
}

const mix = (a, b, weight) => (a * (256 - weight) + b * weight + 128) >> 8;

// Both canvases' pixels as RGBA bytes.
async function readCanvases(page) {
  const { screen, view } = await page.evaluate(() => {
    const read = (id) => {
      const canvas = document.getElementById(id);
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let binary = "";
      for (let i = 0; i < data.length; i += 0x8000)
        binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return { width: canvas.width, height: canvas.height, rgba: btoa(binary) };
    };
    return { screen: read("screen"), view: read("view") };
  });
  for (const c of [screen, view]) c.rgba = Buffer.from(c.rgba, "base64");
  return { screen, view };
}

// Fails, naming `what` and the first view pixels that differ, unless the
// view shows the screen scaled to the view's size.
export async function assertViewShowsScreen(page, what) {
  const { screen, view } = await readCanvases(page);
  const across = sharpTaps(screen.width, view.width), down = sharpTaps(screen.height, view.height);
  const at = (x, y, c) => screen.rgba[4 * (y * screen.width + x) + c];
  const differing = [];
  let count = 0;
  for (let y = 0; y < view.height; ++y) {
    const v = down[y];
    for (let x = 0; x < view.width; ++x) {
      const h = across[x];
      for (let c = 0; c < 3; ++c) {
        const top = mix(at(h.first, v.first, c), at(h.second, v.first, c), h.weight);
        const bottom = mix(at(h.first, v.second, c), at(h.second, v.second, c), h.weight);
        const expected = mix(top, bottom, v.weight);
        const shown = view.rgba[4 * (y * view.width + x) + c];
        if (shown === expected) continue;
        if (++count <= 8) differing.push(`(${x},${y}) channel ${c}: ${shown}, the screen scaled ${expected}`);
        break;
      }
    }
  }
  if (count > 0) {
    throw new Error(`${what}: ${count} pixels of the ${view.width} x ${view.height} view differ from ` +
                    `the screen scaled, first ${differing.join("; ")}`);
  }
}
