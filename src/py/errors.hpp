// The failures the analyses and the parse step report. The Python frame maps
// them onto Python exceptions; nothing here depends on Python.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace tessik {

// A failure the caller caused (an unknown key, say): raised as ValueError
// with this message. The message may hold caller text with NUL bytes in it,
// so the frame reads message(), whose length is its own, not what().
class ValueError : public std::runtime_error {
 public:
  explicit ValueError(const std::string& message)
      : std::runtime_error(message), message_(message) {}

  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

// A broken expectation inside the module: raised as the internal-fault
// exception, with a diagnostic naming the place on standard error.
class InternalFault : public std::logic_error {
 public:
  explicit InternalFault(const std::string& message,
                         std::source_location where = std::source_location::current())
      : std::logic_error(message), where_(where) {}

  const std::source_location& where() const noexcept { return where_; }

 private:
  std::source_location where_;
};

}  // namespace tessik
