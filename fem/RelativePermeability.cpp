// The relative permeability's mean over a linear triangle, exactly integrated, with its derivatives.
#include "RelativePermeability.h"

namespace fem {
namespace {

struct Corner {
    double v, dl, dp, dq;
};

// The share l² / ((l − p)(l − q)) of a triangle cut off at the vertex whose value l has the other
// sign than p and q, with its derivatives.
Corner CornerOf(double l, double p, double q) {
    const double a = l - p, b = l - q;
    return {l * l / (a * b), l * (2 * p * q - l * (p + q)) / (a * a * b * b), l * l / (a * a * b), l * l / (a * b * b)};
}

}  // namespace

double PositiveSquareMean(double a, double b, double c, double *gradient) {
    const double v[3] = {a, b, c};
    const int pos = (a > 0) + (b > 0) + (c > 0);
    if (pos == 0) {
        gradient[0] = gradient[1] = gradient[2] = 0;
        return 0;
    }
    // The mean of v² over a linear triangle is (a² + b² + c² + ab + bc + ca) / 6.
    const double whole = (a * a + b * b + c * c + a * b + b * c + c * a) / 6;
    const double wholeGradient[3] = {(2 * a + b + c) / 6, (2 * b + c + a) / 6, (2 * c + a + b) / 6};
    if (pos == 3) {
        for (int i = 0; i < 3; ++i) gradient[i] = wholeGradient[i];
        return whole;
    }
    // The lone vertex: the only positive one, or the only one that is not.
    int lone = 0;
    for (int i = 0; i < 3; ++i)
        if ((v[i] > 0) == (pos == 1)) lone = i;
    const int p = (lone + 1) % 3, q = (lone + 2) % 3;
    const double l = v[lone];
    const Corner k = CornerOf(l, v[p], v[q]);
    // Over the cut-off corner the field falls linearly from l to 0: the mean of its square there is
    // l² / 6.
    const double corner = k.v * l * l / 6;
    double g[3];
    g[lone] = (k.dl * l * l + 2 * k.v * l) / 6;
    g[p] = k.dp * l * l / 6;
    g[q] = k.dq * l * l / 6;
    if (pos == 1) {
        for (int i = 0; i < 3; ++i) gradient[i] = g[i];
        return corner;
    }
    for (int i = 0; i < 3; ++i) gradient[i] = wholeGradient[i] - g[i];
    return whole - corner;
}

double MeanKr(double a, double b, double c, double width, double residualKr, double *gradient) {
    // S(ψ) = (R(ψ + w) − 2·R(ψ) + R(ψ − w)) / 2w² with R(v) = max(v, 0)²: the ramp of width w
    // averaged over a window of width w.
    const double w = width, scale = (1 - residualKr) / (2 * w * w);
    double g1[3], g2[3], g3[3];
    const double s = PositiveSquareMean(a + w, b + w, c + w, g1) - 2 * PositiveSquareMean(a, b, c, g2) +
                     PositiveSquareMean(a - w, b - w, c - w, g3);
    for (int i = 0; i < 3; ++i) gradient[i] = scale * (g1[i] - 2 * g2[i] + g3[i]);
    return residualKr + scale * s;
}

}  // namespace fem
