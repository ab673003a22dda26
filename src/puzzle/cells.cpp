#include "puzzle/cells.h"

#include <algorithm>

namespace tavik::puzzle {

namespace {

bool white(const Puzzle& puzzle, int row, int column) {
    return row >= 1 && row <= puzzle.height && column >= 1 && column <= puzzle.width &&
           !puzzle.at(row, column).block;
}

const Entry* entry_at(const std::vector<Entry>& entries, int row, int column) {
    for (const Entry& entry : entries)
        if (entry.row == row && entry.column == column) return &entry;
    return nullptr;
}

// The successors along one line of cells (a row or a column, blocks left
// out): each to the next, the last back to the first.
void link(const std::vector<int16_t>& line, std::vector<int16_t>& forward,
          std::vector<int16_t>& backward) {
    for (size_t i = 0; i < line.size(); ++i) {
        forward[size_t(line[i])] = line[(i + 1) % line.size()];
        backward[size_t(line[i])] = line[(i + line.size() - 1) % line.size()];
    }
}

}  // namespace

CellTable make_cell_table(const Puzzle& puzzle) {
    CellTable table;
    table.width = puzzle.width;
    table.height = puzzle.height;
    table.at.assign(size_t(puzzle.width * puzzle.height), 0);
    table.squares.push_back({});
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column) {
            if (!white(puzzle, row, column)) continue;
            table.squares.push_back({int8_t(row), int8_t(column)});
            table.at[size_t((row - 1) * puzzle.width + column - 1)] =
                int16_t(table.squares.size() - 1);
        }
    }
    table.count = int(table.squares.size()) - 1;
    const size_t slots = size_t(table.count) + 1;
    for (auto* successors : {&table.right, &table.left, &table.down, &table.up})
        successors->assign(slots, 0);
    table.across_of.assign(slots, 0);
    table.down_of.assign(slots, 0);
    table.label.assign(slots, 0);

    for (int row = 1; row <= puzzle.height; ++row) {
        std::vector<int16_t> line;
        for (int column = 1; column <= puzzle.width; ++column)
            if (const int16_t cell = table.cell_at(row, column)) line.push_back(cell);
        link(line, table.right, table.left);
    }
    for (int column = 1; column <= puzzle.width; ++column) {
        std::vector<int16_t> line;
        for (int row = 1; row <= puzzle.height; ++row)
            if (const int16_t cell = table.cell_at(row, column)) line.push_back(cell);
        link(line, table.down, table.up);
    }

    // The words in reading order of their first squares, numbered as they
    // come unless the puzzle's entries number them.
    struct Found {
        PlayWord word;
        int order;
    };
    std::vector<Found> across, down;
    int running = 0;
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column) {
            if (!white(puzzle, row, column)) continue;
            const bool starts_across =
                !white(puzzle, row, column - 1) && white(puzzle, row, column + 1);
            const bool starts_down =
                !white(puzzle, row - 1, column) && white(puzzle, row + 1, column);
            if (!starts_across && !starts_down) continue;
            ++running;
            const int16_t first = table.cell_at(row, column);
            int shown = 0;
            const auto add = [&](std::vector<Found>& found, const std::vector<Entry>& entries,
                                 int dr, int dc) {
                PlayWord word;
                word.number = running;
                if (const Entry* entry = entry_at(entries, row, column)) {
                    word.number = entry->number;
                    word.clue = entry->clue;
                }
                for (int r = row, c = column; white(puzzle, r, c); r += dr, c += dc)
                    word.cells.push_back(table.cell_at(r, c));
                if (shown == 0) shown = word.number;
                found.push_back({std::move(word), int(first)});
            };
            if (starts_across) add(across, puzzle.across, 0, 1);
            if (starts_down) add(down, puzzle.down, 1, 0);
            table.label[size_t(first)] = shown;
        }
    }
    const auto settle = [&](std::vector<Found>& found, std::vector<PlayWord>& words,
                            std::vector<int16_t>& index_of) {
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.word.number != b.word.number ? a.word.number < b.word.number
                                                  : a.order < b.order;
        });
        words.assign(1, PlayWord{});
        for (Found& f : found) {
            for (const int16_t cell : f.word.cells) index_of[size_t(cell)] = int16_t(words.size());
            words.push_back(std::move(f.word));
        }
    };
    settle(across, table.across, table.across_of);
    settle(down, table.down_words, table.down_of);
    return table;
}

}  // namespace tavik::puzzle
