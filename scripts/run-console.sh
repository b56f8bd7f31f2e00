#!/usr/bin/env bash
# Sets up, builds and starts the processor console.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec build/console/Vonabel
