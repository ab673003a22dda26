// The panel to the right of the grid: the advert panel it normally shows,
// and the solution table shown in its place until a key is pressed.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/art.h"
#include "game/board_layout.h"
#include "game/game.h"
#include "screen/cp437.h"
#include "screen/text.h"

namespace tavik {

using namespace layout;

namespace {

// What the solution panel says, for a platform that says the screen in words.
constexpr std::string_view solution_words = "The solution is shown. Press any key to go back.";

// The text rows of the panel, and the columns its lines are printed in.
constexpr int panel_first_row = 6, panel_last_row = 21;
constexpr int panel_rows = panel_last_row - panel_first_row + 1;
constexpr int panel_field_column = 46, panel_field_width = 32;
constexpr int panel_text_column = 47, panel_text_width = 30;

struct PanelLine {
    int colour;
    std::string text;
};

// `text` broken at spaces into lines of at most `width` characters; a word
// longer than a line is broken where the line ends.
std::vector<std::string> wrap(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end;
        if (word.empty()) break;
        while (word.size() > width) {
            if (!line.empty()) lines.push_back(line), line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() <= width) {
            line += ' ' + word;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// At most `rows` of `lines`, the last one kept saying "..." when some were left off.
void keep(std::vector<std::string>& lines, size_t rows) {
    if (lines.size() <= rows) return;
    lines.resize(rows);
    if (rows == 0) return;
    std::string& last = lines.back();
    if (last.size() + 3 > size_t(panel_text_width)) last.resize(size_t(panel_text_width) - 3);
    last += "...";
}

}  // namespace

void Game::show_panel_text() {
    std::vector<PanelLine> shown;
    const auto add = [&](int colour, const std::vector<std::string>& lines) {
        for (const std::string& line : lines) shown.push_back({colour, line});
    };
    const size_t width = size_t(panel_text_width);
    if (!panel_shows_clues) {
        // Before play: what the puzzle says about itself.
        std::vector<std::string> title = wrap(utf8_to_cp437(puzzle.title), width);
        keep(title, 3);
        add(14, title);
        if (!puzzle.author.empty()) {
            std::vector<std::string> author = wrap("by " + utf8_to_cp437(puzzle.author), width);
            keep(author, 2);
            add(15, author);
        }
        std::vector<std::string> copyright = wrap(utf8_to_cp437(puzzle.copyright), width);
        keep(copyright, 2);
        std::vector<std::string> notes = wrap(utf8_to_cp437(puzzle.notes), width);
        const size_t used = shown.size() + (copyright.empty() ? 0 : copyright.size() + 1);
        keep(notes, size_t(panel_rows) - std::min<size_t>(size_t(panel_rows), used + 1));
        if (!copyright.empty()) {
            shown.push_back({7, ""});
            add(7, copyright);
        }
        if (!notes.empty()) {
            shown.push_back({15, ""});
            add(15, notes);
        }
    } else {
        // In play: the whole text of both current clues, each under its
        // number; when both cannot have all they need, each gets half.
        const auto clue = [&](int16_t index, int16_t number, const std::vector<std::string>& clues,
                              const char* direction) {
            std::vector<std::string> lines;
            if (index <= 0 || size_t(index) >= clues.size()) return lines;
            lines.push_back(std::to_string(number) + " " + direction);
            for (std::string& line : wrap(clues[size_t(index)], width))
                lines.push_back(std::move(line));
            return lines;
        };
        std::vector<std::string> across = clue(across_index, across_number, across_clues, "Across");
        std::vector<std::string> down = clue(down_index, down_number, down_clues, "Down");
        const size_t room = size_t(panel_rows) - (across.empty() || down.empty() ? 0 : 1);
        if (across.size() + down.size() > room) {
            const size_t half = room / 2;
            if (across.size() <= half) {
                keep(down, room - across.size());
            } else if (down.size() <= half) {
                keep(across, room - down.size());
            } else {
                keep(across, half);
                keep(down, room - half);
            }
        }
        add(across_clue_colour, across);
        if (!across.empty() && !down.empty()) shown.push_back({across_clue_colour, ""});
        add(down_clue_colour, down);
    }
    for (int row = panel_first_row; row <= panel_last_row; ++row) {
        const size_t k = size_t(row - panel_first_row);
        screen.locate(row, panel_field_column);
        screen.set_colour(panel_colour);
        if (k >= shown.size() || shown[k].text.empty()) {
            screen.print_text(text::repeat(panel_field_width, 178));
            continue;
        }
        screen.print_text(text::repeat(1, 178));
        screen.set_colour(shown[k].colour);
        std::string line = shown[k].text;
        line.resize(width, ' ');
        screen.print_text(line);
        screen.set_colour(panel_colour);
        screen.print_text(text::repeat(1, 178));
    }
}

void Game::draw_advert_panel() {
    screen.draw_line(Point::at(352, 15), Point::at(630, 328), panel_line_colour, LineKind::box);
    screen.draw_line(Point::at(353, 16), Point::at(629, 327), panel_line_colour, LineKind::box);
    // Whatever the frame held before turns green; only red pixels stop the fill.
    screen.paint(advert_seed, panel_colour, panel_line_colour);
    if (!puzzle.builtin) {
        show_panel_text();
        screen.set_colour(14);
        return;
    }
    screen.set_colour(panel_colour);
    for (int row = 6; row <= 21; ++row) {
        screen.locate(row, 46);
        screen.print_text(text::repeat(32, 178));
    }
    screen.set_colour(14);
    for (int k = 1; k <= 13; ++k) {
        screen.locate(6 + k, 49);
        screen.print_text(advert_lines[size_t(k - 1)]);
    }
    screen.locate(20, 49);
    screen.print_text(advert_lines[0]);
    // One point in the foreground colour (yellow by now), above the frame.
    screen.plot(Point::at(500, 10));
}

void Game::show_solution_on_board() {
    screen.paint(panel_seed, panel_colour, panel_line_colour);
    const auto line = [&](int row, int colour, std::string_view words) {
        screen.locate(row, panel_text_column);
        screen.set_colour(colour);
        std::string text(words);
        text.resize(size_t(panel_text_width), ' ');
        screen.print_text(text);
    };
    if (puzzle.scrambled) {
        line(9, 14, "   This puzzle is locked:");
        line(10, 14, "   its solution is not known.");
    } else {
        line(7, 14, "   The solution, in red.");
        // A rebus square shows its first letter; the panel has the rest.
        int row = 9;
        for (int cell = 1; cell <= cells.count && row <= 18; ++cell) {
            const puzzle::Square square = cells.squares[size_t(cell)];
            const std::string& answer = puzzle.at(square.row, square.column).answer;
            if (answer.size() < 2) continue;
            line(row++, 15,
                 "   Row " + std::to_string(square.row) + ", column " +
                     std::to_string(square.column) + ": " + answer);
        }
        view.erase_cursor();
        for (int cell = 1; cell <= cells.count; ++cell) {
            const puzzle::Square square = cells.squares[size_t(cell)];
            view.empty_square(cell);
            view.draw_entry_in(cell, puzzle.at(square.row, square.column).answer.substr(0, 1),
                               panel_line_colour);
        }
    }
    screen.locate(20, 56);
    screen.set_colour(4);
    screen.print_text(" Press Any Key.... ", true);
    say_screen(ScreenSummary::Kind::solution, solution_words);
    // As for the built-in solution panel: a close request closes it, and
    // play ends as for Esc.
    if (platform.wait_input(keyboard, screen).close) quit_requested = 1;

    if (!puzzle.scrambled) {
        // The board as the user left it.
        for (int cell = 1; cell <= cells.count; ++cell) {
            view.empty_square(cell);
            view.draw_entry(cell, board_.entry(cell));
        }
        place_cursor();  // the clue panels show the cursor's clues again
        view.draw_cursor();
    }
    screen.paint(panel_seed, panel_colour, panel_line_colour);
    draw_advert_panel();
    screen.set_colour(14);
}

void Game::show_solution() {
    if (!puzzle.builtin) {
        show_solution_on_board();
        return;
    }
    screen.paint(panel_seed, panel_colour, panel_line_colour);
    // No colour of its own: the rows come out in the foreground in force,
    // white after the clue panels printed last, yellow after this panel.
    for (int r = 1; r <= 13; ++r) {
        screen.locate(r + 5, 52);
        screen.print_text(solution_rows()[size_t(r - 1)], true);
    }

    // The red grid over the table.
    screen.draw_line(Point::at(410, 22), Point::at(621, 262), panel_line_colour, LineKind::box);
    screen.draw_line(Point::at(411, 23), Point::at(620, 261), panel_line_colour, LineKind::box);
    screen.draw_line(Point::at(410, 21), Point::at(621, 21), panel_line_colour);
    for (int x = 427; x <= 603; x += 16) {
        screen.draw_line(Point::at(x, 23), Point::at(x, 261), panel_line_colour);
    }
    for (int y : {41, 59, 78, 96, 114, 132, 150, 169, 187, 205, 224, 242}) {
        screen.draw_line(Point::at(411, y), Point::at(620, y), panel_line_colour);
    }

    // The grey black-square groups: an outline flooded from inside, or a box.
    struct Group {
        int x1, y1;
        std::string_view macro;  // "" for a filled box to (x2, y2)
        int x2 = 0, y2 = 0;
    };
    static constexpr Group groups[] = {
        {412, 24, "ta0c7 r31 d15 l16 d15 l15 u30 bf4 p7,7"},
        {508, 24, "", 523, 76},
        {619, 24, "c7 l31 d15 r16 d15 r15 u30 bg4 p7,7"},
        {460, 77, "c7 d31 r17 d16 r15 u16 r15 u16 l31 u15 l15 bf4 p7,7"},
        {570, 77, "c7 d31 l16 d16 l13 u16 l17 u16 r32 u15 r14 bg4 p7,7"},
        {412, 133, "", 458, 149},
        {572, 133, "", 618, 149},
        {460, 170, "c7 d30 r15 u16 r31 u15 l16 u15 l14 d15 l16 bf4 p7,7"},
        {570, 170, "c7 d30 l15 u16 l31 u15 r16 u15 r14 d15 r16 bg4 p7,7"},
        {412, 260, "c7 r31 u16 l16 u15 l15 d30 be4 p7,7"},
        {508, 206, "", 523, 260},
        {619, 260, "c7 l31 u16 r16 u15 r15 d30 bh4 p7,7"},
    };
    for (const Group& group : groups) {
        if (group.macro.empty()) {
            screen.draw_line(Point::at(group.x1, group.y1), Point::at(group.x2, group.y2),
                             board_colour, LineKind::filled_box);
        } else {
            // The macro starts at the plotted point and draws in pixel steps.
            screen.plot(Point::at(group.x1, group.y1), board_colour);
            screen.run_macro(group.macro);
        }
    }

    screen.locate(20, 56);
    screen.set_colour(4);
    screen.print_text(" Press Any Key.... ", true);
    say_screen(ScreenSummary::Kind::solution, solution_words);
    // Any key closes the panel; it is not looked at. A close request closes
    // it too, and play ends as for Esc: the save prompt follows.
    if (platform.wait_input(keyboard, screen).close) quit_requested = 1;

    // Black out the table's columns, then flood everything connected to them
    // back to the board's grey; the grey around the panel stops the fill.
    for (int row = 20; row >= 6; --row) {
        screen.locate(row, 51);
        screen.print_text(text::repeat(29, ' '));
    }
    screen.paint(solution_clear_seed, board_colour, board_colour);
    draw_advert_panel();
    screen.set_colour(14);
}

}  // namespace tavik
