// Arithmetic that reports division by zero, invalid operations and overflow as errors.
#pragma once

#include <cmath>
#include "SeepageError.h"


enum class FpFault { DivByZero, Invalid, Overflow };

const char *FpFaultMessage(FpFault fault);
[[noreturn]] void RaiseFpFault(FpFault fault);

// A double whose every operation is checked, so that the first faulty operation stops the
// computation with the fault's message instead of spreading infinities and NaNs.
class Num {
public:
    Num(double v = 0) : v_(v) {}  // NOLINT: implicit on purpose, formulas mix literals in
    double v() const { return v_; }

    friend Num operator+(Num a, Num b) { return Finite(a.v_ + b.v_); }
    friend Num operator-(Num a, Num b) { return Finite(a.v_ - b.v_); }
    friend Num operator*(Num a, Num b) { return Finite(a.v_ * b.v_); }
    friend Num operator/(Num a, Num b) {
        if (b.v_ == 0) RaiseFpFault(a.v_ == 0 || std::isnan(a.v_) ? FpFault::Invalid : FpFault::DivByZero);
        return Finite(a.v_ / b.v_);
    }
    friend Num operator-(Num a) { return Finite(-a.v_); }
    friend bool operator<(Num a, Num b) { return Ordered(a, b) && a.v_ < b.v_; }
    friend bool operator>(Num a, Num b) { return Ordered(a, b) && a.v_ > b.v_; }
    friend bool operator<=(Num a, Num b) { return Ordered(a, b) && a.v_ <= b.v_; }
    friend bool operator>=(Num a, Num b) { return Ordered(a, b) && a.v_ >= b.v_; }
    friend bool operator==(Num a, Num b) { return Ordered(a, b) && a.v_ == b.v_; }
    friend bool operator!=(Num a, Num b) { return !(a == b); }

private:
    static Num Finite(double r) {
        if (std::isnan(r)) RaiseFpFault(FpFault::Invalid);
        if (std::isinf(r)) RaiseFpFault(FpFault::Overflow);
        return Num(r);
    }
    // Comparing a NaN is an invalid operation, as on a processor with unmasked exceptions.
    static bool Ordered(Num a, Num b) {
        if (std::isnan(a.v_) || std::isnan(b.v_)) RaiseFpFault(FpFault::Invalid);
        return true;
    }
    double v_;
};

inline Num Sqrt(Num a) {
    if (a < 0) RaiseFpFault(FpFault::Invalid);
    return std::sqrt(a.v());
}

inline Num Ln(Num a) {
    if (a < 0) RaiseFpFault(FpFault::Invalid);
    if (a == 0) RaiseFpFault(FpFault::DivByZero);
    return std::log(a.v());
}

inline Num Tanh(Num a) { return std::tanh(a.v()); }
