#include "screen/turn.h"

#include <numbers>

namespace tavik {

namespace {

// sin x and cos x for 0 <= x <= pi / 4, their series summed from the
// innermost term out (the first left out, x^19 / 19!, is below 1e-19).
double sine(double x) {
    const double x2 = x * x;
    double t = 1;
    for (int n = 8; n >= 1; --n) t = 1 - x2 * t / double((2 * n) * (2 * n + 1));
    return x * t;
}

double cosine(double x) {
    const double x2 = x * x;
    double t = 1;
    for (int n = 9; n >= 1; --n) t = 1 - x2 * t / double((2 * n - 1) * (2 * n));
    return t;
}

}  // namespace

Turn turn_of(int degrees) {
    const int d = (degrees % 360 + 360) % 360;
    const int quadrant = d / 90, within = d % 90;
    // Within the quadrant, an angle past its middle is the complement's
    // cosine and sine the other way round.
    const bool past = within > 45;
    const double x = double(past ? 90 - within : within) * std::numbers::pi / 180.0;
    double c = within == 0 ? 1 : cosine(x), s = within == 0 ? 0 : sine(x);
    if (past) {
        const double t = c;
        c = s;
        s = t;
    }
    switch (quadrant) {
        case 1:
            return {-s, c};
        case 2:
            return {-c, -s};
        case 3:
            return {s, -c};
        default:
            return {c, s};
    }
}

}  // namespace tavik
