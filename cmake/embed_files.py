#!/usr/bin/env python3
"""embed_files.py OUTPUT FILE...: writes the source that defines Engine::EmbeddedFiles."""
import sys
from pathlib import Path

output, *paths = map(Path, sys.argv[1:])
files = {}
for path in paths:
    if files.setdefault(path.name, path) != path:
        sys.exit(f"{path} and {files[path.name]} cannot both be embedded: they have the same name")

entries = "".join(f'{{"{name}", R"embedded({files[name].read_text("utf-8")})embedded"}},\n' for name in sorted(files))
output.write_text(
    '#include "platform/assets/embedded_files.h"\n'
    "std::span<const Engine::EmbeddedEntry> Engine::EmbeddedFiles() {\n"
    f"static const std::array<EmbeddedEntry, {len(files)}> kFiles = {{{{\n{entries}}}}};\nreturn kFiles;\n}}\n",
    "utf-8",
)
