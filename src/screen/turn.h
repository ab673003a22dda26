#pragma once
// The cosine and sine of a whole number of degrees, as the drawing macros
// turn their steps.

namespace tavik {

struct Turn {
    double cos = 1, sin = 0;
};

// For any whole number of degrees. Quarter turns are exact (0, 1 and -1);
// any other angle is brought into the first half quadrant exactly, in whole
// degrees, where the series are summed, within an ulp or two of the
// nearest double. A library's cosine and sine take any double, and their
// argument reduction would be most of what the page downloads of them.
Turn turn_of(int degrees);

}  // namespace tavik
