// Arithmetic that reports division by zero, invalid operations and overflow as errors.
#pragma once

#include <cmath>
#include <optional>

#include "SeepageError.h"

enum class FpFault { DivByZero, Invalid, Overflow };

const char *FpFaultMessage(FpFault fault);
[[noreturn]] void RaiseFpFault(FpFault fault);

// The value of a checked expression while it is being evaluated: a double, or the fault that
// stopped it. C++ leaves the order in which the operands of + - * / are evaluated to the
// compiler, so a fault is carried along instead of thrown at once; an operation whose left
// operand has faulted passes that fault on before looking at its right one. The fault that
// surfaces is thus the first one in left-to-right order, as the formulas are written.
class Val {
public:
    Val(double v) : v_(v) {}  // NOLINT: implicit on purpose, formulas mix literals in
    static Val Fault(FpFault f) {
        Val r(0);
        r.fault_ = f;
        return r;
    }
    // The value; throws the carried fault.
    double v() const {
        if (fault_) RaiseFpFault(*fault_);
        return v_;
    }
    const std::optional<FpFault> &fault() const { return fault_; }
    double raw() const { return v_; }

private:
    double v_;
    std::optional<FpFault> fault_;
};

// A named value of a checked computation. Storing an expression into it throws the expression's
// fault there, so every value stored before the fault keeps what it received.
class Num {
public:
    Num(double v = 0) : v_(v) {}              // NOLINT: implicit on purpose, formulas mix literals in
    Num(const Val &e) : v_(e.v()) {}          // NOLINT: storing an expression checks it
    operator Val() const { return Val(v_); }  // NOLINT
    double v() const { return v_; }

private:
    double v_;
};

namespace checked {

inline Val Finite(double r) {
    if (std::isnan(r)) return Val::Fault(FpFault::Invalid);
    if (std::isinf(r)) return Val::Fault(FpFault::Overflow);
    return Val(r);
}

// The first fault of the two operands, the left one first.
inline const std::optional<FpFault> &FirstFault(const Val &a, const Val &b) {
    return a.fault() ? a.fault() : b.fault();
}

// Comparing a NaN is an invalid operation, as on a processor with unmasked exceptions.
inline void CheckOrdered(const Val &a, const Val &b) {
    if (const auto &f = FirstFault(a, b)) RaiseFpFault(*f);
    if (std::isnan(a.raw()) || std::isnan(b.raw())) RaiseFpFault(FpFault::Invalid);
}

}  // namespace checked

inline Val operator+(const Val &a, const Val &b) {
    if (const auto &f = checked::FirstFault(a, b)) return Val::Fault(*f);
    return checked::Finite(a.raw() + b.raw());
}
inline Val operator-(const Val &a, const Val &b) {
    if (const auto &f = checked::FirstFault(a, b)) return Val::Fault(*f);
    return checked::Finite(a.raw() - b.raw());
}
inline Val operator*(const Val &a, const Val &b) {
    if (const auto &f = checked::FirstFault(a, b)) return Val::Fault(*f);
    return checked::Finite(a.raw() * b.raw());
}
inline Val operator/(const Val &a, const Val &b) {
    if (const auto &f = checked::FirstFault(a, b)) return Val::Fault(*f);
    if (b.raw() == 0) return Val::Fault(a.raw() == 0 || std::isnan(a.raw()) ? FpFault::Invalid : FpFault::DivByZero);
    return checked::Finite(a.raw() / b.raw());
}
inline Val operator-(const Val &a) { return a.fault() ? a : checked::Finite(-a.raw()); }

inline bool operator<(const Val &a, const Val &b) { return checked::CheckOrdered(a, b), a.raw() < b.raw(); }
inline bool operator>(const Val &a, const Val &b) { return checked::CheckOrdered(a, b), a.raw() > b.raw(); }
inline bool operator<=(const Val &a, const Val &b) { return checked::CheckOrdered(a, b), a.raw() <= b.raw(); }
inline bool operator>=(const Val &a, const Val &b) { return checked::CheckOrdered(a, b), a.raw() >= b.raw(); }
inline bool operator==(const Val &a, const Val &b) { return checked::CheckOrdered(a, b), a.raw() == b.raw(); }
inline bool operator!=(const Val &a, const Val &b) { return !(a == b); }

inline Val Sqrt(const Val &a) {
    if (a.fault()) return a;
    if (a.raw() < 0 || std::isnan(a.raw())) return Val::Fault(FpFault::Invalid);
    return Val(std::sqrt(a.raw()));
}

// The plain form, for formulas written once for both arithmetics.
inline double Sqrt(double a) { return std::sqrt(a); }

inline Val Ln(const Val &a) {
    if (a.fault()) return a;
    if (a.raw() < 0 || std::isnan(a.raw())) return Val::Fault(FpFault::Invalid);
    if (a.raw() == 0) return Val::Fault(FpFault::DivByZero);
    return checked::Finite(std::log(a.raw()));
}

inline Val Tanh(const Val &a) { return a.fault() ? a : checked::Finite(std::tanh(a.raw())); }
