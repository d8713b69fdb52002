/* Character classes that do not follow the process's locale, for the
   grammars' scanners. cmake/Grammars.cmake compiles every scanner.c (and
   the runtime's lib.c) with `-include` of this header, which turns their
   iswspace, iswalpha and other isw* class tests into lookups in a fixed
   table: that of glibc's C.UTF-8 locale (wctype_table.h, written by
   generate_wctype_table.py), the classes the grammars are written and tested
   under. glibc's own functions follow LC_CTYPE: under the C locale no
   character above 0x7F is a space or a letter, so U+3000 or an accented
   letter next to a token gave another tree than under C.UTF-8, and a
   program calling setlocale changed results.

   These functions take a wint_t, as glibc's do: a negative int32_t
   lookahead (-1 for bytes that are not UTF-8) or a sign-extended char
   becomes a value above 0x10FFFF, which is in no class, as with glibc.
   iswdigit and iswxdigit are ASCII only in every glibc locale; they read
   the same table, where only ASCII characters have those classes. */
#ifndef TESSIK_LOCALE_FREE_WCTYPE_H
#define TESSIK_LOCALE_FREE_WCTYPE_H

/* Every system header that declares these names comes first, so that the
   macros below rename only the scanners' uses of them. */
#include <ctype.h>
#include <wchar.h>
#include <wctype.h>

#ifdef __cplusplus
extern "C" {
#endif

extern const unsigned short tessik_wctype_ascii[128];
/* The classes of a character from 0x80 up (a search of the table's ranges). */
unsigned tessik_wctype_wide(wint_t c);
/* The glibc version the table was read from. */
extern const char tessik_wctype_glibc_version[];

static inline int tessik_wctype_is(wint_t c, unsigned bit) {
  return ((c < 0x80 ? tessik_wctype_ascii[c] : tessik_wctype_wide(c)) & bit) != 0;
}

/* Each class is one bit of the table (see wctype_table.h). */
static inline int tessik_iswalnum(wint_t c) { return tessik_wctype_is(c, 0x001); }
static inline int tessik_iswalpha(wint_t c) { return tessik_wctype_is(c, 0x002); }
static inline int tessik_iswblank(wint_t c) { return tessik_wctype_is(c, 0x004); }
static inline int tessik_iswcntrl(wint_t c) { return tessik_wctype_is(c, 0x008); }
static inline int tessik_iswdigit(wint_t c) { return tessik_wctype_is(c, 0x010); }
static inline int tessik_iswgraph(wint_t c) { return tessik_wctype_is(c, 0x020); }
static inline int tessik_iswlower(wint_t c) { return tessik_wctype_is(c, 0x040); }
static inline int tessik_iswprint(wint_t c) { return tessik_wctype_is(c, 0x080); }
static inline int tessik_iswpunct(wint_t c) { return tessik_wctype_is(c, 0x100); }
static inline int tessik_iswspace(wint_t c) { return tessik_wctype_is(c, 0x200); }
static inline int tessik_iswupper(wint_t c) { return tessik_wctype_is(c, 0x400); }
static inline int tessik_iswxdigit(wint_t c) { return tessik_wctype_is(c, 0x800); }

#ifdef __cplusplus
}
#endif

#undef iswalnum
#undef iswalpha
#undef iswblank
#undef iswcntrl
#undef iswdigit
#undef iswgraph
#undef iswlower
#undef iswprint
#undef iswpunct
#undef iswspace
#undef iswupper
#undef iswxdigit
#define iswalnum tessik_iswalnum
#define iswalpha tessik_iswalpha
#define iswblank tessik_iswblank
#define iswcntrl tessik_iswcntrl
#define iswdigit tessik_iswdigit
#define iswgraph tessik_iswgraph
#define iswlower tessik_iswlower
#define iswprint tessik_iswprint
#define iswpunct tessik_iswpunct
#define iswspace tessik_iswspace
#define iswupper tessik_iswupper
#define iswxdigit tessik_iswxdigit

/* Case mapping and classes looked up by name have no fixed table here: a
   scanner that takes one up fails to compile rather than follow LC_CTYPE. */
#pragma GCC poison towlower towupper towctrans wctrans iswctype wctype

#endif
