#!/usr/bin/env bash
# Fails when a source file includes a folder above its own layer (see the README's layout table).
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A allowed=(
  [seepage]="seepage"
  [platform]="platform"
  [imaging]="imaging platform"
  [text]="text seepage"
  [fem]="fem seepage"
  [studies]="studies seepage"
  [datafiles]="datafiles seepage text platform"
  [render]="render seepage text platform imaging"
  [report]="report render seepage text platform imaging fem"
  [graph]="graph render seepage text platform imaging fem"
  [widgets]="widgets platform"
  [input]="input widgets seepage text platform"
  [picture]="picture graph widgets render seepage text platform imaging fem"
  [app]="app input picture graph widgets render seepage text platform imaging fem report datafiles"
  [calc]="calc datafiles seepage text platform studies"
  [cli]="cli calc datafiles render seepage text platform imaging fem studies report"
)
status=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r line; do
    file="${line%%:*}"
    target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")"
    [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
    echo "$file: включает $target/, слой выше $folder/" >&2
    status=1
  done < <(grep -HE '^#include "[^/"]+/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done
exit $status
