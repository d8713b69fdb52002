// The fixed character classes the grammars' scanners are compiled against
// (deps/wctype/locale_free_wctype.h) give glibc's C.UTF-8 answers for every
// value a scanner can pass: each code point, and values above 0x10FFFF, where
// a negative int32_t lookahead or a sign-extended char lands as a wint_t.
#include <gnu/libc-version.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <string>
#include <vector>

#include "locale_free_wctype.h"

namespace {

struct Class {
  const char* name;
  int (*ours)(wint_t);
  int (*glibc)(wint_t, locale_t);
};

// iswspace and the rest are our functions here, renamed by the header.
const Class kClasses[] = {
    {"alnum", iswalnum, iswalnum_l}, {"alpha", iswalpha, iswalpha_l},
    {"blank", iswblank, iswblank_l}, {"cntrl", iswcntrl, iswcntrl_l},
    {"digit", iswdigit, iswdigit_l}, {"graph", iswgraph, iswgraph_l},
    {"lower", iswlower, iswlower_l}, {"print", iswprint, iswprint_l},
    {"punct", iswpunct, iswpunct_l}, {"space", iswspace, iswspace_l},
    {"upper", iswupper, iswupper_l}, {"xdigit", iswxdigit, iswxdigit_l},
};

std::vector<std::uint32_t> values_to_check() {
  std::vector<std::uint32_t> values;
  // Every code point and the next million values above them.
  for (std::uint32_t c = 0; c < 0x210000; ++c) values.push_back(c);
  // The whole range of wint_t, sparsely.
  for (std::uint64_t c = 0x210000; c <= 0xFFFFFFFFu; c += 65521) {
    values.push_back(static_cast<std::uint32_t>(c));
  }
  // INT32_MAX, INT32_MIN, and -128 to -1: sign-extended chars and -1 (WEOF,
  // and the lookahead at bytes that are not UTF-8).
  values.push_back(0x7FFFFFFFu);
  values.push_back(0x80000000u);
  for (int c = -128; c < 0; ++c) values.push_back(static_cast<wint_t>(c));
  return values;
}

TEST(LocaleFreeWctype, EqualsGlibcCUtf8) {
  if (std::string(gnu_get_libc_version()) != tessik_wctype_glibc_version) {
    GTEST_SKIP() << "the table comes from glibc " << tessik_wctype_glibc_version
                 << ", this is glibc " << gnu_get_libc_version();
  }
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "no C.UTF-8 locale";
  const std::vector<std::uint32_t> values = values_to_check();
  for (const Class& cls : kClasses) {
    std::size_t differ = 0;
    for (std::uint32_t c : values) {
      const bool ours = cls.ours(c) != 0;
      const bool glibc = cls.glibc(c, utf8) != 0;
      if (ours != glibc && ++differ <= 5) {
        ADD_FAILURE() << "isw" << cls.name << "(0x" << std::hex << c << "): ours " << ours
                      << ", glibc " << glibc;
      }
    }
    EXPECT_EQ(differ, 0u) << "isw" << cls.name;
  }
  freelocale(utf8);
}

}  // namespace
