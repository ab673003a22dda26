#include "screen/text.h"

#include <algorithm>
#include <cstdlib>

namespace tavik::text {

std::string chr(int n) {
    return std::string(1, static_cast<char>(static_cast<unsigned char>(n)));
}

int code_of(std::string_view t) {
    return t.empty() ? 0 : static_cast<unsigned char>(t.front());
}

std::string repeat(int n, int c) {
    return std::string(static_cast<size_t>(std::max(n, 0)),
                       static_cast<char>(static_cast<unsigned char>(c)));
}

std::string upper(std::string_view t) {
    std::string out(t);
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    }
    return out;
}

int position(std::string_view hay, std::string_view needle) {
    const size_t at = hay.find(needle);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string part(std::string_view t, int start, int n) {
    if (start < 1 || n <= 0 || static_cast<size_t>(start) > t.size()) return {};
    return std::string(t.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(n)));
}

std::string join(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
}

std::string shortened(std::string_view t, size_t width) {
    if (t.size() <= width) return std::string(t);
    if (width < 3) return std::string(width, '.');
    size_t cut = t.rfind(' ', width - 3);
    if (cut == std::string_view::npos || cut < width / 2) cut = width - 3;
    return std::string(t.substr(0, cut)) + "...";
}

int compare(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string number_form(int16_t n) {
    const std::string digits = std::to_string(std::abs(int(n)));
    return (n < 0 ? "-" : " ") + digits + " ";
}

std::string two_place_form(int16_t n) {
    std::string out = std::to_string(int(n));
    if (out.size() < 2) out.insert(0, 2 - out.size(), ' ');
    return out;
}

}  // namespace tavik::text
