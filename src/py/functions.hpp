// The module's Python functions, one definition each, registered by module.cpp.
#pragma once

#include "py/frame.hpp"

namespace tessik::py {

extern PyMethodDef languages_function;
extern PyMethodDef supported_languages_report_function;
extern PyMethodDef import_sources_function;
extern PyMethodDef suppressions_function;
extern PyMethodDef ignored_regions_function;
extern PyMethodDef function_fingerprints_function;
extern PyMethodDef function_cfg_function;
extern PyMethodDef call_edges_function;

}  // namespace tessik::py
