# Unpacks the pinned crates of deps/Cargo.lock into deps/vendor with
# `cargo vendor --locked`, which checks every crate against its checksum in the
# lock file, then applies our own mends of those crates, deps/patches/*.patch,
# in name order. A patch is named CRATE-VERSION-FAULT.patch and holds a unified
# diff whose paths start with the crate's folder (a/CRATE/src/scanner.c); it
# must apply exactly, to a crate of that version, or the build stops naming it.
#
# A stamp in deps/vendor holds the hashes of the lock file and of every patch.
# Whenever it differs from what deps/ holds now (a crate or a patch changed, a
# patch was added or dropped), the folder is unpacked afresh before patching,
# so a patch is never applied twice and never missed. When nothing changed the
# step is skipped, so later builds need neither cargo nor the network.

set(TESSIK_DEPS_DIR "${PROJECT_SOURCE_DIR}/deps")
set(TESSIK_VENDOR_DIR "${TESSIK_DEPS_DIR}/vendor" CACHE PATH "Unpacked dependency crates")
set(_stamp "${TESSIK_VENDOR_DIR}/.tessik-vendor-stamp")

file(SHA256 "${TESSIK_DEPS_DIR}/Cargo.lock" _lock_hash)
set(_want "Cargo.lock ${_lock_hash}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TESSIK_DEPS_DIR}/Cargo.lock")
file(GLOB _patches CONFIGURE_DEPENDS "${TESSIK_DEPS_DIR}/patches/*.patch")
list(SORT _patches)
# Leaving patches out serves only to compare trees with and without them
# (scripts/compare-trees.sh), in a vendor folder of its own.
set(TESSIK_PATCH_EXCLUDE "" CACHE STRING "Names of patches in deps/patches to leave out")
foreach(_name IN LISTS TESSIK_PATCH_EXCLUDE)
  if(NOT EXISTS "${TESSIK_DEPS_DIR}/patches/${_name}")
    message(FATAL_ERROR "TESSIK_PATCH_EXCLUDE names ${_name}, which is not in deps/patches")
  endif()
  list(REMOVE_ITEM _patches "${TESSIK_DEPS_DIR}/patches/${_name}")
endforeach()
foreach(_patch IN LISTS _patches)
  file(SHA256 "${_patch}" _hash)
  get_filename_component(_name "${_patch}" NAME)
  string(APPEND _want "${_name} ${_hash}\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_patch}")
endforeach()

set(_have "")
if(EXISTS "${_stamp}")
  file(READ "${_stamp}" _have)
endif()
if(NOT _have STREQUAL _want)
  find_program(CARGO_EXECUTABLE cargo HINTS "$ENV{HOME}/.cargo/bin" REQUIRED)
  message(STATUS "Vendoring pinned crates into ${TESSIK_VENDOR_DIR}")
  file(REMOVE_RECURSE "${TESSIK_VENDOR_DIR}")
  execute_process(
    COMMAND "${CARGO_EXECUTABLE}" vendor --locked
            --manifest-path "${TESSIK_DEPS_DIR}/Cargo.toml" "${TESSIK_VENDOR_DIR}"
    WORKING_DIRECTORY "${TESSIK_DEPS_DIR}"
    OUTPUT_QUIET
    ERROR_VARIABLE _err
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cargo vendor --locked failed (${_rc}):\n${_err}")
  endif()

  if(_patches)
    find_program(PATCH_EXECUTABLE patch REQUIRED)
  endif()
  foreach(_patch IN LISTS _patches)
    get_filename_component(_name "${_patch}" NAME)
    if(NOT _name MATCHES "^(.+)-([0-9]+\\.[0-9]+\\.[0-9]+)-[^.]+\\.patch$")
      message(FATAL_ERROR "patch ${_name}: the name is not CRATE-VERSION-FAULT.patch")
    endif()
    set(_crate "${CMAKE_MATCH_1}")
    set(_version "${CMAKE_MATCH_2}")
    if(NOT EXISTS "${TESSIK_VENDOR_DIR}/${_crate}/Cargo.toml")
      message(FATAL_ERROR "patch ${_name} is for ${_crate}, which is not vendored")
    endif()
    # cargo vendor writes each crate's manifest with its own version first.
    file(STRINGS "${TESSIK_VENDOR_DIR}/${_crate}/Cargo.toml" _line
         REGEX "^version = \"[^\"]*\"$" LIMIT_COUNT 1)
    string(REGEX REPLACE "^version = \"([^\"]*)\"$" "\\1" _vendored "${_line}")
    if(NOT _vendored STREQUAL _version)
      message(FATAL_ERROR "patch ${_name} is for ${_crate} ${_version}, "
                          "but the vendored ${_crate} is version ${_vendored}")
    endif()
    # Every file the patch names must lie in its own crate's folder.
    file(STRINGS "${_patch}" _paths REGEX "^(---|\\+\\+\\+) ")
    foreach(_path IN LISTS _paths)
      if(NOT _path MATCHES "^(--- a|\\+\\+\\+ b)/${_crate}/")
        message(FATAL_ERROR "patch ${_name} changes a file outside ${_crate}: ${_path}")
      endif()
    endforeach()
    # A dry run first, so that a patch that fails leaves no half-patched file.
    foreach(_mode --dry-run "")
      execute_process(
        COMMAND "${PATCH_EXECUTABLE}" -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch
                ${_mode} -d "${TESSIK_VENDOR_DIR}" -i "${_patch}"
        OUTPUT_VARIABLE _out
        ERROR_VARIABLE _out
        RESULT_VARIABLE _rc)
      if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "patch ${_name} does not apply to ${_crate} ${_version}:\n${_out}")
      endif()
    endforeach()
    message(STATUS "Patched ${_crate} ${_version}: ${_name}")
  endforeach()
  # Crates unpack with one fixed, old timestamp, so a file that a dropped
  # patch or a new crate version brings back would look older than its object
  # and not be compiled again: every C source and header is touched instead.
  file(GLOB_RECURSE _sources "${TESSIK_VENDOR_DIR}/*.c" "${TESSIK_VENDOR_DIR}/*.h")
  file(TOUCH_NOCREATE ${_sources})
  file(WRITE "${_stamp}" "${_want}")
endif()
