"""An independent reference for the fingerprints: SipHash in pure Python, the
structure stream built as bytes, and the fingerprints of a py-tree-sitter tree.

Written from the definitions, not from the module's code, so that the tests
compare two implementations.
"""

import struct

MASK = (1 << 64) - 1
TERMINATOR = b"\xff"
RETURN_TYPE_FIELDS = ("return_type", "result", "type")
FUNCTION_KINDS = frozenset(
    {
        "program",
        "function",
        "task_body",
        "subroutine",
        "func_literal",
        "function_item",
        "arrow_function",
        "subprogram_body",
        "init_declaration",
        "module_procedure",
        "method_definition",
        "generator_function",
        "method_declaration",
        "function_definition",
        "function_expression",
        "function_declaration",
        "constructor_declaration",
        "local_function_statement",
        "generator_function_declaration",
        "expression_function_declaration",
    }
)


def _rotl(x, b):
    return ((x << b) | (x >> (64 - b))) & MASK


def _sip_round(v):
    v0, v1, v2, v3 = v
    v0 = (v0 + v1) & MASK
    v1 = _rotl(v1, 13) ^ v0
    v0 = _rotl(v0, 32)
    v2 = (v2 + v3) & MASK
    v3 = _rotl(v3, 16) ^ v2
    v0 = (v0 + v3) & MASK
    v3 = _rotl(v3, 21) ^ v0
    v2 = (v2 + v1) & MASK
    v1 = _rotl(v1, 17) ^ v2
    v2 = _rotl(v2, 32)
    return [v0, v1, v2, v3]


def siphash(message, compression=1, finalisation=3, key=bytes(16)):
    """SipHash-c-d of `message` (bytes) as an unsigned 64-bit int."""
    k0, k1 = struct.unpack("<QQ", key)
    v = [k0 ^ 0x736F6D6570736575, k1 ^ 0x646F72616E646F6D,
         k0 ^ 0x6C7967656E657261, k1 ^ 0x7465646279746573]
    whole = len(message) - len(message) % 8
    tail = message[whole:] + bytes(7 - len(message) % 8) + bytes([len(message) & 0xFF])
    for offset in list(range(0, whole, 8)) + [None]:
        block = tail if offset is None else message[offset : offset + 8]
        (m,) = struct.unpack("<Q", block)
        v[3] ^= m
        for _ in range(compression):
            v = _sip_round(v)
        v[0] ^= m
    v[2] ^= 0xFF
    for _ in range(finalisation):
        v = _sip_round(v)
    return v[0] ^ v[1] ^ v[2] ^ v[3]


def stream(nodes, return_type=None):
    """The structure stream of (kind, child count) pairs in preorder, then the
    return-type text (bytes) when there is one."""
    out = bytearray()
    for kind, children in nodes:
        out += kind.encode() + TERMINATOR + struct.pack("<Q", children)
    if return_type is not None:
        out += return_type + TERMINATOR
    return bytes(out)


# --- fingerprints of a py-tree-sitter tree ---------------------------------

UNKNOWN = object()  # a name this reference does not compute


def _text(node, source):
    try:
        return source[node.start_byte : node.end_byte].decode()
    except UnicodeDecodeError:
        return None


def _field_text(node, field, source):
    child = node.child_by_field_name(field)
    return None if child is None else _text(child, source)


def _c_name(node, source):
    # The simple shapes only: pointer declarators around a function
    # declarator whose declarator is a plain name.
    declarator = node.child_by_field_name("declarator")
    while declarator is not None and declarator.type == "pointer_declarator":
        declarator = declarator.child_by_field_name("declarator")
    if declarator is None or declarator.type != "function_declarator":
        return UNKNOWN
    inner = declarator.child_by_field_name("declarator")
    if inner is None or inner.type not in (
        "identifier",
        "field_identifier",
        "qualified_identifier",
        "operator_name",
        "destructor_name",
    ):
        return UNKNOWN
    return _text(inner, source)


def _context_name(node, source):
    parent = node.parent
    if parent is None:
        return None
    if parent.type == "pair":
        return _field_text(parent, "key", source)
    if parent.type in ("variable_declarator", "public_field_definition"):
        return _field_text(parent, "name", source)
    return None


def reference_name(node, source):
    """The function's name for the kinds of the C, C++, Python, JavaScript and
    Rust corpora, or UNKNOWN where this reference does not decide."""
    kind = node.type
    if not node.is_named or kind == "program":
        return None  # keyword tokens; a JavaScript root has no program_statement
    if kind in (
        "function_item",
        "method_definition",
        "generator_function",
        "function_declaration",
        "generator_function_declaration",
    ):
        return _field_text(node, "name", source)
    if kind == "arrow_function":
        return _context_name(node, source)
    if kind == "function_expression":
        own = _field_text(node, "name", source)
        return own if own is not None else _context_name(node, source)
    if kind == "function_definition":
        if node.child_by_field_name("name") is not None:
            return _field_text(node, "name", source)
        return _c_name(node, source)
    return UNKNOWN


def _structure_hash_and_count(candidate, source):
    out = bytearray()
    count = 0
    pending = [candidate]
    while pending:
        node = pending.pop()
        out += node.type.encode() + TERMINATOR + struct.pack("<Q", node.child_count)
        pending.extend(reversed(node.children))
        count += 1
    for field in RETURN_TYPE_FIELDS:
        child = candidate.child_by_field_name(field)
        if child is None:
            continue
        text = source[child.start_byte : child.end_byte]
        try:
            text.decode()
        except UnicodeDecodeError:
            continue
        out += text + TERMINATOR
        break
    return siphash(bytes(out)), count


def reference_fingerprints(root, source, min_nodes=0):
    """One dict per function-like node of the tree, in preorder, with the
    module's attribute names."""
    records = []
    pending = [root]
    while pending:
        node = pending.pop()
        pending.extend(reversed(node.children))
        if node.type not in FUNCTION_KINDS:
            continue
        digest, count = _structure_hash_and_count(node, source)
        if count < min_nodes:
            continue
        records.append(
            {
                "name": reference_name(node, source),
                "kind": node.type,
                "hash": digest,
                "node_count": count,
                "start_byte": node.start_byte,
                "end_byte": node.end_byte,
                "start_line": node.start_point[0] + 1,
                "end_line": node.end_point[0] + 1,
            }
        )
    return records
