// The module entry: creates the module once per process and registers its
// classes and functions, each name also appended to __all__.
#include <atomic>
#include <cstdint>

#include "py/functions.hpp"
#include "py/result_class.hpp"

namespace tessik::py {

namespace {

// The fifteen registered names, in order: a class (by id) or a function.
struct Registration {
  std::optional<ClassId> class_id;
  PyMethodDef* function;
};

const Registration registrations[] = {
    {ClassId::LanguageInfo, nullptr},
    {ClassId::CallEdge, nullptr},
    {ClassId::BasicBlock, nullptr},
    {ClassId::FunctionCfg, nullptr},
    {ClassId::Fingerprint, nullptr},
    {ClassId::Suppression, nullptr},
    {ClassId::IgnoredRegion, nullptr},
    {std::nullopt, &languages_function},
    {std::nullopt, &supported_languages_report_function},
    {std::nullopt, &call_edges_function},
    {std::nullopt, &import_sources_function},
    {std::nullopt, &function_cfg_function},
    {std::nullopt, &function_fingerprints_function},
    {std::nullopt, &suppressions_function},
    {std::nullopt, &ignored_regions_function},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "tessik",  // name
    "",        // docstring: empty, not None
    0,         // per-module state size
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The interpreter that first initialized the module; -1 until then.
std::atomic<std::int64_t> owner_interpreter{-1};
// The module object once initialized; keeps one reference for the process.
PyObject* module_object = nullptr;

// Appends `name` to __all__ (created on first use), then sets the attribute.
bool add_name(PyObject* module, PyObject* name, PyObject* value) {
  Ref all(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return false;
    PyErr_Clear();
    all = Ref(PyList_New(0));
    if (!all || PyObject_SetAttrString(module, "__all__", all.get()) < 0) return false;
  }
  if (PyList_Append(all.get(), name) < 0) {
    PyErr_Print();
    raise_internal_fault("cannot append to __all__", std::source_location::current());
    return false;
  }
  return PyObject_SetAttr(module, name, value) == 0;
}

bool run_module_body(PyObject* module) {
  Ref module_name(PyModule_GetNameObject(module));
  if (!module_name) return false;
  for (const Registration& entry : registrations) {
    if (entry.class_id) {
      PyObject* cls = class_for_import(*entry.class_id);  // kept for the process
      if (cls == nullptr) return false;
      Ref name(PyUnicode_FromString(class_name(*entry.class_id)));
      if (!name || !add_name(module, name.get(), cls)) return false;
    } else {
      Ref function(PyCFunction_NewEx(entry.function, module, module_name.get()));
      if (!function) return false;
      Ref name(PyObject_GetAttrString(function.get(), "__name__"));
      if (!name || !add_name(module, name.get(), function.get())) return false;
    }
  }
  return true;
}

PyObject* init_module() {
  std::int64_t interpreter = PyInterpreterState_GetID(PyInterpreterState_Get());
  if (interpreter < 0) return nullptr;
  std::int64_t expected = -1;
  if (!owner_interpreter.compare_exchange_strong(expected, interpreter) && expected != interpreter) {
    PyErr_SetString(PyExc_ImportError,
                    "tessik does not support sub-interpreters: it is already initialized in "
                    "another interpreter of this process");
    return nullptr;
  }
  if (module_object != nullptr) return Py_NewRef(module_object);
  PyObject* module = PyModule_Create(&module_def);
  if (module == nullptr) return nullptr;
  if (!run_module_body(module)) {
    Py_DECREF(module);
    return nullptr;
  }
  module_object = Py_NewRef(module);
  return module;
}

}  // namespace

}  // namespace tessik::py

PyMODINIT_FUNC PyInit_tessik(void) { return tessik::py::init_module(); }
