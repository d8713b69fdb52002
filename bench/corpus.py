#!/usr/bin/env python3
"""Collects a benchmark corpus of real sources for every language key.

Writes build/bench/corpus.tsv: one line per file, "KEY<TAB>PATH", at least
--megabytes MB per language where there is that much (files are taken in
sorted order, so the corpus is the same on every run of one machine).
c, cpp, python, javascript, go, rust and java come from what the machine
already has; the other keys from the packages of PACKAGES, fetched by their
package managers at pinned versions, checked against the sha256 written there
and kept in build/bench/fetched (delete it to fetch again). Nothing of it is
committed.
"""

import argparse
import collections
import glob
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "build" / "bench"
CACHE = OUT / "fetched"

KEYS = ("c", "cpp", "rust", "python", "javascript", "typescript", "tsx", "ada", "go", "java",
        "csharp", "kotlin", "swift", "php", "fortran", "scala", "lua")

# One row per (key, package): the files of the archive under `folder` ("" for all of it)
# whose names end with one of `suffixes`. A key takes its rows in this order until it has
# --megabytes; `sha256` is that of the archive the package manager downloads.
Package = collections.namedtuple("Package", "key fetcher name version folder suffixes sha256")

# Free-form sources only, which is what the grammar is written for: the one fixed-form
# (.f) test file of fortls is left out.
FORTRAN = (".f90", ".F90", ".f03", ".F03", ".f08", ".F08")

PACKAGES = [
    Package("typescript", "npm", "rxjs", "7.8.1", "package/src", (".ts",),
            "c532167725ab7d085123209156c93cef22f2479cb9c8527060f1cd903aa9d149"),
    # The standard library's declarations (lib.dom.d.ts, over 1 MB, is skipped).
    Package("typescript", "npm", "typescript", "5.6.3", "package/lib", (".d.ts",),
            "ef67f8d8ad895858024b7339d3e34bf112cae3c5db1f538c3079038b17ae30fa"),
    Package("tsx", "npm", "@tanstack/react-query", "5.59.0", "package/src", (".tsx",),
            "9e3b1eb9ff4ca0daba9f269d2e3e2dd7f96d505d39de14342797fe8b18012729"),
    Package("tsx", "npm", "@tanstack/react-router", "1.171.0", "package/src", (".tsx",),
            "3e88e6fdbb87d11f23aba0a15cd8043a1cc5acff7d480550fbf712941dbff03c"),
    Package("tsx", "npm", "@stripe/stripe-react-native", "0.81.0", "package/src", (".tsx",),
            "98c8b9173682a8a677d71ef1ed7e957f51d0dbea1829ac11b2f1c276bb0707b6"),
    Package("ada", "debian", "gnat-12", "12.2.0-14+deb12u1",
            "usr/lib/gcc/x86_64-linux-gnu/12/adainclude", (".ads", ".adb"),
            "a39315ef32c1b9a17a2be5e3540ba6f91c441e808211d609e63e3d44f9114e53"),
    Package("csharp", "pypi", "pythonnet", "3.0.5", "pythonnet-3.0.5/src", (".cs",),
            "48e43ca463941b3608b32b4e236db92d8d40db4c58a75ace902985f76dac21cf"),
    Package("kotlin", "npm", "expo-modules-core", "1.12.26", "package/android", (".kt",),
            "6b1a51222c4c08dfe001f8e0dcf29001342202cef3ee840a415b173030d6cf23"),
    Package("kotlin", "maven", "org.jetbrains.kotlinx:kotlinx-coroutines-core-jvm", "1.8.1", "",
            (".kt",), "737e71610738eb308ae4caa9d352c963df7c25efed7ca176de3a35a2141bed92"),
    Package("kotlin", "npm", "@stripe/stripe-react-native", "0.81.0", "package/android", (".kt",),
            "98c8b9173682a8a677d71ef1ed7e957f51d0dbea1829ac11b2f1c276bb0707b6"),
    Package("swift", "npm", "expo-modules-core", "1.12.26", "package/ios", (".swift",),
            "6b1a51222c4c08dfe001f8e0dcf29001342202cef3ee840a415b173030d6cf23"),
    Package("swift", "npm", "@capacitor/ios", "6.1.2", "package/Capacitor", (".swift",),
            "0ea02f25148fe19cf721600a79782c08e469a0b1dd9da29f30574f6bd39b98de"),
    Package("swift", "npm", "@stripe/stripe-react-native", "0.81.0", "package/ios", (".swift",),
            "98c8b9173682a8a677d71ef1ed7e957f51d0dbea1829ac11b2f1c276bb0707b6"),
    # ios/ only: the Swift under nitrogen/ is generated.
    Package("swift", "npm", "react-native-vision-camera", "5.2.3", "package/ios", (".swift",),
            "7528052ef249a25f5f9cf4d3a4887407498b929aa0453213401e16d567ede9c1"),
    Package("php", "npm", "@wordpress/block-library", "9.10.0", "package/src", (".php",),
            "ca6ec1d7e029df3accea883b7d75ab18216362545c535461ab67b393b71115e4"),
    Package("php", "debian", "php-codesniffer", "3.7.1-2", "usr/share/php/PHP/CodeSniffer",
            (".php",), "ef011992c4acadc3a0ba18210df7c46728e4c4e9173239a3f2a37fb79e1d63b3"),
    Package("fortran", "pypi", "psyclone", "3.3.1", "psyclone-3.3.1", FORTRAN,
            "9d256cc4ee1494286b1ed8b4b8447b576748008ea5e236159717db1ddc3bd09a"),
    Package("fortran", "pypi", "gfort2py", "2.6.1", "gfort2py-2.6.1/tests", FORTRAN,
            "0125eda54a23b7eb8fbfc0ab975954efdf6fa11bf5d3be6af945bc692dba6088"),
    Package("fortran", "pypi", "fortls", "3.1.2", "fortls-3.1.2/test/test_source", FORTRAN,
            "93ea78598492ac699f7cefb624e89bf5012d44604d07fbe5ad4a31e32fc977bc"),
    Package("scala", "maven", "org.scala-lang:scala-library", "2.13.14", "", (".scala",),
            "4be0650f427ebf6ff8a462fe634fdc02665d59ec3962c4d98dbf5ac766f1dd4f"),
    # Its Lua is its two test suites.
    Package("lua", "go", "github.com/yuin/gopher-lua", "v1.1.1",
            "github.com/yuin/gopher-lua@v1.1.1", (".lua",),
            "ac45a1524a39049167f1bb2334b67f728559cb1e60c535c54b3a09f1fc772b45"),
    Package("lua", "debian", "luarocks", "3.8.0+dfsg1-1", "usr/share/lua/5.1/luarocks", (".lua",),
            "269cf79d76b67d55a540ae1de55f8420fb46e2f867d5309da4f1ee38bd07a1db"),
    Package("lua", "debian", "lua-penlight", "1.13.1-3", "usr/share/lua/5.1/pl", (".lua",),
            "69918434ee650d06aa470d49ba05a1a16ae43e66b8216e135cc5075f7d5d9ff3"),
    Package("lua", "debian", "lua-ldoc", "1.4.6-2", "usr/share/lua/5.1/ldoc", (".lua",),
            "b2fd6c5d66e3e50587dba36ea1e2da9eac10dbea5836625c6b8c3e955bf6c78f"),
]


def go_root():
    go = shutil.which("go")
    if not go:
        return None
    return subprocess.run([go, "env", "GOROOT"], capture_output=True, text=True).stdout.strip()


def npm_root():
    npm = shutil.which("npm")
    if not npm:
        return None
    return subprocess.run([npm, "root", "-g"], capture_output=True, text=True).stdout.strip()


def java_sources():
    """Unpacks the JDK's src.zip (when present) into build/bench/java."""
    archives = sorted(p for p in glob.glob("/usr/lib/jvm/*/lib/src.zip") if os.path.isfile(p))
    if not archives:
        return None
    target = OUT / "java"
    if not target.exists():
        with zipfile.ZipFile(archives[0]) as archive:
            members = [m for m in archive.namelist() if m.startswith("java.base/java/util/")]
            archive.extractall(target, members)
    return str(target)


def sources(keys):
    """(key, root folder, file suffixes) of the machine's own sources, in the order tried."""
    cargo = os.path.expanduser("~/.cargo/registry/src")
    yield "c", str(ROOT / "deps" / "vendor" / "tree-sitter" / "src"), (".c", ".h")
    yield "c", "/usr/include", (".h",)
    yield "cpp", "/usr/include/c++", ("",)
    yield "python", sysconfig.get_paths()["stdlib"], (".py",)
    yield "javascript", npm_root(), (".js",)
    yield "go", go_root() and os.path.join(go_root(), "src"), (".go",)
    yield "rust", str(ROOT / "deps" / "vendor"), (".rs",)
    yield "rust", cargo, (".rs",)
    if "java" in keys:  # unpacking is the one costly step here
        yield "java", java_sources(), (".java",)


# The fetchers: each downloads one package into the empty folder `out` (the package
# managers' own state goes to `work`, never to the home folder) and returns its archive.

def run(command, cwd, env=None):
    return subprocess.run(command, cwd=cwd, env=env, check=True, capture_output=True,
                          text=True).stdout


def only_file(folder):
    files = list(folder.iterdir())
    if len(files) != 1:
        raise OSError(f"expected one downloaded file in {folder}, found {len(files)}")
    return files[0]


def fetch_npm(name, version, out, work):
    run(["npm", "pack", "--ignore-scripts", "--loglevel=error", "--cache", str(work / "npm"),
         "--pack-destination", str(out), f"{name}@{version}"], cwd=out)
    return only_file(out)


def fetch_pypi(name, version, out, work):
    run([sys.executable, "-m", "pip", "download", "--quiet", "--no-deps", "--no-binary", ":all:",
         "--no-cache-dir", "--dest", str(out), f"{name}=={version}"], cwd=out)
    return only_file(out)


def fetch_go(name, version, out, work):
    gopath = work / "go"
    env = dict(os.environ, GOPATH=str(gopath), GOMODCACHE=str(gopath / "pkg" / "mod"),
               GOFLAGS="-modcacherw")
    info = json.loads(run(["go", "mod", "download", "-json", f"{name}@{version}"], out, env))
    return pathlib.Path(info["Zip"])


def fetch_maven(name, version, out, work):
    run(["mvn", "--batch-mode", "--quiet", "-Dstyle.color=never",
         f"-Dmaven.repo.local={work / 'maven'}",
         "dependency:copy", f"-Dartifact={name}:{version}:jar:sources",
         f"-DoutputDirectory={out}"], cwd=out)
    return only_file(out)


def fetch_debian(name, version, out, work):
    run(["apt-get", "download", f"{name}={version}"], cwd=out)
    return only_file(out)


FETCHERS = {"npm": fetch_npm, "pypi": fetch_pypi, "go": fetch_go, "maven": fetch_maven,
            "debian": fetch_debian}


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def fail(row, why):
    sys.exit(f"corpus.py: {row.fetcher} package {row.name} {row.version} ({row.key}): {why}")


def fetch(row, archive, work):
    """Downloads the row's archive to `archive`, or stops when that fails or its sha256 differs."""
    print(f"fetching {row.fetcher} package {row.name} {row.version}", file=sys.stderr)
    shutil.rmtree(archive.parent, ignore_errors=True)  # a stale archive and what came from it
    out = pathlib.Path(tempfile.mkdtemp(dir=work))
    try:
        path = FETCHERS[row.fetcher](row.name, row.version, out, work)
    except subprocess.CalledProcessError as error:
        output = (error.stdout + error.stderr).strip()
        fail(row, f"{' '.join(error.cmd)} failed:\n{output}")
    except OSError as error:
        fail(row, f"could not fetch it: {error}")
    digest = sha256(path)
    if digest != row.sha256:
        fail(row, f"the downloaded archive has sha256 {digest}, the table says {row.sha256}")
    archive.parent.mkdir(parents=True)
    shutil.move(path, archive)


def tar_members(stream):
    with tarfile.open(fileobj=stream, mode="r|*") as tar:
        for member in tar:
            if member.isfile():
                yield member.name, lambda member=member: tar.extractfile(member).read()


def members(archive):
    """(name, function reading the bytes) of each regular file of a tar, zip or Debian archive."""
    if zipfile.is_zipfile(archive):
        with zipfile.ZipFile(archive) as zipped:
            for info in zipped.infolist():
                if not info.is_dir():
                    yield info.filename, lambda info=info: zipped.read(info)
        return
    with open(archive, "rb") as file:
        if file.read(8) != b"!<arch>\n":
            file.seek(0)
            yield from tar_members(file)
            return
    # A .deb: its files' tar is streamed from dpkg-deb as it unpacks it.
    command = ["dpkg-deb", "--fsys-tarfile", str(archive)]
    with subprocess.Popen(command, stdout=subprocess.PIPE) as process:
        yield from tar_members(process.stdout)
        process.stdout.read()  # the padding after the tar's end, so that dpkg-deb ends well
    if process.returncode:
        raise OSError(f"{' '.join(command)} exited with {process.returncode}")


def unpack(archive, folder, suffixes, target):
    """Writes the archive's files under `folder` that end with `suffixes` into `target`."""
    prefix = folder + "/" if folder else ""
    for name, read in members(archive):
        name = name.removeprefix("./")
        inside = not name.startswith("/") and ".." not in pathlib.PurePosixPath(name).parts
        if inside and name.startswith(prefix) and name.endswith(suffixes):
            path = target / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(read())


def fetched(row, work):
    """The folder of the row's files, fetched and unpacked unless the cache has them."""
    folder = CACHE / f"{row.fetcher}-{row.name}-{row.version}".replace("/", "_").replace(":", "_")
    archive = folder / "archive"
    if not (archive.is_file() and sha256(archive) == row.sha256):
        fetch(row, archive, work)
    # Unpacked once per key; the stamp tells whether the table still asks for the same files.
    target, stamp = folder / row.key, folder / f"{row.key}.files"
    selection = f"{row.folder} {' '.join(row.suffixes)}\n"
    if not (target.is_dir() and stamp.is_file() and stamp.read_text() == selection):
        stamp.unlink(missing_ok=True)
        shutil.rmtree(target, ignore_errors=True)
        try:
            unpack(archive, row.folder, row.suffixes, target)
        except (OSError, tarfile.TarError, zipfile.BadZipFile) as error:
            fail(row, f"could not unpack {archive}: {error}")
        stamp.write_text(selection)
    return target / row.folder


def take(key, root, suffixes, limit, taken, lines):
    """Adds the files of `root`, in sorted order, to the key's share until it has `limit` bytes."""
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            if not name.endswith(suffixes) or not os.path.isfile(path):
                continue
            if key == "cpp" and "." in name and not name.endswith((".h", ".hpp", ".tcc")):
                continue
            size = os.path.getsize(path)
            if size == 0 or size > 1_000_000:
                continue
            try:
                pathlib.Path(path).read_bytes().decode("utf-8")
            except UnicodeDecodeError:
                continue
            lines.append(f"{key}\t{path}")
            taken[key] = taken.get(key, 0) + size
            if taken[key] >= limit:
                return


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--megabytes", type=float, default=2.0)
    parser.add_argument("--keys", default=",".join(KEYS),
                        help="comma-separated language keys to collect, and so to fetch for "
                        "(default: all 17); the corpus then holds only these")
    args = parser.parse_args()
    keys = args.keys.split(",")
    unknown = sorted(set(keys) - set(KEYS))
    if unknown:
        parser.error(f"unknown keys {', '.join(unknown)}; the keys are {', '.join(KEYS)}")
    limit = int(args.megabytes * 1_000_000)
    CACHE.mkdir(parents=True, exist_ok=True)
    taken = {}
    lines = []
    for key, root, suffixes in sources(keys):
        if key in keys and root and os.path.isdir(root) and taken.get(key, 0) < limit:
            take(key, root, suffixes, limit, taken, lines)
    with tempfile.TemporaryDirectory(dir=CACHE, prefix="work-") as work:
        for row in PACKAGES:
            if row.key in keys and taken.get(row.key, 0) < limit:
                root = fetched(row, pathlib.Path(work))
                take(row.key, str(root), row.suffixes, limit, taken, lines)
    (OUT / "corpus.tsv").write_text("\n".join(lines) + "\n")
    for key, size in taken.items():
        print(f"{key:12} {size / 1e6:6.2f} MB")


if __name__ == "__main__":
    main()
