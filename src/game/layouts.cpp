#include "game/layouts.h"

namespace tavik {

// The one place that asks which kind of puzzle is played.
std::unique_ptr<BoardLayout> layout_for(const puzzle::Puzzle& puzzle,
                                        const puzzle::CellTable& cells) {
    return puzzle.builtin ? builtin_layout(cells) : file_layout(puzzle, cells);
}

}  // namespace tavik
