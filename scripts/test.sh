#!/usr/bin/env bash
# Builds Ledgerwick and runs every test (windows are driven headless).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 "$@"
