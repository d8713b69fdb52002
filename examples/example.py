"""A short tour of tessik: one call of each function on a small source."""

import tessik

print(tessik.supported_languages_report())
print("keys:", ", ".join(info.key for info in tessik.languages()))
print("imports:", tessik.import_sources("python", b"import os.path as p\nfrom . import util\n"))
