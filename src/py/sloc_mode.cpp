/*
 * Finds a key's comment syntax by a linear scan of the language table, throwing ValueError when no
 * row matches.
 */
#include "py/sloc_mode.hpp"

#include <string>

#include "py/errors.hpp"

namespace tessik {

SlocMode sloc_mode_for_key(std::string_view language_key) {
  for (const LanguageInfo& row : languages()) {
    if (row.key == language_key) return row.sloc_mode;
  }
  throw ValueError("unknown language key: " + std::string(language_key));
}

}  // namespace tessik
