"""A short tour of tessik: one call of each function on a small source."""

import tessik

print(tessik.supported_languages_report())
print("keys:", ", ".join(info.key for info in tessik.languages()))
print("hashes:", [(f.name, f.hash) for f in tessik.function_fingerprints("c", "int f(){}", 1)])
