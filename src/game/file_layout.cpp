// The board of a puzzle file: a grid of any size laid out from its size
// (docs/puzzle-layout.md), each clue number drawn on its own, the puzzle's
// title and author in the header, its own words and then the current clues
// in the side panel, and the solution shown on the board itself.
#include <string>
#include <string_view>

#include "game/board_layout.h"
#include "game/game.h"
#include "game/glyphs.h"
#include "game/layouts.h"
#include "screen/cp437.h"
#include "screen/text.h"

namespace tavik {

namespace {

using namespace layout;

constexpr size_t header_width = 35;

// The side panel's text lines: from column 47, 30 characters wide.
constexpr int panel_text_column = 47, panel_text_width = 30;

// `line` in the middle of `width` columns, shortened to them.
std::string centred(const std::string& line, size_t width) {
    const std::string shown = text::shortened(line, width);
    const size_t before = (width - shown.size()) / 2;
    return std::string(before, ' ') + shown + std::string(width - shown.size() - before, ' ');
}

class FileLayout final : public BoardLayout {
  public:
    FileLayout(const puzzle::Puzzle& puzzle, const puzzle::CellTable& cells)
        : BoardLayout(geometry_for(cells)), puzzle_(puzzle), cells_(cells) {}

    // The puzzle's title and author, each centred.
    std::array<std::string, 2> header_lines() const override {
        return {centred(utf8_to_cp437(puzzle_.title), header_width),
                centred(utf8_to_cp437(puzzle_.author), header_width)};
    }

    void draw_clue_labels(Screen& screen) const override {
        for (int square = 1; square <= cells_.count; ++square) {
            const BoardGeometry::Label& label = geometry().labels[size_t(square)];
            if (label.number == 0) continue;
            clear_under_label(screen, square);
            screen.plot(Point::at(label.x, label.y));
            screen.run_macro(label_macro(label.number));
        }
    }

    void redraw_cell_label(Screen& screen, int square) const override {
        const BoardGeometry::Label& label = geometry().labels[size_t(square)];
        if (label.number == 0) return;
        clear_under_label(screen, square);
        screen.plot(Point::at(label.x, label.y), board_colour);
        screen.run_macro(label_macro(label.number));
    }

    void fill_side_panel(Game& game) const override {
        game.show_panel_text();
        game.screen.set_colour(14);
    }

    void draw_solution(Game& game) const override;
    void hide_solution(Game& game) const override;

    bool notes_until_play() const override { return true; }

  private:
    const std::string& answer(int square) const {
        const puzzle::Square at = cells_.squares[size_t(square)];
        return puzzle_.at(at.row, at.column).answer;
    }
    // A circle passes through the square's top-left corner: around a number
    // it is taken away a pixel beyond the digits, so that the two never
    // touch.
    void clear_under_label(Screen& screen, int square) const {
        const puzzle::Square at = cells_.squares[size_t(square)];
        if (!puzzle_.at(at.row, at.column).circled) return;
        const BoardGeometry::Label& label = geometry().labels[size_t(square)];
        const int bottom = board_pixel_y(label.y) + 1, top = bottom - label.height - 1;
        screen.draw_line(Point::at(label.x - 1, board_logical_y(top)),
                         Point::at(label.x + label.width, board_logical_y(bottom)), board_colour,
                         LineKind::filled_box);
    }
    // A clue number from the pen: black, at the board's digit scale, which
    // it leaves unscaled again for the macros after it.
    std::string label_macro(int number) const {
        if (geometry().small_digits) return "c0s4" + small_number_glyphs(number);
        return "c0s" + std::to_string(geometry().digit_scale) + number_glyphs(number) + "s4";
    }

    const puzzle::Puzzle& puzzle_;
    const puzzle::CellTable& cells_;
};

// The answers in red on the board; a locked puzzle's panel says that its
// solution is not known.
void FileLayout::draw_solution(Game& game) const {
    Screen& screen = game.screen;
    const auto line = [&](int row, int colour, std::string_view words) {
        screen.locate(row, panel_text_column);
        screen.set_colour(colour);
        std::string text(words);
        text.resize(size_t(panel_text_width), ' ');
        screen.print_text(text);
    };
    if (puzzle_.scrambled) {
        line(9, 14, "   This puzzle is locked:");
        line(10, 14, "   its solution is not known.");
        return;
    }
    line(7, 14, "   The solution, in red.");
    // A rebus square shows its first letter; the panel has the rest.
    int row = 9;
    for (int square = 1; square <= cells_.count && row <= 18; ++square) {
        if (answer(square).size() < 2) continue;
        const puzzle::Square at = cells_.squares[size_t(square)];
        line(row++, 15,
             "   Row " + std::to_string(at.row) + ", column " + std::to_string(at.column) + ": " +
                 answer(square));
    }
    game.view.erase_cursor();
    for (int square = 1; square <= cells_.count; ++square) {
        game.view.empty_square(square);
        game.view.draw_entry_in(square, answer(square).substr(0, 1), panel_line_colour);
    }
}

// The board as the user left it.
void FileLayout::hide_solution(Game& game) const {
    if (!puzzle_.scrambled) {
        for (int square = 1; square <= cells_.count; ++square) {
            game.view.empty_square(square);
            game.view.draw_entry(square, game.board().entry(square));
        }
        game.place_cursor();  // the clue panels show the cursor's clues again
        game.view.draw_cursor();
    }
    game.screen.paint(panel_seed, panel_colour, panel_line_colour);
}

}  // namespace

std::unique_ptr<BoardLayout> file_layout(const puzzle::Puzzle& puzzle,
                                         const puzzle::CellTable& cells) {
    return std::make_unique<FileLayout>(puzzle, cells);
}

}  // namespace tavik
