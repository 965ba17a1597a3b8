// Number texts in the general and fixed formats, strict reading of numbers, and descriptor paths.
#include <gtest/gtest.h>

#include "platform/NumText.h"
#include "platform/SysFile.h"

namespace {

// Sets the process-wide decimal separator that numtext formats and reads with; the destructor
// always puts back ".", not the value the scope replaced, so nested scopes end on "." as well.
struct SeparatorScope {
    explicit SeparatorScope(const char *sep) { numtext::SetDecimalSeparator(sep); }
    ~SeparatorScope() { numtext::SetDecimalSeparator("."); }
};

TEST(NumText, GeneralFormat) {
    SeparatorScope point(".");
    // Plain digits run from 0.0001 up to 1e14, and exponent form starts at 5E-5 and 1E15; at most
    // 15 significant digits are kept, so 123456789012345678 rounds to 1.23456789012346E17.
    const std::pair<double, const char *> cases[] = {
        {0, "0"},
        {2.3, "2.3"},
        {5, "5"},
        {0.07, "0.07"},
        {-12.5, "-12.5"},
        {100, "100"},
        {0.00005, "5E-5"},
        {0.0001, "0.0001"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1e16, "1E16"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1.0 / 3, "0.333333333333333"},
        {-0.000123, "-0.000123"},
        {1e-10, "1E-10"},
    };
    for (const auto &[value, text] : cases) EXPECT_EQ(numtext::FloatToStrG(value), text) << value;
}

TEST(NumText, TickLabelsAreCutToSevenCharacters) {
    SeparatorScope point(".");
    // Digits past seven characters are dropped, not rounded: 42.48046875 gives 42.4804, not
    // 42.4805. The sign and the separator count too, as -1234.5 shows.
    EXPECT_EQ(numtext::TickLabel(42.48046875), "42.4804");
    EXPECT_EQ(numtext::TickLabel(212.40234375), "212.402");
    EXPECT_EQ(numtext::TickLabel(-1234.5678), "-1234.5");
    EXPECT_EQ(numtext::TickLabel(0.00005), "5E-5");
    // Opened while the point scope is still open: both destructors run at the end, comma first,
    // and each restores ".".
    SeparatorScope comma(",");
    EXPECT_EQ(numtext::TickLabel(84.9609375), "84,9609");
}

TEST(NumText, FixedFormatsWithEitherSeparator) {
    {
        SeparatorScope point(".");
        // Spaces on the left pad the text to the width of 10, with three decimals; a wider value
        // is never cut, so 1e12 takes 17 characters.
        EXPECT_EQ(numtext::FormatFixed(2.5, 10, 3), "     2.500");
        EXPECT_EQ(numtext::FormatFixed(123.4567, 10, 3), "   123.457");
        EXPECT_EQ(numtext::FormatFixed(1e12, 10, 3), "1000000000000.000");
    }
    SeparatorScope comma(",");
    EXPECT_EQ(numtext::FormatFixed(1.5, 10, 3) + " м3/сут.", "     1,500 м3/сут.");
    EXPECT_EQ(numtext::FormatFixed(12.5, 6, 3), "12,500");
    EXPECT_EQ(numtext::FormatFixed(3.25, 6, 3), " 3,250");
    EXPECT_EQ(numtext::FloatToStrG(2.3), "2,3");
}

TEST(NumText, ReadingNumbers) {
    SeparatorScope comma(",");
    // The whole text must be one number in the current separator. Surrounding spaces and a bare
    // leading or trailing comma are accepted, while a point, a second comma, overflow, nan, inf
    // and hex are refused.
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"2,5", 2.5},
        {"-2,5", -2.5},
        {"+7", 7},
        {",5", 0.5},
        {"5,", 5},
        {" 12 ", 12},
        {"1E3", 1000},
        {"2.5", std::nullopt},
        {"5-", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1e999", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto &[text, value] : cases) EXPECT_EQ(numtext::StrToFloat(text), value) << text;
    // StrToFloatC reads with "." even while the comma scope is active, and it refuses the comma.
    EXPECT_EQ(numtext::StrToFloatC("2.5"), 2.5);
    EXPECT_EQ(numtext::StrToFloatC("2,5"), std::nullopt);
}

TEST(NumText, NumbersBeyondADoubleAreToldApart) {
    using numtext::NumberText;
    // 1.7976931348623159e308 lies above the largest double and 1e-400 below the smallest
    // subnormal, so both are out of range. 1e-310 is still representable, and a zero mantissa
    // stays zero whatever its exponent.
    const std::pair<const char *, NumberText> cases[] = {
        {"1e309", NumberText::OutOfRange},
        {"-1e309", NumberText::OutOfRange},
        {"1e-400", NumberText::OutOfRange},
        {"1.7976931348623159e308", NumberText::OutOfRange},
        {"1e-310", NumberText::Ok},  // subnormal, still a double
        {"1.7976931348623157e308", NumberText::Ok},
        {"0e999999", NumberText::Ok},
        {"abc", NumberText::NotANumber},
        {"1e", NumberText::NotANumber},
        {"inf", NumberText::NotANumber},
    };
    for (const auto &[text, expected] : cases) {
        // Only the returned kind is compared; the out-parameter is given a defined start.
        double value = -1;
        EXPECT_EQ(numtext::ReadFloatC(text, value), expected) << text;
    }
}

TEST(NumText, ExactTextReadsBack) {
    for (double v : {0.1, 1.0 / 3, 5.977183719, 1e-10, -2.5e300}) {
        // Exact equality: the text has to carry every bit of the double back through StrToFloatC.
        EXPECT_EQ(numtext::StrToFloatC(numtext::ExactText(v)), v);
    }
}

}  // namespace

// Three decimals unless they would read zero for a value that is not: then its first digits.
TEST(NumText, FixedOrSignificant) {
    numtext::SetDecimalSeparator(".");
    const std::pair<double, const char *> cases[] = {
        {12.7234, "12.723"},
        {0, "0.000"},
        {-3333316.534, "-3333316.534"},
        {0.0005, "0.001"},
        {5.97701133e-05, "0.00005977"},
        {-4.4e-04, "-0.0004400"},
        {7.4277e-10, "7.428e-10"},
        {1e-12, "1.000e-12"},
    };
    // 0.0005 still shows in three decimals as 0.001. 5.977e-05 would read 0.000, so four
    // significant digits are shown instead, and 7.4277e-10 goes to exponent form, 7.428e-10.
    for (const auto &[value, text] : cases) EXPECT_EQ(numtext::FixedOrSignificant(value, 3, 4), text) << value;
    numtext::SetDecimalSeparator(",");
    EXPECT_EQ(numtext::FixedOrSignificant(5.97701133e-05, 3, 4), "0,00005977");
    // FullText keeps every digit in exponent form and uses the current separator.
    EXPECT_EQ(numtext::FullText(5.97701133e-05), "5,97701133e-05");
    numtext::SetDecimalSeparator(".");
}

// A path that names one of the process's own descriptors: its number in digits alone, read by the
// number grammar; any other shape of it names no descriptor.
TEST(OwnDescriptor, ReadsTheNumberOfADescriptorPath) {
    const struct {
        const char *path;
        int fd;
    } cases[] = {
        {"/dev/fd/1", 1},     {"/dev/fd/2", 2},           {"/dev/fd/01", 1},   {"/proc/self/fd/1", 1},
        {"/dev/stdout", 1},   {"/dev/fd/+1", -1},         {"/dev/fd/1.0", -1}, {"/dev/fd/1e0", -1},
        {"/dev/fd/ 1", -1},   {"/dev/fd/", -1},           {"/dev/fd/-1", -1},  {"/dev/fd/1234567890", -1},
        {"/dev/fd/99999", -1}, {"/tmp/fd/1", -1},
    };
    // Leading zeros are accepted ("01"), but a sign, a fraction, an exponent, a space or an empty
    // number gives -1, as do 99999 and 1234567890.
    for (const auto &c : cases) EXPECT_EQ(OwnDescriptor(c.path), c.fd) << c.path;
}
