// languages() and supported_languages_report(): the language table from Python.
#include <vector>

#include "py/functions.hpp"
#include "py/result_class.hpp"
#include "registry/languages.hpp"

namespace tessik::py {

namespace {

// Copies the borrowed views into owned strings for the result records.
std::vector<std::string> copy_all(std::span<const std::string_view> texts) {
  return {texts.begin(), texts.end()};
}

// Under METH_NOARGS the second argument is always null, because the interpreter rejects any
// arguments before this function runs.
PyObject* languages(PyObject*, PyObject*) noexcept {
  return guarded([] {
    std::vector<PyLanguageInfo> records;
    // One record per registry row, in the order tessik::languages() yields them.
    for (const LanguageInfo& row : tessik::languages()) {
      records.push_back({std::string(row.name), std::string(row.key), copy_all(row.extensions),
                         copy_all(row.explicit_only)});
    }
    return make_result_list(std::move(records)).release();
  });
}

PyObject* supported_languages_report(PyObject*, PyObject*) noexcept {
  return guarded([] { return to_py(tessik::supported_languages_report()).release(); });
}

}  // namespace

// No as_method cast is needed here, because a METH_NOARGS function already has PyCFunction's
// two-argument type.
PyMethodDef languages_function = {
    "languages", languages, METH_NOARGS,
    "languages()\n--\n\n"
    "The languages compiled into this build; the list reflects the features\n"
    "with which the build was made."};

PyMethodDef supported_languages_report_function = {
    "supported_languages_report", supported_languages_report, METH_NOARGS,
    "supported_languages_report()\n--\n\n"
    "Human-readable language summary, for `--supported-languages`-style flags."};

}  // namespace tessik::py
