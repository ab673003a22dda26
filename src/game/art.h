#pragma once
// The program's own artwork and texts: the logo letters of TAVIK (header and
// title screen), the side caption beside the grid, the issue label and date,
// the advert lines and the rows of the solution table.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

class Screen;

// One logo letter: one or more macro texts, run one after another from the
// letter's start point. The first text sets colour 4 and draws the outer
// outline; the fill "p4,4" comes last, after any inner outline, so that a
// counter drawn by a later text stays unfilled.
struct LogoLetter {
    std::array<std::string_view, 2> texts{};
    std::size_t count = 1;
    const std::string_view* begin() const { return texts.data(); }
    const std::string_view* end() const { return texts.data() + count; }
};

// T, A, V, I, K. Every step length is even, so each outline closes at every
// scale it is drawn at (a step of n at scale s is trunc(n * s / 4) pixels).
// All are 24 units tall and start on their base line: T (24 wide) at the
// left end of its foot, 6 units right of its bar's left end, so that the
// start point is inked; A, V and K (24 wide) at their bottom-left corner;
// I (14 wide) 2 units right of it.
extern const std::array<LogoLetter, 5> logo_letters;

// Runs a logo letter's texts in order from the current point, at whatever
// macro scale is in force (the header and the title screen set their own).
void draw_logo_letter(Screen& screen, const LogoLetter& letter);

// Where the logo goes: the first letter at a point and scale of its own, the
// other four on one base line at another scale, each from its start point.
struct LogoPlacement {
    int first_x, first_y, first_scale;
    std::array<int, 4> x;  // start points of letters 2 to 5
    int y, scale;
    int plot_colour;  // in which those four start points are plotted
};

// The logo as the header and the title screen draw it. The first start
// point is plotted in the foreground colour in force; the macro scale is
// left at `scale`, the current point at the last letter's end.
void draw_logo(Screen& screen, const LogoPlacement& at);

// The macro drawn at "ta-90" beside the grid: the mark (a C in a rounded
// box) and the notice in outlined capitals, 175 units from end to end.
extern const std::string_view side_caption;
inline constexpr int side_caption_length = 175;

// The volume and issue number (9 characters) and the issue date (14).
inline constexpr std::string_view issue_label = "Vol.3 #12";
inline constexpr std::string_view issue_date = "March 18, 1996";

// The advert panel's text, 13 lines of 26 characters, top to bottom.
extern const std::array<std::string_view, 13> advert_lines;

// The solution table, 13 rows of 27 characters: character 2k is the letter
// of column k or the block character 219 for a black square, the others
// blank but for the block joints between the corner squares of rows 1 and 13.
const std::array<std::string, 13>& solution_rows();

}  // namespace tavik
