#!/usr/bin/env bash
# Installs what is needed, builds the app and runs it; arguments go to vta (see vta --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vta
exec build/default/app/vta "$@"
