// function_cfg(): the control-flow graph of the first function of a name.
#include <optional>
#include <string>
#include <vector>

#include "cfg/lookup.hpp"
#include "py/functions.hpp"
#include "py/parse.hpp"
#include "py/result_class.hpp"

namespace tessik::py {

namespace {

// This order is both the order of positional arguments and the index order of values[] in
// function_cfg below.
constexpr Param kParams[] = {
    {"language_key", ArgKind::Text},
    {"source", ArgKind::Text},
    {"function_name", ArgKind::Text},
};
const Signature kSignature{"function_cfg", kParams};

// Moves the statements and the exit list out of graph, which leaves graph partly empty. Each
// edge's kind becomes its label text.
PyFunctionCfg to_record(cfg::FunctionCfg&& graph) {
  PyFunctionCfg record;
  record.blocks.reserve(graph.blocks.size());
  for (cfg::BasicBlock& block : graph.blocks) {
    record.blocks.push_back(
        {block.id, std::move(block.statements), block.byte_range, block.condition_range});
  }
  record.edges.reserve(graph.edges.size());
  for (const cfg::Edge& edge : graph.edges) {
    record.edges.emplace_back(edge.from, edge.to, std::string(cfg::edge_label(edge.kind)));
  }
  record.entry = graph.entry;
  record.exits = std::move(graph.exits);
  return record;
}

std::optional<PyFunctionCfg> first_graph(std::string_view language_key, std::string_view source,
                                         std::string_view name) {
  // The parse uses the signal stop check, so Ctrl-C during the parse ends the call with the
  // pending KeyboardInterrupt, by way of Interrupted.
  Tree tree = parse(language_key, source, signal_stop_check());
  std::optional<cfg::FunctionCfg> graph =
      cfg::first_function_cfg(tree.root(), source, language_key, name);
  // Empty when first_function_cfg finds no graph; the caller then returns None.
  if (!graph) return std::nullopt;
  return to_record(std::move(*graph));
}  // the tree is released here

PyObject* function_cfg(PyObject*, PyObject* args, PyObject* kwargs) noexcept {
  return guarded([args, kwargs] {
    auto values = read_args(kSignature, args, kwargs);
    std::optional<PyFunctionCfg> record =
        first_graph(values[0].bytes, values[1].bytes, values[2].bytes);
    // None is returned as a new reference, as a function result must be.
    if (!record) return Py_NewRef(Py_None);
    return make_result(std::move(*record)).release();
  });
}

}  // namespace

// The "--" line after the signature is the docstring form from which Python reads
// __text_signature__.
PyMethodDef function_cfg_function = {
    "function_cfg", as_method(function_cfg), METH_VARARGS | METH_KEYWORDS,
    "function_cfg(language_key, source, function_name)\n--\n\n"
    "Control-flow graph for the first function named `function_name` found in\n"
    "`source`. Returns `None` if the language isn't modeled by `build_function_cfg`\n"
    "(only `c`, `cpp`, `rust` today) or no matching function is found."};

}  // namespace tessik::py
