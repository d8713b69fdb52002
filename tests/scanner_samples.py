"""Short sources for every grammar, written to reach each token that a
grammar's hand-written lexer (its external scanner) produces: strings raw and
interpolated, heredocs and nowdocs, nested comments, directives, annotations,
template strings, regular expressions, JSX text, layout and automatic
semicolons, Fortran continuations and literal kinds. The scanner tests cut each
one at every byte, so each is kept short: the cost grows with the square of
its length. Above each list, the lexer's tokens and the samples that reach
them (counted from 0, or by the number in the sample's comment); tokens that
never show as nodes were seen in the runtime's parse log."""

TYPESCRIPT = [
    # externals -> samples: _automatic_semicolon 0-11,13-18,20,22-25 (hidden: statements without
    # ';' parse clean; also seen in the parse log) | _template_chars (string_fragment)
    # 6,7,21 | _ternary_qmark ("?") 0,3,11,17,19 | html_comment 10 | "||" 0 | escape_sequence 0,6
    # | regex_pattern 0,8,13 | jsx_text: cannot occur in this grammar (valid only in the error-
    # recovery state, where the scanner stops at the template check) |
    # _function_signature_automatic_semicolon: never emitted (the scanner reports
    # _automatic_semicolon), its validity is read in 1,2,5,18,22,23 (23: no ASI before '{') |
    # __error_recovery: never emitted, valid in the error-recovery scans of 7,8,12,13,21
    "let a: number = 1\nlet b = a ? /r+/g || \"é\\t\" : 2\n",  # ASI, ternary ?, regex_pattern, ||, escape_sequence, non-ASCII
    "function f(a: string): void\nfunction f(a) {}\n",  # function signature ASI before {
    "declare function g(x?: number, y?): void\nlet h = (z?) => z\n",  # ? followed by : , ) is not a ternary
    "type F = ({a}: {a: number}) => number\nlet c = d ? {e} : f\n",  # } then : inside a type and inside a ternary
    "interface I {\n  a: string\n  b?(): void\n}\n",  # ASI between interface members
    "class K {\n  p = 1\n  m(): void\n  m() {}\n}\nabstract class A {\n  abstract n(): number\n}\n",  # signature ASI in classes
    "let s = `x${a}\\n$y`\nlet t = `é`\n",  # template chars around ${}, a lone $, escape in template
    "let u = `open ${v}$",  # template chars cut after a $ at end of input
    "let k = 1\n/* open block",  # ASI scanning an unterminated block comment to end of input
    "let m = 2 // line é",  # ASI scanning a line comment to end of input
    "<!-- old\nf(1) --> gone\nx = 1\n--> tail",  # html_comment, both forms, the last at end of input
    "let n = c ? .5 : d\nlet o = c?.e ?? f\n",  # ternary ? before .5; ?. and ?? are not ternaries
    "let q = (1 +\nlet r = 2\n",  # a syntax error: scans with every token valid (error recovery)
    "let w = `a\x00b`\n/* c\x00d */ let z = 1\n",  # NUL bytes inside a template and a block comment
    "x = y\n! z\nq = a\ninb = 1\nr = a\ninstanceof B\n",  # ASI before unary !, identifiers starting with in; none before instanceof
    "let l: string[] = []\n(f)\nlet i = j\n(k)\n",  # ASI before ( after a type, none after an expression
    "enum E { A = 1, B }\nnamespace N {\n  export const z = 1\n}\n",  # ASI inside a namespace and before }
    "x = y\n/ 2\nw = a\n? b : c\nv = w\n++u\n",  # no ASI before / or ?, ternary after a newline, ASI before ++
    "function id<T>(x: T): T { return x }\nlet p = id<number>(1)\n",  # generics; ASI at end of a call statement
    "let e = cond ?",  # ternary ? cut at end of input
    "type G = {a}",  # } followed by end of input inside a type
    "let v = `a\\",  # template ending in a backslash at end of input
    "function f() {\n  return /* a\n  b */ 1\n}\n",  # ASI decided by a comment spanning lines
    "function g(): void\n{}\nfunction h(): void\n",  # no ASI before { after a signature; signature ASI at end of input
    "class P {\n  q?: number\n  r? = 1\n  s!: string\n}\nlet o = p!\n",  # ?: and ?= in class fields are not ternaries
    "let y: { a?: number, b: string } = { b: \"é\" }\nconst g = <T,>(x: T) => x\n",  # ? in an object type; generic arrow
]

SAMPLES = {
    # c, ada, go and java have no hand-written lexer: their samples reach
    # the other grammars' lexers under the other keys.
    "c": [
        '#include <stdio.h>\nint f(int x) { return g(x, "s\\"\\n"); }\n',
        "/* block */ char c = '\\''; // line\n#define M(a) a\n",
        'int f(void) { for (;;) { if (x) break; } return R"(raw)"; }\n',
    ],
    "cpp": [
        # externals (sample numbers): raw_string_delimiter [0,2-8,11-14,16-20]; raw_string_content
        # [0-8,11-14,16-20] both show as nodes in the printed tree, and were seen shifted in the
        # runtime's parse log.
        "auto s = R\"ab(x)\"y)ab\";",  # delimiter pair; content holding )" that is not the end
        "const char *t = R\"(plain)\";",  # empty delimiter: content only
        "auto u = u8R\"--(caf\u00e9 \u2192)--\";",  # prefixed raw string, non-ASCII content
        "auto w = R\"xy(a)x)xyz)xy\";",  # partial closing delimiter matches inside content
        "f(LR\"abcdefghijklmno(x)abcdefghijklmno\");",  # fifteen-character delimiter
        "g(R\"abcdefghijklmnop(x)abcdefghijklmno\")abcdefghijklmnop\");",  # sixteen, the longest allowed; a closer one short inside
        "auto v = R\"zz(abc)z",  # left open at end of input after a partial delimiter
        "int n = sizeof(R\"q(\nline\n)q\");",  # raw string spanning lines
        "auto e = R\"e()e\" U\"k\";",  # empty content
        "auto b = R\"a b(x)a b\";",  # space in delimiter: refused
        "auto c = R\"a\\(x)a\\\";",  # backslash in delimiter: refused
        "void f() { puts(R\"js(a)\"b)js\"); g(R\"(x)\" R\"y()y\"); }",  # raw strings as call arguments
        "auto k = R\"(a))\" R\")d(b))d\";",  # paren ending the content; a delimiter holding a paren
        "auto j = R\"x(\n  // \u00e9t\u00e9 */\n)x\";\nint h() { return 0; }",  # comment-like text and non-ASCII inside
        "s = R\"ab(ab)a)ab)ab\" \"ab\";",  # closer pieces repeated before the real one
        "auto m = R\"abcdefghijklmno",  # fifteen-character delimiter cut before its paren
        "auto p = R\"q(",  # cut right after the opening paren
        "int main() { std::string s = R\"sql(SELECT ')' FROM t;)sql\"; run(s); }",  # paren-quote inside content; call after
        "auto x = R\"a(b)a\"_lit + uR\"(\\\\)\";",  # user-defined suffix; backslashes kept raw
        "const char *q = R\"a(\n)a\" \"\\n\";\nvoid z() { q2(); }",  # newline-only content next to a plain string
        "auto y = R\"ab(x)ab",  # cut right before the closing quote
    ],
    "rust": [
        # externals (sample index): string_content 0, _raw_string_literal_start 2,
        # raw_string_literal_content 2, _raw_string_literal_end 2, float_literal 5,
        # _outer_block_doc_comment_marker 8, _inner_block_doc_comment_marker 8, _block_comment_content
        # 9, _line_doc_content 11, _error_sentinel 15 (never a token: it only marks error recovery,
        # reached by the broken samples 6, 13, 14, 15, 23)
        "fn f() -> &'static str { \"a\\tb\\\"c\\u{e9}\" }\n",  # string_content between escapes
        "let s = \"line one\nline two \u00e9\\\n  cont\";\n",  # string_content over lines with non-ASCII and an escaped newline
        "let r = r\"C:\\dir\" ; let h = r#\"say \"hi\"\"#;\n",  # _raw_string_literal_start, raw_string_literal_content, _raw_string_literal_end with and without hashes
        "let b = br##\"a\"#b\"##; let c = cr\"x\";\n",  # byte and C raw strings; a quote with too few hashes stays raw_string_literal_content
        "let e = r\"\"; let g = b\"\\x00\"; let k = c\"\";\n",  # empty raw string (start then end, no content); byte and C strings
        "let x = 1.5 + 2e10 + 3.0e-3f64 + 4.f32 + 5_0.2_5;\n",  # float_literal: fraction, exponent, signed exponent with suffix, trailing dot with suffix, underscores
        "let y = 1.max(2) + (0..3).len() + 7u8 as f32 + 1e;\n",  # float_literal declined: method call on an integer, range, integer suffix, bare 1e
        "let t = x.0.1 + 9.;\n",  # float_literal after tuple field access; float ending in a dot
        "/** outer doc */\nstruct S;\n/*! inner doc */\n",  # _outer_block_doc_comment_marker, _inner_block_doc_comment_marker, _block_comment_content
        "/* a /* nested */ b */ fn g() {} /**/ /***/\n",  # _block_comment_content with nesting; empty /**/ and /***/ comments
        "/*!*/ /** */ /*** x */ mod m {}\n",  # empty inner doc /*!*/, doc with a space only, three stars (not a doc marker)
        "/// Returns \u00fc\n//! crate doc\nfn h() {} // plain\n",  # _line_doc_content with non-ASCII; inner line doc
        "/// last line without newline",  # _line_doc_content running to the end of input
        "fn main() { /* unclosed * / comment",  # _block_comment_content cut off at end of input
        "let u = r##\"never ends\"#",  # raw_string_literal_content cut off, one hash short of the end
        "let v = \"no end \\",  # string_content cut off after a backslash
        "macro_rules! m { ($x:expr) => { r\"$x\" }; }\nm!(2.5);\n",  # raw string in a macro body; float_literal in a macro call
        "let w = 'a'; let z = b'\\''; let q = 1.0e+5_f32;\n",  # char literals next to a float_literal with a signed exponent
        "#[doc = \"x\"]\nimpl T for S { fn m(&self) -> f64 { 0.5 } }\n",  # string_content in an attribute; float_literal in a method body
        "match n { 1..=2 => 3.25, _ => f64::NAN }\n",  # float_literal next to an inclusive range
        "let big = r###\"a\"\"##b\"###; // \u00e9\n",  # raw_string_literal_content holding quote-hash runs shorter than the closer; non-ASCII line comment
        "fn e() { let _ = \"\\\"\"; } /*/ x */ /*/**/*/\n",  # string_content before an escaped quote only; _block_comment_content starting with a slash
        "/** y **/ const Z: f32 = 0.0;\n//!\n///\n",  # doc block comment ending in two stars; empty _line_doc_content lines
        "let n = -2.5E3 * x.1e0;\n",  # float_literal with capital exponent; tuple index next to an exponent-like name (error)
        "let h = r#\"\"#; let p = 6.02e+23_f64;\n",  # empty raw string with a hash; float_literal with underscore before the suffix
        "fn k() { let s = \"\u00e9\\n\"; /* \u4e2d */ }\n",  # non-ASCII in string_content and in _block_comment_content
    ],
    "python": [
        # externals (sample index): _newline 0, _indent 0, _dedent 0, string_start 4, _string_content
        # 4, escape_interpolation 4, string_end 4; comment 2, ']' 9, ')' 0, '}' 4, except 3 (these
        # five are lexed by the grammar; the scanner only reads them as valid-symbol flags)
        "def f(x):\n    if x:\n        return 1\n    return 2\n",  # _indent twice, _newline, one _dedent per closed level
        "class A:\n\tdef m(self):\n\t\tpass\n\n\n",  # _indent/_dedent with tabs; blank lines before the final _dedent at end of input
        "if a:\n    b()\n    # note\nelse:\n    c()",  # comment at block indent delays _dedent; last _newline/_dedent at end of input without newline
        "try:\n    run()\n# log\nexcept E:\n    pass\n",  # _dedent before except after a column-0 comment
        "x = f\"a{b!r:>{w}}c{{d}}\"\n",  # string_start, _string_content, escape_interpolation ({{ }}), string_end, '}' in a format spec
        "s = f'{f\"{y}\"}' + t\"{z}\"\n",  # string_start/string_end of nested f-strings (delimiter stack) and a t-string
        "d = b'\\x00\\N{x}' + rb'\\q\\'' + Rb\"\\\\\"\n",  # bytes \N (no escape), raw string with escaped quote and backslash: _string_content, string_end
        "doc = '''one\n'' two\\\n'''\nu = u\"\xe9t\xe9\"\n",  # triple-quoted _string_content over lines, inner quotes; u prefix and non-ASCII content
        "q = \"\"\"a\"\"b\"\"\"\nr = r'''c\\\\'''\n",  # triple double quotes with inner quote pairs; raw triple string ending in a backslash pair
        "y = [1,\n  2] + (3\n) + {4: `5`}\n",  # ']' ')' '}' inside brackets keep _newline away; backquote string_start
        "v = 1 + \\\n    2\nw = 3 \\\r\n  + 4\r\n",  # backslash line continuation (with \r\n) inside the _newline/_indent scan
        "z = 'a\\\nb'\nk = 'c\x00d'\n",  # escaped newline in _string_content; NUL byte inside a string ends the content loop mid-file
        "def g():\n    return 0  # fin \u00fc\n\f\n# end",  # comment with non-ASCII, form feed line, final comment at end of input (_newline/_dedent)
        "if p:\n  q = r'a\\",  # raw string_start cut after a backslash at end of input (content loop meets end of input)
        "m = f'''{a}\n{{b}}'''",  # triple f-string: escape_interpolation, string_end at end of input
        "print('x'\n      'y')\n@dec\ndef h(): ...\n",  # implicit concatenation across lines inside ')' ; decorator line
        "if a:\n if b:\n  if c:\n   if d:\n    s = f'{f\"{f'{e}'}\"}'\n",  # _indent four levels deep with three nested string_start open at once
        "fb = ur + rb + Bu\nbr = f\"{x:{'{'}}\"\n",  # identifiers that look like string prefixes (prefix loop gives up); '{' inside a format spec
        "w = f'a\nb'\nu = b'\\u00e9\\U0001'\n",  # newline inside a one-line f-string (content scan returns false); bytes \u and \U
        "for i in x:\r\n    y(i)\r\n# done\r\n",  # \r\n lines: _indent, _newline, _dedent after a column-0 comment
        "def k():\n    '''doc'''\n    return \\",  # docstring then backslash continuation at end of input
        "try:\n    a\nexcept* E as e:  # \u2014\n    raise\nfinally:\n    b\n",  # except* and finally: _dedent, _indent; comment with non-ASCII
        "while x:\n    if y:\n        break\n  z = 1\n",  # _dedent to an indent that was never opened (error)
        "e = \"\"\"\n  {x}\\\"\"\"\"\nf = F\"\"\"{x}}}\"\"\"\n",  # escaped quote before a closing triple quote; }} escape_interpolation in a triple F-string
        "    # lead\nif x:\n\t  y = '''a\n\tb'''\n\t  z\n",  # indented comment before any block; tab plus spaces in _indent; triple string over lines
        "def f(:\n    \"a\n  b = f'{'\n",  # broken code: string_start of unterminated strings during error recovery
        "match p:\n    case [a, *_]:\n        pass\n    case _: ...",  # match/case blocks: _indent, two _dedent at end of input
        "g = (f'{a}'\n     f\"{b!s}\" r'\\d+')\n",  # f-strings and a raw string across lines inside ')' (no _newline)
    ],
    "javascript": [
        # externals -> samples: _automatic_semicolon 0-11,13-16,18-22,24-29 (hidden: statements
        # without ';' parse clean; also seen in the parse log) | _template_chars (shown as
        # string_fragment) 1,5,17,25,27 | _ternary_qmark (shown as "?") 0,8,15,23 | html_comment
        # 6,7,21 | "||" 0 | escape_sequence 0,1,25 | regex_pattern 0,10,13,20 ("||", escape_sequence,
        # regex_pattern are lexed by the grammar's own lexer; the scanner reads only their validity) |
        # error-recovery scans (all valid) 5,10,12,13,17
        "let a = 1\nlet b = a ? /r+/g || \"é\\t\" : 2\n",  # ASI, ternary ?, regex_pattern, ||, escape_sequence, non-ASCII
        "let s = `x${a}\\n$y`\nlet t = `é`\n",  # template chars around ${}, a lone $, escape in template
        "x = 1 // note é\ny = 2 /* one\nline */\nz = 3\n",  # ASI over a line comment and a multi-line block comment
        "a = b\n/* c */ /* d */ .5\nc = d\n++e\nf = g\n!h\n",  # ASI after comments, before .5, ++ and unary !
        "q = a\ninb = 1\nr = a\ninstanceof B\nins = 2\n",  # ASI before identifiers starting with in, none before instanceof
        "s = `open ${v}$",  # template chars cut after a $ at end of input
        "<!-- old\nf(1) --> gone\n",  # html_comment, both forms
        "x = 1\n--> tail",  # closing html_comment reaching end of input
        "v = c ? .5 : d\nw = c ?? d\nu = c?.e\n",  # ternary ? before .5; ?? and ?. are not ternaries
        "const e = <p a=\"x\">hi {n}\n  é</p>\n",  # jsx_text with a newline and non-ASCII
        "k = 1\n/* open block",  # ASI scanning an unterminated block comment to end of input
        "m = 2\n// open line",  # ASI scanning a line comment to end of input
        "e = <b>text",  # jsx_text reaching end of input
        "s = `a\x00b`\n/* c\x00d */ t = 1\n",  # NUL bytes inside a template and a block comment
        "function f() {\n  return /* a\n  b */ 1\n}\n",  # ASI decided by a comment spanning lines
        "x = y\n/ 2\nw = a\n? b : c\n",  # no ASI before / or ?, ternary after a newline
        "<div>\n  a &amp; b\n  {c}\n</div>\n",  # jsx_text stopping at & and {
        "t = `a\\",  # template ending in a backslash at end of input
        "n = `${`${x}`}`\nclass C {\n  a = 1\n  b\n  m() { return `${this.a}` }\n}\n",  # nested templates, ASI in class fields and before }
        "if (a) b()\nelse c()\nfor (;;) break\nlet el = <i>é</i>\n",  # ASI before else and after break; short jsx_text
        "r = /[/]\\d+/giu.exec(s)\nq = a / b / c\n",  # regex_pattern with a class holding /, and plain division
        "f();\n<!-- skip é\ng()\n",  # html_comment between statements
        "const o = {\n  a: 1,\n  b() { return 2 }\n}\nconst p = () => {}\n",  # ASI before } in methods and after objects
        "z = a ? b ? 1 : 2 : c?.",  # nested ternaries, optional chain cut at end of input
        "r = <>\n  <A b={1}>x</A>\n  y\n</>\n",  # jsx_text inside fragments and elements
        "s = '\\u{1F600}\\x41\\0'\nt = `$\n${a}\\`${b}`\n",  # escape_sequence kinds; template with $ then newline and \`
        "do x++\nwhile (x < 3)\nthrow e\n",  # ASI after x++ in do-while and after throw
        "let u = a\n(b)\nlet v = t\n`x${y}`\nlet w = z\n[0]\n",  # no ASI before (, a template or [
        "async function g() {\n  await h()\n  l: for (;;) { continue l\n  }\n}\n",  # ASI after await call and continue label
        "let j = <a>{/* c */}\n  <b/> é\n</a>\n",  # jsx_text around a comment child and a self-closing tag
    ],
    "typescript": TYPESCRIPT,
    "tsx": TYPESCRIPT + [
        # the typescript samples (the same lexer) and, from 26, JSX: jsx_text 26-28;
        # error recovery in 28
        "const x = <p a=\"x\">hi {n}\n  é &amp; b</p>\n",  # jsx_text with a newline, an entity and non-ASCII
        "let r = <>\n  <A<T> b={1}>x</A>\n  y\n</>\n",  # jsx_text inside a fragment and a generic element
        "const el = <b>text",  # jsx_text reaching end of input
    ],
    "ada": [
        'with Ada.Text_IO; -- comment\nprocedure F is\nbegin\n   G ("s""q");\nend F;\n',
        "function F (X : Integer) return Integer is (X + 'a');\n",
    ],
    "go": [
        'import "fmt"\nfunc f() { g(`raw\n`, "s\\n", \'c\') } // end\n',
        "package p\n/* block */\nvar x = []int{1, 2}\n",
    ],
    "java": [
        'import a.b.C;\nclass A { void f() { g("s\\n", \'c\'); } /* c */ }\n',
        'class B { @Ann String s = """\n  text\n  """; // ü\n}\n',
    ],
    "csharp": [
        # externals (sample numbers): _optional_semi [0-1,11,18-19,21,23]; interpolation_regular_start
        # [0,4,7,12-13,18,22-24]; interpolation_verbatim_start [2,9,14,19,22,25];
        # interpolation_raw_start [3,8,10,15,20,22,26]; interpolation_start_quote
        # [0,2-4,7-10,12-15,18-20,22-26]; interpolation_end_quote [0,2-4,10,12-15,18-20,22-26];
        # interpolation_open_brace [0,2-4,7-10,12-15,18-20,22-26]; interpolation_close_brace
        # [0,2-4,9-10,12-15,18-20,22-26]; interpolation_string_content [0,2-4,7-10,12,14-15,18-20,24];
        # raw_string_start [5-6,16-18,26]; raw_string_end [5,16,18,26]; raw_string_content
        # [5-6,16-18,26] each was seen shifted in the runtime's parse log of a build with these
        # grammars; _optional_semi never shows as a node: the log shows it shifted after each type or
        # namespace body, zero-width or taking the ';'.
        "class A { string s = $\"x{a}y\"; }",  # regular interpolation; zero-width optional semi after }
        "namespace N { enum E { A, B }; }",  # optional semi consuming ';'
        "var v = @$\"p{{q}}\n{w}\" + $@\"z{k}\";",  # verbatim starts (@$ and $@), doubled braces
        "var r = $$\"\"\"a{b}{{c}}d\"\"\";",  # raw interpolation, two dollars
        "Log($\"caf\u00e9 {n,4:X} {$\"{m}\"}\");",  # non-ASCII content, format clause, nested interpolation
        "var s = \"\"\"\"ab\"\"\"c\"\"\"\";",  # raw string with four quotes, inner run of three
        "var u = \"\"\"open",  # raw string left open at end of input
        "var t = $\"a{b",  # interpolation left open inside braces
        "var w = $$\"\"\"x{{y",  # raw interpolation left open at a brace run
        "var q = @$\"a\"\"b{c}",  # verbatim doubled quote, left open
        "var m = $\"\"\"\n  {x} \"q\" \"\"\n  \"\"\";",  # raw interpolation, one dollar, short quote runs inside
        "struct P { int X; };\nrecord R(int A);",  # optional semi after a struct body
        "var n = $\"a\\t{b}\\\"c{ d }\\n\";",  # escapes stop the content; spaces before the close brace
        "var e = $\"\" + $\"{(x ? 1 : 2)}\";",  # empty interpolated string; parenthesised hole
        "var k = $@\"{a}\"\"\n{{}}\";",  # verbatim with doubled quote and escaped braces over a newline
        "var z = $$$\"\"\"{{{a}}}{{b}}\"\"\";",  # three dollars: brace run shorter than the count
        "var h = \"\"\"\n  x \"\" y\n  \"\"\";\nF(\"\"\"a\"\"\");",  # multi-line raw string, short quote run in content
        "var g = \"\"\"a\"\"",  # raw string cut inside its closing run
        "class L { void F() { G($\"{H(1)} of {K()}\"); M(\"\"\"raw {x}\"\"\"); } }",  # calls inside holes; raw string beside them
        "static class X { static string T(int n) => $@\"n={n}\\\"; }",  # verbatim string ending in a backslash
        "void P() { var d = $$\"\"\"\n{{Q(\"x\")}} \u00ab{\u00bb\n\"\"\"; R(); }",  # raw interpolation over lines, lone brace, call after it
        "enum C : byte { Red = 1, Blue };\nnamespace M.N;\nclass Z { }",  # enum semi, file-scoped namespace
        "string J() { return $\"{$@\"{$\"\"\"{u}\"\"\"}\"}\"; }",  # three interpolation kinds nested
        "class B { void G() { foreach (var i in L) W($\"{i:D2}\\n\"); } }",  # format clause then an escape
        "var y = $\"{{not}} {a} }}\" + @\"x\"\"y\";",  # escaped braces around a hole; plain verbatim string
        "void K() { H($@\"\"\"\"{y}\"); J(); }",  # verbatim interpolation opening on doubled quotes
        "var o = $\"\"\"\"{x}\"\"\"\" + \"\"\"\n\"\"\";",  # raw interpolation closed by four quotes; raw string holding a newline
    ],
    "kotlin": [
        # externals (sample numbers): _semi all; _class_member_semi 1,13,16; block_comment 8,22; _not_is
        # 5; _in 6; _q_dot 5,11,17; _multiline_string_content 7,14,21; constructor 1,2,12; get
        # 3,4,12,18; set 3,4,18; $ 7,21 (constructor/get/set/$ come from the grammar's own lexer: the
        # scanner only reads them as valid symbols and never returns them); 20 and 21 reach error
        # recovery, where the scanner sees every external valid
        "class A @Inject constructor(val x: Int) {\n  constructor() : this(1)\n}\n",  # 1 constructor twice, _class_member_semi
        "class B\n@Inject constructor(x: Int)\n",  # 2 annotation on the next line while constructor is valid
        "var x: Int = 1\n  @Synchronized get() = 2\n  private set(v) { }\n",  # 3 annotated get, modifier before set
        "var y = 1\n  @A(b) get\n  set(v) {}\n",  # 4 annotation with arguments before get, set( skipped to `)`
        "val b = a !is B\nval f = g\n  ?.h\n",  # 5 _not_is, _q_dot on the next line
        "fun f() = when (x) {\n  in r -> 1\n  !in s -> 2\n  else -> 3\n}\n",  # 6 _in, else -> entry after a line break
        "val s = \"\"\"x $y ${z} \u00e9\"\"\"\nval t = \"a $b\"\n",  # 7 _multiline_string_content, $, non-ASCII
        "/* a /* b */ c */\nval x = 1; val y = 2\n",  # 8 nested block_comment, _semi from `;`
        "fun f() {\n  x\n  !y\n  ++z\n  -1\n}\n",  # 9 _semi before unary ! ++ and a negative number
        "val a = 1\r\nval b = a\r\n  !is C /* \u00e9",  # 10 CRLF, `!is` at a line start (the scanner gives _semi), block_comment left open
        "val e = a ?: b\nval n = 1 ;\nval q = a ?.b\n",  # 11 `?:`, `;` after a space, _q_dot after a space
        "val g = get\n  [0]\nval c = constructor\n  .x\n",  # 12 get and constructor used as names
        "class C {\n  val a = 1\n  private inline fun f() {}\n}\n",  # 13 _class_member_semi before modifiers
        "val m = \"\"\"a $1 \"\"\"\"\nif (a) b\nelse c\n",  # 14 `$` not starting a template, four closing quotes, else on a new line
        "var z = 0\n  @A(b\n  get() = 1\n",  # 15 annotation whose `(` is not closed on its line
        "abstract class D {\n  abstract val v: Int\n  open fun g() {}\n}\n",  # 16 modifier words after a line break
        "val a = 1\rval b = c\r  ?.d\r",  # 17 lone CR line ends, _q_dot on the next line
        "var w = 1\n  @A // c\n  get() = 2\n  set(v)\n",  # 18 annotation then a comment, set(v) closed at a line end
        "@file:JvmName(\"x\")\npackage p\n",  # 19 file annotation at the start
        "fun a() { b() }\nval x>\nfun c() { d() }\n",  # 20 a syntax error, then more code: error recovery, where every external is valid
        "fun a() {\n  val x =\n}\nfun d() = \"v ${n}\"\n",  # 21 a template after an error: no string content in error recovery
        "val a = 1 /* b /* c */ d\x00 */\nval e = 2 /* f /* g */* h */\n/* i /* j\n",  # 22 block_comment holding a NUL, a closer followed by `*`; cut inside, comments left open with one and two levels
    ],
    "swift": [
        # externals (sample numbers): multiline_comment 3,13,18,27; raw_str_part 1,17,24,26,27;
        # raw_str_continuing_indicator 1,17,24 (never returned by the scanner: valid while the end
        # part after an interpolation is scanned); raw_str_end_part 1,2,17,24,26,27; _implicit_semi all;
        # _explicit_semi 2,3; _arrow_operator_custom 7; _dot_custom 13,16;
        # _conjunction_operator_custom 12; _disjunction_operator_custom 12;
        # _nil_coalescing_operator_custom 12,19; _eq_custom 1 and most; _eq_eq_custom 12;
        # _plus_then_ws 12,18; _minus_then_ws 12; _bang_custom 6,25; _throws_keyword 8;
        # _rethrows_keyword 7; default_keyword 9; where_keyword 10; else 10,22; catch_keyword 8;
        # _as_custom 11; _as_quest_custom 11,23; _as_bang_custom 11; _async_keyword_custom 7,23;
        # _custom_operator 14,20,21; _hash_symbol_custom 15,21; _directive_if 4,5; _directive_elseif
        # 4; _directive_else 4; _directive_endif 4,5; _fake_try_bang 6,25 (never returned: valid after
        # `try`, where it keeps `!` from the scanner)
        "let s = #\"a\\#(b)c\"#\n",  # 1 raw_str_part, raw_str_continuing_indicator, raw_str_end_part, _eq_custom
        "let t = ##\"x\"#y\"##; let u = \"\u00e9\"\n",  # 2 raw_str_end_part with a lone hash inside, _explicit_semi, non-ASCII string
        "/* a /* b */ c */\nf(); g()\n",  # 3 nested multiline_comment, _explicit_semi
        "#if os(Linux)\nf()\n#elseif DEBUG\ng()\n#else\nh()\n#endif\n",  # 4 every directive; prefixes end inside and right after each name
        "#if A\nf()\n#endif\x00g()\n",  # 5 _directive_if, _directive_endif followed by a NUL byte inside the file
        "let v = a!\nlet w = try! g()\nlet u = !z\n",  # 6 _bang_custom, _fake_try_bang
        "func f() async rethrows -> Int { try g() }\n",  # 7 _async_keyword_custom, _rethrows_keyword, _arrow_operator_custom
        "func g() throws {\n  do { try f() } catch { }\n}\n",  # 8 _throws_keyword, catch_keyword
        "switch x {\ncase 1: y()\ndefault: z()\n}\n",  # 9 default_keyword
        "extension A where T: B {}\nguard a else { return }\n",  # 10 where_keyword, else
        "let a = b as? C\nlet c = d as! E\nlet e = f as G\n",  # 11 _as_quest_custom, _as_bang_custom, _as_custom
        "let r = a && b || c == d ?? e\nlet s = a +\n  b -\n  c\n",  # 12 && || == ?? and + - before a line break
        "let t = a\n  .b\n// note\n  .c\n/* x */ .d\n",  # 13 _dot_custom after a line break, comments between lines
        "infix operator +++\nlet x = a +++ b \u2218 c\n",  # 14 _custom_operator, one of them non-ASCII
        "let f = #file\nlet s = #selector(f)\n",  # 15 _hash_symbol_custom
        "let a = 1\r\nlet b = a\r\n  .c /* \u00e9",  # 16 CRLF line ends, a multiline_comment left open at the end
        "let s = ##\"a\\##(b) \\#(c)\"##\n",  # 17 raw_str_part with two hashes, a one-hash `\#(` kept as text
        "f()\n/* c */\ng()\n// d\n+ h\n",  # 18 multiline_comment right after a line break, `//` line then `+`
        "let a = b\n  ?? c\nlet d = e\n  ? f : g\n",  # 19 ?? after a line break, `?` that keeps the line joined
        "let r = 0..<n\nlet o = a .+. b <+> c\nx /= 2\n",  # 20 _custom_operator with dots and `<`, reserved ..< and /=
        "let p = a != b / c\n#warning(\"x\")\n",  # 21 _custom_operator !=, a lone `/`, _hash_symbol_custom
        "if a {\n  b()\n}\nelse {\n  c()\n}\n",  # 22 else after a line break
        "let q = x\n  as? Int\nasync let y = f()\n",  # 23 as? after a line break, async at the start of a line
        "let c = #\"\"\"\n  a\\#(b)\n  \"\"\"#\n",  # 24 raw multi-line string: raw_str_part, raw_str_end_part
        "let d = try! f()\nlet e = g()!\n",  # 25 _fake_try_bang, postfix _bang_custom
        "let s = #\"v \\#(x\n}\nf(1]\nlet t = #\"q\"#\n",  # 26 raw string cut in an interpolation, then error recovery with every external valid
        "let n = #\"a\x00b\"# /* c\x00d */\n/* e",  # 27 NUL bytes inside a raw string and a multiline_comment; a comment left open
    ],
    "php": [
        # externals -> samples: _automatic_semicolon 5,20,27 (hidden; before ?>) |
        # encapsed_string_chars 0,1,9,14,17,21,28,29 | encapsed_string_chars_after_variable 1,14 |
        # execution_string_chars 2,13,17,23,25,28 | execution_string_chars_after_variable 2 |
        # encapsed_string_chars_heredoc 3,10,15,16,18,19,22,24,25,28,30,32 |
        # encapsed_string_chars_after_variable_heredoc 3,30 (all string chars show as string_content) |
        # _eof 5,20,27 (hidden; input ending in text after ?>) | heredoc_start and heredoc_end
        # 3,4,10,11,15,16,18,19,22-25,28,30-32 | nowdoc_string 4,11,31,32 | sentinel_error: never emitted, valid
        # in the error-recovery scans of 7,8,10,11,16
        "<?php\n$s = \"a $b->c d {$e[0]} é\\n\";\n",  # encapsed_string_chars, after_variable (->c), escape, non-ASCII
        "<?php\n$t = \"$a[1] x $b ${c}\";\n",  # encapsed chars after a variable with [ and ${
        "<?php\n$o = `ls $d -l $e->f`;\n",  # execution_string_chars and its after_variable form
        "<?php\n$h = <<<EOT\n  x $v y\n  $w->p z\n  EOT;\n",  # heredoc_start, heredoc chars (plain and after variable), heredoc_end
        "<?php\n$n = <<<'N'\nraw $x é\nN;\n",  # nowdoc_string
        "<?php echo 1 ?>\n<b>hi</b>\n",  # automatic semicolon before ?>
        "<?php\necho 2;",  # end of input right after a statement
        "<?php\n$q = (1 +;\n",  # syntax error: scans with every token valid (sentinel_error)
        "<?php $s = \"ab\\",  # string chars ending in a backslash at end of input
        "<?php $s = \"a {$b} $",  # string chars ending in $ at end of input
        "<?php $h = <<<A\nbody $x\nA",  # heredoc whose end tag reaches end of input
        "<?php $n = <<<'B'\nraw\n  B",  # nowdoc whose indented end tag reaches end of input
        "<?php // line comment é",  # comment reaching end of input while looking for ?>
        "<?php\n$x = `cmd \\`q\\` $y->z`;\n",  # execution string with escaped backticks
        "<?php\n$u = \"\\x4G \\u{41} \\101 \\{$a} $b-1 $c-\";\n",  # escapes, \{, and - after a variable
        "<?php\nf(<<<A\n  a\n  A, <<<B\n  b\n  B);\n",  # two heredocs in one call, end tags before , and )
        "<?php\n$x = <<<A\n{$b[<<<B\nq\nB]}\nA;\n",  # a heredoc nested in another's interpolation
        "<?php $s = \"a\x00b\";\n$t = `c\x00`;\n",  # NUL bytes inside a string and an execution string
        "<?php\r\n$h = <<<R\r\nx $y\r\nR;\r\n",  # heredoc with CRLF line ends
        "<?php\n$q = <<<\"Q\"\n$a[0]\\\\ \\$b\nQ;\n",  # quoted heredoc label, backslashes and escaped $ in the body
        "<p>é</p>\n<?php /* c */ echo 1 ?>\nz",  # text before php; a block comment; ?> ends a statement
        "<?php\necho \"$a->b->c $d[k] {$e->f()}\", \"\";\n",  # chained -> after a variable, an empty string
        "<?php\nclass C {\n  function f() {\n    return <<<X\n    é {$this->a}\n    X;\n  }\n}\n",  # indented heredoc in a method
        "<?php\n$h = <<<A\nA;\n$e = `git $a[0] {$b}`;\n",  # empty heredoc; execution string with [ and {$
        "<?php\n$g = <<<A\n\\\\A $v\n  AB\n  A;\n",  # heredoc lines that start like the end tag
        "<?php\n$k = <<<K\n$a->b $c[0]\nK;\n$l = `$x->y $z[1]`;\n",  # after-variable chars in a heredoc and in an execution string
        "<?php\n$s = \"$a[0]$b->c{$d}\";\n",  # variables back to back in a string
        "<?php if ($a): ?>\n<i>é</i>\n<?php endif ?>",  # ?> ending statements; text; end of input after ?>
        "<?php\nprint(\"x$a\" . `y$b->c` . <<<E\n$c->d e\nE);\n",  # after-variable chars in all three kinds; end tag before )
        "<?php\n$s = \"{$a->b[0]} \\\\ \\\" é\";\n",  # escaped backslash and quote after an interpolation
        "<?php\n$s = <<<A\n  x $v A;\n  A_\n  A . $w;\n",  # label inside a line, label going on; end tag before an operator
        "<?php\n$n = <<<'N'\n  N1\n  N?? $d;\n",  # nowdoc line that starts like the label; end tag before ??
        "<?php\n$h = <<<A\n\t\fA\n\t\u3000A;\n\tA;\n$n = <<<'B'\n\vB\n\nB;\n",  # 32 lines that start with other white space before the label, in a heredoc and a nowdoc
    ],
    "fortran": [
        # externals (sample numbers): & [4,8,11,15,19,21]; _integer_literal
        # [0-1,4,6-7,10-11,13-14,18-19,22-23]; _float_literal [0,12,17,20,22]; _boz_literal [1,13,23];
        # _string_literal [2-3,5-6,13-15,21]; _string_literal_kind [3]; _external_end_of_statement
        # [0-7,9,11-16,18,20-23]; _preproc_unary_operator [8,16]; hollerith_constant [6,14] hidden
        # ones do not show as nodes; the runtime's parse log shows them shifted: the literals sit
        # under number_literal / string_literal (kind as identifier), end of statement after each line
        # or ';' and at the end of input, the unary operator as the bare operand of unary_expression;
        # & and hollerith_constant show as nodes.
        "program p\nx = 1 + 2.5e3 - 3.d0 * 4.\nend program\n",  # integer and float literals, statement ends
        "i = int(B'101') + Z\"1F\"; j = 2\nend\n",  # boz literals, semicolon then newline
        "s = 'it''s' // \"say \"\"hi\"\"\" ! note\nend\n",  # strings with doubled quotes, comment ending a statement
        "c = ucs_'caf\u00e9'\nd = k_\"\u00fc\"\nend\n",  # string kinds, non-ASCII content
        "call f(a, &\n  & b) &\n  ! gap\n  + 1\nend\n",  # line continuations with a comment line between
        "t = 'ab&\n  &cd' // 'x&\n  y'\nend\n",  # continued strings, with and without the leading &
        "10 format(3Habc, 2h&\n  &xy, 'k')\nend\n",  # hollerith constants after a statement label
        "n = 12&\n&34 + 5&&6\nend\n",  # integer continued across lines and within a line
        "#if !defined(A) && ~B\n#endif\n",  # preprocessor unary operators
        "x = 'open string",  # string left open at end of input
        "20 format(9Hshort",  # hollerith count longer than the rest
        "y = 1 &",  # continuation marker at end of input
        "subroutine s(a)\n  call g(a, 1.5d-3_8, .5, 7.)\nend subroutine\n",  # floats with kinds and bare dots
        "x = '1F'Z + o'17'\nk = 1&&2&&3\nend\n",  # suffix-form boz (taken as a string, then Z); integer joined by && pairs
        "30 format(2Hx&\n  &y, 1x, 'a''b') ! \u00e9\nend\n",  # hollerith continued mid-text, comment with non-ASCII
        "print *, 'a', &\r\n  & 'b'\r\nend\r\n",  # CRLF line ends around a continuation
        "#if -X + !Y\n#define Z ~1\n#endif\nend\n",  # unary minus and not in a condition
        "y = 3.e",  # float cut after its exponent letter
        "z = 4&\n  &",  # integer continuation cut after the second &
        "40 format(3Hab&",  # hollerith cut on a continuation marker
        "function f(x) result(y)\n  y = x * 2.0_dp + 1e-3\nend function\n",  # kinds on floats, negative exponent
        "s = 'one'//&\n    & 'two'\ncall p(s)\nend\n",  # continuation between strings, then a call
        "x = 1.5d0&\n  &3 + 6&&7\nend\n",  # exponent digits continued on the next line; && inside an integer
        "data a /3*0/, b /B'11'/\nend\n",  # repeat count and a boz literal in a data statement
    ],
    "scala": [
        # externals (sample index): _automatic_semicolon 0, _indent 0, _outdent 0, _comma_outdent 8,
        # _simple_string_start 1, _simple_string_middle 1, _simple_multiline_string_start 2,
        # _interpolated_string_middle 3, _interpolated_multiline_string_middle 4, _raw_string_start 4,
        # _raw_string_middle 4, _raw_string_multiline_middle 5, _single_line_string_end 1,
        # _multiline_string_end 2, else 6, catch 6, finally 6, extends 7, derives 7, with 7,
        # error_sentinel 22,25 (else..with are lexed by the grammar and error_sentinel is never a token:
        # the scanner only reads these as valid-symbol flags)
        "object A:\n  def f(x: Int) =\n    val y = x\n    y + 1\n  end f\n",  # _indent, _automatic_semicolon, _outdent around an end marker
        "val s = \"a\\tb\\\"c\"\nval e = \"\"\n",  # _simple_string_start, _simple_string_middle at escapes, _single_line_string_end; empty string
        "val m = \"\"\"one\n  \"two\"\\n\"\"\"\"\n",  # _simple_multiline_string_start, _multiline_string_end after four quotes
        "val i = s\"x=$x, y=${y + 1}\\n\" + f\"$z%.2f\"\n",  # _interpolated_string_middle before $x and ${..}, _single_line_string_end
        "val j = s\"\"\"a $b\n  ${c}\"\"\" + raw\"\\d+$n\\\"\"\n",  # _interpolated_multiline_string_middle; _raw_string_start, _raw_string_middle with escaped quote
        "val r = raw\"\"\"\\w $x \"\" \"\"\"\nval q = raw\"\"\n",  # _raw_string_multiline_middle, _multiline_string_end; empty raw string
        "val v = if a then b\nelse c\ntry f() catch\n  case e => g\nfinally h()\n",  # else, catch, finally on new lines stop _automatic_semicolon; _indent/_outdent for cases
        "class C extends B\n  with D derives Eq:\n  def k = 1\n",  # extends, with, derives on a new line; _indent after a colon
        "val ys = f(xs.map: x =>\n    x + 1\n  , 2)\n",  # _comma_outdent closing a colon lambda inside arguments
        "val t = a\n  .b\n  && c\n  `op` d\n  || e\n",  # no _automatic_semicolon before .b, && and a backticked operator
        "val u = 1 /* note \u00e9 */\n/* c */ val z = 3\n/* d\n */\n",  # block comments at a line end and a line start inside the _automatic_semicolon scan; non-ASCII
        "def g =\n  // first\n  1\n\n\nval p = \"caf\u00e9\"",  # comment before an indented body; blank lines then a non-ASCII string at end of input
        "val o = s\"open ${\"in\"} and $",  # _interpolated_string_middle cut off after a dollar
        "val l = \"\"\"never closed\n $x",  # multiline string content cut off at end of input
        "f(a,\n  b) match\n  case 1 => 'c'\n  case _ => ()\n",  # _indent/_outdent for match cases closing at end
        "val n = 1\n  +\n2\nval `k`\n  = 4\n",  # operator alone on a line; backticked name; _automatic_semicolon
        "class D { def h() = { 1 }\n  def i = 2 }\n",  # braces with _automatic_semicolon inside
        "object O:\n  def a =\n    if x then\n      1\n    else 2",  # several _outdent at end of input without a newline
        "given Ord[Int] with\n  def cmp = 0\n",  # with opening an indented body (_indent, _outdent)
        "val d = s\"cost $$5 \\\"q\\\"\" + \"\"\"a\\\"b\"\"\"\n",  # $$ and escaped quotes in an s-string; backslash inside a multiline string
        "for\n  x <- xs\n  if x > 0\nyield x\n",  # _indent/_outdent for generators
        "enum E:\n  case A, B\n  case C(x: Int)\n",  # comma inside an indented enum body (_comma_outdent is not valid there)
        "x match\n  case A =>\n  case B,\n       C => ()\n",  # comma after a case pattern: _comma_outdent pops during error recovery
        "trait T:\n  def a: Int\n\n  def b: Int\nend T\n",  # blank line inside an indented body, end marker
        "val w = raw\"a\\\\\" + raw\"\"\"x\"\"\"\"\"\n",  # raw string ending in a backslash pair (_single_line_string_end); _multiline_string_end with extra quotes
        "def h =\n  if x then\n    a\n  else b + c(d)\n  .e\n",  # after the _outdent before else, the column is compared before each token of its line
        "def f() = { val x = ) ; g(\"a\") }\n",  # a string after an error on its line: error recovery scans no string content
    ],
    "lua": [
        # externals (sample numbers): _block_comment_start [0-1,4-5,10-11,13,15,18-21,23];
        # _block_comment_content [0-1,4,10-11,13,15,18-20,23]; _block_comment_end
        # [0-1,4,10-11,13,15,18-20,23]; _block_string_start [2-3,6,8-9,12,14-15,18-23];
        # _block_string_content [2-3,8-9,12,14-15,18-23]; _block_string_end [2-3,8-9,12,14-15,18-23]
        # hidden, aliased to "[[", comment_content, "]]" and string_content in the printed tree; the
        # runtime's parse log shows each shifted. 22 reaches error recovery, where every external is
        # valid.
        "--[[ note ]]\nlocal a = 1",  # block comment, level 0
        "--[==[ a ]] b ]=] c ]==]\nf()",  # level-2 comment holding shorter closers
        "local s = [[line\nnext]] .. [=[x]]y]=]",  # block strings, levels 0 and 1
        "print([==[caf\u00e9 ]=] \u00fc]==])",  # non-ASCII in a level-2 string with a false closer
        "f() --[[\u65e5\u672c]] g()",  # non-ASCII block comment after code
        "x = 1 --[=[ open comment ]]",  # comment left open at end of input
        "local t = [[ open string ]",  # string left open, ends on a single bracket
        "-- [[ line comment\n--[ [ also a line\nh()",  # line comments that look like block starts
        "t[ [[k]] ] = [[]]",  # index by a block string, empty block string
        "local function r() return [=[\n]]]=] end\nr()",  # content ending in ]] right before the level-1 closer
        "--[[]]--[==[]==]\nk(1)",  # empty block comments back to back
        "function m(a) --[[ a: ]] ]] ]]\n  return a end",  # closers after a closed comment
        "print(#[=[]]]=], [[\\]])",  # backslash kept verbatim in block strings
        "--[[\n  helper\n]]\nlocal function w(n)\n  return n * 2 -- twice\nend\nw(3)",  # multi-line block comment before a function
        "local p = [==[a]=]]==]",  # closer tried at a lower level first
        "m.x = y[ [=[z]=] ]--[[c]]",  # block string as an index, block comment at end of input
        "local u = [=",  # opening bracket cut inside its level
        "q(--[==",  # comment opener cut inside its level
        "local M = {}\nfunction M.run(s)\n  --[[ split ]] return s:gsub([[%s+]], ' ')\nend\nreturn M",  # comment and string inside a function
        "--[==[\n\u00e9]=]\n]==] x = [==[\n]==]",  # non-ASCII in a multi-line level-2 comment; newline-only string
        "s = [[a\r\nb]] --[[a]=]\n]]",  # CRLF in a string; lower-level closer inside a comment
        "x = [[]=]] --[=[]]",  # closer-like text inside; comment left open after ]]
        "local y: number = f(a)\ns = [[ b ]]\n",  # a syntax error (a Luau type), then a block string: error recovery, where every external is valid
        "s = [[a\x00b]] --[[c\x00d]]\nf() --[==[ e",  # NUL bytes inside a block string and a block comment; a comment left open
    ],
}
