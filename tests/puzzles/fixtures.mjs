// Makes the puzzle files under tests/data/puzzles/ from fills of our own:
// the .puz files with a peer's .puz writer (@confuzzle/writepuz), with the
// extra sections (rebus, circles, given squares, clock, the player's rebus
// entries), a locked solution or UTF-8 strings added to what it wrote; the
// .ipuz files as JSON; and most puzzles also as .jpz, zipped .jpz
// (NAME.zipped.jpz), .xd and <ACROSS PUZZLE> text (NAME.txt), by formats.mjs. Run by hand when a fixture changes:
//     node tests/puzzles/fixtures.mjs
// The output is the same on every run.
import fs from 'fs';
import path from 'path';
import { fileURLToPath } from 'url';
import writepuzPackage from '@confuzzle/writepuz';
import { checksum, numberGrid, withSections, relocked, asVersion2 } from './puzlib.mjs';
import { toIpuz, toJpz, zipped, toXd, toText } from './formats.mjs';

const { writepuz } = writepuzPackage;
const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.join(here, '..', 'data', 'puzzles');

// A fixed generator, so the made-up fills are the same on every run.
function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 4294967296;
    };
}

// Blocks placed in pairs symmetric under a half turn, keeping every run of
// white squares at least three long, until about a sixth of the grid is black.
function blockPattern(width, height, seed) {
    const random = generator(seed);
    const grid = Array.from({ length: height }, () => Array(width).fill('.'));
    const runsOk = () => {
        for (let r = 0; r < height; r++) {
            let run = 0;
            for (let c = 0; c <= width; c++) {
                if (c < width && grid[r][c] === '.') { run++; continue; }
                if (run > 0 && run < 3) return false;
                run = 0;
            }
        }
        for (let c = 0; c < width; c++) {
            let run = 0;
            for (let r = 0; r <= height; r++) {
                if (r < height && grid[r][c] === '.') { run++; continue; }
                if (run > 0 && run < 3) return false;
                run = 0;
            }
        }
        return true;
    };
    const connected = () => {
        const seen = grid.map(row => row.map(() => false));
        let start = null, whites = 0;
        grid.forEach((row, r) => row.forEach((v, c) => {
            if (v === '.') { whites++; start = start || [r, c]; }
        }));
        const stack = [start];
        let reached = 0;
        while (stack.length) {
            const [r, c] = stack.pop();
            if (r < 0 || c < 0 || r >= height || c >= width || seen[r][c] || grid[r][c] !== '.') continue;
            seen[r][c] = true;
            reached++;
            stack.push([r + 1, c], [r - 1, c], [r, c + 1], [r, c - 1]);
        }
        return reached === whites;
    };
    const target = Math.floor(width * height / 6);
    let blocks = 0;
    for (let tries = 0; tries < 20000 && blocks < target; tries++) {
        const r = Math.floor(random() * height), c = Math.floor(random() * width);
        const r2 = height - 1 - r, c2 = width - 1 - c;
        if (grid[r][c] === '#') continue;
        grid[r][c] = grid[r2][c2] = '#';
        if (runsOk() && connected()) {
            blocks += r === r2 && c === c2 ? 1 : 2;
        } else {
            grid[r][c] = grid[r2][c2] = '.';
        }
    }
    return grid.map(row => row.join(''));
}

// Letters for a pattern, drawn with the frequencies of English text.
function fill(pattern, seed) {
    const random = generator(seed);
    const letters = 'EEEEEEEEEEEETTTTTTTTTAAAAAAAAOOOOOOOIIIIIIINNNNNNNSSSSSSRRRRRRHHHHHLLLLDDDDCCCUUUMMFFPPGGWYYBVKJXQZ';
    return pattern.map(row => [...row].map(v => v === '#' ? '#' : letters[Math.floor(random() * letters.length)]).join(''));
}

// Invented clues for a made-up fill: each names its entry's place.
const flavours = ['Made-up word', 'Invented entry', 'Letters at random', 'No real word', 'Filler'];
function madeUpClues(rows) {
    const { across, down } = numberGrid(rows);
    const clue = (e, dir, i) => `${flavours[i % flavours.length]} ${e.number} ${dir} (${e.length})`;
    return {
        across: across.map((e, i) => ({ ...e, clue: clue(e, 'across', i) })),
        down: down.map((e, i) => ({ ...e, clue: clue(e, 'down', i + 2) })),
    };
}

// The clues in the order a .puz file keeps them.
function puzClueOrder(across, down) {
    const all = [...across.map(e => ({ ...e, across: true })), ...down.map(e => ({ ...e, across: false }))];
    all.sort((a, b) => a.number - b.number || (a.across ? -1 : 1));
    return all.map(e => e.clue);
}

function clueTable(rows, texts) {
    const { across, down } = numberGrid(rows);
    return {
        across: across.map(e => ({ ...e, clue: texts.across[e.number] })),
        down: down.map(e => ({ ...e, clue: texts.down[e.number] })),
    };
}

function writePuz(name, p) {
    const bytes = Buffer.from(writepuz({
        title: p.title, author: p.author, copyright: p.copyright, note: p.notes || '',
        width: p.rows[0].length, height: p.rows.length,
        clues: puzClueOrder(p.clues.across, p.clues.down),
        solution: p.rows.join('').replaceAll('#', '.'),
        state: p.state ? p.state.join('').replaceAll('#', '.') : undefined,
    }));
    let file = bytes;
    if (p.post) file = p.post(file);
    fs.writeFileSync(path.join(out, name), file);
}

function writeIpuz(name, p) {
    fs.writeFileSync(path.join(out, name), JSON.stringify(p, null, 1) + '\n');
}

// Rows of an .ipuz "puzzle": the numbers of the usual rule, or those given.
function ipuzCells(rows, numbers, extra = () => null) {
    return rows.map((row, r) => [...row].map((v, c) => {
        if (v === '#') return '#';
        const n = numbers.get(`${r},${c}`) || 0;
        return extra(r, c, n) ?? n;
    }));
}

function standardNumbers(rows) {
    const { across, down } = numberGrid(rows);
    const map = new Map();
    for (const e of [...across, ...down]) map.set(`${e.row - 1},${e.column - 1}`, e.number);
    return map;
}

// The same puzzle in the other formats (.ipuz where it has none of its
// own); `encoding` is the text format's.
function writeOthers(name, model, encoding = 'utf8') {
    if (!['cat-3x3', 'heart-5x5', 'grid-15x15'].includes(name))
        fs.writeFileSync(path.join(out, `${name}.ipuz`), toIpuz(model));
    const jpz = toJpz(model);
    fs.writeFileSync(path.join(out, `${name}.jpz`), jpz);
    fs.writeFileSync(path.join(out, `${name}.zipped.jpz`), zipped(`${name}.jpz`, Buffer.from(jpz)));
    fs.writeFileSync(path.join(out, `${name}.xd`), toXd(model));
    fs.writeFileSync(path.join(out, `${name}.txt`), toText(model, encoding));
}

fs.mkdirSync(out, { recursive: true });

// 3 x 3, a word square, as .puz and as .ipuz: one puzzle, one save.
{
    const rows = ['CAT', 'ARE', 'TEN'];
    const clues = clueTable(rows, {
        across: { 1: 'Purring pet', 4: 'Exist', 5: 'Number of fingers' },
        down: { 1: 'Kitten, grown', 2: 'Plural of is', 3: 'Decade in years' },
    });
    const meta = { title: 'Three by Three', author: 'Ann Example', copyright: '2026 Example Press' };
    writePuz('cat-3x3.puz', { ...meta, rows, clues, notes: '' });
    writeOthers('cat-3x3', { ...meta, rows, ...clues, notes: '' });
    writeIpuz('cat-3x3.ipuz', {
        version: 'http://ipuz.org/v2', kind: ['http://ipuz.org/crossword#1'],
        ...meta, dimensions: { width: 3, height: 3 },
        puzzle: ipuzCells(rows, standardNumbers(rows)), solution: rows.map(r => [...r]),
        clues: { Across: clues.across.map(e => [e.number, e.clue]), Down: clues.down.map(e => [e.number, e.clue]) },
    });
}

// 5 x 5, Latin-1 text in the .puz; the .ipuz has the same clues as HTML.
{
    const rows = ['HEART', 'EMBER', 'ABUSE', 'RESIN', 'TREND'];
    const across = { 1: 'Café owner\'s ticker?', 6: 'Glowing coal', 7: 'Misuse', 8: 'Pine tree\'s gum', 9: 'Fashion, à la mode' };
    const down = { 1: 'Organ that beats', 2: 'Fire\'s remnant', 3: 'Ill-treat', 4: 'Sticky sap', 5: 'Direction of change' };
    const clues = clueTable(rows, { across, down });
    const meta = {
        title: 'Cœur? No: Heart', author: 'Zoé Exemple',
        copyright: '© 2026 Example Press',
        notes: 'Every word reads the same across and down.\nFünf Buchstaben, ½ the fun.',
    };
    // Latin-1 has no "œ": the .puz title is spelled without it.
    writePuz('heart-5x5.puz', { ...meta, title: 'Coeur? No: Heart', rows, clues });
    const html = {
        1: 'Caf&eacute; owner&#39;s <i>ticker</i>?', 6: '<b>Glowing</b> coal', 7: 'Misuse',
        8: 'Pine tree&#x27;s gum', 9: 'Fashion, &agrave; la mode',
    };
    writeOthers('heart-5x5', {
        ...meta, title: 'Coeur? No: Heart', rows, down: clues.down,
        across: clues.across.map(e => ({ ...e, clue: html[e.number] })),
    }, 'latin1');
    writeIpuz('heart-5x5.ipuz', {
        version: 'http://ipuz.org/v1', kind: ['http://ipuz.org/crossword#1'],
        ...meta, title: 'Coeur? No: Heart', author: 'Zo&eacute; Exemple',
        copyright: '&copy; 2026 Example Press', dimensions: { width: 5, height: 5 },
        puzzle: ipuzCells(rows, standardNumbers(rows)), solution: rows.map(r => [...r]),
        clues: {
            Across: clues.across.map(e => ({ number: e.number, clue: html[e.number] })),
            Down: clues.down.map(e => [e.number, e.clue.replace('&', '&amp;')]),
        },
    });
}

// The larger grids: made-up fills on generated patterns.
const large = [
    { name: 'grid-13x13', width: 13, height: 13, seed: 13 },
    { name: 'grid-15x15', width: 15, height: 15, seed: 15 },
    { name: 'grid-21x21', width: 21, height: 21, seed: 21 },
    { name: 'grid-25x25', width: 25, height: 25, seed: 25 },
    { name: 'rect-11x7', width: 11, height: 7, seed: 7 },
    { name: 'rect-7x11', width: 7, height: 11, seed: 11 },
];
const made = {};
for (const g of large) {
    const pattern = blockPattern(g.width, g.height, g.seed);
    const rows = fill(pattern, g.seed * 7);
    made[g.name] = { rows, clues: madeUpClues(rows) };
}

// 13 x 13 as a version 2.0 .puz: its strings are UTF-8.
{
    const { rows, clues } = made['grid-13x13'];
    clues.across[0].clue = 'Zoë’s café — €5 a cup';
    clues.down[1].clue = 'Ελληνικά, or Greek';
    writeOthers('grid-13x13', {
        title: 'Thirteen — in UTF-8', author: 'Zoë Example', copyright: '© 2026 Example Press',
        notes: 'Strings in UTF-8: “quotes”, ½, €.', rows, ...clues,
    });
    writePuz('grid-13x13.puz', {
        title: 'Thirteen — in UTF-8', author: 'Zoë Example', copyright: '© 2026 Example Press',
        notes: 'Strings in UTF-8: “quotes”, ½, €.', rows, clues,
        // The peer writes ISO-8859-1 only: its strings are replaced by UTF-8 ones.
        post: bytes => asVersion2(bytes, {
            title: 'Thirteen — in UTF-8', author: 'Zoë Example', copyright: '© 2026 Example Press',
            clues: puzClueOrder(clues.across, clues.down), notes: 'Strings in UTF-8: “quotes”, ½, €.',
        }),
    });
}

// 15 x 15: rebus squares, circled squares, given squares, a clock and the
// player's own rebus entry; the player has filled some squares in.
{
    const { rows, clues } = made['grid-15x15'];
    const width = 15;
    const white = [];
    rows.forEach((row, r) => [...row].forEach((v, c) => { if (v !== '#') white.push(r * width + c); }));
    const rebus = new Map([[white[10], 'STAR'], [white[60], 'HEART'], [white[100], 'STAR']]);
    const circled = new Set([white[3], white[4], white[5], white[90]]);
    const given = new Set([white[0], white[150]]);
    const solution = rows.join('');
    // Rebus squares hold their first letter in the solution grid.
    const letters = [...solution].map((v, i) => rebus.has(i) ? rebus.get(i)[0] : v);
    const fixedRows = [];
    for (let r = 0; r < rows.length; r++) fixedRows.push(letters.slice(r * width, (r + 1) * width).join(''));
    const state = [...fixedRows.join('')].map((v, i) =>
        v === '#' ? '#' : given.has(i) || (i % 7 === 0) ? v : '-');
    const stateRows = [];
    for (let r = 0; r < rows.length; r++) stateRows.push(state.slice(r * width, (r + 1) * width).join(''));
    const keys = ['STAR', 'HEART'];
    const grbs = Buffer.alloc(solution.length);
    for (const [i, word] of rebus) grbs[i] = keys.indexOf(word) + 1 + 1;
    const rtbl = Buffer.from(keys.map((w, k) => `${String(k + 1).padStart(2, ' ')}:${w};`).join(''), 'latin1');
    const gext = Buffer.alloc(solution.length);
    for (const i of circled) gext[i] |= 0x80;
    for (const i of given) gext[i] |= 0x40;
    const rusr = Buffer.concat([...Array(solution.length).keys()].map(i =>
        Buffer.from((i === white[60] ? 'HEART' : '') + '\0', 'latin1')));
    const p = {
        title: 'Fifteen with extras', author: 'Ann Example', copyright: '2026 Example Press',
        notes: 'Three squares hold several letters; four are circled; two are given.',
        rows: fixedRows, clues, state: stateRows,
        post: bytes => withSections(bytes, [
            ['GRBS', grbs], ['RTBL', rtbl], ['LTIM', Buffer.from('125,1', 'latin1')],
            ['GEXT', gext], ['RUSR', rusr]]),
    };
    writePuz('grid-15x15.puz', p);
    made['grid-15x15'].extras = { rebus, circled, given };
    writeOthers('grid-15x15', { ...p, ...clues, rebus, circled, given });
}

// 21 x 21 and 25 x 25: large plain .puz files.
for (const name of ['grid-21x21', 'grid-25x25']) {
    const { rows, clues } = made[name];
    const side = rows.length;
    const meta = {
        title: `A ${side} x ${side} of made-up words`, author: 'Ann Example',
        copyright: '2026 Example Press', notes: '',
    };
    writePuz(`${name}.puz`, { ...meta, rows, clues });
    writeOthers(name, { ...meta, rows, ...clues });
}

// 5 x 5 locked: the solution is scrambled, the header keeps the checksum
// of the real one. The scrambling here only shifts letters; the reader
// never unlocks a file.
{
    const rows = ['HEART', 'EMBER', 'ABUSE', 'RESIN', 'TREND'];
    const clues = clueTable(rows, {
        across: { 1: 'Ticker', 6: 'Glowing coal', 7: 'Misuse', 8: 'Pine gum', 9: 'Fashion' },
        down: { 1: 'Organ', 2: 'Coal', 3: 'Ill-treat', 4: 'Sap', 5: 'Drift' },
    });
    writePuz('locked-5x5.puz', {
        title: 'Locked Heart', author: 'Ann Example', copyright: '2026 Example Press',
        notes: 'The solution is locked.', rows, clues,
        post: bytes => relocked(bytes, rows),
    });
}

// 11 x 7, an .ipuz rectangle: the file's own (odd) numbers, HTML in its
// clues and title, circled squares, a given square, saved letters.
{
    const { rows } = made['rect-11x7'];
    const { across, down } = numberGrid(rows);
    // Numbers that count by tens, as some themed puzzles do.
    const numbers = new Map();
    for (const e of [...across, ...down]) numbers.set(`${e.row - 1},${e.column - 1}`, e.number * 10);
    const white = [];
    rows.forEach((row, r) => [...row].forEach((v, c) => { if (v !== '#') white.push(`${r},${c}`); }));
    const puzzle = rows.map((row, r) => [...row].map((v, c) => {
        if (v === '#') return '#';
        const n = numbers.get(`${r},${c}`) || 0;
        if (`${r},${c}` === white[2] || `${r},${c}` === white[20]) return { cell: n, style: { shapebg: 'circle' } };
        if (`${r},${c}` === white[5]) return { cell: n, value: rows[r][c] };
        return n;
    }));
    const saved = rows.map((row, r) => [...row].map((v, c) => v === '#' ? '#' : r === 0 && c < 3 ? v.toLowerCase() : ''));
    writeIpuz('rect-11x7.ipuz', {
        version: 'http://ipuz.org/v2', kind: ['http://ipuz.org/crossword#1'],
        title: '<b>Eleven</b> by seven', author: 'Ann &amp; Bo Example', copyright: '2026 Example Press',
        notes: 'Numbers count by <i>tens</i>.', dimensions: { width: 11, height: 7 },
        puzzle, saved, solution: rows.map(row => [...row]),
        clues: {
            Across: across.map((e, i) => i % 2
                ? [e.number * 10, `Made-up <i>word</i> ${e.number * 10} &amp; more`]
                : { number: e.number * 10, clue: `Invented &ldquo;entry&rdquo; ${e.number * 10}` }),
            Down: down.map(e => [e.number * 10, `Letters at random ${e.number * 10}<br/>down`]),
        },
    });
}

// 7 x 11, a .puz rectangle taller than wide.
{
    const { rows, clues } = made['rect-7x11'];
    const meta = {
        title: 'Seven by eleven', author: 'Ann Example', copyright: '2026 Example Press',
        notes: 'Taller than it is wide.',
    };
    writePuz('rect-7x11.puz', { ...meta, rows, clues });
    writeOthers('rect-7x11', { ...meta, rows, ...clues });
}

// 5 x 5 in the .ipuz forms that are rarer: the old "ipuz(...)" wrapping, a
// block character of its own, null squares, a named style, answers as
// objects, a direction with a label, clues as bare texts, an intro.
{
    const rows = ['#EAR#', 'EMBER', 'ABUSE', 'RESIN', '#REN#'];
    const { across, down } = numberGrid(rows);
    const numbers = standardNumbers(rows);
    const body = {
        version: 'http://ipuz.org/v1', kind: ['http://ipuz.org/crossword/crypticcrossword#1'],
        title: 'Forms', author: 'Ann Example', copyright: '2026 Example Press',
        intro: 'An intro <i>and</i> no notes.', block: '*', empty: '-',
        styles: { ring: { shapebg: 'circle' } },
        dimensions: { width: 5, height: 5 },
        puzzle: rows.map((row, r) => [...row].map((v, c) => {
            if (v === '#') return r === 0 && c === 0 ? null : '*';
            const n = numbers.get(`${r},${c}`);
            if (r === 2 && c === 2) return { cell: '-', style: 'ring' };
            return n ? String(n) : '-';
        })),
        solution: rows.map(row => [...row].map(v => v === '#' ? null : { value: v })),
        clues: {
            'Across:Across': across.map(e => `Across word at ${e.number}`),
            'Down:Down': down.map(e => ({ number: String(e.number), clue: `Down word at ${e.number}` })),
        },
    };
    fs.writeFileSync(path.join(out, 'forms-5x5.ipuz'), 'ipuz(' + JSON.stringify(body) + ')\n');
}

// 15 x 15 as .ipuz, the same puzzle as grid-15x15.puz: one save for both.
{
    const { rows, clues, extras } = made['grid-15x15'];
    const width = 15;
    const numbers = standardNumbers(rows);
    writeIpuz('grid-15x15.ipuz', {
        version: 'http://ipuz.org/v2', kind: ['http://ipuz.org/crossword#1'],
        title: 'Fifteen with extras', author: 'Ann Example', copyright: '2026 Example Press',
        notes: 'Three squares hold several letters; four are circled; two are given.',
        dimensions: { width, height: 15 },
        puzzle: ipuzCells(rows, numbers, (r, c, n) => {
            const i = r * width + c;
            if (extras.circled.has(i)) return { cell: n, style: { shapebg: 'circle' } };
            if (extras.given.has(i)) return { cell: n, value: rows[r][c] };
            return null;
        }),
        solution: rows.map((row, r) => [...row].map((v, c) => extras.rebus.get(r * width + c) || v)),
        clues: { Across: clues.across.map(e => [e.number, e.clue]), Down: clues.down.map(e => [e.number, e.clue]) },
    });
}

// A .puz whose checksums the peer writes its own way: it sums an empty
// copyright's NUL, which the format leaves out. It opens, with a notice.
{
    const rows = ['CAT', 'ARE', 'TEN'];
    const clues = clueTable(rows, {
        across: { 1: 'Pet', 4: 'Exist', 5: 'Ten' },
        down: { 1: 'Feline', 2: 'Are', 3: 'Number' },
    });
    writePuz('checksums-3x3.puz', { title: 'No copyright', author: 'Ann Example', copyright: '', rows, clues });
}
console.log(`fixtures written to ${out}`);
