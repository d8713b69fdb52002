// call_edges(): the call graph of one source file from Python.
#include <vector>

#include "calls/edges.hpp"
#include "py/functions.hpp"
#include "py/parse.hpp"
#include "py/result_class.hpp"

namespace tessik::py {

namespace {

constexpr Param call_edges_params[] = {{"language_key", ArgKind::Text},
                                       {"source", ArgKind::Text}};
constexpr Signature call_edges_signature = {"call_edges", call_edges_params};

PyObject* call_edges(PyObject*, PyObject* args, PyObject* kwargs) noexcept {
  return guarded([&] {
    // The values come back in the order of call_edges_params, so index 0 is the key and index 1 is
    // the source.
    const auto values = read_args(call_edges_signature, args, kwargs);
    std::string_view language_key = values[0].bytes;
    std::string_view source = values[1].bytes;
    std::vector<PyCallEdge> records;
    {
      Tree tree = parse(language_key, source, signal_stop_check());
      // The edges are temporaries, so their strings are moved rather than copied into the records.
      for (calls::CallEdge& edge : calls::call_edges(tree.root(), source)) {
        records.push_back({std::move(edge.caller), std::move(edge.callee), edge.is_external});
      }
    }  // the tree is released before any Python object is made
    // release() passes the list's new reference to the caller.
    return make_result_list(std::move(records)).release();
  });
}

}  // namespace

// The "--" line after the signature line is the CPython convention that exposes the signature to
// introspection.
PyMethodDef call_edges_function = {
    "call_edges", as_method(call_edges), METH_VARARGS | METH_KEYWORDS,
    "call_edges(language_key, source)\n--\n\n"
    "Call-graph edges for every named function/macro in `source`, parsed as\n"
    "`language_key`."};

}  // namespace tessik::py
