#include "platform/window_layout.h"

#include <algorithm>
#include <cstdint>

#include "screen/screen.h"

namespace tavik {

namespace {

// The largest scale whose window, with the title bar's room, fits `usable`;
// 0 when not even the screen's own size does.
int largest_fitting(const Rect& usable) {
    return std::max(0, std::min(usable.width() / screen_width,
                                (usable.height() - title_bar_room) / screen_height));
}

// The start of a length `size` centred in [first, first + room), or `first`
// when it does not fit.
int centred(int first, int room, int size) {
    return first + std::max(0, (room - size) / 2);
}

}  // namespace

WindowPlacement place_window(int asked, const Rect& usable) {
    const int fitting = largest_fitting(usable);
    WindowPlacement p;
    if (asked <= 0) {
        p.scale = std::max(1, fitting);
    } else if (asked > std::max(1, fitting)) {
        p.scale = std::max(1, fitting);
        p.lowered = true;
    } else {
        p.scale = asked;
    }
    const int width = screen_width * p.scale, height = screen_height * p.scale;
    // The title bar's room and the window, as one block.
    const int left = centred(usable.left, usable.width(), width);
    const int top =
        std::min(centred(usable.top, usable.height(), height + title_bar_room) + title_bar_room,
                 std::max(usable.top, usable.bottom - height));
    p.area = Rect{left, top, left + width, top + height};
    return p;
}

std::string lowered_scale_notice(int asked, const WindowPlacement& placement, const Rect& usable) {
    return "--scale " + std::to_string(asked) + " does not fit the display (" +
           std::to_string(usable.width()) + " x " + std::to_string(usable.height()) +
           " usable): the window takes --scale " + std::to_string(placement.scale);
}

std::string window_title(std::string_view status, bool closing) {
    std::string title = "tavik";
    if (!status.empty()) title.append(" \u2014 ").append(status);
    if (closing) title += " \u2014 press a key to close";
    return title;
}

std::string latin1_title(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = uint8_t(utf8[i]);
        // The sequence's length from its lead byte; a stray byte stands alone.
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 1;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool whole = length == 1 ? lead < 0x80 : i + length <= utf8.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = uint8_t(utf8[i + k]);
            whole = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!whole)
            out += '?';
        else if (cp < 0x100)
            out += char(cp);
        else if (cp == 0x2013 || cp == 0x2014)
            out += '-';
        else
            out += '?';
        i += whole ? length : 1;
    }
    return out;
}

}  // namespace tavik
