// The seven result classes: one attribute table each, in declared order.
#include <array>

#include "py/result_class.hpp"

namespace tessik::py {

namespace {

template <class Record>
Record& record_of(PyObject* self) noexcept {
  // This is valid only for instances of the class made for `Record`, because the getters and
  // dealloc are instantiated per record type.
  return reinterpret_cast<ResultObject<Record>*>(self)->record;
}

// Every read converts the stored field anew.
template <class Record, auto Field>
PyObject* read(PyObject* self, void*) noexcept {
  // to_py builds a new object each time, and release() hands its reference to the interpreter; the
  // closure argument is unused.
  return guarded([self] { return to_py(record_of<Record>(self).*Field).release(); });
}

template <class Record>
void release(PyObject* self) noexcept {
  // The type is read before the memory is freed, because Py_TYPE(self) is unreadable afterwards.
  PyTypeObject* type = Py_TYPE(self);
  // The record is destroyed explicitly because tp_free only releases memory and runs no C++
  // destructor.
  record_of<Record>(self).~Record();
  auto free_object = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
  free_object(self);
  Py_DECREF(type);  // instances of heap types hold a reference to their class
}

// Installed as tp_new, so calling the class from Python raises TypeError. If `__name__` cannot be
// read, that lookup error is cleared and replaced.
PyObject* refuse_construction(PyTypeObject* type, PyObject*, PyObject*) noexcept {
  Ref name(PyObject_GetAttrString(reinterpret_cast<PyObject*>(type), "__name__"));
  if (!name) {
    PyErr_Clear();
    PyErr_SetString(PyExc_TypeError, "No constructor defined for <unknown>");
  } else {
    PyErr_Format(PyExc_TypeError, "No constructor defined for %S", name.get());
  }
  return nullptr;
}

template <class Record, auto Field>
constexpr PyGetSetDef attribute(const char* name) {
  // A null setter makes each attribute read-only; the docstring is empty and the closure is null.
  return {name, read<Record, Field>, nullptr, "", nullptr};
}

// Each table ends with a zeroed entry, the sentinel CPython scans for.
PyGetSetDef language_info_attributes[] = {
    attribute<PyLanguageInfo, &PyLanguageInfo::name>("name"),
    attribute<PyLanguageInfo, &PyLanguageInfo::key>("key"),
    attribute<PyLanguageInfo, &PyLanguageInfo::extensions>("extensions"),
    attribute<PyLanguageInfo, &PyLanguageInfo::explicit_only>("explicit_only"),
    {},
};

PyGetSetDef call_edge_attributes[] = {
    attribute<PyCallEdge, &PyCallEdge::caller>("caller"),
    attribute<PyCallEdge, &PyCallEdge::callee>("callee"),
    attribute<PyCallEdge, &PyCallEdge::is_external>("is_external"),
    {},
};

PyGetSetDef basic_block_attributes[] = {
    attribute<PyBasicBlock, &PyBasicBlock::id>("id"),
    attribute<PyBasicBlock, &PyBasicBlock::statements>("statements"),
    attribute<PyBasicBlock, &PyBasicBlock::byte_range>("byte_range"),
    attribute<PyBasicBlock, &PyBasicBlock::condition_range>("condition_range"),
    {},
};

PyGetSetDef function_cfg_attributes[] = {
    attribute<PyFunctionCfg, &PyFunctionCfg::blocks>("blocks"),
    attribute<PyFunctionCfg, &PyFunctionCfg::edges>("edges"),
    attribute<PyFunctionCfg, &PyFunctionCfg::entry>("entry"),
    attribute<PyFunctionCfg, &PyFunctionCfg::exits>("exits"),
    {},
};

PyGetSetDef fingerprint_attributes[] = {
    attribute<PyFingerprint, &PyFingerprint::name>("name"),
    attribute<PyFingerprint, &PyFingerprint::kind>("kind"),
    attribute<PyFingerprint, &PyFingerprint::hash>("hash"),
    attribute<PyFingerprint, &PyFingerprint::node_count>("node_count"),
    attribute<PyFingerprint, &PyFingerprint::start_byte>("start_byte"),
    attribute<PyFingerprint, &PyFingerprint::end_byte>("end_byte"),
    attribute<PyFingerprint, &PyFingerprint::start_line>("start_line"),
    attribute<PyFingerprint, &PyFingerprint::end_line>("end_line"),
    {},
};

PyGetSetDef suppression_attributes[] = {
    attribute<PySuppression, &PySuppression::comment_line>("comment_line"),
    attribute<PySuppression, &PySuppression::target_line>("target_line"),
    attribute<PySuppression, &PySuppression::tool>("tool"),
    attribute<PySuppression, &PySuppression::rule>("rule"),
    {},
};

using regions::IgnoredRegion;
PyGetSetDef ignored_region_attributes[] = {
    attribute<IgnoredRegion, &IgnoredRegion::byte_range>("byte_range"),
    attribute<IgnoredRegion, &IgnoredRegion::line_range>("line_range"),
    attribute<IgnoredRegion, &IgnoredRegion::tools>("tools"),
    {},
};

struct ClassDef {
  const char* name;
  const char* type_name;  // "builtins." and the name: the class reports module "builtins"
  // This is sizeof(ResultObject<Record>), so the record is stored inline in the object.
  int basic_size;
  destructor dealloc;
  PyGetSetDef* attributes;
};

template <class Record>
constexpr ClassDef class_def(const char* name, const char* type_name, PyGetSetDef* attributes) {
  return {name, type_name, static_cast<int>(sizeof(ResultObject<Record>)), release<Record>,
          attributes};
}

// In ClassId order.
const std::array<ClassDef, kClassCount> classes = {
    class_def<PyLanguageInfo>("LanguageInfo", "builtins.LanguageInfo", language_info_attributes),
    class_def<PyCallEdge>("CallEdge", "builtins.CallEdge", call_edge_attributes),
    class_def<PyBasicBlock>("BasicBlock", "builtins.BasicBlock", basic_block_attributes),
    class_def<PyFunctionCfg>("FunctionCfg", "builtins.FunctionCfg", function_cfg_attributes),
    class_def<PyFingerprint>("Fingerprint", "builtins.Fingerprint", fingerprint_attributes),
    class_def<PySuppression>("Suppression", "builtins.Suppression", suppression_attributes),
    class_def<IgnoredRegion>("IgnoredRegion", "builtins.IgnoredRegion", ignored_region_attributes),
};

// Classes are created lazily and indexed by ClassId, with null meaning not yet created. The cache
// is shared by class_for_import and class_for_instances, and this code never releases its
// references.
std::array<PyObject*, kClassCount> class_objects{};

// Default flags only: not subclassable, not tracked by the cyclic collector,
// no instance dictionary, no weak references, no docstring.
PyObject* create_class(const ClassDef& def) {
  // The zeroed slot terminates the list.
  PyType_Slot slots[] = {
      {Py_tp_dealloc, reinterpret_cast<void*>(def.dealloc)},
      {Py_tp_new, reinterpret_cast<void*>(refuse_construction)},
      {Py_tp_getset, def.attributes},
      {0, nullptr},
  };
  // An item size of 0 makes instances fixed-size.
  PyType_Spec spec{def.type_name, def.basic_size, 0, Py_TPFLAGS_DEFAULT, slots};
  return PyType_FromSpec(&spec);
}

}  // namespace

// `id` indexes the table unchecked, so it must be a valid ClassId.
const char* class_name(ClassId id) noexcept { return classes[static_cast<std::size_t>(id)].name; }

// Returns the cached reference without a new reference. On failure it returns null with a
// RuntimeError set whose cause is the original error; the slot stays null, so a later call tries
// again.
PyObject* class_for_import(ClassId id) {
  PyObject*& slot = class_objects[static_cast<std::size_t>(id)];
  if (slot != nullptr) return slot;
  slot = create_class(classes[static_cast<std::size_t>(id)]);
  if (slot == nullptr) {
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    // This takes ownership of the pending error and clears it. Normalising turns `value` into an
    // exception instance that can serve as a cause.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    PyObject* error = PyObject_CallFunction(PyExc_RuntimeError, "s",
        (std::string("An error occurred while initializing class ") + class_name(id)).c_str());
    // If the RuntimeError could not be built, the exception from that attempt is left set instead.
    if (error != nullptr && value != nullptr) {
      PyException_SetCause(error, value);  // steals `value`
      value = nullptr;
    }
    // `value` is null here if it was given to the cause.
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    if (error != nullptr) {
      PyErr_SetObject(PyExc_RuntimeError, error);
      // PyErr_SetObject takes its own reference, so the local one is dropped.
      Py_DECREF(error);
    }
  }
  return slot;
}

// Unlike class_for_import, a failure prints and clears the Python error, then surfaces as an
// InternalFault exception.
PyTypeObject* class_for_instances(ClassId id) {
  PyObject*& slot = class_objects[static_cast<std::size_t>(id)];
  if (slot == nullptr) {
    slot = create_class(classes[static_cast<std::size_t>(id)]);
    if (slot == nullptr) {
      PyErr_Print();
      throw InternalFault(std::string("failed to create type object for ") + class_name(id));
    }
  }
  return reinterpret_cast<PyTypeObject*>(slot);
}

}  // namespace tessik::py
