"""A short tour of tessik: one call of each function on a small source."""

import tessik

print(tessik.supported_languages_report())
print("keys:", ", ".join(info.key for info in tessik.languages()))
for edge in tessik.call_edges("c", "int g(void);\nint f(void) { return g() + f(); }"):
    print(f"call: {edge.caller} -> {edge.callee}, external: {edge.is_external}")
