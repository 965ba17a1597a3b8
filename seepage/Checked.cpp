// The faults of checked arithmetic as errors of the computation.
#include "Checked.h"

const char *FpFaultMessage(FpFault fault) {
    switch (fault) {
    case FpFault::DivByZero: return "Floating point division by zero";
    case FpFault::Invalid: return "Invalid floating point operation";
    case FpFault::Overflow: return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

void RaiseFpFault(FpFault fault) { throw SeepageError(FpFaultMessage(fault)); }
