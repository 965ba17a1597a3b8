#!/usr/bin/env bash
# The layer check on small trees made for it: a clean tree passes; an include against the layers
# and circles of two and three file pairs within a folder fail, each named.
set -uo pipefail
check="$(cd "$(dirname "$0")/.." && pwd)/tools/check-layers.sh"
failures=0
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

# file text...: writes the lines into the tree's file.
put() { local file="$tree/$1"; shift; mkdir -p "$(dirname "$file")"; printf '%s\n' "$@" >"$file"; }
# name want-status want-text: runs the check on the tree and compares.
expect() {
  local err status
  err="$(bash "$check" "$tree" 2>&1 >/dev/null)"; status=$?
  if [ "$status" -ne "$2" ] || [[ "$err" != *"$3"* ]]; then
    echo "$1: status $status, expected $2; stderr: «$err», expected to hold «$3»"
    failures=$((failures + 1))
  fi
}

put seepage/A.h '#pragma once'
put seepage/A.cpp '#include "A.h"'
put seepage/B.h '#pragma once' '#include "seepage/A.h"'
put seepage/B.cpp '#include "B.h"' '#include "A.h"'
put render/P.cpp '#include "render/P.h"' '#include "seepage/A.h"'
put render/P.h '#pragma once'
expect "a tree in order" 0 ""

put seepage/B.cpp '#include "B.h"' '#include "render/P.h"'
expect "an include upward" 1 "seepage/B.cpp: включает render/, слой выше seepage/"
put seepage/B.cpp '#include "B.h"'

put calc/X.h '#pragma once'
put calc/X.cpp '#include "X.h"' '#include "Y.h"'
put calc/Y.h '#pragma once'
put calc/Y.cpp '#include "Y.h"' '#include "calc/X.h"'
expect "a circle of two pairs" 1 "calc/: круг включений между"
for pair in X Y; do expect "the circle names $pair" 1 " $pair"; done

put calc/Y.cpp '#include "Y.h"' '#include "Z.h"'
put calc/Z.h '#pragma once'
put calc/Z.cpp '#include "Z.h"' '#include "calc/X.h"'
for pair in X Y Z; do expect "a circle of three pairs names $pair" 1 " $pair"; done

put calc/Z.cpp '#include "Z.h"'
expect "the circle broken" 0 ""

# Headers alone: X.h needs Y.h and Y.h needs X.h, whatever the .cpp files include.
put calc/X.h '#pragma once' '#include "Y.h"'
put calc/Y.h '#pragma once' '#include "calc/X.h"'
expect "a circle of two headers" 1 "calc/: круг включений между"
for pair in X Y; do expect "the header circle names $pair" 1 " $pair"; done
put calc/Y.h '#pragma once'
expect "the header circle broken" 0 ""

exit $((failures > 0))
