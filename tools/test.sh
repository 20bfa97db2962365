#!/usr/bin/env bash
# Builds everything and runs every test: the stand-in's GoogleTest programs and the plug-ins' automation tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
ctest --preset dev --parallel "$(nproc)"
