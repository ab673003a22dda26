// The built-in puzzle's board: its fixed 13 x 13 grid, its clue numbers
// drawn a grid row at a time, the issue in the header, the advert in the
// side panel and the solution as a table in its place.
#include <string>
#include <string_view>

#include "game/art.h"
#include "game/board_layout.h"
#include "game/builtin_board.h"
#include "game/game.h"
#include "game/glyphs.h"
#include "game/layouts.h"
#include "screen/text.h"

namespace tavik {

namespace {

using namespace layout;

constexpr std::string_view title_line = "  The  VOXTARILE Crossword Puzzle  ";
static_assert(title_line.size() == 35);

class BuiltinLayout final : public BoardLayout {
  public:
    explicit BuiltinLayout(const puzzle::CellTable& cells)
        : BoardLayout(builtin_geometry()), cells_(cells) {}

    std::array<std::string, 2> header_lines() const override {
        return {std::string(title_line),
                "    " + std::string(issue_label) + "    " + std::string(issue_date) + "    "};
    }

    void draw_clue_labels(Screen& screen) const override {
        for (int row = 1; row <= 13; ++row) {
            const LabelLine& line = label_lines[size_t(row)];
            // In the foreground colour 7 on the grey cell: invisible, but it
            // makes the start point the pen's position for the macro.
            screen.plot(Point::at(line.x, line.y));
            screen.run_macro(compose_label_line(line));
        }
    }

    void redraw_cell_label(Screen& screen, int square) const override {
        const puzzle::Square at = cells_.squares[size_t(square)];
        CellLabel label;
        if (!label_at(at, label)) return;
        // The pen gets to the label's first pixel blind, from the square's
        // right end on the label's row, a pixel that only ever shows the
        // background (x is one pixel per unit, so the move is exact).
        const int from_x = geometry().anchor_x[size_t(at.column)] + 12;
        screen.plot(Point::at(from_x, label.y), board_colour);
        screen.run_macro("c0bl" + std::to_string(from_x - label.x) + number_glyphs(label.number));
    }

    void fill_side_panel(Game& game) const override {
        Screen& screen = game.screen;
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

    void draw_solution(Game& game) const override;
    void hide_solution(Game& game) const override;

    bool notes_until_play() const override { return false; }

  private:
    const puzzle::CellTable& cells_;
};

void BuiltinLayout::draw_solution(Game& game) const {
    Screen& screen = game.screen;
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
}

void BuiltinLayout::hide_solution(Game& game) const {
    Screen& screen = game.screen;
    // Black out the table's columns, then flood everything connected to them
    // back to the board's grey; the grey around the panel stops the fill.
    for (int row = 20; row >= 6; --row) {
        screen.locate(row, 51);
        screen.print_text(text::repeat(29, ' '));
    }
    screen.paint(solution_clear_seed, board_colour, board_colour);
}

}  // namespace

std::unique_ptr<BoardLayout> builtin_layout(const puzzle::CellTable& cells) {
    return std::make_unique<BuiltinLayout>(cells);
}

}  // namespace tavik
