#!/usr/bin/env bash
# Builds the headless editor and the plug-ins with ThreadSanitizer (build dir build/tsan) and runs the bone-physics
# shared-collision concurrency tests there: nodes of many actor families on worker threads while the game thread cleans
# up the registry. Fails on any race or deadlock report.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build/tsan -G Ninja \
	-DCMAKE_BUILD_TYPE=Debug \
	-DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	-DCMAKE_CXX_FLAGS="-fsanitize=thread" \
	-DCMAKE_C_FLAGS="-fsanitize=thread" \
	-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
	-DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread"
cmake --build build/tsan --target EditorHost --parallel "$(nproc)"
# Every log line as it comes: a report ends the process at once, before the host could show a test's kept output.
TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" \
	build/tsan/Binaries/EditorHost -run-tests=BounzelPhysics.Shared.Concurrency -log-all
