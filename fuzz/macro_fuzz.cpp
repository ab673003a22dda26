// Runs arbitrary bytes as a drawing macro on a fresh board screen, with the
// error trap installed and an integer and a text variable registered, so the
// "=" form is reachable. A macro may fail, but must never touch a pixel
// outside the viewport nor leave a colour outside the palette.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "screen/screen.h"

namespace {

constexpr int board_top = 59;  // the board viewport (0,59)-(639,479)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavik;
    ErrorTrap errors;
    errors.install();
    Screen screen{errors};
    screen.set_mode(Mode::graphics);
    screen.set_viewport(0, board_top, 639, 479);
    screen.set_window(0, 0, 639, 479);
    screen.plot(Point::at(321, 200), 7);

    int16_t letter_colour = 1;
    const std::string caption = "7";
    // Registered in this order, they are "\x02\x01\x00" and "\x03\x02\x00".
    screen.reference_to(letter_colour);
    screen.reference_to(caption);

    const std::string_view macro(reinterpret_cast<const char*>(data), size);
    screen.run_macro(macro);
    letter_colour = int16_t(size % 20);  // again, the variable now changed
    screen.run_macro(macro);

    if (screen.state().drawing_colour > 15) std::abort();
    // Word-wise so the check does not swamp the macro itself in the run time.
    const auto& pixels = screen.pixels();
    static const std::array<uint8_t, size_t(board_top) * screen_width> blank{};
    if (std::memcmp(pixels.data(), blank.data(), blank.size()) != 0) std::abort();
    uint64_t high_bits = 0;
    for (size_t i = 0; i < pixels.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, pixels.data() + i, 8);
        high_bits |= word;
    }
    if (high_bits & 0xf0f0f0f0f0f0f0f0ull) std::abort();
    return 0;
}
