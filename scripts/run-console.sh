#!/usr/bin/env bash
# Sets up, builds and starts the processor console.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -x build/console/Vonabel ]; then
  exec build/console/Vonabel
fi
# Until the console exists, the simulated device is the smallest program there is.
exec build/tests/sim/simdevice --tcp 54000
