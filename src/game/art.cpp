#include "game/art.h"

#include <string>

#include "puzzle/content.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace tavik {

static_assert(issue_label.size() == 9);
static_assert(issue_date.size() == 14);

void draw_logo_letter(Screen& screen, const LogoLetter& letter) {
    for (std::string_view text : letter) screen.run_macro(text);
}

void draw_logo(Screen& screen, const LogoPlacement& at) {
    screen.plot(Point::at(at.first_x, at.first_y));
    screen.run_macro('s' + std::to_string(at.first_scale));
    draw_logo_letter(screen, logo_letters[0]);
    // The scale carries over to the four smaller letters.
    screen.run_macro('s' + std::to_string(at.scale));
    for (size_t i = 0; i < at.x.size(); ++i) {
        screen.plot(Point::at(at.x[i], at.y), at.plot_colour);
        draw_logo_letter(screen, logo_letters[i + 1]);
    }
}

const std::array<LogoLetter, 5> logo_letters{{
    // T: a slab-serif T, started at the left end of its foot so that the
    // plotted start point is inked; the bar reaches 6 units further left.
    // Filled from inside the stem.
    {{"c4 r12 u2 l2 u16 r4 f2 r2 u8 l24 d8 r2 e2 r4 d16 l2 d2 bu6 br4 p4,4"}, 1},
    // A: bevelled shoulders; the counter is a second outline, and the fill is
    // seeded in the left leg, inside the band between the two outlines.
    {{"c4 u16 e8 r8 f8 d16 l6 u6 l12 d6 l6", "bu12 br6 u2 e4 r4 f4 d2 l12 bd2 bl4 p4,4"}, 2},
    // V: upright legs that close in diagonally to a point on the base line.
    {{"c4 bu24 d12 f12 e12 u12 l6 d10 g6 h6 u10 l6 bd4 br2 p4,4"}, 1},
    // I: with serifs, set 2 units in so that it stands between V and K.
    {{"c4 br2 r14 u4 l4 u16 r4 u4 l14 d4 r4 d16 l4 d4 be2 p4,4"}, 1},
    // K: the stem and two arms meeting it between 10 and 14 units up.
    {{"c4 u24 r6 d10 e10 r8 g12 f12 l8 h10 d10 l6 be2 p4,4"}, 1},
}};

// Each character piece starts on the base line at the character's left edge
// and ends with the blind move to the next one; the strokes are outlined one
// unit thick, like the C of the mark.
const std::string_view side_caption =
    // the mark's frame: a rounded box 18 by 14, two nested outlines
    "c4 br3 r12e3u8h3l12g3d8f3 bu1r12e2u8h2l12g2d8f2"
    // the C inside it, then the move to the text
    "bu2br4 r4e2u1g2l4h1u5e1r4f1d1r1u1h2l4g2d5f2 bd3br16"
    "r5u1l2u7l1g2r1e1d6l2d1br8"                               // 1
    "br1r4e1u6h1l4g1d3f1r4d2l4d1be1bu3r3u3l3g1d1f1bf4br3"     // 9
    "br1r4e1u6h1l4g1d3f1r4d2l4d1be1bu3r3u3l3g1d1f1bf4br3"     // 9
    "be5bu3l4g1d6f1r4e1u3h1l4u2r4u1bg1bd3l3d3r3e1u1h1bf4br5"  // 6, then a space
    "bu8d5f3e3u5l1d5g2h2u5l1bf8br1"                           // V
    "br1r4e1u6h1l4g1d6f1bu1r4u6l4d6bf1br7"                    // O
    "r1e3f3r1h3u2e3l1g3h3l1f3d2g3br11"                        // X
    "br3r1u7r3u1l7d1r3d7br7"                                  // T
    "r1u3r4d3r1u6h2l2g2d6be1bu3r4u2h1l2g1d2bf4br4"            // A
    "r1u3r2f3r1h3r1e1u3h1l5d8be1bu3r4u3l4d3bf4br5"            // R
    "r3u1l1u6r1u1l3d1r1d6l1d1br6"                             // I
    "r5u1l4u7l1d8br8"                                         // L
    "r6u1l5u3r3u1l3u2r5u1l6d8br12"                            // E, then a space
    "r5u1l4u7l1d8br8"                                         // L
    "br3r1u7r3u1l7d1r3d7br7"                                  // T
    "r4e2u4h2l4d8be1r3e1u4h1l3d6bf1br7"                       // D
    "r2u2l2d2be1p4,4bf1";                                     // the full stop, a filled dot

const std::array<std::string_view, 13> advert_lines{
    "                          ",  // 1
    "        ATTENTION         ",  // 2
    "   MARKETING EXECUTIVES   ",  // 3
    "           Your           ",  // 4
    "       Company's Ad       ",  // 5
    "       In This Spot       ",  // 6
    "        Will Echo         ",  // 7
    "     Around The World     ",  // 8
    "   For Info, e-Mail to:   ",  // 9
    "      Odalys Brenne       ",  // 10
    "   o.brenne@example.net   ",  // 11
    " Or Snail-Mail To Address ",  // 12
    "  Shown At End Of Tavik   ",  // 13
};

const std::array<std::string, 13>& solution_rows() {
    static const std::array<std::string, 13> rows = [] {
        std::array<std::string, 13> out;
        const std::string block = text::chr(219);
        for (int r = 1; r <= 13; ++r) {
            std::string row(27, ' ');
            const std::string_view letters = puzzle::solution_grid[size_t(r - 1)];
            for (int k = 1; k <= 13; ++k) {
                char shown = ' ';  // a white square the fill has no letter for
                const char square = size_t(k) <= letters.size() ? letters[size_t(k - 1)] : ' ';
                if (square == '#') {
                    shown = block[0];
                } else if (square >= 'A' && square <= 'Z') {
                    shown = square;
                }
                row[size_t(2 * k - 1)] = shown;
            }
            // The two black squares at each end of the outer rows join up.
            if (r == 1 || r == 13) row[2] = row[24] = block[0];
            out[size_t(r - 1)] = row;
        }
        return out;
    }();
    return rows;
}

}  // namespace tavik
