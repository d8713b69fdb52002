// The result classes: read-only views of one record each, made by the module
// only. One mechanism serves all seven classes; classes.cpp lists them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "py/frame.hpp"
#include "py/records.hpp"
#include "regions/ignored_region.hpp"

namespace tessik::py {

// In registration order.
enum class ClassId : std::size_t {
  LanguageInfo,
  CallEdge,
  BasicBlock,
  FunctionCfg,
  Fingerprint,
  Suppression,
  IgnoredRegion,
};
inline constexpr std::size_t kClassCount = 7;

template <class Record>
struct ClassOf;
template <> struct ClassOf<PyLanguageInfo> { static constexpr ClassId id = ClassId::LanguageInfo; };
template <> struct ClassOf<PyCallEdge> { static constexpr ClassId id = ClassId::CallEdge; };
template <> struct ClassOf<PyBasicBlock> { static constexpr ClassId id = ClassId::BasicBlock; };
template <> struct ClassOf<PyFunctionCfg> { static constexpr ClassId id = ClassId::FunctionCfg; };
template <> struct ClassOf<PyFingerprint> { static constexpr ClassId id = ClassId::Fingerprint; };
template <> struct ClassOf<PySuppression> { static constexpr ClassId id = ClassId::Suppression; };
template <> struct ClassOf<regions::IgnoredRegion> { static constexpr ClassId id = ClassId::IgnoredRegion; };

template <class Record>
concept ResultRecord = requires { ClassOf<Record>::id; };

// The layout of every instance: the object header, then the owned record.
template <class Record>
struct ResultObject {
  PyObject_HEAD
  Record record;
};

const char* class_name(ClassId id) noexcept;

// The class object, created on first need and kept for the process. At
// import a refusal becomes RuntimeError "An error occurred while initializing
// class ..." (returns null with it set).
PyObject* class_for_import(ClassId id);

// The class object when an instance is to be made; a refusal is printed and
// becomes the internal fault "failed to create type object for ...".
PyTypeObject* class_for_instances(ClassId id);

// A new instance of the record's class that takes the record over.
template <ResultRecord Record>
Ref make_result(Record&& record) {
  constexpr ClassId id = ClassOf<std::remove_cvref_t<Record>>::id;
  PyTypeObject* type = class_for_instances(id);
  auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
  PyObject* object = alloc(type, 0);
  if (object == nullptr) {
    throw InternalFault(std::string("failed to create ") + class_name(id) +
                        " object: " + take_error_text());
  }
  using Plain = std::remove_cvref_t<Record>;
  new (&reinterpret_cast<ResultObject<Plain>*>(object)->record) Plain(std::forward<Record>(record));
  return Ref(object);
}

// Conversions of stored fields into new Python objects, one per read.
inline Ref to_py(const std::string& text) {
  return checked(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
}
inline Ref to_py(bool flag) { return Ref(Py_NewRef(flag ? Py_True : Py_False)); }
inline Ref to_py(std::uint64_t number) { return checked(PyLong_FromUnsignedLongLong(number)); }

template <ResultRecord Record>
Ref to_py(const Record& record) {
  return make_result(Record(record));
}

template <class T>
Ref to_py(const std::optional<T>& value);
template <class... T>
Ref to_py(const std::tuple<T...>& items);
template <class A, class B>
Ref to_py(const std::pair<A, B>& items);
template <class T>
Ref to_py(const std::vector<T>& items);

template <class T>
Ref to_py(const std::optional<T>& value) {
  if (!value) return Ref(Py_NewRef(Py_None));
  return to_py(*value);
}

template <class... T>
Ref to_py(const std::tuple<T...>& items) {
  Ref tuple = checked(PyTuple_New(sizeof...(T)));
  Py_ssize_t index = 0;
  std::apply([&](const auto&... item) {
    ((PyTuple_SetItem(tuple.get(), index++, to_py(item).release())), ...);
  }, items);
  return tuple;
}

template <class A, class B>
Ref to_py(const std::pair<A, B>& items) {
  return to_py(std::tuple<const A&, const B&>(items.first, items.second));
}

template <class T>
Ref to_py(const std::vector<T>& items) {
  Ref list = checked(PyList_New(static_cast<Py_ssize_t>(items.size())));
  for (std::size_t i = 0; i < items.size(); ++i) {
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), to_py(items[i]).release());
  }
  return list;
}

// A new list of new result objects that take the records over, in order.
template <ResultRecord Record>
Ref make_result_list(std::vector<Record>&& records) {
  Ref list = checked(PyList_New(static_cast<Py_ssize_t>(records.size())));
  for (std::size_t i = 0; i < records.size(); ++i) {
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), make_result(std::move(records[i])).release());
  }
  return list;
}

}  // namespace tessik::py
