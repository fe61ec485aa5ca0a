// Helper unit: display formatting and the file helpers, in one include.
#pragma once

#if __has_include("Formatting.h")
#include "Formatting.h"
#endif
#if __has_include("FileHelpers.h")
#include "FileHelpers.h"
#endif
