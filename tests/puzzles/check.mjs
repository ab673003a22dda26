// Checks the whole of what `tavik-replay --describe` prints for each file of
// tests/data/puzzles/ against what the peers' crossword parsers make of it
// (pinned in package-lock.json): @xwordly/xword-parser for .puz, .ipuz,
// .jpz (a zipped one unzipped here first) and .xd, and xd-crossword-tools
// for .xd; no peer reads the <ACROSS PUZZLE> text format (.txt). The files
// of one name (NAME.puz, NAME.ipuz, NAME.jpz, NAME.zipped.jpz, NAME.xd,
// NAME.txt) are one puzzle: tavik must describe them alike.
//     node tests/puzzles/check.mjs TAVIK-REPLAY DATA-DIR
// Without the packages (npm ci in tests/puzzles) it says "skipped: ..." and
// passes, unless TAVIK_PEERS_REQUIRED=1.
//
// Where a peer reads a file otherwise than its format says, the check says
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
// Where a peer is wrong, the check says so in a line "peer wrong: ..." and
// takes the file's own meaning in its place:
// - @xwordly/xword-parser takes a .jpz clue's word id for its number, drops
//   the text inside its elements (<i>...</i>) and reads no <description> as
//   notes; in .xd it leaves rebus
//   keys in the solution, circles no square and keeps the clues' markup.
// - xd-crossword-tools reads no notes section of an .xd file laid out
//   without "## " headers.
import fs from 'fs';
import os from 'os';
import path from 'path';
import { execFileSync } from 'child_process';
import { isDeepStrictEqual } from 'util';
import zlib from 'zlib';

const [replay, dataDir] = process.argv.slice(2);
if (!replay || !dataDir) {
    console.error('usage: node check.mjs TAVIK-REPLAY DATA-DIR');
    process.exit(2);
}
let parse, he, xdToJSON;
try {
    ({ parse } = await import('@xwordly/xword-parser'));
    he = (await import('he')).default;
    ({ xdToJSON } = await import('xd-crossword-tools'));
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

// The peer's grid: which squares are blocks, where each number stands, and
// the numbers in reading order.
function gridOf({ width, height, cells }) {
    const black = (r, c) => r < 0 || c < 0 || r >= height || c >= width || cells[r][c].isBlack;
    const at = new Map();
    const numbers = [];
    cells.forEach((row, r) => row.forEach((cell, c) => {
        if (!cell.isBlack && cell.number) {
            numbers.push([r + 1, c + 1, cell.number]);
            at.set(cell.number, [r, c]);
        }
    }));
    return { black, at, numbers };
}

function expectedFromPeer(file, bytes) {
    const p = parse(bytes, { filename: file });
    const puz = file.endsWith('.puz');
    const version2 = puz && bytes.toString('latin1', bytes.indexOf('ACROSS&DOWN') + 22, bytes.indexOf('ACROSS&DOWN') + 23) >= '2';
    const text = !puz ? plain
        : version2 ? (t => Buffer.from(String(t ?? ''), 'latin1').toString('utf8'))
        : (t => String(t ?? ''));
    const { width, height, cells } = p.grid;
    const { black, at, numbers } = gridOf(p.grid);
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

const xmlText = xmlish => he.decode(xmlish.replace(/<[^>]*>/g, ''));
let wrongs = 0;
const peerWrong = (name, what) => { wrongs++; console.log(`peer wrong: ${name}: ${what}`); };

// The one file of a zip archive as fixtures.mjs writes it (deflated).
function unzipped(bytes) {
    const length = bytes.readUInt32LE(18), nameLength = bytes.readUInt16LE(26), extra = bytes.readUInt16LE(28);
    return zlib.inflateRawSync(bytes.subarray(30 + nameLength + extra, 30 + nameLength + extra + length));
}

// What xword-parser makes of a .jpz or an .xd file, its faults mended as
// the file means it, each said.
function expectedFromParser(name, bytes) {
    const p = parse(bytes, { filename: name.replace('.zipped', '') });
    const text = String(bytes);
    const isXd = name.endsWith('.xd');
    const { width, height, cells } = p.grid;
    let rebus = new Map(), special = false;
    if (isXd) {
        for (const pair of (text.match(/^Rebus:(.*)$/m)?.[1] ?? '').trim().split(/\s+/).filter(Boolean))
            rebus.set(pair.split('=')[0], pair.slice(pair.indexOf('=') + 1));
        special = /^Special:\s*circle/m.test(text);
        if (cells.some(row => row.some(c => rebus.has(c.solution))))
            peerWrong(name, 'leaves rebus keys in the solution');
        if (special) peerWrong(name, 'circles no lowercase square under "Special: circle"');
    }
    const solutionOf = c => isXd && rebus.has(c.solution) ? rebus.get(c.solution) : c.solution;
    const { black, at, numbers } = gridOf(p.grid);
    // The .jpz clues as the file has them, in its order: number and text.
    const jpzClues = { across: [], down: [] };
    if (!isXd) {
        const lists = [...text.matchAll(/<clues[^>]*>([\s\S]*?)<\/clues>/g)].map(m => m[1]);
        lists.forEach((list, k) => {
            const into = /Down/.test(list.match(/<title>([\s\S]*?)<\/title>/)?.[1] ?? '') ? jpzClues.down : k === 0 ? jpzClues.across : jpzClues.down;
            for (const m of list.matchAll(/<clue[^>]*number="(\d+)"[^>]*>([\s\S]*?)<\/clue>/g))
                into.push({ number: Number(m[1]), text: xmlText(m[2].replace(/<br\s*\/?>/g, ' ')) });
        });
    }
    let markup = false, dropped = false, word = false;
    const mended = (clue, k, direction) => {
        let { number, text: t } = clue;
        t = String(t ?? '');
        if (isXd) {
            const stripped = t.replace(/\{[/*_-]|[/*_-]\}/g, '').replace(/\\/g, ' ');
            markup ||= stripped !== t;
            return { number, text: stripped };
        }
        const own = jpzClues[direction][k];
        if (own && own.number !== number) { word = true; number = own.number; }
        if (own && own.text !== t) { dropped = true; t = own.text; }
        return { number, text: t };
    };
    const entry = (raw, k, dr, dc, direction) => {
        const clue = mended(raw, k, direction);
        const [r, c] = at.get(clue.number) ?? [-1, -1];
        let length = 0;
        while (!black(r + dr * length, c + dc * length)) length++;
        return { number: clue.number, row: r + 1, column: c + 1, length, clue: clue.text };
    };
    const across = p.clues.across.map((c, k) => entry(c, k, 0, 1, 'across'));
    const down = p.clues.down.map((c, k) => entry(c, k, 1, 0, 'down'));
    if (markup) peerWrong(name, 'keeps the clues\' markup ({/.../}, {*...*})');
    if (word) peerWrong(name, 'takes a clue\'s word="..." (the id of its word) for its number');
    if (dropped) peerWrong(name, 'drops the text inside a clue\'s elements (<i>...</i>)');
    let notes = String(p.notes ?? '');
    if (!isXd) {
        const description = text.match(/<description>([\s\S]*?)<\/description>/)?.[1];
        if (description !== undefined && notes !== xmlText(description)) {
            peerWrong(name, 'reads no <description> as notes');
            notes = xmlText(description);
        }
    }
    return {
        width, height,
        grid: cells.map(row => row.map(c => c.isBlack ? '#' : '.').join('')),
        numbers, across, down,
        solution: cells.map(row => row.map(c => c.isBlack ? '#' : fold(solutionOf(c))[0]).join('')),
        circled: cells.flatMap((row, r) => row.flatMap((c, k) =>
            !c.isBlack && (c.isCircled || (special && /^[a-z]$/.test(c.solution))) ? [[r + 1, k + 1]] : [])),
        title: String(p.title ?? ''), author: String(p.author ?? ''), copyright: String(p.copyright ?? ''), notes,
    };
}

// What xd-crossword-tools makes of an .xd file.
function expectedFromXdTools(name, text) {
    const j = xdToJSON(text);
    if (!j.report.success) throw new Error(`the peer refuses it: ${JSON.stringify(j.report.errors)}`);
    const tiles = j.tiles, height = tiles.length, width = tiles[0].length;
    const special = String(j.meta.special ?? '').toLowerCase() === 'circle';
    const answer = t => t.type === 'rebus' ? t.word : t.letter;
    const entries = (list) => list.map(c => ({
        number: c.number, row: c.position.index + 1, column: c.position.col + 1, length: c.tiles.length,
        clue: c.display.map(([, t]) => t).join('').replace(/\\/g, ' '),
    }));
    const across = entries(j.clues.across), down = entries(j.clues.down);
    const at = new Map();
    for (const e of [...across, ...down]) at.set((e.row - 1) * width + e.column - 1, e.number);
    let notes = String(j.notes ?? '');
    const own = text.split(/\n(?:[ \t]*\n){2,}/)[3]?.trim();
    if (own && notes.trim() !== own) {
        peerWrong(name, 'reads no notes section');
        notes = own;
    }
    return {
        width, height,
        grid: tiles.map(row => row.map(t => t.type === 'blank' ? '#' : '.').join('')),
        numbers: [...at].sort((a, b) => a[0] - b[0]).map(([i, n]) => [Math.floor(i / width) + 1, i % width + 1, n]),
        across, down,
        solution: tiles.map(row => row.map(t => t.type === 'blank' ? '#' : fold(answer(t))[0]).join('')),
        circled: tiles.flatMap((row, r) => row.flatMap((t, k) =>
            special && t.type === 'letter' && /^[a-z]$/.test(t.letter) ? [[r + 1, k + 1]] : [])),
        title: String(j.meta.title ?? ''), author: String(j.meta.author ?? ''),
        copyright: String(j.meta.copyright ?? ''), notes,
    };
}

let failures = 0, checked = 0;
const described = new Map();
for (const name of fs.readdirSync(dataDir).sort()) {
    if (!/\.(puz|ipuz|jpz|xd|txt)$/.test(name)) continue;
    const file = path.join(dataDir, name);
    const { save, ...ours } = JSON.parse(execFileSync(replay, ['--describe', file], { encoding: 'utf8' }));
    // The same puzzle in another format is described alike, save and all.
    const base = name.slice(0, name.indexOf('.'));
    const whole = { ...ours, save };
    if (described.has(base) && !isDeepStrictEqual(described.get(base).whole, whole)) {
        console.error(`FAIL ${name}: described otherwise than ${described.get(base).name}:\n  ` +
            differences(whole, described.get(base).whole).join('\n  '));
        failures++;
    }
    if (!described.has(base)) described.set(base, { name, whole });
    if (notForThePeer[name]) {
        console.log(`not for the peer: ${name}: ${notForThePeer[name]}`);
        continue;
    }
    if (name.endsWith('.txt')) {
        console.log(`no peer reads ${name}; described as its twins`);
        continue;
    }
    const bytes = fs.readFileSync(file);
    const peers = name.endsWith('.xd')
        ? [['xword-parser', () => expectedFromParser(name, bytes)], ['xd-crossword-tools', () => expectedFromXdTools(name, String(bytes))]]
        : name.endsWith('.jpz')
            ? [['xword-parser', () => expectedFromParser(name, name.includes('.zipped.') ? unzipped(bytes) : bytes)]]
            : [['xword-parser', () => expectedFromPeer(name, bytes)]];
    for (const [peer, expected] of peers) {
        const diff = differences(ours, expected());
        checked++;
        if (diff.length) {
            failures++;
            console.error(`FAIL ${name} (${peer}):\n  ${diff.join('\n  ')}`);
        } else {
            console.log(`ok ${name} (${peer}): ${ours.width} x ${ours.height}, ${ours.across.length} across, ${ours.down.length} down`);
        }
    }
}
// What tavik writes, the peer reads as tavik does: each fixture of the
// formats tavik writes, with a letter typed, exported to both.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tavik-export-'));
for (const name of fs.readdirSync(dataDir).sort()) {
    if (!/^[^.]*\.(puz|ipuz)$/.test(name) || notForThePeer[name] || name.startsWith('locked-')) continue;
    for (const format of ['puz', 'ipuz']) {
        const exported = path.join(scratch, `${name}.${format}`);
        try {
            execFileSync(replay, ['--puzzle', path.join(dataDir, name), '--out', scratch, '--save-dir', scratch,
                '--export', exported, 'x', 'A', '<Esc>', 'n'], { stdio: 'pipe' });
        } catch (error) {
            // A .puz file cannot hold numbers of a file's own.
            if (format === 'puz' && String(error.stderr).includes("not the grid's own")) continue;
            throw error;
        }
        const { save, ...ours } = JSON.parse(execFileSync(replay, ['--describe', exported], { encoding: 'utf8' }));
        const { save: original, ...before } = JSON.parse(execFileSync(replay, ['--describe', path.join(dataDir, name)], { encoding: 'utf8' }));
        const diff = [...differences(ours, before), ...differences(ours, expectedFromPeer(exported, fs.readFileSync(exported)))];
        checked++;
        if (diff.length || save !== original) {
            failures++;
            console.error(`FAIL ${name} exported as .${format}:\n  ${diff.join('\n  ')}`);
        } else {
            console.log(`ok ${name} exported as .${format}, read back by tavik and the peer`);
        }
    }
}
fs.rmSync(scratch, { recursive: true, force: true });
if (checked === 0) {
    console.error(`no puzzle files in ${dataDir}`);
    process.exit(1);
}
console.log(`${checked} readings checked against the peers, ${failures} failed, ${wrongs} peer faults said`);
process.exit(failures ? 1 : 0);
