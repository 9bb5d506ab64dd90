#!/usr/bin/env python3
"""Adds #include "engine/flow/coroutine.h" to every source file that uses the coroutine types
(Coroutine, co_await, StartCoroutine, Wait/NextFrame...) without including it. The object header
only forward-declares them, so each user says what it uses."""
import pathlib, re, subprocess, sys

root = pathlib.Path(__file__).resolve().parent.parent
uses = re.compile(r'\bScheduler::|\bco_await\b|\bco_return\b|\bCoroutine\b|StartCoroutine\s*\(|\bCoroutineId\b')
inc = '#include "engine/flow/coroutine.h"'
files = subprocess.check_output(['git', 'ls-files', '*.cpp', '*.h'], cwd=root, text=True).split()
changed = 0
for f in files:
    p = root / f
    if f.startswith('engine/flow/') or f == 'engine/object/game_object.h':
        continue
    s = p.read_text()
    if inc in s or not uses.search(s):
        continue
    lines = s.split('\n')
    quoted = [i for i, l in enumerate(lines) if l.startswith('#include "')]
    if not quoted:
        continue
    # keep the quoted block sorted: insert before the first include that sorts after it
    own = quoted[0] if f.endswith('.cpp') else None
    block = [i for i in quoted if i != own] or quoted
    pos = next((i for i in block if lines[i] > inc), block[-1] + 1)
    lines.insert(pos, inc)
    p.write_text('\n'.join(lines))
    changed += 1
print(f"added the coroutine include to {changed} files")
