"""A short tour of tessik: one call of each function on a small source."""

import tessik

print(tessik.supported_languages_report())
print("keys:", ", ".join(info.key for info in tessik.languages()))

graph = tessik.function_cfg("c", "int f(int x) { if (x) return 1; return 0; }", "f")
print("function_cfg:", graph.edges, "exits:", graph.exits)
