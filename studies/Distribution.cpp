// Drawing from a distribution and reading one from text.
#include "Distribution.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "PortableMath.h"
#include "QuotedText.h"

namespace studies {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ReadPlainNumber(std::string_view text, std::string &problem) {
    std::string_view rest = text;
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // from_chars would also take "inf", "nan" and a second sign: only digits or a point may start.
    double value = 0;
    std::from_chars_result res{rest.data(), std::errc::invalid_argument};
    if (!rest.empty() && (IsDigit(rest.front()) || rest.front() == '.'))
        res = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    if (res.ptr != rest.data() + rest.size() || res.ec == std::errc::invalid_argument) {
        problem = QuotedText(text) + " не является числом";
        return std::nullopt;
    }
    if (res.ec == std::errc::result_out_of_range || !std::isfinite(value)) {
        problem = QuotedText(text) + " вне диапазона чисел";
        return std::nullopt;
    }
    return negative ? -value : value;
}

double Distribution::Draw(double u) const {
    switch (kind) {
    case Kind::Lognormal:
        return a * PortableExp(NormalQuantile(u) * PortableLog(b));
    case Kind::Normal:
        return a + b * NormalQuantile(u);
    case Kind::Uniform: {
        const double span = b - a;
        // Halved when the span itself is beyond the doubles; the value is not.
        const double v = std::isfinite(span) ? a + u * span : (a / 2 + u * (b / 2 - a / 2)) * 2;
        return std::fmin(std::fmax(v, a), b);
    }
    }
    return a;
}

std::optional<std::string> ParseDistribution(std::string_view text, Distribution &out,
                                             const NumberReader &readNumber) {
    const std::string usage = std::string("распределение задается как ") + kDistributionForms;
    const std::size_t colon1 = text.find(':');
    if (colon1 == std::string_view::npos) return usage;
    const std::string_view kind = text.substr(0, colon1);
    Distribution d;
    if (kind == "lognormal") d.kind = Distribution::Kind::Lognormal;
    else if (kind == "normal") d.kind = Distribution::Kind::Normal;
    else if (kind == "uniform") d.kind = Distribution::Kind::Uniform;
    else return "неизвестное распределение " + QuotedText(kind) + "; " + usage;
    const std::string_view rest = text.substr(colon1 + 1);
    const std::size_t colon2 = rest.find(':');
    if (colon2 == std::string_view::npos || rest.find(':', colon2 + 1) != std::string_view::npos)
        return "у распределения " + std::string(kind) + " два числа; " + usage;
    std::string problem;
    const auto a = readNumber(rest.substr(0, colon2), problem);
    if (!a) return problem;
    const auto b = readNumber(rest.substr(colon2 + 1), problem);
    if (!b) return problem;
    d.a = *a;
    d.b = *b;
    switch (d.kind) {
    case Distribution::Kind::Lognormal:
        if (!(d.a > 0)) return "медиана логнормального распределения должна быть больше нуля";
        if (!(d.b >= 1)) return "множитель логнормального распределения (84-й процентиль к медиане) должен быть не меньше 1";
        break;
    case Distribution::Kind::Normal:
        if (d.b < 0) return "стандартное отклонение нормального распределения не может быть отрицательным";
        break;
    case Distribution::Kind::Uniform:
        if (d.a > d.b) return "у равномерного распределения ОТ не может быть больше ДО";
        break;
    }
    // The farthest samples the generator can draw must still be numbers: a spread so wide that they
    // come out as infinity, or as a zero in place of a tiny positive value, is no distribution of
    // an input.
    const double lowest = d.Draw(kLowestUniform), highest = d.Draw(kHighestUniform);
    if (!std::isfinite(lowest) || !std::isfinite(highest) ||
        (d.kind == Distribution::Kind::Lognormal && !(lowest > 0)))
        return "у распределения " + std::string(kind) + " такой разброс, что испытания выходят за пределы чисел";
    out = d;
    return std::nullopt;
}

}  // namespace studies
