"""A short tour of tessik: one call of each function on a small source."""

import tessik

print(tessik.supported_languages_report())
print("keys:", ", ".join(info.key for info in tessik.languages()))
print("imports:", tessik.import_sources("python", b"import os.path as p\nfrom . import util\n"))

directives = "# tools:off lint\nx = 1\n# tools:on\n# tools:suppress lint:E501\ny = 2\n"
regions = tessik.ignored_regions("python", directives)
print("ignored regions:", [(r.line_range, r.tools) for r in regions])
found = tessik.suppressions("python", directives)
print("suppressions:", [(s.comment_line, s.target_line, s.tool, s.rule) for s in found])
print("hashes:", [(f.name, f.hash) for f in tessik.function_fingerprints("c", "int f(){}", 1)])

graph = tessik.function_cfg("c", "int f(int x) { if (x) return 1; return 0; }", "f")
print("function_cfg:", graph.edges, "exits:", graph.exits)
for edge in tessik.call_edges("c", "int g(void);\nint f(void) { return g() + f(); }"):
    print(f"call: {edge.caller} -> {edge.callee}, external: {edge.is_external}")
