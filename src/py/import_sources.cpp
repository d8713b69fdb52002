// import_sources(): the import, use, include and require sources of a file.
#include <string>
#include <vector>

#include "imports/walk.hpp"
#include "py/functions.hpp"
#include "py/parse.hpp"
#include "py/result_class.hpp"

namespace tessik::py {

namespace {

constexpr Param kParams[] = {{"language_key", ArgKind::Text}, {"source", ArgKind::Bytes}};
constexpr Signature kSignature{"import_sources", kParams};

PyObject* import_sources(PyObject*, PyObject* args, PyObject* kwargs) noexcept {
  return guarded([&] {
    auto arguments = read_args(kSignature, args, kwargs);
    std::string_view language_key = arguments[0].bytes;
    std::string_view source = arguments[1].bytes;  // the bytes object outlives the call
    std::vector<std::string> sources;
    {
      Tree tree = parse(language_key, source, signal_stop_check());
      imports::walk(tree.root(), source, language_key, sources);
    }  // the tree is released before the list is made
    return to_py(sources).release();
  });
}

}  // namespace

PyMethodDef import_sources_function = {
    "import_sources", as_method(import_sources), METH_VARARGS | METH_KEYWORDS,
    "import_sources(language_key, source)\n--\n\n"
    "Import/use-statement sources in `source`, for Ce/Ca coupling metrics."};

}  // namespace tessik::py
