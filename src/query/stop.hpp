// A way for the caller to end work that can run long: the parse (which some
// grammars never finish on some inputs) and walks whose cost outgrows the
// tree's size. The work asks now and then; nothing here depends on Python.
#pragma once

namespace tessik {

// Asked between steps of long work; true ends it with Interrupted. The
// default check never stops anything and costs one test of a null pointer.
// `should_stop` must not throw: the parser calls it from C.
struct StopCheck {
  bool (*should_stop)(void* context) = nullptr;
  void* context = nullptr;

  bool operator()() const { return should_stop != nullptr && should_stop(context); }
};

// Thrown when a StopCheck ended the work. It carries nothing: the one who set
// the check up knows why it said stop.
struct Interrupted {};

}  // namespace tessik
