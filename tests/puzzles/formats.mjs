// The fixtures' puzzles in the formats beside .puz: .ipuz (for those that
// have no .ipuz of their own), .jpz, the same zipped, .xd and the
// <ACROSS PUZZLE> text format, written from one model of a puzzle:
//     { rows: ['CAT', ...] ('#' a block, a letter a square's answer or the
//       first letter of its rebus answer), rebus: Map(square index -> answer),
//       circled: Set(index), given: Set(index),
//       across/down: [{ number, clue }] (clues as HTML: <i>, <b>, <br/>,
//       character references), title, author, copyright, notes (plain) }
// Each format carries what it can: .xd and the text format have no given
// squares, which the description does not show either.
import zlib from 'zlib';
import he from 'he';

const xml = text => String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// HTML as XML: its tags kept as elements, its references decoded.
const htmlAsXml = html => String(html).split(/(<[^>]*>)/).map((part, i) =>
    i % 2 ? part.toLowerCase().replace('<br>', '<br/>') : xml(he.decode(part))).join('');

const plain = html => he.decode(String(html).replace(/<br\s*\/?>/gi, ' ').replace(/<[^>]*>/g, ''));

const answerAt = (p, i) => p.rebus?.get(i) ?? p.rows.join('')[i];

function squares(p) {
    const width = p.rows[0].length;
    return [...p.rows.join('')].map((v, i) => ({ i, row: Math.floor(i / width), column: i % width, block: v === '#' }));
}

// The numbers of the words' first squares.
function numbers(p) {
    const width = p.rows[0].length;
    const at = new Map();
    for (const e of [...p.across, ...p.down]) at.set((e.row - 1) * width + e.column - 1, e.number);
    return at;
}

export function toIpuz(p) {
    const width = p.rows[0].length;
    const numbered = numbers(p);
    return JSON.stringify({
        version: 'http://ipuz.org/v2', kind: ['http://ipuz.org/crossword#1'],
        title: p.title, author: p.author, copyright: p.copyright, notes: p.notes,
        dimensions: { width, height: p.rows.length },
        puzzle: p.rows.map((row, r) => [...row].map((v, c) => {
            const i = r * width + c, n = numbered.get(i) ?? 0;
            if (v === '#') return '#';
            if (!p.circled?.has(i) && !p.given?.has(i)) return n;
            return { cell: n, ...(p.circled?.has(i) ? { style: { shapebg: 'circle' } } : {}),
                ...(p.given?.has(i) ? { value: v } : {}) };
        })),
        solution: p.rows.map((row, r) => [...row].map((v, c) => v === '#' ? '#' : answerAt(p, r * width + c))),
        clues: { Across: p.across.map(e => [e.number, e.clue]), Down: p.down.map(e => [e.number, e.clue]) },
    }, null, 1) + '\n';
}

export function toJpz(p) {
    const width = p.rows[0].length, height = p.rows.length;
    const numbered = numbers(p);
    const cells = squares(p).map(s => {
        const where = `x="${s.column + 1}" y="${s.row + 1}"`;
        if (s.block) return `<cell ${where} type="block"/>`;
        const extra = (numbered.has(s.i) ? ` number="${numbered.get(s.i)}"` : '') +
            (p.circled?.has(s.i) ? ' background-shape="circle"' : '') +
            (p.given?.has(s.i) ? ' hint="true"' : '');
        return `<cell ${where} solution="${xml(answerAt(p, s.i))}"${extra}/>`;
    });
    // Each word's squares, and its clue naming it: across words 1, 2, ...,
    // down words from 1001.
    const words = [...p.across.map((e, k) => {
        const x = e.length > 1 ? `${e.column}-${e.column + e.length - 1}` : `${e.column}`;
        return `<word id="${k + 1}" x="${x}" y="${e.row}"/>`;
    }), ...p.down.map((e, k) => `<word id="${1001 + k}" x="${e.column}" y="${e.row}-${e.row + e.length - 1}"/>`)];
    const clues = (title, list, first) => `<clues ordering="normal"><title><b>${title}</b></title>\n` +
        list.map((e, k) => `<clue word="${first + k}" number="${e.number}">${htmlAsXml(e.clue)}</clue>`).join('\n') +
        '\n</clues>';
    return '<?xml version="1.0" encoding="UTF-8"?>\n' +
        '<crossword-compiler-applet xmlns="http://crossword.info/xml/crossword-compiler-applet">\n' +
        '<rectangular-puzzle xmlns="http://crossword.info/xml/rectangular-puzzle" alphabet="ABCDEFGHIJKLMNOPQRSTUVWXYZ">\n' +
        `<metadata><title>${xml(p.title)}</title><creator>${xml(p.author)}</creator>` +
        `<copyright>${xml(p.copyright)}</copyright>` +
        (p.notes ? `<description>${xml(p.notes)}</description>` : '') + '</metadata>\n' +
        `<crossword>\n<grid width="${width}" height="${height}">\n${cells.join('\n')}\n</grid>\n` +
        `${words.join('\n')}\n${clues('Across', p.across, 1)}\n${clues('Down', p.down, 1001)}\n</crossword>\n` +
        '</rectangular-puzzle>\n</crossword-compiler-applet>\n';
}

// One file in a zip archive, deflated; the date fixed, so the bytes are
// the same on every run.
export function zipped(name, bytes) {
    const data = zlib.deflateRawSync(bytes, { level: 9 });
    const crc = zlib.crc32(bytes);
    const fields = (central) => {
        const b = Buffer.alloc(central ? 42 : 26);
        let at = 0;
        const u16 = v => { b.writeUInt16LE(v, at); at += 2; };
        const u32 = v => { b.writeUInt32LE(v >>> 0, at); at += 4; };
        if (central) u16(20);
        u16(20); u16(0); u16(8); u16(0); u16(0x5C21);
        u32(crc); u32(data.length); u32(bytes.length); u16(Buffer.byteLength(name)); u16(0);
        if (central) { u16(0); u16(0); u16(0); u32(0); u32(0); }
        return b;
    };
    const local = Buffer.concat([Buffer.from('PK\x03\x04', 'latin1'), fields(false), Buffer.from(name), data]);
    const central = Buffer.concat([Buffer.from('PK\x01\x02', 'latin1'), fields(true), Buffer.from(name)]);
    const end = Buffer.alloc(22);
    end.write('PK\x05\x06', 0, 'latin1');
    end.writeUInt16LE(1, 8); end.writeUInt16LE(1, 10);
    end.writeUInt32LE(central.length, 12); end.writeUInt32LE(local.length, 16);
    return Buffer.concat([local, central, end]);
}

// A rebus key for each answer that needs one: 1, 2, ... in order.
function rebusKeys(p) {
    const keys = new Map();
    for (const answer of p.rebus?.values() ?? []) if (!keys.has(answer)) keys.set(answer, String(keys.size + 1));
    return keys;
}

const xdMarkup = html => he.decode(String(html)
    .replace(/<br\s*\/?>/gi, '\\')
    .replace(/<i>(.*?)<\/i>/gi, '{/$1/}').replace(/<b>(.*?)<\/b>/gi, '{*$1*}')
    .replace(/<[^>]*>/g, ''));

export function toXd(p) {
    const keys = rebusKeys(p);
    const width = p.rows[0].length;
    const meta = [`Title: ${p.title}`, `Author: ${p.author}`, `Copyright: ${p.copyright}`];
    if (p.circled?.size) meta.push('Special: circle');
    if (keys.size) meta.push('Rebus: ' + [...keys].map(([answer, key]) => `${key}=${answer}`).join(' '));
    const grid = p.rows.map((row, r) => [...row].map((v, c) => {
        const i = r * width + c;
        if (v === '#') return '#';
        const key = p.rebus?.has(i) ? keys.get(p.rebus.get(i)) : v;
        return p.circled?.has(i) && !p.rebus?.has(i) ? key.toLowerCase() : key;
    }).join(''));
    const word = (e, dr, dc) => {
        let w = '';
        for (let k = 0; k < e.length; k++) w += answerAt(p, (e.row - 1 + k * dr) * width + e.column - 1 + k * dc);
        return w;
    };
    const clues = (tag, list, dr, dc) => list.map(e => `${tag}${e.number}. ${xdMarkup(e.clue)} ~ ${word(e, dr, dc)}`);
    return [meta.join('\n'), grid.join('\n'),
        [...clues('A', p.across, 0, 1), '', ...clues('D', p.down, 1, 0)].join('\n'),
        p.notes || ''].join('\n\n\n') + '\n';
}

// `encoding` 'latin1' (Windows' Western code page) or 'utf8'.
export function toText(p, encoding) {
    const keys = rebusKeys(p);
    const width = p.rows[0].length;
    const v2 = keys.size > 0 || (p.circled?.size ?? 0) > 0;
    const grid = p.rows.map((row, r) => [...row].map((v, c) => {
        const i = r * width + c;
        if (v === '#') return '.';
        if (p.rebus?.has(i)) return keys.get(p.rebus.get(i));
        return p.circled?.has(i) ? v.toLowerCase() : v;
    }).join(''));
    const lines = [v2 ? '<ACROSS PUZZLE V2>' : '<ACROSS PUZZLE>',
        '<TITLE>', ` ${p.title}`, '<AUTHOR>', ` ${p.author}`, '<COPYRIGHT>', ` ${p.copyright}`,
        '<SIZE>', ` ${width}x${p.rows.length}`, '<GRID>', ...grid.map(row => ` ${row}`)];
    if (v2) {
        lines.push('<REBUS>');
        if (p.circled?.size) lines.push(' MARK;');
        for (const [answer, key] of keys) lines.push(` ${key}:${answer}:${answer[0]}`);
    }
    lines.push('<ACROSS>', ...p.across.map(e => ` ${e.clue}`), '<DOWN>', ...p.down.map(e => ` ${e.clue}`));
    lines.push('<NOTEPAD>', ...(p.notes ? p.notes.split('\n') : []));
    const text = lines.join('\r\n') + '\r\n';
    if (encoding === 'utf8') return Buffer.from(text, 'utf8');
    // Windows-1252: ISO-8859-1 and these at 0x80..0x9F.
    const windows = { '€': 0x80, '‚': 0x82, 'ƒ': 0x83, '„': 0x84, '…': 0x85, '†': 0x86, '‡': 0x87, 'ˆ': 0x88, '‰': 0x89,
        'Š': 0x8A, '‹': 0x8B, 'Œ': 0x8C, 'Ž': 0x8E, '‘': 0x91, '’': 0x92, '“': 0x93, '”': 0x94, '•': 0x95,
        '–': 0x96, '—': 0x97, '˜': 0x98, '™': 0x99, 'š': 0x9A, '›': 0x9B, 'œ': 0x9C, 'ž': 0x9E, 'Ÿ': 0x9F };
    return Buffer.from([...text].map(ch => {
        const code = ch.codePointAt(0);
        if (code < 0x80 || (code >= 0xA0 && code < 0x100)) return code;
        if (windows[ch]) return windows[ch];
        throw new Error(`${ch} has no place in Windows' Western code page`);
    }));
}

export { plain };
