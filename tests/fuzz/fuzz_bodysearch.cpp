// Fuzz target: the fast body search against the linear scan, bit for bit, on any dam the bytes make,
// with the runs it would choose and with runs of lengths drawn from the bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <limits>

#include "seepage/DamParams.h"
#include "seepage/BodyBracket.h"
#include "seepage/BodySearch.h"
#include "seepage/BodyStep.h"
#include "seepage/SeepageError.h"

namespace {

// Reads numbers from the bytes; each takes a byte that says how to read the ones that follow, so that
// the fuzzer reaches round numbers, binade edges and values a few ulps off them as easily as raw bit
// patterns. Past the end every read gives `fallback`.
class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    // What is left of the bytes, folded into one number.
    std::uint64_t Rest() {
        std::uint64_t h = 1469598103934665603u;
        while (pos_ < size_) h = (h ^ data_[pos_++]) * 1099511628211u;
        return h;
    }

    double Next(double fallback) {
        if (pos_ >= size_) return fallback;
        const int how = data_[pos_++] % 8;
        switch (how) {
        case 0: return Raw();
        case 1: return static_cast<std::int16_t>(Bits(2)) / 1000.0;
        case 2: return static_cast<std::int16_t>(Bits(2)) * 1e-4;
        case 3: {  // a binade edge, a few steps and ulps off
            const auto shape = Bits(3);
            double v = std::ldexp((shape & 1) ? -1.0 : 1.0, static_cast<int>((shape >> 1) % 24) - 12);
            v -= static_cast<std::int8_t>(shape >> 8) * 0.0001;
            for (int i = static_cast<std::int8_t>(shape >> 16); i != 0; i += i > 0 ? -1 : 1)
                v = std::nextafter(v, i > 0 ? INFINITY : -INFINITY);
            return v;
        }
        case 4: return 0;
        case 5: return std::ldexp(1.0, static_cast<int>(Bits(2) % 2200) - 1100);  // tiny to huge
        case 6: return fallback * (1 + static_cast<std::int8_t>(Bits(1)) / 64.0);
        default: return fallback;
        }
    }

private:
    std::uint64_t Bits(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes && pos_ < size_; ++i) v |= static_cast<std::uint64_t>(data_[pos_++]) << (8 * i);
        return v;
    }
    double Raw() {
        const std::uint64_t bits = Bits(8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

struct Outcome {
    seepage::BodySearchResult r;
    std::string message;
    double stored = -7.25;
};

template <class Search>
Outcome Run(const DamParams &d, bool screened, double extra, Search search) {
    Outcome o;
    try {
        o.r = search(d, screened, extra, &o.stored);
    } catch (const SeepageError &e) {
        o.message = e.what();
    }
    return o;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Same(const seepage::BodySearchResult &a, const seepage::BodySearchResult &b) {
    return SameBits(a.ExitHeight, b.ExitHeight) && SameBits(a.QUp, b.QUp) && SameBits(a.QDown, b.QDown) &&
           a.steps == b.steps;
}

// A walk on plain doubles: its end and state, or its message.
template <class Walk>
Outcome Walked(const seepage::BodyTerms &t, double from, seepage::WalkEnd &end, Walk walk) {
    Outcome o;
    o.r = {from, 0, 0, 0};
    try {
        end = walk(t, o.r);
    } catch (const SeepageError &e) {
        o.message = e.what();
    }
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Reader in(data, size);
    DamParams d;  // the input form's defaults for type 1 where the bytes run out
    d.DownLevel = in.Next(0.5);
    const double head = in.Next(4.0);
    d.UpLevel = d.DownLevel + head;
    d.DamHeight = d.UpLevel + in.Next(0.5);
    d.UpSlope = in.Next(2.5);
    d.DownSlope = in.Next(2);
    d.CrestWidth = in.Next(5);
    d.BodyK = in.Next(10);
    const double extra = in.Next(0);
    const bool screened = extra != 0;
    // Heads of more than a few tens of metres make the scan walk hundreds of thousands of steps, and
    // tailwater where the step is lost in rounding makes it walk ten million; the tests cover those.
    if (!(std::fabs(head) <= 40) || !(std::fabs(d.DownLevel) <= 1e6)) return 0;

    const Outcome fast = Run(d, screened, extra, seepage::BodySearch);
    const Outcome scan = Run(d, screened, extra, seepage::BodySearchScan);
    if (!Same(fast.r, scan.r) || fast.message != scan.message || !SameBits(fast.stored, scan.stored)) std::abort();

    seepage::BodyTerms terms;
    if (!seepage::MakeBodyTerms(d, screened, extra, terms)) return 0;
    const std::uint64_t chooser = in.Rest() | 1;
    seepage::WalkEnd scanEnd{}, drawnEnd{};
    const Outcome scanned =
        Walked(terms, d.DownLevel, scanEnd, [](const seepage::BodyTerms &t, seepage::BodySearchResult &s) {
            return seepage::ScanSteps(t, s, std::numeric_limits<std::int64_t>::max());
        });
    const Outcome drawn =
        Walked(terms, d.DownLevel, drawnEnd, [&](const seepage::BodyTerms &t, seepage::BodySearchResult &s) {
            const seepage::WalkEnd first = seepage::ScanSteps(t, s, 1 + chooser % 300);
            return first == seepage::WalkEnd::Open ? seepage::BracketSteps(t, s, chooser) : first;
        });
    if (!Same(drawn.r, scanned.r) || drawn.message != scanned.message || drawnEnd != scanEnd) std::abort();
    return 0;
}
