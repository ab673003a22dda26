#pragma once
// The number conversion cJSON is built with for the page (strtod's place):
// the C library's strtod, correctly rounded for every number, brings its
// 128-bit float arithmetic into the wasm (7.3 KB gzipped), where the
// readers need whole numbers exact and others only told apart from them.

extern "C" {
// Reads a JSON number's text from `text` as strtod does, with `end` set
// past it (to `text` when there is none). Whole numbers of up to 19 digits
// (with no fraction, or a fraction of zeros, or an exponent that keeps them
// whole) are exact; others are within a few units of the last place.
double tavik_json_number(const char* text, char** end);
}
