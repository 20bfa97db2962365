#!/usr/bin/env bash
# Configures and builds the stand-in engine, the plug-ins and the tests (preset "dev": debug with asserts).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Paths relative to the checkout in the cache keys, so that a fresh clone or a second work tree reuses the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake --preset dev
cmake --build --preset dev --parallel "$(nproc)"
