#!/usr/bin/env bash
# The engine's facility folders include each other's headers without a cycle (render and ui,
# object and flow once did), and the engine includes nothing of the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
python3 - "$root" <<'PY'
import pathlib, re, sys
root = pathlib.Path(sys.argv[1])
inc = re.compile(r'#include "([a-z_]+)/([a-z_]+)/')
edges, bad = {}, []
for h in (root / "engine").rglob("*.h"):
    src = h.relative_to(root / "engine").parts[0]
    for m in inc.finditer(h.read_text()):
        layer, fac = m.group(1), m.group(2)
        if layer != "engine":
            bad.append(f"{h.relative_to(root)} includes the game ({layer}/{fac})")
        elif fac != src:
            edges.setdefault(src, set()).add(fac)
def cycle_from(start):
    stack = [(start, [start])]
    while stack:
        node, path = stack.pop()
        for nxt in edges.get(node, ()):
            if nxt == start:
                return path + [start]
            if nxt not in path:
                stack.append((nxt, path + [nxt]))
    return None
seen = set()
for f in sorted(edges):
    c = cycle_from(f)
    if c and frozenset(c) not in seen:
        seen.add(frozenset(c))
        bad.append("header include cycle: " + " -> ".join(c))
for b in bad:
    print(b)
sys.exit(1 if bad else 0)
PY
echo "engine header layers ok"
