#!/usr/bin/env bash
# Proves that the plug-ins call only what the engine offers, without trusting the build's own include lists:
# 1. every source under Plugins/ is compiled again (syntax only) with nothing on its include path but the engine
#    modules' Public folders, the plug-in modules' own folders and the generated reflection headers of both; a
#    stand-in-only header (HAL/StandInClock.h, Testing/..., the recorders) or member is not found there and fails;
# 2. a plug-in module imports from another plug-in module only that module's *_API symbols (the others are exported
#    with protected visibility for the test modules alone);
# 3. what the engine refuses to compile (an undeclared stat group, an override of no engine virtual...) fails here too.
# Needs a configured and built "dev" tree (tools/build.sh). JOBS=N limits the parallel compiles (default: all cores);
# arguments, when given, limit the sources checked to those whose path contains one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build/dev
[ -f "$build_dir/compile_commands.json" ] || { echo "No $build_dir/compile_commands.json: run tools/build.sh first" >&2; exit 2; }

python3 - "$PWD" "$build_dir" "${JOBS:-$(nproc)}" "$@" <<'EOF'
import concurrent.futures, glob, json, os, re, shlex, subprocess, sys

root, build_dir, jobs, only = sys.argv[1], os.path.abspath(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]

def module_names(pattern):
    return {os.path.basename(p)[:-len(".Build.cs")] for p in glob.glob(os.path.join(root, pattern), recursive=True)}

engine_modules = module_names("Engine/Source/Runtime/**/*.Build.cs") | module_names("Engine/Source/Editor/**/*.Build.cs")
plugin_modules = module_names("Plugins/**/*.Build.cs")

# The include roots a plug-in sees in an engine build: the engine's and the plug-ins' folders and their generated headers.
allowed = [os.path.join(root, "Engine/Source/Runtime"), os.path.join(root, "Engine/Source/Editor"),
    os.path.join(root, "Engine/Source/ThirdParty"), os.path.join(root, "Plugins")]
allowed_generated = {os.path.join(build_dir, "Intermediate", m, "Inc") for m in engine_modules | plugin_modules}

def allowed_include(path):
    path = os.path.normpath(path)
    if path in allowed_generated:
        return True
    return any(path.startswith(prefix + os.sep) for prefix in allowed) and "/Tests" not in path[len(root):]

def syntax_only(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip, dropped = [], False, []
    for index, arg in enumerate(args):
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-MD", "-MMD", "-c"):
            continue
        match = re.match(r"^-(I|isystem)(.*)$", arg)
        if match:
            path = match.group(2) or args[index + 1]
            if not match.group(2):
                skip = True
            path = os.path.join(entry["directory"], path)
            if allowed_include(path):
                kept.append("-I" + path)
            else:
                dropped.append(path)
            continue
        kept.append(arg)
    # Deprecated engine API fails too: the engine is about to drop it.
    result = subprocess.run(kept + ["-fsyntax-only", "-Werror=deprecated-declarations"], cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr, dropped

# A plug-in module compiles in unity files; each of its sources is checked on its own, so that a source that builds
# only thanks to what an earlier one in its unity file included fails here too.
def split_unity(entry):
    unity = entry["file"]
    if not re.search(r"/Unity/unity_[^/]*\.cxx$", unity):
        return [entry]
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    with open(unity) as f:
        sources = re.findall(r'^#include "([^"]+)"', f.read(), re.M)
    return [{"directory": entry["directory"], "file": source, "arguments": [source if a == unity else a for a in args]}
        for source in sources]

with open(os.path.join(build_dir, "compile_commands.json")) as f:
    entries = [e for unit in json.load(f) for e in split_unity(unit)
        if os.path.normpath(e["file"]).startswith(os.path.join(root, "Plugins") + os.sep)
        and (not only or any(part in e["file"] for part in only))]
if not entries:
    sys.exit("No plug-in sources in compile_commands.json")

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

# Symbols that cross from one plug-in module to another must be that module's *_API symbols (default visibility).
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

libraries = {m: os.path.join(build_dir, "Binaries", f"libUnrealEditor-{m}.so") for m in plugin_modules}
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
    template = entries[0]
    args = template["arguments"] if "arguments" in template else shlex.split(template["command"])
    entry = {"directory": template["directory"], "file": source,
        "arguments": [source if a == template["file"] else a for a in args]}
    _, code, errors, _ = syntax_only(entry)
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

print(f"{len(entries)} plug-in sources checked against engine API alone, {len(must_not_compile)} refusals checked: "
    f"{failures} problem(s)")
sys.exit(1 if failures else 0)
EOF
