// Checks the whole of what `tavik-replay --describe` prints for each file of
// tests/data/puzzles/ against what a peer's crossword parser
// (@xwordly/xword-parser, pinned in package-lock.json) makes of it:
//     node tests/puzzles/check.mjs TAVIK-REPLAY DATA-DIR
// Without the packages (npm ci in tests/puzzles) it says "skipped: ..." and
// passes, unless TAVIK_PEERS_REQUIRED=1.
//
// Where the peer reads a file otherwise than its format says, the check says
// how it takes the peer's reading:
// - a .puz file's clues stand in the order of their numbers, a number's
//   across clue before its down clue; the peer gives the first texts to the
//   across words and the rest to the down words. Its texts are taken in the
//   file's order and given to the words in the format's order.
// - the peer leaves HTML in .ipuz texts; they are compared as plain text
//   (tags removed, a line break a space, references decoded by `he`).
// - the peer reads a version 2.0 .puz file's strings as ISO-8859-1 too;
//   its texts are turned back into the file's bytes and read as UTF-8.
// - the peer does not unlock a locked .puz: its solution is expected null.
import fs from 'fs';
import path from 'path';
import { execFileSync } from 'child_process';
import { isDeepStrictEqual } from 'util';

const [replay, dataDir] = process.argv.slice(2);
if (!replay || !dataDir) {
    console.error('usage: node check.mjs TAVIK-REPLAY DATA-DIR');
    process.exit(2);
}
let parse, he;
try {
    ({ parse } = await import('@xwordly/xword-parser'));
    he = (await import('he')).default;
} catch (error) {
    const message = `skipped: the peer packages are not installed (npm ci in tests/puzzles): ${error.message}`;
    if (process.env.TAVIK_PEERS_REQUIRED === '1') {
        console.error(message.replace('skipped: ', ''));
        process.exit(1);
    }
    console.log(message);
    process.exit(0);
}

// Files the peer cannot read as their format says, each with the reason;
// the C++ tests check them.
const notForThePeer = {
    'forms-5x5.ipuz': 'the peer reads neither "ipuz(...)", a block character of the file\'s own, named styles, answers as objects nor directions with labels',
};

const plain = text => he.decode(String(text ?? '').replace(/<br\s*\/?>/gi, ' ').replace(/<[^>]*>/g, ''));
const fold = answer => answer.normalize('NFD').replace(/\p{M}/gu, '').toUpperCase();

function expectedFromPeer(file, bytes) {
    const p = parse(bytes, { filename: file });
    const puz = file.endsWith('.puz');
    const version2 = puz && bytes.toString('latin1', bytes.indexOf('ACROSS&DOWN') + 22, bytes.indexOf('ACROSS&DOWN') + 23) >= '2';
    const text = !puz ? plain
        : version2 ? (t => Buffer.from(String(t ?? ''), 'latin1').toString('utf8'))
        : (t => String(t ?? ''));
    const { width, height, cells } = p.grid;
    const black = (r, c) => r < 0 || c < 0 || r >= height || c >= width || cells[r][c].isBlack;
    const at = new Map();
    const numbers = [];
    cells.forEach((row, r) => row.forEach((cell, c) => {
        if (!cell.isBlack && cell.number) {
            numbers.push([r + 1, c + 1, cell.number]);
            at.set(cell.number, [r, c]);
        }
    }));
    const entry = (clue, dr, dc) => {
        const [r, c] = at.get(clue.number) ?? [-1, -1];
        let length = 0;
        while (!black(r + dr * length, c + dc * length)) length++;
        return { number: clue.number, row: r + 1, column: c + 1, length, clue: text(clue.text) };
    };
    const across = p.clues.across.map(c => entry(c, 0, 1));
    const down = p.clues.down.map(c => entry(c, 1, 0));
    if (puz) {
        const texts = [...p.clues.across, ...p.clues.down].map(c => text(c.text));
        const order = [...across.map(e => [e, 0]), ...down.map(e => [e, 1])]
            .sort((a, b) => a[0].number - b[0].number || a[1] - b[1]);
        order.forEach(([e], i) => { e.clue = texts[i]; });
    }
    const locked = puz && bytes.readUInt16LE(bytes.indexOf('ACROSS&DOWN') - 2 + 0x32) !== 0;
    return {
        width, height,
        grid: cells.map(row => row.map(c => c.isBlack ? '#' : '.').join('')),
        numbers, across, down,
        solution: locked ? null : cells.map(row => row.map(c => c.isBlack ? '#' : fold(c.solution)[0]).join('')),
        circled: cells.flatMap((row, r) => row.flatMap((c, k) => c.isCircled && !c.isBlack ? [[r + 1, k + 1]] : [])),
        title: text(p.title), author: text(p.author), copyright: text(p.copyright), notes: text(p.notes),
    };
}

function differences(ours, peer, where = '') {
    if (isDeepStrictEqual(ours, peer)) return [];
    if (typeof ours !== 'object' || typeof peer !== 'object' || ours === null || peer === null)
        return [`${where}: tavik ${JSON.stringify(ours)}, peer ${JSON.stringify(peer)}`];
    const keys = new Set([...Object.keys(ours), ...Object.keys(peer)]);
    return [...keys].flatMap(k => differences(ours[k], peer[k], `${where}.${k}`)).slice(0, 10);
}

let failures = 0, checked = 0;
const saves = new Map();
for (const name of fs.readdirSync(dataDir).sort()) {
    if (!/\.(puz|ipuz)$/.test(name)) continue;
    const file = path.join(dataDir, name);
    const described = JSON.parse(execFileSync(replay, ['--describe', file], { encoding: 'utf8' }));
    const { save, ...ours } = described;
    const base = name.replace(/\.(puz|ipuz)$/, '');
    if (saves.has(base) && saves.get(base) !== save) {
        console.error(`FAIL ${name}: save ${save}, but the same puzzle in the other format has ${saves.get(base)}`);
        failures++;
    }
    saves.set(base, save);
    if (notForThePeer[name]) {
        console.log(`not for the peer: ${name}: ${notForThePeer[name]}`);
        continue;
    }
    const peer = expectedFromPeer(name, fs.readFileSync(file));
    const diff = differences(ours, peer);
    checked++;
    if (diff.length) {
        failures++;
        console.error(`FAIL ${name}:\n  ${diff.join('\n  ')}`);
    } else {
        console.log(`ok ${name}: ${ours.width} x ${ours.height}, ${ours.across.length} across, ${ours.down.length} down`);
    }
}
if (checked === 0) {
    console.error(`no puzzle files in ${dataDir}`);
    process.exit(1);
}
console.log(`${checked} files checked against the peer, ${failures} failed`);
process.exit(failures ? 1 : 0);
