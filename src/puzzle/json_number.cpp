#include "puzzle/json_number.h"

#include <cstdint>

extern "C" double tavik_json_number(const char* text, char** end) {
    const char* at = text;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') ++at;
    uint64_t digits = 0;
    int scale = 0;  // the power of ten `digits` stands at
    bool any = false;
    // Digits past the 19th that uint64_t holds only move the scale.
    const auto take = [&](char c, bool fraction) {
        any = true;
        if (digits < 1000000000000000000u) {
            digits = digits * 10 + uint64_t(c - '0');
            if (fraction) --scale;
        } else if (!fraction) {
            ++scale;
        }
    };
    for (; *at >= '0' && *at <= '9'; ++at) take(*at, false);
    if (*at == '.')
        for (++at; *at >= '0' && *at <= '9'; ++at) take(*at, true);
    if (!any) {
        if (end) *end = const_cast<char*>(text);
        return 0;
    }
    if (*at == 'e' || *at == 'E') {
        const char* exponent = at + 1;
        const bool down = *exponent == '-';
        if (*exponent == '-' || *exponent == '+') ++exponent;
        if (*exponent >= '0' && *exponent <= '9') {
            int e = 0;
            for (; *exponent >= '0' && *exponent <= '9'; ++exponent)
                if (e < 100000) e = e * 10 + (*exponent - '0');
            scale += down ? -e : e;
            at = exponent;
        }
    }
    if (end) *end = const_cast<char*>(at);
    // A fraction of zeros ("3.00") leaves a whole number: taken exactly.
    while (scale < 0 && digits != 0 && digits % 10 == 0) {
        digits /= 10;
        ++scale;
    }
    double value = double(digits);
    if (digits == 0) scale = 0;
    for (; scale > 0 && value < 1e300; --scale) value *= 10;
    if (scale > 0) value *= 1e300 * 1e300;  // beyond any double: infinity
    for (; scale < 0 && value > 0; ++scale) value /= 10;
    return negative ? -value : value;
}
