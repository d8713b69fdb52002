"""Short sources for every grammar, written to reach each token that a
grammar's hand-written lexer (its external scanner) produces: strings raw and
interpolated, heredocs, nested comments, directives, annotations, template
strings, regular expressions, JSX text, layout and automatic semicolons. The
scanner tests cut each one at every byte, so each is kept short: the cost
grows with the square of its length."""

SAMPLES = {
    # c, ada, go and java have no external scanner: their samples reach the
    # others' scanners under the other keys.
    "c": [
        '#include <stdio.h>\nint f(int x) { return g(x, "s\\"\\n"); }\n',
        "/* block */ char c = '\\''; // line\n#define M(a) a\n",
        'int f(void) { for (;;) { if (x) break; } return R"(raw)"; }\n',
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
}
