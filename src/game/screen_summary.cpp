// Which screen is up, and in play where the cursor stands, for a platform
// that says it in words or offers the keys that screen takes.
#include <string>
#include <string_view>

#include "game/game.h"

namespace tavik {

void Game::say_screen(ScreenSummary::Kind kind, std::string_view text) {
    ScreenSummary summary;
    summary.kind = kind;
    summary.text = std::string(text);
    if (kind == ScreenSummary::Kind::play && cells.is_cell(current_cell())) {
        const size_t cell = size_t(current_cell());
        const puzzle::Square square = cells.squares[cell];
        summary.row = square.row;
        summary.column = square.column;
        summary.letter = board_.entry(int(cell));
        const auto clue = [&](const std::vector<puzzle::PlayWord>& words, int16_t index,
                              int& number, std::string& words_of) {
            if (index < 1 || size_t(index) >= words.size()) return;
            number = words[size_t(index)].number;
            words_of = words[size_t(index)].clue;
        };
        clue(cells.across, cells.across_of[cell], summary.across_number, summary.across);
        clue(cells.down_words, cells.down_of[cell], summary.down_number, summary.down);
    }
    platform.describe_screen(summary);
}

}  // namespace tavik
