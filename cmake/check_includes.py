#!/usr/bin/env python3
"""Fails when a file under src/ includes a layer that stands higher than its own."""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def folder_ranks():
    lines = (ROOT / "cmake/layers.txt").read_text().splitlines()
    layers = [line.split() for line in lines if line and not line.startswith("#")]
    return {folder: rank for rank, words in enumerate(layers) for folder in words[1:] or words}


def faults():
    ranks = folder_ranks()
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        shown = path.relative_to(ROOT)
        own = ranks.get(shown.parts[1])
        if own is None:
            yield f"{shown}: lies in no layer of cmake/layers.txt"
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            found = re.match(r'\s*#\s*include "([^"]+)"', line)
            if found and ranks.get(found[1].split("/")[0], len(ranks)) > own:
                yield f'{shown}:{number}: "{found[1]}" is not in this layer or a lower one'


sys.exit("\n".join(faults()) or 0)
