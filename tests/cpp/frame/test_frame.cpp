// The call frame's failure mapping, run inside an embedded interpreter: these
// paths are internal faults that no input of the public functions reaches.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "py/frame.hpp"
#include "py/result_class.hpp"

namespace tessik::py {
namespace {

// The normalized type and value of a taken exception; the traceback is not kept.
struct Raised {
  Ref type;
  Ref value;
};

// Removes the pending exception from the interpreter, so none is set afterwards. Normalizing makes
// `value` an instance of `type` even when only a type was raised. The traceback reference is
// released here.
Raised take_raised() {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  Py_XDECREF(traceback);
  return {Ref(type), Ref(value)};
}

// Returns repr(exception.args), so tests can compare the exact payload. Escaped bytes stay visible
// this way: a NUL shows as \x00.
std::string args_repr(PyObject* exception) {
  Ref args(PyObject_GetAttrString(exception, "args"));
  Ref repr(PyObject_Repr(args.get()));
  return PyUnicode_AsUTF8AndSize(repr.get(), nullptr);
}

// Runs `fail` inside guarded and checks the contract every test relies on: a null result with a
// Python exception pending. That exception is then taken, so the next call starts with none set.
Raised run_failing(void (*fail)()) {
  PyObject* result = guarded([fail]() -> PyObject* {
    fail();
    return nullptr;
  });
  EXPECT_EQ(result, nullptr);
  EXPECT_NE(PyErr_Occurred(), nullptr);
  return take_raised();
}

// A std::logic_error is expected to become the module's own fault class. That class derives
// directly from BaseException, so Python code catching Exception does not catch it. The message
// goes both into args and onto stderr.
TEST(InternalFault, DerivesFromBaseExceptionOnlyAndCarriesTheMessage) {
  testing::internal::CaptureStderr();
  Raised raised = run_failing([] { throw std::logic_error("broken invariant"); });
  std::string diagnostic = testing::internal::GetCapturedStderr();

  ASSERT_TRUE(raised.type);
  EXPECT_EQ(PyObject_IsSubclass(raised.type.get(), PyExc_BaseException), 1);
  // A result of 0 means Exception is not among its bases at all.
  EXPECT_EQ(PyObject_IsSubclass(raised.type.get(), PyExc_Exception), 0);
  Ref base(PyObject_GetAttrString(raised.type.get(), "__base__"));
  EXPECT_EQ(base.get(), PyExc_BaseException);
  EXPECT_EQ(args_repr(raised.value.get()), "('broken invariant',)");
  EXPECT_NE(diagnostic.find("broken invariant"), std::string::npos) << diagnostic;
}

// An InternalFault and a thrown int must map to the very same class object. The captured stderr is
// expected to contain this file's name.
TEST(InternalFault, OneClassPerProcessAndAPlaceInTheDiagnostic) {
  testing::internal::CaptureStderr();
  Raised first = run_failing([] { throw InternalFault("first"); });
  Raised second = run_failing([] { throw 42; });
  std::string diagnostic = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first.type.get(), second.type.get());
  EXPECT_NE(diagnostic.find("test_frame.cpp"), std::string::npos) << diagnostic;
  // A fault without a text gets the fixed generic one.
  EXPECT_EQ(args_repr(second.value.get()), "('internal fault without a message',)");
}

TEST(InternalFault, FailedObjectCreationPrintsTheErrorAndSaysSo) {
  testing::internal::CaptureStderr();
  // Invalid UTF-8 cannot become a str: the interpreter's error is printed
  // and the fault reads "Python API call failed".
  Raised raised = run_failing([] { to_py(std::string("\xff")); });
  std::string diagnostic = testing::internal::GetCapturedStderr();
  EXPECT_EQ(args_repr(raised.value.get()), "('Python API call failed',)");
  EXPECT_NE(diagnostic.find("UnicodeDecodeError"), std::string::npos) << diagnostic;
}

// ValueError is expected to map to the built-in ValueError, with its text unchanged.
TEST(Guarded, ValueErrorKeepsItsWholeMessage) {
  Raised raised = run_failing([] { throw ValueError("unknown language key: X"); });
  EXPECT_EQ(raised.type.get(), PyExc_ValueError);
  EXPECT_EQ(args_repr(raised.value.get()), "('unknown language key: X',)");
  // A NUL byte from the caller's text does not end the message.
  raised = run_failing([] { throw ValueError(std::string("unknown language key: c\0d", 25)); });
  // The 25-byte length keeps the NUL and the "d" after it. The repr escapes the NUL as \x00, so a
  // match shows the whole byte string reached Python.
  EXPECT_EQ(args_repr(raised.value.get()), "('unknown language key: c\\x00d',)");
}

// Interrupted means a Python exception, here KeyboardInterrupt, is already set. guarded is
// expected to end the call with that exception as it stands.
TEST(Guarded, InterruptedEndsTheCallWithThePendingException) {
  Raised raised = run_failing([] {
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw Interrupted{};
  });
  EXPECT_EQ(raised.type.get(), PyExc_KeyboardInterrupt);
  // Stopped with nothing pending: a fault of the module's, not a bare NULL.
  testing::internal::CaptureStderr();
  raised = run_failing([] { throw Interrupted{}; });
  // stderr is captured only to keep the diagnostic out of the test output; its text is not
  // checked.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(PyObject_IsSubclass(raised.type.get(), PyExc_Exception), 0);
  EXPECT_EQ(args_repr(raised.value.get()), "('work was stopped without a pending exception',)");
}

// PythonErrorSet likewise lets an already-set error through, keeping its exact type.
TEST(Guarded, APendingPythonErrorPassesUnchanged) {
  Raised raised = run_failing([] {
    PyErr_SetString(PyExc_OverflowError, "too big");
    throw PythonErrorSet{};
  });
  EXPECT_EQ(raised.type.get(), PyExc_OverflowError);
}

// Argument matching and conversion. Each case is a call written in Python:
// the arguments are built by eval() in the embedded interpreter.
constexpr Param kTwoTexts[] = {{"language_key", ArgKind::Text}, {"source", ArgKind::Text}};
// Each array lists a function's parameters in positional order, with the conversion each one
// takes. Read off the cases below: Text takes str only, Bytes takes bytes only, and UInt64 takes
// an integer from 0 to 2**64-1.
constexpr Param kTextBytes[] = {{"language_key", ArgKind::Text}, {"source", ArgKind::Bytes}};
constexpr Param kThreeTexts[] = {{"language_key", ArgKind::Text},
                                 {"source", ArgKind::Text},
                                 {"function_name", ArgKind::Text}};
constexpr Param kTextsNumber[] = {{"language_key", ArgKind::Text},
                                  {"source", ArgKind::Text},
                                  {"min_nodes", ArgKind::UInt64}};
// The signature's name is the function name that the TypeError messages quote, as in "call_edges()
// missing 1 required positional argument".
const Signature kCallEdges{"call_edges", kTwoTexts};
const Signature kImportSources{"import_sources", kTextBytes};
const Signature kFunctionCfg{"function_cfg", kThreeTexts};
const Signature kFingerprints{"function_fingerprints", kTextsNumber};

// Python helpers, executed once per suite. They give subclasses of str and bytes, objects whose
// __index__ returns 7 or raises, and `call`, which returns its positional and keyword arguments as
// a pair. SubTypeError is defined after its use, which works because the name is looked up only
// when __index__ runs.
const char* const kPrelude =
    "class Str(str): pass\n"
    "class Bytes(bytes): pass\n"
    "class Index:\n"
    "    def __index__(self): return 7\n"
    "class IndexFailsWithCause:\n"
    "    def __index__(self): raise TypeError('no index') from KeyError('k')\n"
    "class IndexFailsWithSubclass:\n"
    "    def __index__(self): raise SubTypeError('sub')\n"
    "class SubTypeError(TypeError): pass\n"
    "def call(*args, **kwargs): return args, kwargs\n";

class ReadArgs : public testing::Test {
 protected:
  // One globals dict serves every case. __builtins__ is set in it so the evaluated code sees the
  // built-ins, and the prelude's names land in it.
  static void SetUpTestSuite() {
    globals_ = PyDict_New();
    PyDict_SetItemString(globals_, "__builtins__", PyEval_GetBuiltins());
    Ref builtins(PyImport_ImportModule("builtins"));
    Ref exec(PyObject_GetAttrString(builtins.get(), "exec"));
    Ref done(PyObject_CallFunction(exec.get(), "sO", kPrelude, globals_));
    ASSERT_TRUE(done);
  }

  // held_ is released before the dict. Both happen inside RUN_ALL_TESTS, before Py_Finalize in
  // main.
  static void TearDownTestSuite() {
    held_ = Ref();
    Py_CLEAR(globals_);
  }

  // Evaluates `call(...)` and runs read_args on what it gives.
  static std::optional<std::array<ArgValue, kMaxParams>> read(const Signature& signature,
                                                              const char* call_text) {
    Ref builtins(PyImport_ImportModule("builtins"));
    Ref eval(PyObject_GetAttrString(builtins.get(), "eval"));
    // The (args, kwargs) pair stays in held_ until the next read or teardown. That keeps the
    // argument objects alive while the returned values are checked.
    held_ = Ref(PyObject_CallFunction(eval.get(), "sO", call_text, globals_));
    EXPECT_TRUE(held_) << call_text;
    // PyTuple_GetItem gives borrowed references, which stay valid while held_ owns the tuple.
    PyObject* args = PyTuple_GetItem(held_.get(), 0);
    PyObject* kwargs = PyTuple_GetItem(held_.get(), 1);
    try {
      // An empty kwargs dict is passed as null, so read_args sees "no keywords" in its null form.
      // A refusal arrives as PythonErrorSet with the Python error left pending, and is turned here
      // into nullopt.
      return read_args(signature, args, PyDict_Size(kwargs) > 0 ? kwargs : nullptr);
    } catch (const PythonErrorSet&) {
      return std::nullopt;
    }
  }

  // Builds "TypeName: message" from the type's __name__ and str(value), the shape of the expected
  // texts below.
  static std::string type_and_message(const Raised& raised) {
    Ref name(PyObject_GetAttrString(raised.type.get(), "__name__"));
    Ref text(PyObject_Str(raised.value.get()));
    return std::string(PyUnicode_AsUTF8AndSize(name.get(), nullptr)) + ": " +
           PyUnicode_AsUTF8AndSize(text.get(), nullptr);
  }

  // These are inline statics, so the suite's globals and last result need no definition outside
  // the class.
  static inline PyObject* globals_ = nullptr;
  static inline Ref held_;
};

// Several orders of checks can be read off these cases. Too many positionals is reported before an
// unknown keyword. An unknown keyword is reported before a missing argument. Keyword names are
// case-sensitive. The value of language_key is not judged here: 'nope' still ends in the number's
// OverflowError.
TEST_F(ReadArgs, RefusalsCarryTheFramesMessages) {
  struct Case {
    const Signature* signature;
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {&kCallEdges, "call('c')",
       "TypeError: call_edges() missing 1 required positional argument: 'source'"},
      {&kCallEdges, "call(language_key='c')",
       "TypeError: call_edges() missing 1 required positional argument: 'source'"},
      {&kFunctionCfg, "call()",
       "TypeError: function_cfg() missing 3 required positional arguments: 'language_key', "
       "'source', and 'function_name'"},
      {&kFingerprints, "call('c')",
       "TypeError: function_fingerprints() missing 2 required positional arguments: 'source' "
       "and 'min_nodes'"},
      {&kCallEdges, "call('c', 'x', 'y')",
       "TypeError: call_edges() takes 2 positional arguments but 3 were given"},
      {&kCallEdges, "call('c', 'x', 'y', lang=1)",
       "TypeError: call_edges() takes 2 positional arguments but 3 were given"},
      {&kCallEdges, "call('c', 'x', language_key='c')",
       "TypeError: call_edges() got multiple values for argument 'language_key'"},
      {&kCallEdges, "call(lang='c', source='x')",
       "TypeError: call_edges() got an unexpected keyword argument 'lang'"},
      {&kCallEdges, "call(source='x', Source='x')",
       "TypeError: call_edges() got an unexpected keyword argument 'Source'"},
      {&kCallEdges, "call(1, 'x')",
       "TypeError: argument 'language_key': 'int' object cannot be converted to 'PyString'"},
      {&kCallEdges, "call('nope', b'int f(void);')",
       "TypeError: argument 'source': 'bytes' object cannot be converted to 'PyString'"},
      {&kCallEdges, "call(b'c', b'x')",
       "TypeError: argument 'language_key': 'bytes' object cannot be converted to 'PyString'"},
      {&kFunctionCfg, "call('c', 'x', None)",
       "TypeError: argument 'function_name': 'NoneType' object cannot be converted to "
       "'PyString'"},
      {&kCallEdges, "call('c', Index())",
       "TypeError: argument 'source': 'Index' object cannot be converted to 'PyString'"},
      {&kImportSources, "call('c', 'x')",
       "TypeError: argument 'source': 'str' object cannot be converted to 'PyBytes'"},
      {&kImportSources, "call('c', bytearray(b'x'))",
       "TypeError: argument 'source': 'bytearray' object cannot be converted to 'PyBytes'"},
      {&kImportSources, "call('c', memoryview(b'x'))",
       "TypeError: argument 'source': 'memoryview' object cannot be converted to 'PyBytes'"},
      {&kFingerprints, "call('c', '', 1.5)",
       "TypeError: argument 'min_nodes': 'float' object cannot be interpreted as an integer"},
      {&kFingerprints, "call('c', '', '3')",
       "TypeError: argument 'min_nodes': 'str' object cannot be interpreted as an integer"},
      {&kFingerprints, "call('c', '', -1)",
       "OverflowError: can't convert negative int to unsigned"},
      {&kFingerprints, "call('c', '', 2**64)",
       "OverflowError: int too big to convert"},
      {&kFingerprints, "call('nope', '', -1)",
       "OverflowError: can't convert negative int to unsigned"},
      {&kCallEdges, "call('c', '\\udcff')", "UnicodeEncodeError"},
      {&kFingerprints, "call('c', '', IndexFailsWithSubclass())", "SubTypeError: sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // read returns nullopt only through PythonErrorSet, so the pending error checked next is the
    // one read_args left.
    EXPECT_FALSE(read(*c.signature, c.call));
    ASSERT_NE(PyErr_Occurred(), nullptr);
    std::string got = type_and_message(take_raised());
    // An expected text with no ':' is a bare type name. It is compared with the part of the result
    // before its first ':', so "UnicodeEncodeError" matches whatever message the codec gives.
    if (std::string_view(c.error).find(':') == std::string_view::npos) {
      EXPECT_EQ(got.substr(0, got.find(':')), c.error);
    } else {
      EXPECT_EQ(got, c.error);
    }
  }
}

// A plain TypeError from __index__ is expected to be replaced by one prefixed with the argument
// name, and the original's KeyError cause stays attached. The SubTypeError case above instead
// passes through with its own text.
TEST_F(ReadArgs, RenamedTypeErrorKeepsTheCause) {
  EXPECT_FALSE(read(kFingerprints, "call('c', '', IndexFailsWithCause())"));
  Raised raised = take_raised();
  EXPECT_EQ(raised.type.get(), PyExc_TypeError);
  EXPECT_EQ(type_and_message(raised), "TypeError: argument 'min_nodes': no index");
  Ref cause(PyException_GetCause(raised.value.get()));
  ASSERT_TRUE(cause);
  EXPECT_EQ(reinterpret_cast<PyObject*>(Py_TYPE(cause.get())), PyExc_KeyError);
}

// Accepted forms include keywords in any order and subclasses of str and bytes. bool counts as 0
// or 1, the full uint64 range is accepted, and so are objects with __index__. Text arrives as
// UTF-8 ('é' as C3 A9), and bytes arrive unchanged even when they are not valid UTF-8.
TEST_F(ReadArgs, AcceptedValues) {
  struct Case {
    const Signature* signature;
    const char* call;
    const char* first;
    const char* second;
    std::uint64_t number;
  };
  const Case cases[] = {
      {&kCallEdges, "call(source='int f(void);', language_key='c')", "c", "int f(void);", 0},
      {&kCallEdges, "call(Str('c'), Str('\u00e9'))", "c", "\xC3\xA9", 0},
      {&kImportSources, "call('go', Bytes(b'\\xff'))", "go", "\xFF", 0},
      {&kFingerprints, "call('c', '', True)", "c", "", 1},
      {&kFingerprints, "call('c', '', False)", "c", "", 0},
      {&kFingerprints, "call('c', '', 2**64 - 1)", "c", "", 18446744073709551615u},
      {&kFingerprints, "call('c', '', Index())", "c", "", 7},
      {&kFingerprints, "call(min_nodes=3, source='s', language_key='k')", "k", "s", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    auto values = read(*c.signature, c.call);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0].bytes, c.first);
    EXPECT_EQ((*values)[1].bytes, c.second);
    // Only kFingerprints has a third parameter, so the other signatures leave `number` unread.
    if (c.signature == &kFingerprints) {
      EXPECT_EQ((*values)[2].number, c.number);
    }
  }
}

}  // namespace
}  // namespace tessik::py

// gtest's own flags are removed from argv first. The interpreter is started before any test and
// finalized after all of them, since the fixtures and run_failing call into it.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Py_Initialize();
  int status = RUN_ALL_TESTS();
  Py_Finalize();
  return status;
}
