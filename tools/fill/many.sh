#!/usr/bin/env bash
# Runs fill.py for seeds FROM..TO (in parallel, short node limit) and writes
# each fill found to runs/seed-N.txt.  Usage: many.sh FROM TO [LIMIT]
set -u
cd "$(dirname "$0")"
mkdir -p runs
D=/usr/share/dict
limit=${3:-3000}
seq "$1" "$2" | xargs -P "$(nproc)" -I{} sh -c \
  "python3 fill.py --seed {} --limit $limit --ban ban.txt --extra $D/american-english,$D/british-english --max-extra 8 > runs/seed-{}.txt 2>/dev/null || rm -f runs/seed-{}.txt"
ls runs
