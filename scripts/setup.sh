#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (only what is missing), then configures and builds
# into ./build. Safe to run again. Arguments go to the CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-packages.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build
