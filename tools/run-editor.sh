#!/usr/bin/env bash
# The main job: builds, starts the headless editor host on the host project with the three plug-ins, lists the loaded
# modules and runs the plug-ins' automation tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
host=build/dev/Binaries/EditorHost
"$host" -project="$PWD" -list-modules
"$host" -project="$PWD" -run-tests=Vandel+BounzelPhysics+Merrow
