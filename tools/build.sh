#!/usr/bin/env bash
# Configures and builds the stand-in engine, the plug-ins and the tests (preset "dev": debug with asserts).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset dev
cmake --build --preset dev --parallel "$(nproc)"
