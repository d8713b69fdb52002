// A budget of progress reports for one parse, as a StopCheck: the developer
// tools use it to tell a parse that never ends (or one far out of the
// ordinary) from the rest.
#pragma once

#include <cstdint>

#include "query/stop.hpp"

namespace tessik::tools {

struct ParseBudget {
  std::uint64_t left;

  StopCheck check() { return {spent, this}; }

  static bool spent(void* context) {
    auto* budget = static_cast<ParseBudget*>(context);
    if (budget->left == 0) return true;
    --budget->left;
    return false;
  }
};

}  // namespace tessik::tools
