"""What the plug-ins use of the engine, as the compiler sees it: every engine declaration (type, function, member,
enumerator, variable, macro, header) that a source under Plugins/ names, and every engine virtual that a plug-in
class overrides. Reads each plug-in source with libclang under the include paths of an engine build."""
import ctypes, os, re, sys

try:
	import clang.cindex as ci
except ImportError:
	# Debian's python3-clang-14 lives in the system interpreter's packages.
	sys.path.append("/usr/lib/python3/dist-packages")
	import clang.cindex as ci

from sources import EngineIncludes, arguments, engine_only, plugin_modules, without_outputs

CK = ci.CursorKind

# The libclang calls the Python binding leaves out.
_lib = ci.conf.lib
_lib.clang_getSpellingLocation.argtypes = [ci.SourceLocation, ctypes.POINTER(ctypes.c_void_p),
	ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
_lib.clang_getSpellingLocation.restype = None
_lib.clang_getOverriddenCursors.argtypes = [ci.Cursor, ctypes.POINTER(ctypes.POINTER(ci.Cursor)),
	ctypes.POINTER(ctypes.c_uint)]
_lib.clang_getOverriddenCursors.restype = None
_lib.clang_disposeOverriddenCursors.argtypes = [ctypes.POINTER(ci.Cursor)]
_lib.clang_disposeOverriddenCursors.restype = None
_lib.clang_getSpecializedCursorTemplate.argtypes = [ci.Cursor]
_lib.clang_getSpecializedCursorTemplate.restype = ci.Cursor
_lib.clang_Cursor_isMacroFunctionLike.argtypes = [ci.Cursor]
_lib.clang_Cursor_isMacroFunctionLike.restype = ctypes.c_uint


def file_offset(location):
	"""The file offset of a location as written: a token passed to a macro is where it was written; a token of a
	macro's body is where the macro was expanded."""
	offset = ctypes.c_uint()
	_lib.clang_getSpellingLocation(location, None, None, None, ctypes.byref(offset))
	return offset.value


def overridden(cursor):
	found = ctypes.POINTER(ci.Cursor)()
	count = ctypes.c_uint()
	_lib.clang_getOverriddenCursors(cursor, ctypes.byref(found), ctypes.byref(count))
	result = []
	for index in range(count.value):
		base = ci.Cursor.from_buffer_copy(found[index])
		base._tu = cursor._tu
		result.append(base)
	if found:
		_lib.clang_disposeOverriddenCursors(found)
	return result


def specialized_template(cursor):
	template = _lib.clang_getSpecializedCursorTemplate(cursor)
	if template is None or template.kind.is_invalid():
		return None
	template._tu = cursor._tu
	return template


TYPE_KINDS = {CK.STRUCT_DECL, CK.CLASS_DECL, CK.UNION_DECL, CK.CLASS_TEMPLATE,
	CK.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
FUNCTION_KINDS = {CK.FUNCTION_DECL, CK.CXX_METHOD, CK.CONSTRUCTOR, CK.DESTRUCTOR, CK.CONVERSION_FUNCTION,
	CK.FUNCTION_TEMPLATE}
# A C++ token, or a comment to drop.
TOKEN = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\])*\"|'(?:\\.|[^'\\])*'|[A-Za-z_]\w*|\d[\w.']*|"
	r"::|->\*?|\.\.\.|<<=|>>=|&&|\|\||[-+*/%&|^!=<>]=|\+\+|--|\S", re.S)
REFERENCE_KINDS = {CK.TYPE_REF, CK.TEMPLATE_REF, CK.MEMBER_REF, CK.DECL_REF_EXPR, CK.MEMBER_REF_EXPR, CK.CALL_EXPR}


class Uses:
	"""Rows found in the plug-in sources: key -> (kind, name, header, declaration, rank), the best-ranked
	declaration of each key kept (a definition over a forward declaration); and the engine virtuals the plug-ins
	override: USR -> (name, the plug-in's overrides, the USRs of the virtual and of every virtual it overrides)."""

	def __init__(self):
		self.rows = {}
		self.variants = {}
		self.overrides = {}
		self.where = {}
		self.problems = []

	def add(self, row, where):
		kind, name, header, declaration, rank = row
		key = (kind, name)
		self.variants.setdefault(key, set()).add((header, declaration))
		known = self.rows.get(key)
		# Sources may see one declaration through different cursors (an instantiation's or its template's), some with
		# less of its written text: the best rank wins, then the fullest text, so the row never depends on the order
		# in which the sources were read.
		if known is None or (rank, -len(declaration), declaration) < (known[4], -len(known[3]), known[3]):
			self.rows[key] = row
		self.where.setdefault(key, where)

	def merge(self, other):
		for key, row in other.rows.items():
			self.add(row, other.where[key])
			self.variants[key] |= other.variants[key]
		for usr, (name, sites, chain) in other.overrides.items():
			known = self.overrides.setdefault(usr, (name, set(), chain))
			known[1].update(sites)
		self.problems += other.problems


class Walker:
	def __init__(self, root, build_dir):
		self.root = root
		self.plugins = os.path.join(root, "Plugins") + os.sep
		self.engine_roots = [os.path.join(root, "Engine/Source", p) + os.sep for p in ("Runtime", "Editor", "ThirdParty")]
		self.generated = os.path.join(os.path.abspath(build_dir), "Intermediate") + os.sep
		self.plugin_modules = plugin_modules(root)
		self.index = ci.Index.create()
		self.texts = {}
		self.headers = {}
		self.macro_ranges = {}

	# Where declarations live.
	def is_plugin_file(self, path):
		return path is not None and path.startswith(self.plugins)

	def header_of(self, path):
		"""The engine header a path is, as a plug-in includes it, with its module; None when it is not the engine's."""
		if path is None:
			return None
		if path in self.headers:
			return self.headers[path]
		header = None
		for engine_root in self.engine_roots:
			if path.startswith(engine_root):
				rest = path[len(engine_root):]
				if engine_root.endswith("ThirdParty" + os.sep):
					parts = rest.split(os.sep)
					header = f"{'/'.join(parts[2:])} (ThirdParty {parts[0]})" if len(parts) > 2 else None
				else:
					match = re.match(r"(?:.*/)?([^/]+)/Public/(.+)$", rest)
					header = f"{match.group(2)} ({match.group(1)})" if match else None
		if path.startswith(self.generated):
			match = re.match(r"([^/]+)/Inc/(.+)$", path[len(self.generated):])
			if match and match.group(1) not in self.plugin_modules:
				header = f"{match.group(2)} ({match.group(1)}, generated)"
		self.headers[path] = header
		return header

	# Names and declarations.
	@staticmethod
	def qualified_name(cursor):
		parts = []
		scope = cursor
		while scope is not None and scope.kind != CK.TRANSLATION_UNIT:
			if scope.kind == CK.LINKAGE_SPEC:
				scope = scope.semantic_parent
				continue
			name = re.sub(r"<.*>$", "", scope.spelling)
			if scope.kind == CK.NAMESPACE and not name:
				name = "(anonymous)"
			parts.append(name)
			scope = scope.semantic_parent
		return "::".join(reversed(parts))

	@staticmethod
	def pattern(cursor):
		"""The declaration as written in the engine's header: a template's, not one of its instantiations'."""
		for _ in range(4):
			template = specialized_template(cursor)
			if template is not None and template != cursor:
				cursor = template
				continue
			parent = cursor.semantic_parent
			if cursor.kind in (CK.FIELD_DECL, CK.ENUM_CONSTANT_DECL, CK.VAR_DECL) and parent is not None \
					and parent.kind in TYPE_KINDS | {CK.ENUM_DECL}:
				parent_pattern = specialized_template(parent)
				if parent_pattern is not None and parent_pattern != parent:
					same = [c for c in parent_pattern.get_children() if c.spelling == cursor.spelling and c.kind == cursor.kind]
					if same:
						cursor = same[0]
						continue
			break
		if cursor.kind in TYPE_KINDS | {CK.ENUM_DECL}:
			definition = cursor.get_definition()
			if definition is not None:
				cursor = definition
		elif cursor.kind in FUNCTION_KINDS:
			cursor = cursor.canonical
		return cursor

	@staticmethod
	def kind_of(cursor):
		kind = cursor.kind
		parent = cursor.semantic_parent
		in_record = parent is not None and parent.kind in TYPE_KINDS
		if kind in TYPE_KINDS:
			return "type"
		if kind == CK.ENUM_DECL:
			return "enum"
		if kind in (CK.TYPEDEF_DECL, CK.TYPE_ALIAS_DECL, CK.TYPE_ALIAS_TEMPLATE_DECL):
			return "alias"
		if kind in FUNCTION_KINDS:
			return "member" if in_record else "function"
		if kind == CK.FIELD_DECL:
			return "member"
		if kind == CK.VAR_DECL:
			return "member" if in_record else "variable"
		if kind == CK.ENUM_CONSTANT_DECL:
			return "enumerator"
		return None

	@staticmethod
	def signature(cursor):
		"""What tells one overload from another: parameter types and qualifiers."""
		params = [c.type.spelling for c in cursor.get_children() if c.kind == CK.PARM_DECL]
		text = "(" + ", ".join(params) + ")"
		if cursor.kind in (CK.FUNCTION_TEMPLATE, CK.CXX_METHOD, CK.CONVERSION_FUNCTION):
			if cursor.is_const_method():
				text += " const"
		if cursor.kind == CK.FUNCTION_TEMPLATE:
			count = sum(1 for c in cursor.get_children() if c.kind in
				(CK.TEMPLATE_TYPE_PARAMETER, CK.TEMPLATE_NON_TYPE_PARAMETER, CK.TEMPLATE_TEMPLATE_PARAMETER))
			text = f"<{count}>" + text
		return text

	@staticmethod
	def join(tokens):
		"""Tokens as a declaration is written: no space inside brackets or around scopes, & and * by the type."""
		text = ""
		previous = before = None
		for token in tokens:
			if previous is None:
				text = token
			elif previous in ("-", "+") and before in ("=", "(", ",", "return"):
				text += token
			elif token in (",", ")", "]", ";", "::", ">", "...") or previous in ("(", "[", "::", "~", "!", "<") \
					or (token in ("*", "&", "&&") and previous not in (",", "(", "=")) \
					or (token in ("(", "[", "<") and re.match(r"^[\w>]", previous) and previous not in ("return",)) \
					or (token == "(" and previous.startswith("operator")):
				text += token
			else:
				text += " " + token
			before, previous = previous, token
		return re.sub(r"\boperator\s*([^\w\s(]+|\(\)|\[\])\s*\(", r"operator\1(", text)

	def tokens(self, cursor):
		"""The tokens of a declaration as its header writes them (macros unexpanded, comments left out)."""
		extent = cursor.extent
		path = extent.start.file.name if extent.start.file else None
		if path is None or extent.end.file is None or extent.end.file.name != path:
			return []
		if path not in self.texts:
			with open(path, "rb") as f:
				self.texts[path] = f.read()
		text = self.texts[path][extent.start.offset:extent.end.offset].decode("utf-8", "replace")
		return [m.group(0) for m in TOKEN.finditer(text) if not m.group(0).startswith(("//", "/*"))]

	def written_by_name(self, cursor, tokens):
		"""Whether the declaration is written out at its location, rather than made by a macro."""
		name = re.sub(r"<.*>$", "", cursor.spelling)
		return bool(name) and any(t == name or (name.startswith(t) and t in ("operator", "~")) for t in tokens)

	def head(self, tokens, function):
		"""A declaration's tokens up to its body (or, for a function, its member initialisers)."""
		depth = 0
		seen_parameters = False
		for index, token in enumerate(tokens):
			if token in ("(", "["):
				depth += 1
			elif token in (")", "]"):
				depth -= 1
				if depth == 0:
					seen_parameters = True
			elif depth == 0 and (token == "{" or token == ";" or (function and seen_parameters and token == ":")):
				return tokens[:index]
		return tokens

	def declaration(self, cursor, kind):
		if kind == "enumerator":
			return f"{cursor.spelling} = {cursor.enum_value}"
		if cursor.kind == CK.FIELD_DECL:
			text = f"{cursor.type.spelling} {cursor.spelling}"
			return text + (f" : {cursor.get_bitfield_width()}" if cursor.is_bitfield() else "")
		if cursor.kind == CK.VAR_DECL:
			static = "static " if cursor.storage_class == ci.StorageClass.STATIC and kind == "member" else ""
			return f"{static}{cursor.type.spelling} {cursor.spelling}"
		tokens = self.tokens(cursor)
		if cursor.kind in FUNCTION_KINDS:
			if self.written_by_name(cursor, tokens) and "(" in tokens:
				return self.join(self.head(tokens, True))
			return self.semantic_function(cursor)
		if kind in ("type", "enum") and self.written_by_name(cursor, tokens):
			return self.join(self.head(tokens, False))
		if kind == "alias" and not self.written_by_name(cursor, tokens) and cursor.kind == CK.TYPEDEF_DECL:
			return f"using {cursor.spelling} = {cursor.underlying_typedef_type.spelling}"
		return self.join(tokens)

	@staticmethod
	def semantic_function(cursor):
		params = ", ".join(f"{c.type.spelling} {c.spelling}".strip() for c in cursor.get_children()
			if c.kind == CK.PARM_DECL)
		prefix = "static " if cursor.is_static_method() else "virtual " if cursor.is_virtual_method() else ""
		result = "" if cursor.kind in (CK.CONSTRUCTOR, CK.DESTRUCTOR) else cursor.result_type.spelling + " "
		text = f"{prefix}{result}{cursor.spelling}({params})"
		if cursor.kind == CK.CXX_METHOD and cursor.is_const_method():
			text += " const"
		if cursor.kind == CK.CXX_METHOD and cursor.is_pure_virtual_method():
			text += " = 0"
		return text

	def row(self, cursor):
		"""The row of an engine declaration; None when the declaration is not the engine's."""
		cursor = self.pattern(cursor)
		kind = self.kind_of(cursor)
		if kind is None:
			return None
		location = cursor.location
		header = self.header_of(location.file.name if location.file else None)
		if header is None:
			return None
		name = self.qualified_name(cursor)
		if cursor.kind in FUNCTION_KINDS:
			name += self.signature(cursor)
		rank = 0 if cursor.is_definition() or kind not in ("type", "enum") else 1
		return (kind, name, header, self.declaration(cursor, kind), rank)

	def macro_row(self, definition):
		header = self.header_of(definition.location.file.name if definition.location.file else None)
		if header is None:
			return None
		tokens = self.tokens(definition)
		text = definition.spelling
		if _lib.clang_Cursor_isMacroFunctionLike(definition) and len(tokens) > 1:
			end = tokens.index(")") if ")" in tokens else len(tokens) - 1
			text = self.join(tokens[: end + 1])
		return ("macro", definition.spelling, header, text, 0)

	# Walking the plug-in code.
	def from_engine_macro(self, cursor, path):
		"""Whether the cursor comes from the body of an engine macro, the macro's own business (its row covers it),
		rather than from what the plug-in wrote, its arguments included."""
		location = cursor.location
		offset = location.offset
		for start, end, engine in self.macro_ranges.get(path, ()):
			if start <= offset < end:
				return engine and file_offset(location) == offset
		return False

	def note_macros(self, tu, uses):
		for cursor in tu.cursor.get_children():
			if cursor.kind != CK.MACRO_INSTANTIATION:
				if cursor.kind == CK.INCLUSION_DIRECTIVE:
					self.note_include(cursor, uses)
				continue
			path = cursor.location.file.name if cursor.location.file else None
			if not self.is_plugin_file(path):
				continue
			definition = cursor.referenced
			row = self.macro_row(definition) if definition is not None else None
			extent = cursor.extent
			self.macro_ranges.setdefault(path, []).append((extent.start.offset, extent.end.offset + 1, row is not None))
			if row is not None:
				uses.add(row, f"{os.path.relpath(path, self.root)}:{cursor.location.line}")

	def note_include(self, cursor, uses):
		path = cursor.location.file.name if cursor.location.file else None
		if not self.is_plugin_file(path):
			return
		included = cursor.get_included_file()
		header = self.header_of(included.name if included else None)
		if header is None:
			return
		name = header.split(" (")[0]
		uses.add(("header", name, header, f"#include \"{name}\"", 0),
			f"{os.path.relpath(path, self.root)}:{cursor.location.line}")

	def walk(self, tu, uses):
		self.macro_ranges = {}
		self.note_macros(tu, uses)
		for top in tu.cursor.get_children():
			path = top.location.file.name if top.location.file else None
			if not self.is_plugin_file(path) or top.kind in (CK.MACRO_INSTANTIATION, CK.INCLUSION_DIRECTIVE,
					CK.MACRO_DEFINITION):
				continue
			for cursor in top.walk_preorder():
				kind = kind_or_none(cursor)
				if kind in REFERENCE_KINDS:
					self.reference(cursor, uses)
				elif kind == CK.CXX_METHOD and cursor.is_virtual_method():
					self.override(cursor, uses)

	def reference(self, cursor, uses):
		referenced = cursor.referenced
		if referenced is None or referenced.kind.is_invalid():
			return
		path = cursor.location.file.name if cursor.location.file else None
		if not self.is_plugin_file(path) or self.from_engine_macro(cursor, path):
			return
		try:
			row = self.row(referenced)
		except ValueError:
			return
		if row is not None:
			uses.add(row, f"{os.path.relpath(path, self.root)}:{cursor.location.line}")

	def override(self, method, uses):
		path = method.location.file.name if method.location.file else None
		if not self.is_plugin_file(path) or self.from_engine_macro(method, path):
			return
		for base in overridden(method):
			row = self.row(base)
			if row is None:
				continue
			site = f"{os.path.relpath(path, self.root)}:{method.location.line}"
			uses.add(row, site)
			usr = base.canonical.get_usr()
			known = uses.overrides.setdefault(usr, (f"{self.qualified_name(base)}{self.signature(base)}", set(),
				virtual_chain(base)))
			known[1].add(site)

	def parse(self, entry, includes):
		args, _ = engine_only(entry, includes)
		args = [a for a in args[1:] if a != entry["file"]]
		return self.index.parse(entry["file"], args=args,
			options=ci.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD)


def kind_or_none(cursor):
	"""The cursor's kind; None for kinds the Python binding does not know (OpenMP's and newer ones)."""
	try:
		return cursor.kind
	except ValueError:
		return None


def virtual_chain(method):
	"""The USRs of a virtual and of every virtual it overrides, up to the first declarations."""
	chain, pending = set(), [method]
	while pending:
		current = pending.pop()
		usr = current.canonical.get_usr()
		if usr in chain:
			continue
		chain.add(usr)
		pending += overridden(current)
	return chain


def errors_of(tu):
	return [str(d) for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]


_walker = None


def uses_of(job):
	"""One source's uses, its plug-in headers included: what a header's declarations resolve to depends on what the
	source includes before it (a definition or only a forward declaration)."""
	global _walker
	root, build_dir, entry = job
	if _walker is None:
		_walker = Walker(root, build_dir)
	uses = Uses()
	tu = _walker.parse(entry, EngineIncludes(root, build_dir))
	errors = errors_of(tu)
	if errors:
		uses.problems.append(f"{os.path.relpath(entry['file'], root)}: libclang cannot read it:\n  " + "\n  ".join(errors[:10]))
		return uses
	_walker.walk(tu, uses)
	return uses


def shape_virtuals(job):
	"""The engine virtuals that the UE_API_SHAPE_VIRTUAL rows of one shape source check (with what they override)."""
	global _walker
	root, build_dir, entry = job
	if _walker is None:
		_walker = Walker(root, build_dir)
	args = [a for a in without_outputs(arguments(entry))[1:] if a != entry["file"]]
	tu = _walker.index.parse(entry["file"], args=args)
	covered = set()
	for top in tu.cursor.get_children():
		if top.location.file is None or top.location.file.name != entry["file"]:
			continue
		for cursor in top.walk_preorder():
			if kind_or_none(cursor) == CK.CXX_METHOD and cursor.semantic_parent.spelling.startswith("FVirtualShape_"):
				for base in overridden(cursor):
					covered |= virtual_chain(base)
	return covered, errors_of(tu)
