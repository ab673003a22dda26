#!/usr/bin/env python3
"""Backtracking filler for the tavik 13x13 grid.

Usage: fill.py [--seed N] [--ban ban.txt] [--out answers.txt] [--lists L1,L2]

Words: intersection of the given Debian word lists (default: the SCOWL
size-35 lists american-english-small and british-english-small), lower-case
a-z only (so no proper names and no abbreviations with capitals), length 3..7,
minus the words in the ban file.  Fixed content: across 1 = SOOT, across 5 =
CURB, down 1 = SOIREE; across 15 (across index 7) is restricted to the words
in ACROSS7_CHOICES, which have a good quoted-word clue.
"""
import argparse
import math
import random
import sys

BLACK = {
    1: [1, 2, 7, 12, 13], 2: [1, 7, 13], 3: [7], 4: [4, 10],
    5: [4, 5, 6, 8, 9, 10], 6: [5, 9], 7: [1, 2, 3, 11, 12, 13],
    8: [5, 9], 9: [4, 5, 6, 8, 9, 10], 10: [4, 10], 11: [7],
    12: [1, 7, 13], 13: [1, 2, 7, 12, 13],
}
N = 13
ACROSS7_CHOICES = ["war", "air"]  # clues: Word before "cry" in a battle / Kind of "bag" in a modern car


def is_white(r, c):
    return 1 <= r <= N and 1 <= c <= N and c not in BLACK[r]


def slots():
    """Across and down words in numbering order: (direction, number, cells)."""
    across, down = [], []
    num = 0
    for r in range(1, N + 1):
        for c in range(1, N + 1):
            if not is_white(r, c):
                continue
            a = not is_white(r, c - 1) and is_white(r, c + 1)
            d = not is_white(r - 1, c) and is_white(r + 1, c)
            if a or d:
                num += 1
            if a:
                cells = []
                k = c
                while is_white(r, k):
                    cells.append((r, k)); k += 1
                across.append(("A", num, cells))
            if d:
                cells = []
                k = r
                while is_white(k, c):
                    cells.append((k, c)); k += 1
                down.append(("D", num, cells))
    return across, down


def load_words(lists, ban):
    sets = []
    for path in lists:
        with open(path, encoding="utf-8", errors="replace") as f:
            sets.append({w.strip() for w in f})
    words = set.intersection(*sets)
    return sorted(w for w in words
                  if 3 <= len(w) <= 7 and w.isascii() and w.isalpha()
                  and w.islower() and w not in ban)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--ban", default=None)
    ap.add_argument("--out", default=None)
    ap.add_argument("--lists", default="/usr/share/dict/american-english-small,"
                    "/usr/share/dict/british-english-small")
    ap.add_argument("--extra", default="",
                    help="comma-separated second-tier lists (intersected); their words "
                    "are tried after the first-tier words")
    ap.add_argument("--max-extra", type=int, default=8,
                    help="at most this many second-tier words in the fill")
    ap.add_argument("--sample", type=int, default=80,
                    help="candidates scored per search node")
    ap.add_argument("--extra-penalty", type=float, default=3.0,
                    help="score penalty of a second-tier word")
    ap.add_argument("--noise", type=float, default=1.5,
                    help="random noise added to the value scores (varies fills by seed)")
    ap.add_argument("--pin", default=None,
                    help="output file of an earlier run: keep its letters ...")
    ap.add_argument("--free", default="",
                    help="... except in these slots, e.g. A26,D39 (clue numbers)")
    ap.add_argument("--agent-forms", action="store_true",
                    help="a word also blocks its -r/-er forms (USED blocks USER)")
    ap.add_argument("--limit", type=int, default=2_000_000,
                    help="give up after this many search nodes")
    args = ap.parse_args()

    ban = set()
    if args.ban:
        with open(args.ban) as f:
            for line in f:
                line = line.split("#")[0].strip().lower()
                if line:
                    ban.update(line.split())
    words = load_words(args.lists.split(","), ban)
    primary = set(words)
    if args.extra:
        words = sorted(primary | set(load_words(args.extra.split(","), ban)))
    rng = random.Random(args.seed)

    across, down = slots()
    assert len(across) == 29 and len(down) == 29
    allslots = across + down
    fixed = {("A", 1): "soot", ("A", 5): "curb", ("D", 1): "soiree"}

    # Per-slot candidate lists (in random order) and index by (pos, letter).
    by_len = {}
    for w in words:
        by_len.setdefault(len(w), []).append(w)
    domains = []
    for s in allslots:
        key = (s[0], s[1])
        if key in fixed:
            cand = [fixed[key]]
        elif key == ("A", 15):
            cand = [w for w in ACROSS7_CHOICES if w not in ban]
        else:
            cand = list(by_len[len(s[2])])
            rng.shuffle(cand)
            cand.sort(key=lambda w: w not in primary)  # stable: first tier first
        domains.append(cand)
    # bitset index: for slot i, pos p, letter ch -> int bitmask over domains[i]
    index = []
    for i, s in enumerate(allslots):
        m = {}
        for j, w in enumerate(domains[i]):
            for p, ch in enumerate(w):
                m[(p, ch)] = m.get((p, ch), 0) | (1 << j)
        index.append(m)
    full = [(1 << len(d)) - 1 for d in domains]
    # where each word sits in each slot's domain, for the no-repeat rule
    where = {}
    for i, d in enumerate(domains):
        for j, w in enumerate(d):
            where.setdefault(w, []).append((i, 1 << j))

    cell_slots = {}
    for i, s in enumerate(allslots):
        for p, cell in enumerate(s[2]):
            cell_slots.setdefault(cell, []).append((i, p))

    grid = {}
    if args.pin:
        with open(args.pin) as f:
            rows = [l.strip() for l in f if len(l.strip()) == N and not l.startswith("# ")][:N]
        free = set()
        for name in filter(None, args.free.split(",")):
            for s in allslots:
                if f"{s[0]}{s[1]}" == name:
                    free.update(s[2])
        for r in range(1, N + 1):
            for c in range(1, N + 1):
                if is_white(r, c) and (r, c) not in free:
                    grid[(r, c)] = rows[r - 1][c - 1].lower()
    assigned = [None] * len(allslots)
    used = set()
    nodes = [0]
    extra_count = [0]
    deepest = [0, {}]

    def mask(i):
        m = full[i]  # full[i] has the bits of used words cleared
        for p, cell in enumerate(allslots[i][2]):
            ch = grid.get(cell)
            if ch is not None:
                m &= index[i].get((p, ch), 0)
                if not m:
                    return 0
        return m

    def words_of(i, m):
        d = domains[i]
        out = []
        while m:
            low = m & -m
            out.append(d[low.bit_length() - 1])
            m ^= low
        return out

    # Using a word also blocks its close forms (plural, past tense and, with
    # --agent-forms, the doer: USE/USED/USER), so that e.g. ISLE and ISLES
    # never stand in the same grid.
    sufs = ("s", "es", "d", "ed")
    if args.agent_forms:
        sufs += ("r", "er", "rs", "ers")

    def related(w):
        forms = {w} | {w + suf for suf in sufs}
        for suf in sufs:
            if w.endswith(suf) and len(w) - len(suf) >= 3:
                base = w[: -len(suf)]
                forms |= {base} | {base + s for s in sufs}
        return forms

    blocked = {}

    def use(w):
        used.add(w)
        for f in related(w):
            blocked[f] = blocked.get(f, 0) + 1
            if blocked[f] == 1:
                for (k, b) in where.get(f, ()):
                    full[k] &= ~b

    def unuse(w):
        used.discard(w)
        for f in related(w):
            blocked[f] -= 1
            if blocked[f] == 0:
                for (k, b) in where.get(f, ()):
                    full[k] |= b

    def solve():
        nodes[0] += 1
        if nodes[0] > args.limit:
            return False
        best, best_m, best_n = None, 0, None
        for i in range(len(allslots)):
            if assigned[i] is None:
                m = mask(i)
                n = m.bit_count()
                if best is None or n < best_n:
                    best, best_m, best_n = i, m, n
                    if n == 0:
                        return False
        if best is None:
            return True
        depth = sum(a is not None for a in assigned)
        if depth > deepest[0]:
            deepest[0] = depth
            deepest[1] = dict(grid)
        cands = words_of(best, best_m)
        # Value order: a sample of the (shuffled, first tier first) candidates,
        # least constraining first: the one that leaves the crossing slots the
        # most words (sum of logs), with second-tier words penalised.
        cands = cands[:args.sample]
        scored = []
        cells = allslots[best][2]
        for w in cands:
            placed = [cell for cell in cells if cell not in grid]
            for cell, ch in zip(cells, w):
                if cell not in grid:
                    grid[cell] = ch
            score = 0.0 if w in primary else -args.extra_penalty
            for cell in placed:
                for (k, _) in cell_slots[cell]:
                    if k != best and assigned[k] is None:
                        n = mask(k).bit_count()
                        if n == 0:
                            score = None
                            break
                        score += math.log(n)
                if score is None:
                    break
            for cell in placed:
                del grid[cell]
            if score is not None:
                scored.append((score + rng.gauss(0, args.noise), rng.random(), w))
        scored.sort(reverse=True)
        for _, _, w in scored:
            is_extra = w not in primary and (allslots[best][0], allslots[best][1]) not in fixed
            if is_extra and extra_count[0] >= args.max_extra:
                continue
            extra_count[0] += is_extra
            placed = []
            for cell, ch in zip(allslots[best][2], w):
                if cell not in grid:
                    grid[cell] = ch
                    placed.append(cell)
            assigned[best] = w
            use(w)
            ok = True
            # forward check: every crossing unassigned slot keeps a candidate
            for cell in placed:
                for (k, _) in cell_slots[cell]:
                    if assigned[k] is None and not mask(k):
                        ok = False
                        break
                if not ok:
                    break
            if ok and solve():
                return True
            unuse(w)
            extra_count[0] -= is_extra
            assigned[best] = None
            for cell in placed:
                del grid[cell]
        return False

    if not solve():
        print(f"no fill found (seed {args.seed}, {nodes[0]} nodes); deepest partial fill"
              f" ({deepest[0]} words):", file=sys.stderr)
        for r in range(1, N + 1):
            print("".join(deepest[1].get((r, c), ".").upper() if is_white(r, c) else "#"
                          for c in range(1, N + 1)), file=sys.stderr)
        return 1
    lines = []
    for r in range(1, N + 1):
        lines.append("".join(grid[(r, c)].upper() if is_white(r, c) else "#"
                             for c in range(1, N + 1)))
    out = [f"# seed {args.seed}, {nodes[0]} nodes, {len(words)} words", *lines, ""]
    for i, s in enumerate(allslots):
        tier = "" if assigned[i] in primary else "  (second tier)"
        out.append(f"{s[0]}{s[1]:<3} {assigned[i].upper()}{tier}")
    text = "\n".join(out) + "\n"
    sys.stdout.write(text)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
