#!/usr/bin/env bash
# Builds Ledgerwick and starts it. The first start creates the data folder from
# the installation's initial database; pass --data-dir DIR to use another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/bin/ledgerwick "$@"
