// The search through the dam body for the height at which the depression curve leaves the
// downstream slope: the fast exact search, the linear scan it must equal, and the checked search.
#pragma once

#include "seepage/BodySearchResult.h"
#include "seepage/BodyStepLength.h"
#include "seepage/DamParams.h"

namespace seepage {

// The body search: the same trial height, discharges, step count, fault and message as the linear
// scan for every input, found without walking every step where the walk can be proven to go on.
// extraLength is the screen's equivalent length, 0 for the unscreened types. When the search
// faults, *storedExit (if given) holds the last trial height it stored.
BodySearchResult BodySearch(const DamParams &dam, bool screened, double extraLength, double *storedExit = nullptr);

// The search as described: every trial height in turn on plain doubles, handing over to the checked
// search at the first step whose values are not finite. The reference the fast search is held to.
BodySearchResult BodySearchScan(const DamParams &dam, bool screened, double extraLength, double *storedExit = nullptr);

// The same search with every operation checked; authoritative when a step's values are not finite.
// It starts from `from` (by default the start of the search) and, on a fault, leaves in exitHeight
// the last trial height stored.
BodySearchResult BodySearchChecked(const DamParams &dam, bool screened, double extraLength, double &exitHeight);
BodySearchResult BodySearchChecked(const DamParams &dam, bool screened, double extraLength, double &exitHeight,
                                   const BodySearchResult &from);

}  // namespace seepage
