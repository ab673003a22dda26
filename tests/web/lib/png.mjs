// Reads the replay driver's PNG files: palette (or grey) images of 1, 2, 4
// or 8 bits a pixel, not interlaced, as one colour index per pixel.
import { readFileSync } from "node:fs";
import { inflateSync } from "node:zlib";

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, indices: Uint8Array(width * height), palette: [[r, g, b], ...] }
export function readIndexedPng(path) {
  const file = readFileSync(path);
  if (!file.subarray(0, 8).equals(signature)) throw new Error(`${path}: not a PNG file`);
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  let palette = [];
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const kind = file.toString("latin1", at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (kind === "PLTE") {
      palette = [];
      for (let i = 0; i + 2 < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (kind === "IDAT") {
      data.push(body);
    } else if (kind === "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (![1, 2, 4, 8].includes(depth) || (type !== 3 && type !== 0) || interlace !== 0)
    throw new Error(`${path}: not an indexed image of 8 bits or fewer (depth ${depth}, type ${type})`);
  const raw = inflateSync(Buffer.concat(data));
  // Rows are filtered byte by byte (a pixel of 8 bits or fewer counts as one
  // byte), then the bytes hold the pixels from the high bits down.
  const stride = Math.ceil((width * depth) / 8);
  const mask = (1 << depth) - 1;
  const indices = new Uint8Array(width * height);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i > 0 ? row[i - 1] : 0, b = previous[i], c = i > 0 ? previous[i - 1] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (predictor === undefined) throw new Error(`${path}: unknown filter ${filter}`);
      row[i] = (line[i] + predictor) & 0xff;
    }
    const out = indices.subarray(y * width, (y + 1) * width);
    for (let x = 0; x < width; ++x) {
      const bit = x * depth;
      out[x] = (row[bit >> 3] >> (8 - depth - (bit & 7))) & mask;
    }
    previous = row;
  }
  return { width, height, indices, palette };
}

// Reads a truecolour PNG of 8 bits a channel (RGB or RGBA, not interlaced),
// as a browser's screenshot is: { width, height, rgb: Uint8Array(3 per pixel) }.
export function readRgbPng(file) {
  if (!file.subarray(0, 8).equals(signature)) throw new Error("not a PNG file");
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const kind = file.toString("latin1", at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (kind === "IDAT") {
      data.push(body);
    } else if (kind === "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (depth !== 8 || (type !== 2 && type !== 6) || interlace !== 0)
    throw new Error(`not a truecolour image of 8 bits a channel (depth ${depth}, type ${type})`);
  const channels = type === 6 ? 4 : 3;
  const stride = width * channels;
  const raw = inflateSync(Buffer.concat(data));
  const rgb = new Uint8Array(width * height * 3);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (predictor === undefined) throw new Error(`unknown filter ${filter}`);
      row[i] = (line[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 3; ++k) rgb[(y * width + x) * 3 + k] = row[x * channels + k];
    previous = row;
  }
  return { width, height, rgb };
}
