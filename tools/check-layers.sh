#!/usr/bin/env bash
# Fails when a source file includes a folder above its own layer (see the README's layout table),
# or when files of one folder include each other in a circle (a.cpp or a.h includes b.h, and b.cpp
# or b.h includes a.h).
# Checks the tree it is given, the project's own by default.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
declare -A allowed=(
  [seepage]="seepage"
  [platform]="platform"
  [imaging]="imaging platform"
  [text]="text seepage"
  [fem]="fem seepage"
  [studies]="studies seepage"
  [safety]="safety seepage"
  [datafiles]="datafiles seepage text platform"
  [render]="render seepage text platform imaging"
  [report]="report render seepage text platform imaging safety"
  [graph]="graph render seepage text platform imaging"
  [widgets]="widgets platform"
  [input]="input widgets seepage text platform"
  [picture]="picture graph widgets render seepage text platform imaging fem safety"
  [app]="app input picture graph widgets render seepage text platform imaging fem report datafiles safety"
  [calc]="calc datafiles seepage text platform studies safety"
  [cli]="cli calc datafiles render seepage text platform imaging fem studies report safety"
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
# Within a folder, the pair a (a.h with a.cpp) depends on b when a.cpp or a.h includes b.h, by its
# name alone or through the folder; tsort names the pairs of any circle.
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  loop="$(for file in "$folder"/*.cpp "$folder"/*.h; do
            [ -e "$file" ] || continue
            from="$(basename "${file%.*}")"
            sed -nE "s@^#include \"($folder/)?([^/\"]+)\.h\".*@\2@p" "$file" | while IFS= read -r to; do
              [ -e "$folder/$to.h" ] && echo "$from $to"
            done
          done | tsort 2>&1 >/dev/null | grep -v 'input contains a loop' | sed -E 's/^tsort: //' || true)"
  [ -z "$loop" ] && continue
  echo "$folder/: круг включений между $(tr '\n' ' ' <<<"$loop" | sed 's/ $//')" >&2
  status=1
done
exit $status
