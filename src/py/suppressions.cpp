// suppressions(): the "tools:suppress" comments of a source from Python.
#include <utility>
#include <vector>

#include "py/functions.hpp"
#include "py/result_class.hpp"
#include "py/sloc_mode.hpp"
#include "suppressions/suppressions.hpp"

namespace tessik::py {

namespace {

// Both arguments are read as text; read_args yields three values, and the third goes unused here.
constexpr Param kParams[] = {{"language_key", ArgKind::Text}, {"source", ArgKind::Text}};
const Signature kSignature{"suppressions", kParams};

PyObject* suppressions(PyObject*, PyObject* args, PyObject* kwargs) noexcept {
  return guarded([&] {
    auto [language_key, source, unused] = read_args(kSignature, args, kwargs);
    (void)unused;
    // The key is resolved before any scanning, so an unknown key raises ValueError even for an
    // empty source.
    SlocMode mode = sloc_mode_for_key(language_key.bytes);
    std::vector<PySuppression> records;
    // Each found suppression becomes a record, its tool and rule strings moved rather than copied.
    for (auto& found : tessik::suppressions::suppressions(source.bytes, mode)) {
      records.push_back({found.comment_line, found.target_line, std::move(found.tool),
                         std::move(found.rule)});
    }
    // release hands the new list's reference to the caller instead of dropping it at scope end.
    return make_result_list(std::move(records)).release();
  });
}

}  // namespace

PyMethodDef suppressions_function = {
    "suppressions", as_method(suppressions), METH_VARARGS | METH_KEYWORDS,
    "suppressions(language_key, source)\n--\n\n"
    "`tools:suppress TOOL:RULE` single-line suppression comments in `source`."};

}  // namespace tessik::py
