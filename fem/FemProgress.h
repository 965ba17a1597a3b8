// FemProgress: how far a running finite element check has got, read from another thread.
#pragma once

#include <atomic>

namespace fem {

// Written by the check as it goes and read by whoever waits for it; reading never slows or
// changes the check. Plain atomics, so that a reader needs no lock and no toolkit.
struct FemProgress {
    enum Stage : int {
        NotStarted,
        Model,  // the section's zones and boundaries
        Meshing,
        Assembling,  // the permeabilities, the boundary conditions and the system's pattern
        Iterating,   // the free surface's iteration: `iteration` and `transition` tell where it is
        Results,     // discharges and the phreatic line from the heads
    };
    std::atomic<int> stage{NotStarted};
    std::atomic<int> iteration{0};      // linearised steps taken so far
    std::atomic<double> transition{0};  // width of the relative permeability's transition now, m
};

}  // namespace fem
