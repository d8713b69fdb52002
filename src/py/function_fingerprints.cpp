// function_fingerprints(): structural fingerprints of every function-like
// subtree of one source.
#include <vector>

#include "fingerprint/fingerprint.hpp"
#include "py/functions.hpp"
#include "py/parse.hpp"
#include "py/result_class.hpp"

namespace tessik::py {

namespace {

// min_nodes is read as an unsigned 64-bit number, so a negative value raises the interpreter's
// OverflowError, not the frame's TypeError.
constexpr Param kParams[] = {
    {"language_key", ArgKind::Text},
    {"source", ArgKind::Text},
    {"min_nodes", ArgKind::UInt64},
};
constexpr Signature kSignature{"function_fingerprints", kParams};

PyObject* function_fingerprints(PyObject*, PyObject* args, PyObject* kwargs) noexcept {
  return guarded([&] {
    auto [language_key, source, min_nodes] = read_args(kSignature, args, kwargs);
    std::vector<PyFingerprint> records;
    {
      // One stop check serves both the parse and the fingerprint walk, so an interrupt in either
      // one ends the call.
      const StopCheck stop = signal_stop_check();
      Tree tree = parse(language_key.bytes, source.bytes, stop);
      for (fingerprint::Fingerprint& record :
           fingerprint::function_fingerprints(tree.root(), source.bytes, min_nodes.number, stop)) {
        // The name is moved out of each record; kind is copied into an owned string.
        records.push_back({std::move(record.name), std::string(record.kind), record.hash,
                           record.node_count, record.start_byte, record.end_byte,
                           record.start_line, record.end_line});
      }
    }  // the tree is released before any result object is made
    return make_result_list(std::move(records)).release();
  });
}

}  // namespace

PyMethodDef function_fingerprints_function = {
    "function_fingerprints", as_method(function_fingerprints), METH_VARARGS | METH_KEYWORDS,
    "function_fingerprints(language_key, source, min_nodes)\n--\n\n"
    "Structural fingerprints for every function-like subtree in `source`,\n"
    "ignoring identifier/literal text (Type-2 clone detection)."};

}  // namespace tessik::py
