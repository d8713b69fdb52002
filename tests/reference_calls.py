"""Call edges in pure Python over py-tree-sitter: the same analysis as
`tessik.call_edges`, written separately from the module's C++. The
differential test (test_calls_reference.py) checks that the two agree; the
benchmark (bench/bench.py) compares their speed on equal work.
"""

FUNCTION_KINDS = frozenset(
    (
        "program function task_body subroutine func_literal function_item arrow_function "
        "subprogram_body init_declaration module_procedure method_definition generator_function "
        "method_declaration function_definition function_expression function_declaration "
        "constructor_declaration local_function_statement generator_function_declaration "
        "expression_function_declaration"
    ).split()
)
MISPARSE_KEYWORDS = frozenset(
    "if do for else case goto enum while break union switch return sizeof struct default "
    "typedef continue".split()
)
SIMPLE_NAME_KINDS = frozenset(
    "function_item method_definition generator_function method_declaration "
    "constructor_declaration local_function_statement generator_function_declaration".split()
)
DECLARATOR_NAME_KINDS = frozenset(
    "identifier operator_name destructor_name field_identifier qualified_identifier".split()
)
WHOLE_TEXT_CALLEES = frozenset(
    "attribute scoped_identifier member_expression selector_expression "
    "member_access_expression".split()
)
RULE4_SKIPPED = frozenset("call_suffix type_arguments value_arguments annotated_lambda".split())


def text(node, source):
    if node is None:
        return None
    try:
        return source[node.start_byte : node.end_byte].decode("utf-8")
    except UnicodeDecodeError:
        return None


def first_child(node, *kinds):
    for child in node.children:
        if child.type in kinds:
            return child
    return None


def name_field(node, source):
    return text(node.child_by_field_name("name"), source)


def declarator_search(start, step, answer):
    stack = [[start.children, 0]]
    while stack:
        frame = stack[-1]
        if frame[1] == len(frame[0]):
            stack.pop()
            continue
        child = frame[0][frame[1]]
        frame[1] += 1
        action = step(child.type)
        if action == "answer":
            name = answer(child)
            if name is not None:
                return name
            stack.pop()
        elif action == "descend":
            stack.append([child.children, 0])
    return None


def declarator_name(node, source):
    def step(kind):
        if kind in DECLARATOR_NAME_KINDS:
            return "answer"
        return "descend" if kind in ("pointer_declarator", "function_declarator") else "skip"

    return declarator_search(node, step, lambda child: text(child, source))


def c_name(node, source):
    def step(kind):
        if kind == "function_declarator":
            return "answer"
        return "descend" if kind == "pointer_declarator" else "skip"

    return declarator_search(node, step, lambda child: declarator_name(child, source))


def assignment_context_name(node, source):
    parent = node.parent
    if parent is None:
        return None
    if parent.type == "pair":
        return text(parent.child_by_field_name("key"), source)
    if parent.type in ("variable_declarator", "public_field_definition"):
        return name_field(parent, source)
    return None


def lua_assignment_name(node, expressions, source):
    position = next((i for i, c in enumerate(expressions.named_children) if c == node), None)
    assignment = expressions.parent
    if position is None or assignment is None or assignment.type != "assignment_statement":
        return None
    variables = first_child(assignment, "variable_list")
    if variables is None or len(variables.named_children) <= position:
        return None
    variable = variables.named_children[position]
    return text(variable, source) if variable.type == "identifier" else None


def function_name(node, source):
    kind = node.type
    if kind == "program":
        statement = first_child(node, "program_statement")
        if statement is None:
            return None
        named = statement.named_children
        return (text(named[0], source) if named else None) or "program"
    if kind in ("function", "subroutine", "module_procedure"):
        child = first_child(node, kind + "_statement")
        return name_field(child, source) if child is not None else None
    if kind == "task_body":
        return text(first_child(node, "identifier"), source)
    if kind in ("subprogram_body", "expression_function_declaration"):
        spec = first_child(node, "procedure_specification", "function_specification")
        return name_field(spec, source) if spec is not None else None
    if kind == "func_literal":
        return None
    if kind == "init_declaration":
        return "init"
    if kind in SIMPLE_NAME_KINDS:
        return name_field(node, source)
    if kind == "arrow_function":
        return assignment_context_name(node, source)
    if kind == "function_expression":
        return name_field(node, source) or assignment_context_name(node, source)
    if kind == "function_declaration":
        name = name_field(node, source)
        return name if name is not None else text(first_child(node, "simple_identifier"), source)
    if kind == "function_definition":
        name = name_field(node, source)
        if name is not None:
            return name
        name = c_name(node, source)
        if name is not None:
            return name
        parent = node.parent
        if parent is None:
            return None
        if parent.type == "field":
            identifier = next((c for c in parent.named_children if c.type == "identifier"), None)
            return text(identifier, source)
        if parent.type == "expression_list":
            return lua_assignment_name(node, parent, source)
        return None
    return c_name(node, source)


def preorder(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        stack.extend(reversed(node.children))


def has_descendant(node, kind):
    return any(n.type == kind for n in preorder(node))


def innermost_identifier(node, source):
    stack = [node]
    while stack:
        current = stack.pop()
        if current.type == "identifier":
            return text(current, source)
        declarator = current.child_by_field_name("declarator")
        # The "declarator" child is tried first, then the children in order.
        stack.extend(reversed(current.children))
        if declarator is not None:
            stack.append(declarator)
    return None


def rhs_target(node, source):
    while node is not None:
        kind = node.type
        if kind == "cast_expression":
            node = node.child_by_field_name("value")
        elif kind in ("unary_expression", "pointer_expression"):
            node = node.child_by_field_name("argument")
        elif kind == "parenthesized_expression":
            named = node.named_children
            node = named[0] if named else None
        elif kind == "identifier":
            return text(node, source)
        else:
            return None
    return None


def pointer_aliases(caller, source):
    aliases = {}
    for node in preorder(caller):
        if node.type == "declaration":
            for child in node.children:
                if child.type != "init_declarator":
                    continue
                declarator = child.child_by_field_name("declarator")
                if declarator is None or not (
                    has_descendant(declarator, "function_declarator")
                    and has_descendant(declarator, "pointer_declarator")
                ):
                    continue
                name = innermost_identifier(declarator, source)
                value = child.child_by_field_name("value")
                target = rhs_target(value, source) if value is not None else None
                if name is not None and target is not None:
                    aliases[name] = target
        elif node.type == "assignment_expression":
            left = node.child_by_field_name("left")
            right = node.child_by_field_name("right")
            if left is None or right is None or left.type != "identifier":
                continue
            name = text(left, source)
            target = rhs_target(right, source)
            if name in aliases and target is not None:
                aliases[name] = target
    return aliases


def callee(node, source, aliases):
    kind = node.type
    if kind in ("call_expression", "call", "invocation_expression"):
        function = node.child_by_field_name("function")
        if function is not None:
            if function.type == "identifier":
                name = text(function, source)
                return aliases.get(name, name) if name is not None else None
            if function.type == "field_expression":
                return text(function.child_by_field_name("field"), source)
            if function.type in WHOLE_TEXT_CALLEES:
                return text(function, source)
            return None
        if kind == "call_expression":
            for child in node.named_children:
                if child.type not in RULE4_SKIPPED:
                    return text(child, source)
        return None
    if kind in ("procedure_call_statement", "function_call", "method_invocation"):
        return text(node.child_by_field_name("name"), source)
    if kind == "object_creation_expression":
        return text(node.child_by_field_name("type"), source)
    return None


def passes_filter(child, has_error, source):
    if not has_error or child.type not in FUNCTION_KINDS:
        return True
    if child.type != "function_definition":
        return False
    declarator = child.child_by_field_name("declarator")
    if declarator is not None and declarator.type == "parenthesized_declarator":
        return True
    return function_name(child, source) in MISPARSE_KEYWORDS


def call_names(caller, source, aliases):
    has_error = caller.has_error
    names = []
    stack = [caller]
    while stack:
        node = stack.pop()
        name = callee(node, source, aliases)
        if name is not None:
            names.append(name)
        stack.extend(c for c in reversed(node.children) if passes_filter(c, has_error, source))
    return names


def call_edges(root, source):
    """[(caller, callee, is_external)] for the tree `root` parsed from `source` (bytes)."""
    defined = set()
    callers = []
    for node in preorder(root):
        if node.type in FUNCTION_KINDS:
            name = function_name(node, source)
            if name is not None:
                defined.add(name)
                declarator = node.child_by_field_name("declarator")
                excluded = node.type == "function_definition" and (
                    declarator is not None and declarator.type == "parenthesized_declarator"
                )
                if not excluded:
                    callers.append((node, name))
        elif node.type in ("preproc_function_def", "preproc_def"):
            name = text(node.child_by_field_name("name"), source)
            if name is not None:
                defined.add(name)
    edges = []
    for node, name in callers:
        aliases = pointer_aliases(node, source)
        edges.extend((name, c, c not in defined) for c in call_names(node, source, aliases))
    return edges
