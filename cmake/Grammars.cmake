# Static libraries of the tree-sitter runtime and the 17 grammars, compiled
# from the vendored crates. They are third-party C: no warnings of ours apply.
# TESSIK_VENDOR_COMPILE_OPTIONS, when set, adds options for these objects only.
# Their objects depend only on the vendored sources and deps/wctype, so
# rebuilding our own code never recompiles them (and ccache, when present,
# keeps them across clones).

# The character classes the scanners test (iswspace, iswalpha and the like)
# are glibc's C.UTF-8 classes from a fixed table, whatever the process's
# locale: the scanners, and the runtime (whose query parser tests classes
# too), are compiled with `-include deps/wctype/locale_free_wctype.h`, which
# renames the isw* functions to its own. The header and its table are ours,
# not the crates': they live under deps/ beside the patches, as part of how
# the crates are built, and the module's own code never includes them.
# Turning them off serves only to compare trees with and without them
# (scripts/compare-wctype.sh).
option(TESSIK_LOCALE_FREE_WCTYPE
       "Compile the grammars against fixed character classes (off: the locale's)" ON)
set(TESSIK_WCTYPE_DIR "${TESSIK_DEPS_DIR}/wctype")
add_library(ts_wctype STATIC "${TESSIK_WCTYPE_DIR}/locale_free_wctype.c")
target_compile_options(ts_wctype PRIVATE -Wall -Wextra -Werror ${TESSIK_VENDOR_COMPILE_OPTIONS})
set(_wctype "")
if(TESSIK_LOCALE_FREE_WCTYPE)
  set(_wctype "-include;${TESSIK_WCTYPE_DIR}/locale_free_wctype.h")
endif()

set(_v "${TESSIK_VENDOR_DIR}")

add_library(ts_runtime STATIC "${_v}/tree-sitter/src/lib.c")
target_include_directories(ts_runtime SYSTEM PUBLIC "${_v}/tree-sitter/include"
                           PRIVATE "${_v}/tree-sitter/src")
target_compile_definitions(ts_runtime PRIVATE _POSIX_C_SOURCE=200112L _DEFAULT_SOURCE)
target_compile_options(ts_runtime PRIVATE -w ${_wctype} ${TESSIK_VENDOR_COMPILE_OPTIONS})
target_link_libraries(ts_runtime PRIVATE ts_wctype)

# key | grammar source directory inside the vendor folder
set(TESSIK_GRAMMARS
  "c|tree-sitter-c/src"
  "cpp|tree-sitter-cpp/src"
  "rust|tree-sitter-rust/src"
  "python|tree-sitter-python/src"
  "javascript|tree-sitter-javascript/src"
  "typescript|tree-sitter-typescript/typescript/src"
  "tsx|tree-sitter-typescript/tsx/src"
  "ada|tree-sitter-ada/src"
  "go|tree-sitter-go/src"
  "java|tree-sitter-java/src"
  "csharp|tree-sitter-c-sharp/src"
  "kotlin|tree-sitter-kotlin-ng/src"
  "swift|tree-sitter-swift/src"
  "php|tree-sitter-php/php/src"
  "fortran|tree-sitter-fortran/src"
  "scala|tree-sitter-scala/src"
  "lua|tree-sitter-lua/src")

add_library(ts_grammars INTERFACE)
foreach(_row IN LISTS TESSIK_GRAMMARS)
  string(REPLACE "|" ";" _row "${_row}")
  list(GET _row 0 _key)
  list(GET _row 1 _dir)
  set(_srcs "${_v}/${_dir}/parser.c")
  if(EXISTS "${_v}/${_dir}/scanner.c")
    list(APPEND _srcs "${_v}/${_dir}/scanner.c")
    set_source_files_properties("${_v}/${_dir}/scanner.c" PROPERTIES COMPILE_OPTIONS "${_wctype}")
  endif()
  add_library(ts_grammar_${_key} STATIC ${_srcs})
  target_include_directories(ts_grammar_${_key} PRIVATE "${_v}/${_dir}")
  target_compile_options(ts_grammar_${_key} PRIVATE -w ${TESSIK_VENDOR_COMPILE_OPTIONS})
  target_link_libraries(ts_grammar_${_key} PRIVATE ts_wctype)
  target_link_libraries(ts_grammars INTERFACE ts_grammar_${_key})
endforeach()
