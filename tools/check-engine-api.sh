#!/usr/bin/env bash
# Proves that the plug-ins call only what the engine offers, without trusting the build's own include lists:
# 1. every source under Plugins/ is compiled again (syntax only) with nothing on its include path but the engine
#    modules' Public folders, the plug-in modules' own folders and the generated reflection headers of both; a
#    stand-in-only header (HAL/StandInClock.h, Testing/..., the recorders) is not found there and fails;
# 2. a plug-in module imports from another plug-in module only that module's *_API symbols (the others are exported
#    with protected visibility for the test modules alone);
# 3. what the engine refuses to compile (an undeclared stat group, an override of no engine virtual...) fails here too;
# 4. every engine declaration a plug-in source uses (type, function, member, enumerator, variable, macro, header), as
#    libclang sees the source under the same include paths, is a row of the reviewed list
#    Engine/Source/Testing/EngineApiShape/EngineApiUses.tsv with the stand-in's declaration unchanged, and every
#    engine virtual a plug-in class overrides has its UE_API_SHAPE_VIRTUAL row. A stand-in-only member of an engine
#    class, a stand-in-only header or a changed declaration is a new or differing row and fails.
# Needs a configured and built "dev" tree (tools/build.sh). JOBS=N limits the parallel compiles (default: all cores);
# arguments, when given, limit the sources checked to those whose path contains one of them.
# --update-list writes the list anew from the plug-in sources (rows keep their review while their declaration stays).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build/dev
[ -f "$build_dir/compile_commands.json" ] || { echo "No $build_dir/compile_commands.json: run tools/build.sh first" >&2; exit 2; }
# libclang's Python binding is Debian's (python3-clang-14, installed by tools/setup.sh), for the system interpreter.
exec /usr/bin/python3 tools/engineapi/check.py "$PWD" "$build_dir" "${JOBS:-$(nproc)}" "$@"
