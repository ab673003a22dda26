#pragma once
// The closing text screen as coloured terminal text, so that it stays on the
// terminal the program was started from once the window has gone.

#include <string>

namespace tavik {

class Screen;

// The text screen's rows as UTF-8 with ANSI colour sequences (16 colours,
// backgrounds shown modulo 8 as on the screen), each row reset to the
// terminal's own colours and ended by a newline. Blank rows at the bottom
// are left out.
std::string ansi_text_screen(const Screen& screen);

}  // namespace tavik
