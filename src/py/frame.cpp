/*
 * Runs the Python side of every call into the module, on the way in and on the way out. On the way
 * in, read_args matches positional and then keyword arguments to a Signature and reports count and
 * name errors as TypeError. It then converts each argument into a borrowed view or a uint64, and a
 * failed conversion's TypeError is reworded to name the argument. On the way out, the helpers set
 * the pending Python exception that guarded() leaves behind: set_error for the caller's errors,
 * raise_internal_fault for the module's faults, and stop_process when even that cannot be built.
 * Helpers that throw PythonErrorSet set the Python error first, so the C++ unwind only carries the
 * fact that one is pending.
 */
#include "py/frame.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tessik::py {

namespace {

// Shared by every internal fault in the process: created by raise_internal_fault on the first one,
// null until then, and never released.
PyObject* internal_fault_class = nullptr;

// Joins message parts (a chain of std::string operator+ trips a false
// -Wrestrict in g++ 12 at -O3).
std::string concat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out.append(part);
  return out;
}

// The last resort when the exception machinery itself cannot be built; it aborts without
// unwinding, so no Python error is set and no C++ exception escapes.
[[noreturn]] void stop_process(const char* why) noexcept {
  std::fprintf(stderr, "tessik: fatal: %s\n", why);
  std::fflush(stderr);
  std::abort();
}

// A null object gives an empty string, which take_error_text uses to drop the ": detail" part. A
// failing __str__ or a failed encoding is cleared, so that building a message never replaces the
// error being reported.
std::string str_of(PyObject* object) {
  if (object == nullptr) return {};
  Ref text(PyObject_Str(object));
  if (!text) {
    PyErr_Clear();
    return "<unprintable>";
  }
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.get(), &size);
  if (utf8 == nullptr) {
    PyErr_Clear();
    return "<unprintable>";
  }
  return std::string(utf8, static_cast<std::size_t>(size));
}

// The qualified name of the argument's type, for conversion messages.
std::string type_name(PyObject* object) {
  // Any failure in the lookup is cleared and a fixed placeholder is used, so the TypeError being
  // built is the one left pending.
  Ref qualname(PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(object)), "__qualname__"));
  if (qualname && PyUnicode_Check(qualname.get())) {
    Py_ssize_t size = 0;
    if (const char* utf8 = PyUnicode_AsUTF8AndSize(qualname.get(), &size)) {
      return std::string(utf8, static_cast<std::size_t>(size));
    }
  }
  PyErr_Clear();
  return "<failed to extract type name>";
}

// A message as a str, all of its bytes: caller text in it may hold NUL
// bytes, which a C string would cut short. The parts of every message are
// UTF-8 (the interpreter's own encoding of caller text); "replace" keeps a
// message even if one were not. Null, with the error pending, on failure.
Ref message_text(std::string_view message) {
  return Ref(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace"));
}

// Used for the frame's own arity errors: the message is set first, and guarded() then returns null
// for the thrown PythonErrorSet.
[[noreturn]] void throw_type_error(const std::string& message) {
  set_error(PyExc_TypeError, message);
  throw PythonErrorSet{};
}

// Between a StopCheck and the interpreter: see signal_stop_check().
bool signal_raised(void*) { return PyErr_CheckSignals() < 0; }

// A conversion failed with the pending error: an exact TypeError is replaced
// by one that names the argument and keeps the old error's cause; any other
// error passes unchanged.
[[noreturn]] void name_argument_error(const char* name) {
  // PyErr_Fetch takes the pending error's references and clears the indicator, so each path below
  // either hands them back or owns them in a Ref.
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  // Other errors, such as the OverflowError from a negative or too large int, or the
  // UnicodeEncodeError from a lone surrogate, are restored as they were.
  if (type != PyExc_TypeError) {
    PyErr_Restore(type, value, traceback);
    throw PythonErrorSet{};
  }
  // Normalizing makes the value an exception instance, so that str() gives its message and its
  // cause can be read.
  PyErr_NormalizeException(&type, &value, &traceback);
  Ref old_type(type), old_value(value), old_traceback(traceback);
  // Example: for parameter source, the message "'int' object cannot be converted to 'PyString'"
  // becomes "argument 'source': 'int' object cannot be converted to 'PyString'".
  std::string message = concat({"argument '", name, "': ", str_of(old_value.get())});
  Ref text = message_text(message);
  if (!text) fail_python_api();
  Ref renamed = checked(PyObject_CallFunctionObjArgs(PyExc_TypeError, text.get(), nullptr));
  // Only the cause is carried over; the old traceback is dropped with its Ref.
  if (PyObject* cause = old_value ? PyException_GetCause(old_value.get()) : nullptr) {
    PyException_SetCause(renamed.get(), cause);  // steals the new reference
  }
  PyErr_SetObject(PyExc_TypeError, renamed.get());
  throw PythonErrorSet{};
}

// Sets the error and nothing more; every caller follows with name_argument_error, which adds the
// argument's name.
void wrong_type(PyObject* object, const char* target) {
  set_error(PyExc_TypeError,
            concat({"'", type_name(object), "' object cannot be converted to '", target, "'"}));
}

// Only str and its subclasses pass. A str holding a lone surrogate fails to encode, and that
// UnicodeEncodeError passes through unchanged.
std::string_view to_text(PyObject* object, const char* name) {
  if (!PyUnicode_Check(object)) {
    wrong_type(object, "PyString");
    name_argument_error(name);
  }
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
  if (utf8 == nullptr) name_argument_error(name);
  return {utf8, static_cast<std::size_t>(size)};
}

// Subclasses of bytes pass; bytearray and memoryview do not. The view points into the object's own
// buffer, and embedded NUL bytes are kept because a size pointer is given.
std::string_view to_bytes(PyObject* object, const char* name) {
  if (!PyBytes_Check(object)) {
    wrong_type(object, "PyBytes");
    name_argument_error(name);
  }
  char* data = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(object, &data, &size) < 0) name_argument_error(name);
  return {data, static_cast<std::size_t>(size)};
}

// An int or a bool is read directly; any other object goes through __index__, so a float fails
// with TypeError. The index object stays in its Ref until the value is read.
std::uint64_t to_u64(PyObject* object, const char* name) {
  Ref index;
  if (!PyLong_Check(object)) {
    index = Ref(PyNumber_Index(object));
    if (!index) name_argument_error(name);
    object = index.get();
  }
  unsigned long long value = PyLong_AsUnsignedLongLong(object);
  // The cast -1 is also the valid value 2**64-1, so only PyErr_Occurred tells a failure from that
  // number.
  if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) name_argument_error(name);
  return value;
}

// 'a'; 'a' and 'b'; 'a', 'b', and 'c'
std::string quoted_list(const std::array<const char*, kMaxParams>& names, std::size_t count) {
  // Example with count 3: "'a'", then ", 'b'", then ", and 'c'"; with count 2 it gives "'a' and
  // 'b'".
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) {
      if (count == 2) out += " and ";
      else if (i + 1 == count) out += ", and ";
      else out += ", ";
    }
    out += '\'';
    out += names[i];
    out += '\'';
  }
  return out;
}

}  // namespace

// The pending error is printed and cleared before the throw, so guarded() sets the internal fault
// with no interpreter error pending.
void fail_python_api(std::source_location where) {
  PyErr_Print();
  throw InternalFault("Python API call failed", where);
}

std::string take_error_text() {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  // Returns "no error set" when nothing was pending. Example: ValueError("bad") gives "ValueError:
  // bad", and a ValueError with an empty message gives "ValueError".
  PyErr_NormalizeException(&type, &value, &traceback);
  Ref owned_type(type), owned_value(value), owned_traceback(traceback);
  if (!owned_type) return "no error set";
  Ref name(PyObject_GetAttrString(owned_type.get(), "__name__"));
  std::string text = name ? str_of(name.get()) : std::string("error");
  // Clears any error left by the __name__ lookup, so the function returns with nothing pending.
  PyErr_Clear();
  std::string detail = str_of(owned_value.get());
  if (!detail.empty()) text += ": " + detail;
  return text;
}

void raise_internal_fault(const char* message, const std::source_location& where) noexcept {
  // A null or empty message, which is what guarded() passes for a non-standard exception, gets a
  // fixed text so the diagnostic and the exception always say something.
  if (message == nullptr || *message == '\0') message = "internal fault without a message";
  std::fprintf(stderr, "tessik: internal fault in %s (%s:%u): %s\n", where.function_name(),
               where.file_name(), static_cast<unsigned>(where.line()), message);
  std::fflush(stderr);
  if (internal_fault_class == nullptr) {
    // The pending error is held aside while the class is created and then dropped, because the
    // internal fault set below replaces it.
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // Derived from BaseException, so an `except Exception` in the caller does not catch it.
    internal_fault_class = PyErr_NewException("tessik.InternalFault", PyExc_BaseException, nullptr);
    if (internal_fault_class == nullptr) stop_process("cannot create the internal-fault exception");
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
  }
  // strlen suffices because what() and the fixed texts are C strings.
  PyObject* text = PyUnicode_DecodeUTF8(message, static_cast<Py_ssize_t>(std::strlen(message)), "replace");
  if (text == nullptr) stop_process("cannot build the internal-fault message");
  PyErr_SetObject(internal_fault_class, text);
  Py_DECREF(text);
}

void out_of_memory() noexcept { stop_process("out of memory"); }

void set_error(PyObject* type, std::string_view message) noexcept {
  // Because decoding uses "replace", it can only fail inside the interpreter itself. The function
  // never throws, so guarded() can call it from a catch block.
  Ref text = message_text(message);
  if (!text) return;  // the interpreter's error (out of memory) stays pending
  PyErr_SetObject(type, text.get());
}

// The check carries no state of its own, only the function that asks the interpreter.
StopCheck signal_stop_check() noexcept { return StopCheck{signal_raised, nullptr}; }

void end_interrupted() noexcept {
  // The stop check only says stop after a handler has raised, so an exception should already be
  // pending; if none is, an internal fault is set so that the call still returns null with an
  // exception.
  if (PyErr_Occurred() == nullptr) {
    raise_internal_fault("work was stopped without a pending exception",
                         std::source_location::current());
  }
}

std::array<ArgValue, kMaxParams> read_args(const Signature& signature, PyObject* args,
                                           PyObject* kwargs) {
  const std::size_t count = signature.params.size();
  // A slot stays null until an argument fills it, which is how duplicate and missing arguments are
  // found below.
  std::array<PyObject*, kMaxParams> matched{};

  // A null tuple counts as no positional arguments.
  Py_ssize_t given = args != nullptr ? PyTuple_Size(args) : 0;
  if (given < 0) throw PythonErrorSet{};
  // Example: with two parameters and three positional arguments, the message is "f() takes 2
  // positional arguments but 3 were given".
  if (static_cast<std::size_t>(given) > count) {
    throw_type_error(concat({signature.function, "() takes ", std::to_string(count),
                             " positional arguments but ", std::to_string(given),
                             given == 1 ? " was" : " were", " given"}));
  }
  for (Py_ssize_t i = 0; i < given; ++i) matched[static_cast<std::size_t>(i)] = PyTuple_GetItem(args, i);

  if (kwargs != nullptr) {
    Py_ssize_t position = 0;
    PyObject *key = nullptr, *value = nullptr;
    while (PyDict_Next(kwargs, &position, &key, &value)) {
      Py_ssize_t size = -1;
      // A key that is not a str, or one that fails to encode, matches nothing and so ends in the
      // unexpected-keyword error.
      const char* utf8 = PyUnicode_Check(key) ? PyUnicode_AsUTF8AndSize(key, &size) : nullptr;
      if (utf8 == nullptr) PyErr_Clear();
      std::size_t slot = count;
      for (std::size_t i = 0; utf8 != nullptr && i < count; ++i) {
        const char* name = signature.params[i].name;
        // The lengths are compared first, so a key with an embedded NUL never matches a parameter
        // name.
        if (std::strlen(name) == static_cast<std::size_t>(size) && std::memcmp(name, utf8, size) == 0) {
          slot = i;
          break;
        }
      }
      if (slot == count) {
        PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'",
                     signature.function, key);
        throw PythonErrorSet{};
      }
      // Catches a keyword naming a parameter already filled by position, e.g. function_cfg("c",
      // language_key="c").
      if (matched[slot] != nullptr) {
        PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%S'",
                     signature.function, key);
        throw PythonErrorSet{};
      }
      matched[slot] = value;
    }
  }

  // Every missing parameter is collected before the error, so one message names all of them.
  std::array<const char*, kMaxParams> missing{};
  std::size_t missing_count = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (matched[i] == nullptr) missing[missing_count++] = signature.params[i].name;
  }
  // Example: with source and function_name missing, the message is "function_cfg() missing 2
  // required positional arguments: 'source' and 'function_name'".
  if (missing_count > 0) {
    throw_type_error(concat({signature.function, "() missing ", std::to_string(missing_count),
                             " required positional argument", missing_count == 1 ? "" : "s", ": ",
                             quoted_list(missing, missing_count)}));
  }

  std::array<ArgValue, kMaxParams> values{};
  // Conversion starts only after all matching has succeeded and runs in parameter order, so the
  // first parameter that fails is the one named.
  for (std::size_t i = 0; i < count; ++i) {
    const Param& param = signature.params[i];
    switch (param.kind) {
      case ArgKind::Text: values[i].bytes = to_text(matched[i], param.name); break;
      case ArgKind::Bytes: values[i].bytes = to_bytes(matched[i], param.name); break;
      case ArgKind::UInt64: values[i].number = to_u64(matched[i], param.name); break;
    }
  }
  return values;
}

}  // namespace tessik::py
