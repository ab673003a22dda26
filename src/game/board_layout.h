#pragma once
// The board screen's layout, declared once for every file that draws on it:
// the colours of its parts, the seed points of the side panel's fills, the
// prompts' place and the clue panels' rows and columns. Points are logical
// coordinates of the board viewport; rows and columns are text cells.

#include "screen/screen.h"

namespace tavik::layout {

// --- colours (palette indices) ------------------------------------------------
inline constexpr int grid_colour = 0;  // grid lines, black squares, clue numbers
inline constexpr int letter_ink = 1;   // the letters in the cells
inline constexpr int given_ink = 8;    // the letters a puzzle fills in itself
inline constexpr int cursor_colour = 4;
inline constexpr int board_colour = 7;  // the board's background
inline constexpr int across_clue_colour = 14;
inline constexpr int down_clue_colour = 15;
inline constexpr int panel_colour = 2;  // the side panel's green
// The side panel's red frame and the solution table's red grid: the green
// fill stops at them.
inline constexpr int panel_line_colour = 4;
inline constexpr int prompt_colour = 14;  // the prompts' words
inline constexpr int choice_colour = 4;   // the initials of their choices

// --- the side panel's fills ------------------------------------------------------
// Inside the frame, above the dotted field: the fill that makes the advert
// panel green.
inline constexpr Point advert_seed = Point::at(360, 20);
// The fill that turns the panel green again under the solution table and
// under either prompt.
inline constexpr Point panel_seed = Point::at(392, 40);
// The fill that takes everything the solution table joined back to grey.
inline constexpr Point solution_clear_seed = Point::at(424, 180);

// --- the prompts -----------------------------------------------------------------
// The column of every row of the save prompt and the continue-or-renew prompt.
inline constexpr int prompt_column = 54;

// --- the clue panels ---------------------------------------------------------------
// Each panel is one clue line framed by the rows above and below it, from
// column 2: the clue's number at column 4, 32 characters of text from column 8.
inline constexpr int across_clue_row = 24;
inline constexpr int down_clue_row = 28;
inline constexpr int clue_frame_column = 2;
inline constexpr int clue_number_column = 4;
inline constexpr int clue_text_column = 8;
inline constexpr int clue_text_width = 32;

}  // namespace tavik::layout
