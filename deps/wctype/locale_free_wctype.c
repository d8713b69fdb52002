/* The tables behind locale_free_wctype.h, one copy for every grammar. */
#include "locale_free_wctype.h"

#include "wctype_table.h"

const char tessik_wctype_glibc_version[] = TESSIK_WCTYPE_GLIBC_VERSION;

unsigned tessik_wctype_wide(wint_t c) {
  /* The last range whose start is at or below c; the first starts at 0x80. */
  unsigned low = 0, high = WCTYPE_RANGES;
  while (high - low > 1) {
    const unsigned middle = low + (high - low) / 2;
    if (wctype_range_start[middle] <= c) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return wctype_range_classes[low];
}
