// The call frame every Python function of the module runs in: argument
// matching and conversion on the way in, failures turned into Python
// exceptions on the way out. Only src/py includes Python.h.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <array>
#include <cstdint>
#include <new>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "py/errors.hpp"
#include "query/stop.hpp"

namespace tessik::py {

// An owned reference to a Python object.
class Ref {
 public:
  Ref() noexcept = default;
  explicit Ref(PyObject* object) noexcept : object_(object) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Py_XDECREF(object_);
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Py_XDECREF(object_); }

  PyObject* get() const noexcept { return object_; }
  PyObject* release() noexcept { return std::exchange(object_, nullptr); }
  explicit operator bool() const noexcept { return object_ != nullptr; }

 private:
  PyObject* object_ = nullptr;
};

// Thrown once a Python exception is set: the call ends with that exception.
struct PythonErrorSet {};

// The interpreter failed to make a basic object (str, int, list, tuple):
// prints its pending error to standard error and throws the internal fault
// "Python API call failed".
[[noreturn]] void fail_python_api(std::source_location where = std::source_location::current());

// `object` when the interpreter made it; otherwise fail_python_api().
inline Ref checked(PyObject* object, std::source_location where = std::source_location::current()) {
  if (object == nullptr) fail_python_api(where);
  return Ref(object);
}

// The text of the pending Python error (which is cleared), for a message.
std::string take_error_text();

// Sets the internal-fault exception (made once per process, derived directly
// from BaseException) after writing a diagnostic to standard error.
void raise_internal_fault(const char* message, const std::source_location& where) noexcept;

// Exhausted memory is not turned into an exception: the process stops.
[[noreturn]] void out_of_memory() noexcept;

// Sets an exception of `type` whose message is `message`, all of it: caller
// text in a message may hold NUL bytes, which a C string would cut short.
void set_error(PyObject* type, std::string_view message) noexcept;

// The stop check of long work (the parse, the fingerprint walk): runs the
// handlers of pending signals (PyErr_CheckSignals, which does nothing off the
// main thread) and says stop when one of them raised. The call then ends
// with that exception, KeyboardInterrupt on Ctrl-C. A handler may call the
// module again: no guard or table of the module is held while it runs.
StopCheck signal_stop_check() noexcept;

// The frame's end of an Interrupted: the exception that stopped the work is
// pending; if none is, that is a fault of the module.
void end_interrupted() noexcept;

// Runs `body`, which returns a new reference or throws, and maps every C++
// failure onto the Python exception the module specifies. No C++ exception
// leaves this function.
template <class Body>
PyObject* guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const PythonErrorSet&) {
    return nullptr;
  } catch (const Interrupted&) {
    end_interrupted();
    return nullptr;
  } catch (const ValueError& error) {
    set_error(PyExc_ValueError, error.message());
    return nullptr;
  } catch (const InternalFault& fault) {
    raise_internal_fault(fault.what(), fault.where());
    return nullptr;
  } catch (const std::bad_alloc&) {
    out_of_memory();
  } catch (const std::exception& error) {
    raise_internal_fault(error.what(), std::source_location::current());
    return nullptr;
  } catch (...) {
    raise_internal_fault(nullptr, std::source_location::current());
    return nullptr;
  }
}

// Parameters, their accepted types and the plain values they become.
enum class ArgKind { Text, Bytes, UInt64 };

struct Param {
  const char* name;
  ArgKind kind;
};

struct Signature {
  const char* function;
  std::span<const Param> params;  // at most kMaxParams
};

inline constexpr std::size_t kMaxParams = 3;

// One converted argument: the UTF-8 or byte view (borrowed from the argument
// object for the length of the call) or the number.
struct ArgValue {
  std::string_view bytes;
  std::uint64_t number = 0;
};

// Matches positional and keyword arguments to the parameters of `signature`,
// then converts them in parameter order. Throws PythonErrorSet with the
// frame's TypeError (or the interpreter's OverflowError/UnicodeEncodeError).
std::array<ArgValue, kMaxParams> read_args(const Signature& signature, PyObject* args,
                                           PyObject* kwargs);

// Function pointer cast for PyMethodDef's METH_VARARGS | METH_KEYWORDS entries.
using KeywordFunction = PyObject* (*)(PyObject*, PyObject*, PyObject*);
inline PyCFunction as_method(KeywordFunction function) noexcept {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace tessik::py
