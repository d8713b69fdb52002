// ignored_regions(): the "tools:off" / "tools:on" regions of a source from
// Python.
#include <utility>

#include "py/functions.hpp"
#include "py/result_class.hpp"
#include "py/sloc_mode.hpp"
#include "regions/ignored_regions.hpp"

namespace tessik::py {

namespace {

constexpr Param kParams[] = {{"language_key", ArgKind::Text}, {"source", ArgKind::Text}};
const Signature kSignature{"ignored_regions", kParams};

PyObject* ignored_regions(PyObject*, PyObject* args, PyObject* kwargs) noexcept {
  return guarded([&] {
    auto [language_key, source, unused] = read_args(kSignature, args, kwargs);
    (void)unused;
    SlocMode mode = sloc_mode_for_key(language_key.bytes);
    // The class holds the scanner's records as they are.
    return make_result_list(regions::ignored_regions(source.bytes, mode)).release();
  });
}

}  // namespace

PyMethodDef ignored_regions_function = {
    "ignored_regions", as_method(ignored_regions), METH_VARARGS | METH_KEYWORDS,
    "ignored_regions(language_key, source)\n--\n\n"
    "`tools:off` / `tools:on` ignored regions in `source`."};

}  // namespace tessik::py
