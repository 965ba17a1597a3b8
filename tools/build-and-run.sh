#!/usr/bin/env bash
# Installs what is missing, builds Tervin and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
if [ -x build/tervin ]; then
  exec build/tervin
else
  exec build/tervin-calc
fi
