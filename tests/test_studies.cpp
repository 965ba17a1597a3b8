// The studies: the ordered parallel map, the generator and its transforms, distributions read from
// text, summary statistics and the Monte Carlo study as a whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ios>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "DefaultDam.h"
#include "seepage/DamInput.h"
#include "studies/MonteCarlo.h"
#include "studies/OrderedMap.h"
#include "studies/PortableMath.h"
#include "calc/StudyArgs.h"

using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

using namespace studies;

namespace {

// Distance in units in the last place between two finite doubles of the same sign.
std::int64_t UlpDistance(double a, double b) {
    // Reinterprets both bit patterns as signed 64-bit integers. Between finite doubles of one
    // sign, neighbouring values differ by exactly 1 as integers, so the absolute difference counts
    // the representable steps between them. For example, 1.0 and the next double above it give 1.
    // With opposite signs the result has no such meaning, hence the same-sign precondition.
    std::int64_t ia = 0, ib = 0;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return ia > ib ? ia - ib : ib - ia;
}

// Φ(z) is computed as ½·erfc(−z/√2) rather than ½·(1 + erf(z/√2)), so that deep in the lower tail,
// where Φ is tiny, it does not lose all precision to cancellation. At z = 0 it gives exactly 0.5.
double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// Compares object representations, which is stricter than ==: +0 and −0 differ, and a NaN matches
// itself when the bits agree.
bool SameBits(double a, double b) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bits are the point (no padding)
    return std::memcmp(&a, &b, sizeof a) == 0;
}  // NOLINT(bugprone-suspicious-memory-comparison): the bits, -0 and NaN included, are what must match

// Builds a study on the test dam of the given type with the fixed seed 7, so every run draws the
// same samples. A parse problem is recorded as a non-fatal failure, and the study is still
// returned.
MonteCarloStudy DefaultStudy(int type, const char *vary, std::uint64_t count) {
    MonteCarloStudy study;
    study.base = testdam::DefaultDam(type);
    study.count = count;
    study.seed = 7;
    if (auto problem = ParseVariations(vary, study.vary)) ADD_FAILURE() << *problem;
    return study;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The ordered parallel map

TEST(OrderedMap, HandsOverEveryItemInOrderWithFailuresCapturedWhateverTheThreads) {
    // The count is prime, so no chunk size divides it. With a chunk of 1000, the last chunk holds
    // 7 items.
    const std::size_t count = 10'007;
    auto compute = [](std::size_t i) -> double {
        // Items 3, 100, 197, … throw, 104 of them in all. This spreads failures across chunks, so
        // each thread layout has to carry them through in place.
        if (i % 97 == 3) throw std::runtime_error("item " + std::to_string(i));
        double x = static_cast<double>(i);
        // Fifty nested square roots give each item some work, so threads really interleave. The
        // result is deterministic, so string equality across runs is meaningful.
        for (int k = 0; k < 50; ++k) x = std::sqrt(x + k);
        return x;
    };
    auto run = [&](int threads, std::size_t chunk) {
        std::vector<std::string> out;
        const bool whole = OrderedMap<double>(
            count, compute,
            [&](MapItem<double> &item) {
                // Whatever order the workers finish in, the consumer must see indices 0, 1, 2, …
                // with no gap.
                EXPECT_EQ(item.index, out.size());
                // Each item carries exactly one of a value or an error, never both or neither.
                EXPECT_NE(item.value.has_value(), static_cast<bool>(item.error));
                // A failed item becomes its error text; the successful ones become their formatted
                // value. The item's position in the output therefore records both kinds.
                out.push_back(item.error ? ErrorText(item.error) : std::to_string(*item.value));
                return true;
            },
            MapOptions{threads, chunk});
        EXPECT_TRUE(whole);
        return out;
    };
    // The one-thread run is the reference. Every other thread count and chunk size must reproduce
    // it exactly, errors included.
    const std::vector<std::string> one = run(1, 0);
    ASSERT_EQ(one.size(), count);
    // ErrorText puts a fixed prefix in front of the runtime_error's own message.
    EXPECT_EQ(one[3], "непредвиденная ошибка: item 3");
    EXPECT_EQ(run(2, 0), one);
    EXPECT_EQ(run(4, 1), one);  // more threads than cores, one item a chunk
    EXPECT_EQ(run(3, 1000), one);
}

TEST(OrderedMap, StopsWhenTheConsumerSaysSoAndDoesNotRunFarAhead) {
    const std::size_t count = 200'000;
    const int threads = 2;
    const std::size_t chunk = 16;
    // Holds the largest index any worker has started computing. Workers raise it concurrently.
    std::atomic<std::size_t> furthest = 0;
    std::size_t consumed = 0, maxLead = 0;
    const bool whole = OrderedMap<std::size_t>(
        count,
        [&](std::size_t i) {
            std::size_t seen = furthest.load();
            // Raises furthest to i only if i is larger. On a failed exchange,
            // compare_exchange_weak reloads seen, so the loop ends once either this store succeeds
            // or another thread has stored an index at least as large. Spurious failures just
            // retry.
            while (i > seen && !furthest.compare_exchange_weak(seen, i)) {
            }
            return i;
        },
        [&](MapItem<std::size_t> &item) {
            // Values arrive in index order, and each value equals its index.
            EXPECT_EQ(*item.value, consumed);
            // How far computation has run ahead of consumption at this moment.
            maxLead = std::max(maxLead, furthest.load() - item.index);
            // At the 150000th item, consumed becomes 150000 and the comparison is false. Exactly
            // 150000 items are therefore consumed before the stop.
            return ++consumed < 150'000;
        },
        MapOptions{threads, chunk});
    // OrderedMap returns false when the consumer stopped it early.
    EXPECT_FALSE(whole);
    EXPECT_EQ(consumed, 150'000u);
    // Nothing is computed beyond the chunks in flight: memory does not grow with the count.
    EXPECT_LT(maxLead, threads * detail::kChunksPerThread * chunk);
    // After the stop, no worker may have started an index beyond the last consumed one plus one
    // window of in-flight chunks. For two threads and chunks of 16, that window is
    // 32·kChunksPerThread items.
    EXPECT_LT(furthest.load(), 150'000u + threads * detail::kChunksPerThread * chunk);
}

TEST(OrderedStream, InputsOfUnknownNumberComeBackInOrderWhateverTheThreads) {
    const std::size_t count = 5'003;
    auto run = [&](int threads) {
        // The reading and the consumer run on different threads at once: the count is shared.
        std::atomic<std::size_t> produced = 0;
        std::size_t maxAhead = 0;
        std::vector<std::string> out;
        const bool whole = OrderedStream<std::string>(
            [&](std::string &data) {
                // Returning false ends the input. The stream never learns the count in advance.
                if (produced == count) return false;
                // Each item's text is its own index, so the output shows where every item came
                // from.
                data = std::to_string(produced++);
                return true;
            },
            [](std::string &data) {
                // Indices ending in 7 (7, 17, 27, …) throw. The error is captured in the item
                // instead of stopping the stream.
                if (data.back() == '7') throw std::runtime_error("row " + data);
                // The work step transforms the item in place. Successful items come back with a
                // trailing "!".
                data += "!";
            },
            [&](StreamItem<std::string> &item) {
                EXPECT_EQ(item.index, out.size());
                // The number of items read but not yet consumed. This is the reader's lead over
                // the consumer.
                maxAhead = std::max(maxAhead, produced - item.index);
                out.push_back(item.error ? ErrorText(item.error) : item.data);
                return true;
            },
            MapOptions{threads, 0});
        EXPECT_TRUE(whole);
        // The reading never runs further ahead than the chunks in flight.
        EXPECT_LE(maxAhead, static_cast<std::size_t>(threads) * detail::kChunksPerThread * detail::kLargestChunk);
        return out;
    };
    const std::vector<std::string> one = run(1);
    ASSERT_EQ(one.size(), count);
    EXPECT_EQ(one[3], "3!");
    // The failed item still occupies its slot, and its text is the captured error.
    EXPECT_EQ(one[17], "непредвиденная ошибка: row 17");
    EXPECT_EQ(run(2), one);
    EXPECT_EQ(run(5), one);
}

TEST(OrderedStream, AReadingFailureReachesTheCaller) {
    // Unlike a work-step failure, an exception thrown by the reader is not turned into an item. It
    // must leave OrderedStream on both the single-threaded and the threaded path.
    for (int threads : {1, 2}) {
        int produced = 0;
        EXPECT_THAT(
            [&] {
                OrderedStream<int>(
                    [&](int &data) {
                        if (produced == 300) throw std::ios_base::failure("read");
                        data = produced++;
                        return true;
                    },
                    [](int &) {}, [](StreamItem<int> &) { return true; }, MapOptions{threads, 0});
            },
            ThrowsMessage<std::ios_base::failure>(StartsWith("read")));
    }
}

// A batch of a few slow dams must not run on one thread: the first two items run at the same time.
TEST(OrderedStream, AShortRunOfSlowItemsIsShared) {
    // Takes a runner that executes a given callable as two items. Returns true only when the two
    // overlapped in time.
    auto together = [](auto runTwo) {
        // Each waits for the other to start; on one thread the first waits in vain.
        std::atomic<int> started = 0;
        std::atomic<bool> waitedInVain = false;
        runTwo([&] {
            // Each item announces its start, then spins until the other has started too. If the
            // two run one after another on a single thread, the first spins out its full deadline
            // and sets waitedInVain. The second then sees started == 2, but the test still fails.
            ++started;
            // The 10-second deadline keeps the test finite if the items never overlap.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (started < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
            if (started < 2) waitedInVain = true;
        });
        return started == 2 && !waitedInVain;
    };
    EXPECT_TRUE(together([](auto slow) {
        int produced = 0;
        // The comma expression stores produced into d, then returns produced++ < 2. The reader
        // yields items 0 and 1 and reports the end on the third call, so the stream holds exactly
        // two slow items.
        OrderedStream<int>([&](int &d) { return d = produced, produced++ < 2; }, [&](int &) { slow(); },
                           [](StreamItem<int> &) { return true; }, MapOptions{2, 0});
    }));
    EXPECT_TRUE(together([](auto slow) {
        // The same check for OrderedMap with a count of 2. The compute step runs the slow callable
        // and then yields 0.
        OrderedMap<int>(
            2, [&](std::size_t) { return slow(), 0; }, [](MapItem<int> &) { return true; }, MapOptions{2, 0});
    }));
}

TEST(OrderedMap, EmptyRunsAndThreadCounts) {
    int calls = 0;
    // With a count of 0, neither the compute step nor the consumer is called, and the map reports
    // completion.
    EXPECT_TRUE(OrderedMap<int>(
        0, [&](std::size_t) { return ++calls; }, [&](MapItem<int> &) { return ++calls > 0; }));
    EXPECT_EQ(calls, 0);
    // Zero and negative requests both mean all available threads. Requests above kMaxThreads are
    // clamped to it.
    EXPECT_EQ(ResolveThreads(0), AvailableThreads());
    EXPECT_EQ(ResolveThreads(-3), AvailableThreads());
    EXPECT_EQ(ResolveThreads(3), 3);
    EXPECT_EQ(ResolveThreads(100'000), kMaxThreads);
}

TEST(OrderedMap, AConsumerExceptionReachesTheCaller) {
    for (int threads : {1, 2}) {
        // An exception thrown by the consumer at item 500 must reach the caller unchanged, whether
        // one thread or two are working.
        EXPECT_THAT(
            [&] {
                OrderedMap<int>(
                    1000, [](std::size_t i) { return static_cast<int>(i); },
                    [](MapItem<int> &item) -> bool {
                        if (item.index == 500) throw std::logic_error("stop");
                        return true;
                    },
                    MapOptions{threads, 0});
            },
            ThrowsMessage<std::logic_error>(StrEq("stop")));
    }
}

// ---------------------------------------------------------------------------------------------
// The generator and its transforms

TEST(SampleRandom, SplitMixIsTheReferenceGenerator) {
    // The first three outputs of Vigna's splitmix64.c started from 0.
    EXPECT_EQ(SplitMix64(1 * kGoldenGamma), 0xE220A8397B1DCDAFULL);
    // Each call takes a state already advanced by n·kGoldenGamma. Any output can therefore be
    // computed directly from its index without stepping through the earlier ones.
    EXPECT_EQ(SplitMix64(2 * kGoldenGamma), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(SplitMix64(3 * kGoldenGamma), 0x06C45D188009454FULL);
}

TEST(SampleRandom, FirstNumbersOfASeedArePinned) {
    // SampleRandom is addressed by (sample, draw) rather than stepped. A const generator yields
    // the same numbers in any order of access, which lets parallel samples match the serial ones.
    const SampleRandom r(2024);
    struct Pinned {
        std::uint64_t sample, draw, bits;
        double uniform, normal;
    };
    const Pinned pinned[] = {
        {0, 0, 0x12F45824D0A7C655ULL, 0x1.2f45824d0a7c8p-4, -1.4463402322090351},
        {0, 1, 0x901EF1D8B928FBABULL, 0x1.203de3b17251fp-1, 0.15850911047464258},
        {0, 2, 0x03B644F02F6D9873ULL, 0x1.db227817b6ccp-7, -2.1834876522597622},
        {1, 0, 0x9E66714FA0E137E5ULL, 0x1.3ccce29f41c27p-1, 0.30220118716237254},
        {1, 1, 0x8195992B1D88D366ULL, 0x1.032b32563b11bp-1, 0.015513992092698879},
        {1, 2, 0x8D3F5F33DBC3E62AULL, 0x1.1a7ebe67b787dp-1, 0.13007948152960633},
    };
    for (const Pinned &p : pinned) {
        SCOPED_TRACE("sample " + std::to_string(p.sample) + " draw " + std::to_string(p.draw));
        EXPECT_EQ(r.Bits(p.sample, p.draw), p.bits);
        // Bitwise comparison: any change in how the bits become a uniform or a normal, down to the
        // last rounding, fails here.
        EXPECT_TRUE(SameBits(r.Uniform(p.sample, p.draw), p.uniform));
        EXPECT_TRUE(SameBits(r.Normal(p.sample, p.draw), p.normal));
    }
    // A neighbouring seed must give a different first number.
    EXPECT_NE(SampleRandom(2025).Bits(0, 0), r.Bits(0, 0));
}

TEST(SampleRandom, UniformsAreOddMultiplesOfTwoToTheMinus53) {
    // The three cases fit returning (2k + 1)·2^-53 for the top 52 bits k. All-zero bits give
    // 2^-53, all-one bits give 1 − 2^-53, and the top bit alone gives k = 2^51, so 0.5 + 2^-53.
    // The result is never 0 or 1, where NormalQuantile returns NaN.
    EXPECT_EQ(SampleRandom::UniformFromBits(0), 0x1p-53);
    EXPECT_EQ(SampleRandom::UniformFromBits(~0ULL), 1 - 0x1p-53);
    EXPECT_EQ(SampleRandom::UniformFromBits(1ULL << 63), 0.5 + 0x1p-53);
}

TEST(PortableMath, LogAndExpWithinTwoUlpOfTheLibrary) {
    const SampleRandom r(1);
    std::int64_t worstLog = 0, worstExp = 0;
    for (std::uint64_t i = 0; i < 200'000; ++i) {
        // Spread over every binade, subnormals included.
        const double x = std::ldexp(1 + r.Uniform(i, 0), static_cast<int>(r.Bits(i, 1) % 2098) - 1074);
        worstLog = std::max(worstLog, UlpDistance(PortableLog(x), std::log(x)));
        // Arguments in (−700, 700), inside the range where exp neither overflows nor underflows to
        // zero.
        const double y = (r.Uniform(i, 2) - 0.5) * 1400;
        // Only results at or above the smallest normal double are compared for exp.
        if (std::exp(y) > 0x1p-1022) worstExp = std::max(worstExp, UlpDistance(PortableExp(y), std::exp(y)));
    }
    EXPECT_LE(worstLog, 2);
    EXPECT_LE(worstExp, 2);
    EXPECT_EQ(PortableLog(1), 0);
    EXPECT_EQ(PortableExp(0), 1);
    // At the edges: log 0 is −∞ and a negative argument gives NaN. exp(710) overflows to +∞, and
    // exp(−746) underflows to 0.
    EXPECT_EQ(PortableLog(0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(PortableLog(-1)));
    EXPECT_EQ(PortableExp(710), std::numeric_limits<double>::infinity());
    EXPECT_EQ(PortableExp(-746), 0);
}

TEST(PortableMath, NormalQuantileInvertsTheDistributionFunction) {
    EXPECT_EQ(NormalQuantile(0.5), 0);
    // kZ95 must equal Φ⁻¹(0.975) to within 1e-15.
    EXPECT_NEAR(NormalQuantile(0.975), kZ95, 1e-15);
    EXPECT_NEAR(NormalQuantile(NormalCdf(1)), 1, 1e-15);
    // Across the three pieces of the approximation, into the deepest tail a uniform reaches.
    for (double near : {0x1p-53, 1e-15, 1e-11, 1e-6, 0.001, 0.05, 0.074, 0.076, 0.2, 0.5 - 0x1p-40}) {
        // On the generator's grid of 2^-53, where 1 − p is exact.
        const double p = std::ldexp(std::round(std::ldexp(near, 53)), -53);
        SCOPED_TRACE(p);
        const double z = NormalQuantile(p);
        // A relative check, because deep in the tail an absolute error bound on Φ(z) would accept
        // almost anything.
        EXPECT_NEAR(NormalCdf(z) / p, 1, 1e-13);
        // The upper half must mirror the lower exactly, not just approximately.
        EXPECT_EQ(NormalQuantile(1 - p), -z);
    }
    // The open interval's ends, which the generator never produces, give NaN.
    EXPECT_TRUE(std::isnan(NormalQuantile(0)));
    EXPECT_TRUE(std::isnan(NormalQuantile(1)));
}

// ---------------------------------------------------------------------------------------------
// Distributions

TEST(Distribution, ReadsTheThreeForms) {
    Distribution d;
    // The text is KIND:A:B. An empty optional means success; otherwise it holds the message.
    ASSERT_FALSE(ParseDistribution("lognormal:10:3", d));
    EXPECT_EQ(d.kind, Distribution::Kind::Lognormal);
    EXPECT_EQ(d.a, 10);
    EXPECT_EQ(d.b, 3);
    ASSERT_FALSE(ParseDistribution("normal:-2.5:0", d));
    EXPECT_EQ(d.kind, Distribution::Kind::Normal);
    EXPECT_EQ(d.a, -2.5);
    // Spaces before a number and a leading "+" with no integer digits are accepted.
    ASSERT_FALSE(ParseDistribution("uniform: 1e-3:+.5", d));
    EXPECT_EQ(d.kind, Distribution::Kind::Uniform);
    EXPECT_EQ(d.a, 1e-3);
    EXPECT_EQ(d.b, 0.5);
}

TEST(Distribution, BadTextIsToldInRussian) {
    const struct {
        const char *text, *message;
    } cases[] = {
        {"", "распределение задается как lognormal:МЕДИАНА:МНОЖИТЕЛЬ, normal:СРЕДНЕЕ:СТ.ОТКЛ. или uniform:ОТ:ДО"},
        {"lognormal", "распределение задается как"},
        {"gauss:1:2", "неизвестное распределение «gauss»; распределение задается как"},
        {"Normal:1:2", "неизвестное распределение «Normal»"},
        {"normal:1", "у распределения normal два числа"},
        {"normal:1:2:3", "у распределения normal два числа"},
        {"normal:1,5:2", "«1,5» не является числом"},
        {"uniform:0:", "«» не является числом"},
        {"uniform:inf:1", "«inf» не является числом"},
        {"uniform:nan:1", "«nan» не является числом"},
        {"uniform:--1:1", "«--1» не является числом"},
        {"uniform:0x10:1", "«0x10» не является числом"},
        {"uniform:1e400:1", "«1e400» вне диапазона чисел"},
        {"lognormal:0:2", "медиана логнормального распределения должна быть больше нуля"},
        {"lognormal:-1:2", "медиана логнормального распределения должна быть больше нуля"},
        {"lognormal:1:0.5",
         "множитель логнормального распределения (84-й процентиль к медиане) должен быть не меньше 1"},
        {"normal:0:-1", "стандартное отклонение нормального распределения не может быть отрицательным"},
        {"uniform:2:1", "у равномерного распределения ОТ не может быть больше ДО"},
        // The farthest samples would be infinity or a zero in place of a tiny value.
        {"lognormal:10:1e300", "у распределения lognormal такой разброс, что испытания выходят за пределы чисел"},
        {"lognormal:1e-300:1e10", "у распределения lognormal такой разброс"},
        {"normal:1e308:1e308", "у распределения normal такой разброс"},
        {"gau\xFF\x1B[2J:1:2", "неизвестное распределение «gau\xEF\xBF\xBD\\x1B[2J»"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Distribution d;
        // Preset so that a failed parse can be seen to leave the output untouched.
        d.a = 42;
        const auto problem = ParseDistribution(c.text, d);
        ASSERT_TRUE(problem);
        // rfind starting at position 0 matches only at the start, so each expected message is a
        // prefix of the actual one.
        EXPECT_EQ(problem->rfind(c.message, 0), 0u) << *problem;
        EXPECT_EQ(d.a, 42);  // left as it was
    }
}

TEST(Distribution, DrawsByTheInverseDistributionFunction) {
    const Distribution logn{Distribution::Kind::Lognormal, 10, 3};
    // Lognormal with median a and factor b draws a·b^z with z = Φ⁻¹(u). z = 0 gives 10, z = 1
    // gives 10·3 = 30, and z = −2 gives 10/9.
    EXPECT_EQ(logn.Draw(0.5), 10);
    EXPECT_NEAR(logn.Draw(NormalCdf(1)), 30, 1e-12);
    EXPECT_NEAR(logn.Draw(NormalCdf(-2)), 10.0 / 9, 1e-13);
    const Distribution normal{Distribution::Kind::Normal, 5, 2};
    // Normal draws a + b·Φ⁻¹(u). Here that is 5 + 2·kZ95.
    EXPECT_NEAR(normal.Draw(0.975), 5 + 2 * kZ95, 1e-14);
    const Distribution uniform{Distribution::Kind::Uniform, -1, 3};
    // Uniform draws a + (b − a)·u. Here −1 + 4·0.25 = 0.
    EXPECT_EQ(uniform.Draw(0.25), 0);
    // Here b − a = 2.5e308 would itself overflow a double. Draws must still stay finite and inside
    // the bounds, with the midpoint near 0.25e308.
    const Distribution wide{Distribution::Kind::Uniform, -1e308, 1.5e308};
    EXPECT_GE(wide.Draw(0x1p-53), -1e308);
    EXPECT_NEAR(wide.Draw(0.5), 0.25e308, 1e293);
    EXPECT_LE(wide.Draw(1 - 0x1p-53), 1.5e308);
    // With a spread of 0, even the most extreme uniform gives exactly the mean.
    const Distribution point{Distribution::Kind::Normal, 4, 0};
    EXPECT_EQ(point.Draw(0x1p-53), 4);
}

// ---------------------------------------------------------------------------------------------
// Statistics

TEST(SampleStats, PercentilesInterpolateBetweenOrderStatistics) {
    const struct {
        std::vector<double> values;
        double p, expected;
    } cases[] = {
        {{4, 1, 3, 2}, 50, 2.5},
        {{4, 1, 3, 2}, 0, 1},
        {{4, 1, 3, 2}, 100, 4},
        {{4, 1, 3, 2}, 1, 1.03},
        {{4, 1, 3, 2}, 95, 3.85},
        {{7}, 99, 7},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 5, 1.5},
    };
    for (auto c : cases) EXPECT_DOUBLE_EQ(Percentile(c.values, c.p), c.expected);
    std::vector<double> none;
    // With no values there is no percentile, only NaN.
    EXPECT_TRUE(std::isnan(Percentile(none, 50)));
}

TEST(SampleStats, MeanAndDeviationAreAccurateFarFromZero) {
    // Large offsets cancel in a naive sum of squares; the two passes with compensation do not.
    std::vector<double> v;
    // Alternating 1e9 − 1 and 1e9 + 1 give a mean of exactly 1e9, and a sum of squared deviations
    // of 1000. With the n − 1 divisor, the deviation is √(1000/999).
    for (int i = 0; i < 1000; ++i) v.push_back(1e9 + (i % 2 ? 1 : -1));
    const ValueStats s = Summarize(v);
    EXPECT_EQ(s.count, 1000u);
    EXPECT_EQ(s.mean, 1e9);
    EXPECT_DOUBLE_EQ(s.sd, std::sqrt(1000.0 / 999));
    EXPECT_EQ(s.min, 1e9 - 1);
    EXPECT_EQ(s.max, 1e9 + 1);
    std::vector<double> one{3};
    // A single value has no sample deviation, since n − 1 is 0.
    EXPECT_TRUE(std::isnan(Summarize(one).sd));

    // Values near the largest double: the sums overflow, the moments do not.
    std::vector<double> huge{1.5e308, 1.7e308, 1.6e308, -1e308};
    const ValueStats h = Summarize(huge);
    EXPECT_DOUBLE_EQ(h.mean, 0.95e308);
    EXPECT_NEAR(h.sd / 1e308, std::sqrt((0.55 * 0.55 + 0.75 * 0.75 + 0.65 * 0.65 + 1.95 * 1.95) / 3), 1e-12);
}

TEST(SampleStats, WilsonIntervalMatchesPublishedValues) {
    // Newcombe (1998), Statistics in Medicine 17, 857–872, table I, the score method.
    const struct {
        std::uint64_t hits, of;
        double low, high;
    } cases[] = {{81, 263, 0.2553, 0.3662}, {15, 148, 0.0624, 0.1605}, {0, 20, 0.0, 0.1611}, {1, 29, 0.0061, 0.1718}};
    for (const auto &c : cases) {
        const Proportion p = WilsonInterval(c.hits, c.of);
        EXPECT_NEAR(p.low, c.low, 5e-5) << c.hits << "/" << c.of;
        EXPECT_NEAR(p.high, c.high, 5e-5) << c.hits << "/" << c.of;
        // The point estimate is the plain ratio of hits to trials.
        EXPECT_DOUBLE_EQ(p.estimate, static_cast<double>(c.hits) / c.of);
    }
    // All 20 of 20 mirrors 0 of 20: the low end is 1 − 0.1611, and the high end is exactly 1.
    const Proportion all = WilsonInterval(20, 20);
    EXPECT_NEAR(all.low, 1 - 0.1611, 5e-5);
    EXPECT_EQ(all.high, 1);
    // With no trials, the estimate is 0/0 (NaN) and the interval is the whole of [0, 1].
    const Proportion none = WilsonInterval(0, 0);
    EXPECT_TRUE(std::isnan(none.estimate));
    EXPECT_EQ(none.low, 0);
    EXPECT_EQ(none.high, 1);
}

// ---------------------------------------------------------------------------------------------
// The Monte Carlo study

TEST(MonteCarlo, ReadsVariationsAndThresholds) {
    std::vector<Variation> vary;
    // Comma-separated NAME=DISTRIBUTION pairs. field->member is a pointer to the DamParams member
    // being varied.
    ASSERT_FALSE(ParseVariations("BodyK=lognormal:10:3,Layer1K=uniform:1:20", vary));
    ASSERT_EQ(vary.size(), 2u);
    EXPECT_EQ(vary[0].field->member, &DamParams::BodyK);
    EXPECT_EQ(vary[1].dist.kind, Distribution::Kind::Uniform);
    // A second call appends to what is already there rather than replacing it.
    ASSERT_FALSE(ParseVariations("DownLevel=normal:0.5:0.1", vary));  // appends
    EXPECT_EQ(vary.size(), 3u);

    const struct {
        const char *text, *message;
    } bad[] = {
        {"BodyK", "изменяемые параметры задаются как ИМЯ=РАСПРЕДЕЛЕНИЕ[,ИМЯ=РАСПРЕДЕЛЕНИЕ…]"},
        {"CrestWidth=normal:5:1,", "изменяемые параметры задаются как"},
        {"Bodyk=normal:1:1", "неизвестный параметр «Bodyk»; изменяемые параметры задаются как"},
        {"BodyK=normal:1:1", "параметр BodyK задан дважды"},
        {"CrestWidth=normal:5:1,CrestWidth=normal:5:1", "параметр CrestWidth задан дважды"},
        {"CrestWidth=normal:5:-1", "CrestWidth: стандартное отклонение нормального распределения не может быть"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.text);
        const auto problem = ParseVariations(c.text, vary);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->rfind(c.message, 0), 0u) << *problem;
        // A failed call appends nothing, even when earlier pairs in the same text were valid.
        EXPECT_EQ(vary.size(), 3u);
    }

    ExceedQuery q;
    ASSERT_FALSE(ParseExceed("QTotal>12.5", q));
    // Results are numbered in the order the message lists them, so QTotal is 4. In the same way, 0
    // is ExitHeight and 2 is QBody, which later tests rely on.
    EXPECT_EQ(q.result, 4u);
    EXPECT_EQ(q.threshold, 12.5);
    EXPECT_EQ(ParseExceed("QTotal", q),
              "порог задается как ИМЯ>ЗНАЧЕНИЕ, где ИМЯ — один из результатов ExitHeight, EntryHeight, QBody, QFound, "
              "QTotal");
    EXPECT_EQ(ParseExceed("PlotXmax>1", q)->rfind("неизвестный результат «PlotXmax»; порог задается как", 0), 0u);
    EXPECT_EQ(ParseExceed("QBody>много", q), "«много» не является числом");
}

TEST(MonteCarlo, RefusesAStudyThatCannotRun) {
    const struct {
        int type;
        const char *vary;
        std::uint64_t count;
        const char *message;
    } cases[] = {
        {0, "BodyK=normal:1:1", 10, "тип плотины должен быть целым числом от 1 до 7"},
        {3, "", 10, "не задан ни один изменяемый параметр"},
        {3, "CutoffK=normal:1:1", 10, "параметр CutoffK не используется плотиной типа 3"},
        {1, "Layer1K=normal:1:1", 10, "параметр Layer1K не используется плотиной типа 1"},
        {3, "BlanketLength=normal:1:1", 10, "параметр BlanketLength не используется плотиной типа 3"},
        {3, "BodyK=normal:1:1", 0, "число испытаний должно быть от 1 до 10000000"},
        {3, "BodyK=normal:1:1", kMaxMonteCarloSamples + 1, "число испытаний должно быть от 1 до 10000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        MonteCarloStudy study;
        study.base = testdam::DefaultDam(c.type);
        study.count = c.count;
        // An empty text is not parsed, so the case with no variations reaches the check with an
        // empty list.
        if (*c.vary) {
            ASSERT_FALSE(ParseVariations(c.vary, study.vary));
        }
        // CheckMonteCarlo returns the message, and RunMonteCarlo throws std::invalid_argument
        // carrying exactly the same text.
        EXPECT_EQ(CheckMonteCarlo(study), c.message);
        EXPECT_THAT([&] { RunMonteCarlo(study); }, ThrowsMessage<std::invalid_argument>(StrEq(c.message)));
    }
    MonteCarloStudy twice = DefaultStudy(3, "BodyK=normal:1:1", 10);
    // Appended directly, bypassing the parser, so that CheckMonteCarlo's own duplicate check is
    // what answers.
    twice.vary.push_back(twice.vary[0]);
    EXPECT_EQ(CheckMonteCarlo(twice), "параметр BodyK задан дважды");
}

TEST(MonteCarlo, ASamplesDrawOfAnInputDependsOnTheSeedTheSampleAndThatInputOnly) {
    const MonteCarloStudy one = DefaultStudy(3, "BodyK=lognormal:10:3", 1);
    const MonteCarloStudy both = DefaultStudy(3, "Layer1K=uniform:1:20,BodyK=lognormal:10:3", 1);
    const SampleRandom random(one.seed);
    for (std::uint64_t i : {0, 1, 999'999}) {
        // Layer1K comes first in `both`, yet BodyK must come out the same. Its draw depends on the
        // seed, the sample and BodyK's own draw index, not on its position in the list.
        const DamParams a = DrawSample(one, random, i), b = DrawSample(both, random, i);
        EXPECT_EQ(a.BodyK, b.BodyK);
        // An input that is not varied keeps the base dam's value.
        EXPECT_EQ(a.Layer1K, 10);  // the base's
        EXPECT_NE(b.Layer1K, 10);
        // The draw index of an input is fixed by the input itself: BodyK always reads uniform (i,
        // 6).
        EXPECT_EQ(a.BodyK, one.vary[0].dist.Draw(random.Uniform(i, 6)));  // BodyK is input 6
    }
    EXPECT_NE(DrawSample(one, random, 0).BodyK, DrawSample(one, random, 1).BodyK);
    EXPECT_NE(DrawSample(one, random, 0).BodyK, DrawSample(one, SampleRandom(8), 0).BodyK);
}

TEST(MonteCarlo, SameSamplesAndSummaryOnOneThreadAndOnSeveral) {
    // Heads of up to 3000 m, crests of up to 10^298 m and permeabilities near the largest double:
    // computed dams, heads too large for the search, overflows and dams without a picture, mixed.
    MonteCarloStudy study = DefaultStudy(3,
                                         "UpLevel=uniform:500:3000,DamHeight=uniform:3000:3001,CrestWidth=lognormal:1:"
                                         "1e36,BodyK=uniform:1:9e301,Layer1K=lognormal:10:3",
                                         3000);
    // Each pair is {result index, threshold}: QTotal above 1e5 and ExitHeight above 100.
    study.exceed = {{4, 1e5}, {0, 100}};
    auto run = [&](int threads, std::vector<MonteCarloSample> &samples) {
        study.threads = threads;
        // The callback sees every sample in index order. Returning true lets the study continue.
        return RunMonteCarlo(study, [&](const MonteCarloSample &s) {
            samples.push_back(s);
            return true;
        });
    };
    std::vector<MonteCarloSample> oneSamples, manySamples;
    // The three-thread run must agree with the one-thread run bit for bit, in samples and summary
    // alike.
    const MonteCarloSummary one = run(1, oneSamples), many = run(3, manySamples);
    ASSERT_EQ(oneSamples.size(), 3000u);
    ASSERT_EQ(manySamples.size(), 3000u);
    int noPicture = 0;
    for (std::size_t i = 0; i < oneSamples.size(); ++i) {
        const MonteCarloSample &a = oneSamples[i], &b = manySamples[i];
        ASSERT_EQ(a.index, i);
        ASSERT_EQ(b.index, i);
        ASSERT_EQ(a.outcome, b.outcome);
        ASSERT_EQ(a.message, b.message);
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bits are the point (no padding)
        ASSERT_EQ(std::memcmp(&a.res, &b.res, sizeof a.res), 0)
            << i;  // NOLINT(bugprone-suspicious-memory-comparison): the bits, -0 and NaN included, are what must match
        // Compares every input field bitwise through its pointer to member, so each thread layout
        // must have drawn identical dams.
        for (const InputField &f : kInputFields) ASSERT_TRUE(SameBits(a.dam.*f.member, b.dam.*f.member)) << i;
        // Counts dams without a picture to show the inputs actually reach that outcome.
        noPicture += a.outcome == DamOutcome::NoPicture;
    }
    EXPECT_GT(noPicture, 0);
    EXPECT_EQ(one.samples, 3000u);
    EXPECT_EQ(one.computed, many.computed);
    EXPECT_GT(one.computed, 0u);
    // Some samples, but not all, are computed, so both paths are exercised.
    EXPECT_LT(one.computed, 3000u);
    for (std::size_t k = 0; k < kStudyResultCount; ++k) {
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bits are the point (no padding)
        EXPECT_EQ(std::memcmp(&one.results[k], &many.results[k], sizeof one.results[k]), 0)
            << k;  // NOLINT(bugprone-suspicious-memory-comparison): the bits, -0 and NaN included, are what must match
        // Each result's statistics count only the computed samples.
        EXPECT_EQ(one.results[k].count, one.computed);
    }
    ASSERT_EQ(one.failures.size(), many.failures.size());
    for (std::size_t k = 0; k < one.failures.size(); ++k) {
        EXPECT_EQ(one.failures[k].message, many.failures[k].message);
        EXPECT_EQ(one.failures[k].count, many.failures[k].count);
    }
    ASSERT_EQ(one.exceed.size(), 2u);
    EXPECT_EQ(one.exceed[0].probability.hits, many.exceed[0].probability.hits);
    // Exceedance is a share of the computed samples, not of all samples.
    EXPECT_EQ(one.exceed[1].probability.of, one.computed);
}

TEST(MonteCarlo, FailuresAreGroupedByTheirMessageMostFrequentFirst) {
    const MonteCarloStudy study =
        DefaultStudy(3, "UpLevel=uniform:500:3000,DamHeight=uniform:3000:3001,BodyK=uniform:1:9e301", 2000);
    std::uint64_t refusedOrFaulted = 0;
    const MonteCarloSummary s = RunMonteCarlo(study, [&](const MonteCarloSample &sample) {
        // Counts the outcomes whose results are not known. A dam without a picture still counts as
        // computed, since the two tallies sum to the sample count.
        refusedOrFaulted += !ResultsKnown(sample.outcome);
        return true;
    });
    ASSERT_EQ(s.failures.size(), 2u);
    // Permeabilities near the largest double overflow the discharge more often than the head stops
    // the search.
    EXPECT_EQ(s.failures[0].message, "Floating point overflow");
    EXPECT_EQ(s.failures[1].message, kHeadTooLargeMessage);
    EXPECT_GT(s.failures[0].count, s.failures[1].count);
    EXPECT_EQ(s.failures[0].count + s.failures[1].count, refusedOrFaulted);
    EXPECT_EQ(s.computed + refusedOrFaulted, 2000u);
    // The share not computed is the not-computed count over all 2000 samples.
    EXPECT_DOUBLE_EQ(s.NotComputedShare(), refusedOrFaulted / 2000.0);

    // The input form's refusal is a failure too, and no result has statistics then.
    const MonteCarloSummary refused = RunMonteCarlo(DefaultStudy(3, "Layer2Thick=normal:0:1", 50));
    ASSERT_EQ(refused.failures.size(), 1u);
    EXPECT_EQ(refused.failures[0].message, "Ошибка ввода данных второго слоя!");
    EXPECT_EQ(refused.failures[0].count, 50u);
    EXPECT_EQ(refused.NotComputedShare(), 1);
    // With nothing computed, QBody's statistics are NaN.
    EXPECT_TRUE(std::isnan(refused.results[2].percentiles[2]));
}

TEST(MonteCarlo, PercentilesOfALognormalPassedStraightThrough) {
    // The body discharge of a dam on an impervious base is linear in BodyK, and the exit height
    // does not depend on it: QBody = c · BodyK. So QBody is lognormal with median c · 10 and
    // factor 1.5, and its percentile p is c · 10 · 1.5^Φ⁻¹(p).
    DamParams unit = testdam::DefaultDam(1, [](DamParams &d) { d.BodyK = 1; });
    SeepageResults res;
    std::string message;
    ASSERT_EQ(RunDam(unit, res, false, message), DamOutcome::Computed);
    const double c = res.QBody;

    const std::uint64_t n = 100'000;
    // σ = ln 1.5 ≈ 0.405.
    const double median = 10, factor = 1.5, sigma = std::log(factor);
    MonteCarloStudy study = DefaultStudy(1, "BodyK=lognormal:10:1.5", n);
    // Thresholds on QBody at its median c·10 and its 84th percentile c·15.
    study.exceed = {{2, c * median}, {2, c * median * factor}};
    const MonteCarloSummary s = RunMonteCarlo(study);
    ASSERT_EQ(s.computed, n);
    const ValueStats &q = s.results[2];
    for (std::size_t k = 0; k < kPercentiles.size(); ++k) {
        const double p = kPercentiles[k] / 100, z = NormalQuantile(p);
        // Four standard errors of a sample percentile: √(p(1 − p)/n) / density, in z, times σ.
        const double tolerance =
            4 * std::sqrt(p * (1 - p) / n) / (std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi)) * sigma;
        // ln(percentile / median) of a lognormal is z·σ.
        EXPECT_NEAR(std::log(q.percentiles[k] / (c * median)), z * sigma, tolerance) << kPercentiles[k];
    }
    // A lognormal's mean is median·e^{σ²/2}, and its deviation is mean·√(e^{σ²} − 1).
    const double mean = c * median * std::exp(sigma * sigma / 2);
    const double sd = mean * std::sqrt(std::exp(sigma * sigma) - 1);
    // Within four standard errors of the mean.
    EXPECT_NEAR(q.mean / mean, 1, 4 * sd / mean / std::sqrt(n));
    EXPECT_NEAR(q.sd / sd, 1, 0.02);
    // The exit height and the entry height are the same for every sample.
    EXPECT_EQ(s.results[0].min, s.results[0].max);
    // Percentile index 0 of EntryHeight is UpLevel, as is every sample's.
    EXPECT_EQ(s.results[1].percentiles[0], unit.UpLevel);

    // Exceedance of the median and of the 84th percentile: ½ and 1 − Φ(1), inside their intervals.
    ASSERT_EQ(s.exceed.size(), 2u);
    // Expected shares are 0.5 and 1 − Φ(1) ≈ 0.159.
    for (const auto &[e, expected] : {std::pair{s.exceed[0], 0.5}, std::pair{s.exceed[1], 1 - NormalCdf(1)}}) {
        EXPECT_EQ(e.probability.of, n);
        EXPECT_LT(e.probability.low, expected);
        EXPECT_GT(e.probability.high, expected);
        // At n = 100000 the 95% interval around 0.5 is about 2·1.96·√(0.25/n) ≈ 0.0062 wide.
        EXPECT_LT(e.probability.high - e.probability.low, 0.007);
    }
}

TEST(MonteCarlo, TheCallbackCanStopTheStudy) {
    for (int threads : {1, 2}) {
        MonteCarloStudy study = DefaultStudy(3, "BodyK=lognormal:10:3", 5000);
        study.threads = threads;
        std::uint64_t heard = 0;
        // The callback returns false on its tenth call, since heard becomes 10 and 10 < 10 is
        // false.
        const MonteCarloSummary s = RunMonteCarlo(study, [&](const MonteCarloSample &) { return ++heard < 10; });
        EXPECT_TRUE(s.stopped);
        EXPECT_EQ(heard, 10u);
        // The summary covers only the delivered samples, even when two threads may already have
        // later ones in flight.
        EXPECT_EQ(s.samples, 10u);
        // Statistics for result 2 (QBody) count the same ten samples.
        EXPECT_EQ(s.results[2].count, 10u);
    }
}
