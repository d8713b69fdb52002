# Unpacks the pinned crates of deps/Cargo.lock into deps/vendor with
# `cargo vendor --locked`, which checks every crate against its checksum in the
# lock file. A stamp holding the lock file's hash skips the step when nothing
# changed, so later builds need neither cargo nor the network.

set(TESSIK_DEPS_DIR "${PROJECT_SOURCE_DIR}/deps")
set(TESSIK_VENDOR_DIR "${TESSIK_DEPS_DIR}/vendor" CACHE PATH "Unpacked dependency crates")
set(_stamp "${TESSIK_VENDOR_DIR}/.tessik-lock-sha256")
file(SHA256 "${TESSIK_DEPS_DIR}/Cargo.lock" _lock_hash)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TESSIK_DEPS_DIR}/Cargo.lock")

set(_have "")
if(EXISTS "${_stamp}")
  file(READ "${_stamp}" _have)
endif()
if(NOT _have STREQUAL _lock_hash)
  find_program(CARGO_EXECUTABLE cargo HINTS "$ENV{HOME}/.cargo/bin" REQUIRED)
  message(STATUS "Vendoring pinned crates into ${TESSIK_VENDOR_DIR}")
  file(REMOVE_RECURSE "${TESSIK_VENDOR_DIR}")
  execute_process(
    COMMAND "${CARGO_EXECUTABLE}" vendor --locked
            --manifest-path "${TESSIK_DEPS_DIR}/Cargo.toml" "${TESSIK_VENDOR_DIR}"
    WORKING_DIRECTORY "${TESSIK_DEPS_DIR}"
    OUTPUT_QUIET
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cargo vendor --locked failed (${_rc})")
  endif()
  file(WRITE "${_stamp}" "${_lock_hash}")
endif()
