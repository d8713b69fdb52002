"""A short tour of tessik: one call of each function on a small source."""

import tessik

print(tessik.supported_languages_report())
print("keys:", ", ".join(info.key for info in tessik.languages()))
