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
constexpr int panel_text_width = 30;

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
            // An author the file already gives as "By ..." keeps its own word.
            const std::string author_line = utf8_to_cp437(puzzle.author);
            const bool said = text::upper(text::part(author_line, 1, 3)) == "BY ";
            std::vector<std::string> author = wrap((said ? "" : "by ") + author_line, width);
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
    layout->fill_side_panel(*this);
}

void Game::show_solution() {
    screen.paint(panel_seed, panel_colour, panel_line_colour);
    layout->draw_solution(*this);
    // Any key closes it; the wait is the game's own (the page's build
    // suspends the game only in the game's procedures).
    wait_on_solution();
    layout->hide_solution(*this);
    draw_advert_panel();
    screen.set_colour(14);
}

void Game::wait_on_solution() {
    screen.locate(20, 56);
    screen.set_colour(4);
    screen.print_text(" Press Any Key.... ", true);
    say_screen(ScreenSummary::Kind::solution, solution_words);
    // Any key closes the panel; it is not looked at. A close request closes
    // it too, and play ends as for Esc: the save prompt follows.
    if (platform.wait_input(keyboard, screen).close) quit_requested = 1;
}

}  // namespace tavik
