"""tools/check-engine-api.sh: see there."""
import concurrent.futures, glob, os, re, subprocess, sys

import apilist
from sources import EngineIncludes, engine_only, load_entries, plugin_entries, plugin_modules, with_source

root, build_dir, jobs = sys.argv[1], os.path.abspath(sys.argv[2]), int(sys.argv[3])
update = "--update-list" in sys.argv[4:]
only = [a for a in sys.argv[4:] if a != "--update-list"]
includes = EngineIncludes(root, build_dir)
all_entries = load_entries(build_dir)
entries = plugin_entries(root, build_dir, only)
if not entries:
	sys.exit("No plug-in sources in compile_commands.json")

if update:
	problems = apilist.run(root, build_dir, entries, all_entries, jobs, complete=False, update=True)
	print("\n".join(problems))
	sys.exit(1 if problems else 0)


def syntax_only(entry):
	args, dropped = engine_only(entry, includes)
	# Deprecated engine API fails too: the engine is about to drop it.
	result = subprocess.run(args + ["-fsyntax-only", "-Werror=deprecated-declarations"], cwd=entry["directory"],
		capture_output=True, text=True)
	return entry["file"], result.returncode, result.stderr, dropped


# 1. Every plug-in source compiles with the engine's include roots alone.
failures = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
	for source, code, errors, dropped in pool.map(syntax_only, entries):
		testing = [d for d in dropped if "/Testing/" in d or "/Tests/" in d]
		if testing:
			failures += 1
			print(f"{os.path.relpath(source, root)}: the build puts testing include roots on its path: {', '.join(testing)}")
		if code != 0:
			failures += 1
			print(f"{os.path.relpath(source, root)}: does not build against engine API alone:\n{errors}")


# 2. Symbols that cross from one plug-in module to another must be that module's *_API symbols (default visibility).
def dynamic_symbols(library):
	out = subprocess.run(["readelf", "--dyn-syms", "-W", library], capture_output=True, text=True, check=True).stdout
	defined, undefined = {}, set()
	for line in out.splitlines():
		fields = line.split()
		if len(fields) < 8 or not fields[0].endswith(":"):
			continue
		visibility, section, name = fields[5], fields[6], fields[7].split("@")[0]
		if section == "UND":
			undefined.add(name)
		else:
			defined[name] = visibility
	return defined, undefined


libraries = {m: os.path.join(build_dir, "Binaries", f"libUnrealEditor-{m}.so") for m in plugin_modules(root)}
symbols = {m: dynamic_symbols(path) for m, path in libraries.items() if os.path.exists(path)}
for module, (_, undefined) in symbols.items():
	for other, (defined, _) in symbols.items():
		hidden = sorted(name for name in undefined if defined.get(name) == "PROTECTED")
		if other != module and hidden:
			failures += 1
			demangled = subprocess.run(["c++filt"] + hidden[:10], capture_output=True, text=True).stdout.split("\n")
			print(f"{module} calls what {other} does not export (no {other.upper()}_API): " + "; ".join(filter(None, demangled)))

# 3. The stand-in refuses what the engine refuses: each source under Engine/Source/Testing/EngineApiShape/MustNotCompile
#    must fail to compile as a plug-in source would, with the message its first line names ("// Refused: <regex>").
#    The declared forms themselves are checked at build time by the EngineApiShape module's static assertions.
must_not_compile = sorted(glob.glob(os.path.join(root, "Engine/Source/Testing/EngineApiShape/MustNotCompile/*.cpp")))


def refused(source):
	with open(source) as f:
		expected = re.match(r"^// Refused: (.*)$", f.readline().rstrip("\n"))
	_, code, errors, _ = syntax_only(with_source(entries[0], source))
	return source, expected, code, errors


if not only:
	with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
		for source, expected, code, errors in pool.map(refused, must_not_compile):
			name = os.path.relpath(source, root)
			if not expected:
				failures += 1
				print(f"{name}: first line must be '// Refused: <regex>'")
			elif code == 0:
				failures += 1
				print(f"{name}: compiles, but the engine refuses it")
			elif not re.search(expected.group(1), errors):
				failures += 1
				print(f"{name}: refused, but not for the reason it names ({expected.group(1)}):\n{errors}")

# 4. Every engine declaration the plug-ins use is on the reviewed list, as the stand-in declares it, and every engine
#    virtual they override has its UE_API_SHAPE_VIRTUAL row.
problems = apilist.run(root, build_dir, entries, all_entries, jobs, complete=not only, update=False)
for problem in problems:
	print(problem)
failures += len(problems)

print(f"{len(entries)} plug-in sources checked against engine API alone and against {apilist.LIST}, "
	f"{0 if only else len(must_not_compile)} refusals checked: {failures} problem(s)")
sys.exit(1 if failures else 0)
