# Sourced by the scripts that build or run the module: installs the tools they
# need. Not run on its own.

# Installs the pinned build requirements (scikit-build-core, CMake and Ninja)
# and GNU patch, which applies deps/patches, and puts their cmake, ctest and
# ninja first on PATH. pip may put commands in a folder that PATH does not
# reach (a pyenv version's bin before `pyenv rehash`), so the folders come from
# the packages themselves. A script started by one that has done this (test.sh
# runs build-wheel.sh) skips it.
use_build_tools() {
  [ -z "${TESSIK_BUILD_TOOLS:-}" ] || return 0
  need_packages patch
  echo "== installing the pinned build tools (requirements/build.txt) into $(python3 -c 'import sys; print(sys.prefix)')"
  python3 -m pip install -q --require-hashes -r requirements/build.txt
  PATH="$(python3 -c 'import cmake, ninja; print(cmake.CMAKE_BIN_DIR + ":" + ninja.BIN_DIR)'):$PATH"
  export PATH TESSIK_BUILD_TOOLS=1
}

# Installs those of the given Debian packages that are not installed, with
# apt-get as root or through sudo; where neither works, names them and stops.
need_packages() {
  local package missing=() as_root=()
  for package in "$@"; do
    [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] ||
      missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local advice="$0 needs the Debian packages ${missing[*]} and could not install them:
run apt-get install ${missing[*]} as root"
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo > /dev/null || { echo "$advice" >&2; exit 1; }
    as_root=(sudo)
  fi
  echo "== installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" ||
    { echo "$advice" >&2; exit 1; }
}
