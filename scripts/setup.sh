#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (only what is missing), then configures and builds
# into ./build, compiler warnings as errors. Safe to run again. Arguments go to the CMake configure
# step.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-packages.sh

# Both commands of the README come through here with the same settings, so that one of them after
# the other builds nothing again.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVONABEL_WERROR=ON "$@"
cmake --build build
