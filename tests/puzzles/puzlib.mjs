// .puz helpers for the fixtures and the peer test: the format's checksums,
// the usual numbering, and the changes made to what the peer writer wrote.

// The format's checksum: rotate right one bit, add the byte.
export function checksum(bytes, sum = 0) {
    for (const b of bytes) {
        sum = (sum & 1) ? ((sum >>> 1) | 0x8000) : (sum >>> 1);
        sum = (sum + b) & 0xFFFF;
    }
    return sum;
}

// Across and down words of rows ('#' a block), numbered by the usual rule;
// rows and columns from 1.
export function numberGrid(rows) {
    const h = rows.length, w = rows[0].length;
    const white = (r, c) => r >= 0 && c >= 0 && r < h && c < w && rows[r][c] !== '#';
    const across = [], down = [];
    let n = 0;
    for (let r = 0; r < h; r++) {
        for (let c = 0; c < w; c++) {
            const a = white(r, c) && !white(r, c - 1) && white(r, c + 1);
            const d = white(r, c) && !white(r - 1, c) && white(r + 1, c);
            if (!a && !d) continue;
            n++;
            if (a) { let l = 0; while (white(r, c + l)) l++; across.push({ number: n, row: r + 1, column: c + 1, length: l }); }
            if (d) { let l = 0; while (white(r + l, c)) l++; down.push({ number: n, row: r + 1, column: c + 1, length: l }); }
        }
    }
    return { across, down };
}

// Where the parts of a .puz file lie.
export function layout(buf) {
    const width = buf[0x2C], height = buf[0x2D], clues = buf.readUInt16LE(0x2E);
    const n = width * height;
    let at = 0x34 + 2 * n;
    const strings = [];
    for (let i = 0; i < clues + 4; i++) {
        const end = buf.indexOf(0, at);
        strings.push(buf.subarray(at, end));
        at = end + 1;
    }
    return { width, height, n, clues, stringsStart: 0x34 + 2 * n, strings, end: at };
}

// Sets the header's checksums from what the file holds, as the format
// defines them.
export function rechecksum(buf) {
    const l = layout(buf);
    const [title, author, copyright, ...rest] = l.strings;
    const clues = rest.slice(0, l.clues), notes = rest[l.clues];
    const nul = Buffer.from([0]);
    const stringsSum = (sum) => {
        for (const s of [title, author, copyright]) if (s.length) sum = checksum(Buffer.concat([s, nul]), sum);
        for (const c of clues) sum = checksum(c, sum);
        if (notes.length) sum = checksum(Buffer.concat([notes, nul]), sum);
        return sum;
    };
    const solution = buf.subarray(0x34, 0x34 + l.n), state = buf.subarray(0x34 + l.n, 0x34 + 2 * l.n);
    const cib = checksum(buf.subarray(0x2C, 0x34));
    buf.writeUInt16LE(cib, 0x0E);
    buf.writeUInt16LE(stringsSum(checksum(state, checksum(solution, cib))), 0);
    const sums = [cib, checksum(solution), checksum(state), stringsSum(0)];
    const mask = 'ICHEATED';
    for (let i = 0; i < 4; i++) {
        buf[0x10 + i] = mask.charCodeAt(i) ^ (sums[i] & 0xFF);
        buf[0x14 + i] = mask.charCodeAt(4 + i) ^ (sums[i] >>> 8);
    }
    return buf;
}

// The file with extra sections added after its strings.
export function withSections(bytes, sections) {
    const parts = [Buffer.from(bytes)];
    for (const [name, data] of sections) {
        const head = Buffer.alloc(8);
        head.write(name, 0, 'latin1');
        head.writeUInt16LE(data.length, 4);
        head.writeUInt16LE(checksum(data), 6);
        parts.push(head, data, Buffer.from([0]));
    }
    return Buffer.concat(parts);
}

// The file locked: its solution's letters shifted (not the locking scheme
// solvers use, which the reader never needs), the header marked scrambled
// and given the checksum of the real solution, column by column without
// the blocks.
export function relocked(bytes, rows) {
    const buf = Buffer.from(bytes);
    const h = rows.length, w = rows[0].length;
    let byColumn = '';
    for (let c = 0; c < w; c++) for (let r = 0; r < h; r++) if (rows[r][c] !== '#') byColumn += rows[r][c];
    buf.writeUInt16LE(checksum(Buffer.from(byColumn, 'latin1')), 0x1E);
    buf.writeUInt16LE(4, 0x32);
    for (let i = 0; i < w * h; i++) {
        const v = buf[0x34 + i];
        if (v !== 0x2E) buf[0x34 + i] = 0x41 + (v - 0x41 + 3 + i % 5) % 26;
    }
    return rechecksum(buf);
}

// The file as version 2.0, its strings replaced by these in UTF-8.
export function asVersion2(bytes, s) {
    const buf = Buffer.from(bytes);
    const l = layout(buf);
    const strings = [s.title, s.author, s.copyright, ...s.clues, s.notes]
        .map(t => Buffer.concat([Buffer.from(t, 'utf8'), Buffer.from([0])]));
    const out = Buffer.concat([buf.subarray(0, l.stringsStart), ...strings, buf.subarray(l.end)]);
    out.write('2.0\0', 0x18, 'latin1');
    out.writeUInt16LE(s.clues.length, 0x2E);
    return rechecksum(out);
}
