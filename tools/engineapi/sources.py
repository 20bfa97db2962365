"""The plug-in sources of a configured build, each with the compile command it has in an engine build: nothing on its
include path but the engine modules' Public folders, the plug-in modules' own folders and the generated reflection
headers of both."""
import glob, json, os, re, shlex


def module_names(root, pattern):
	return {os.path.basename(p)[:-len(".Build.cs")] for p in glob.glob(os.path.join(root, pattern), recursive=True)}


def engine_modules(root):
	return module_names(root, "Engine/Source/Runtime/**/*.Build.cs") | module_names(root, "Engine/Source/Editor/**/*.Build.cs")


def plugin_modules(root):
	return module_names(root, "Plugins/**/*.Build.cs")


class EngineIncludes:
	"""The include roots a plug-in sees in an engine build: the engine's and the plug-ins' folders and their
	generated headers."""

	def __init__(self, root, build_dir):
		self.root = root
		self.prefixes = [os.path.join(root, p) for p in
			("Engine/Source/Runtime", "Engine/Source/Editor", "Engine/Source/ThirdParty", "Plugins")]
		self.generated = {os.path.join(build_dir, "Intermediate", m, "Inc")
			for m in engine_modules(root) | plugin_modules(root)}

	def allowed(self, path):
		path = os.path.normpath(path)
		if path in self.generated:
			return True
		return any(path.startswith(prefix + os.sep) for prefix in self.prefixes) and "/Tests" not in path[len(self.root):]


def arguments(entry):
	return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def without_outputs(args):
	"""Compiler arguments without what names or asks for output files."""
	kept, skip = [], False
	for arg in args:
		if skip:
			skip = False
		elif arg in ("-o", "-MF", "-MT", "-MQ"):
			skip = True
		elif arg not in ("-MD", "-MMD", "-c"):
			kept.append(arg)
	return kept


def engine_only(entry, includes):
	"""The entry's compiler arguments without output options and with only the allowed include roots, and the
	include roots it dropped."""
	args = without_outputs(arguments(entry))
	kept, skip, dropped = [], False, []
	for index, arg in enumerate(args):
		if skip:
			skip = False
			continue
		match = re.match(r"^-(I|isystem)(.*)$", arg)
		if match:
			path = match.group(2) or args[index + 1]
			if not match.group(2):
				skip = True
			path = os.path.join(entry["directory"], path)
			if includes.allowed(path):
				kept.append("-I" + path)
			else:
				dropped.append(path)
			continue
		kept.append(arg)
	return kept, dropped


def split_unity(entry):
	"""A plug-in module compiles in unity files; each of its sources is checked on its own, so that a source that
	builds only thanks to what an earlier one in its unity file included fails too."""
	unity = entry["file"]
	if not re.search(r"/Unity/unity_[^/]*\.cxx$", unity):
		return [entry]
	args = arguments(entry)
	with open(unity) as f:
		sources = re.findall(r'^#include "([^"]+)"', f.read(), re.M)
	return [{"directory": entry["directory"], "file": source, "arguments": [source if a == unity else a for a in args]}
		for source in sources]


def load_entries(build_dir):
	with open(os.path.join(build_dir, "compile_commands.json")) as f:
		return [e for unit in json.load(f) for e in split_unity(unit)]


def plugin_entries(root, build_dir, only=()):
	return [e for e in load_entries(build_dir)
		if os.path.normpath(e["file"]).startswith(os.path.join(root, "Plugins") + os.sep)
		and (not only or any(part in e["file"] for part in only))]


def with_source(template, source):
	"""The compile command of template's module, for another source."""
	return {"directory": template["directory"], "file": source,
		"arguments": [source if a == template["file"] else a for a in arguments(template)]}
