#include "print/print.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "print/typesetter.h"

namespace tavik::print {

namespace {

// The page in points. The margin is wider than the edge most printers
// cannot reach; the clues run in four columns, the grid takes the top
// right, three columns wide at most, and cells are never wider than half
// an inch.
constexpr double margin = 36;
constexpr int column_count = 4;
constexpr double column_gap = 14;
constexpr double max_cell = 36;
// The share of the height under the header the grid may take.
constexpr double grid_share = 0.62;
constexpr double grid_gap = 14;  // between the grid and the clues under it
// Clue sizes, largest first: the largest that puts every clue on one page
// is taken, else the largest that puts them on two, else the smallest on
// as many pages as they need.
constexpr double clue_sizes[] = {9.0, 8.5, 8.0, 7.5, 7.0};
// Notes longer than this many lines go with the clues rather than above
// the grid, which they would squeeze.
constexpr size_t header_note_lines = 5;
// A section's heading, against the clue size.
constexpr double heading_scale = 1.2;

struct TextLine {
    std::string text;
    Weight weight = Weight::regular;
    double size = 0;
};

// What flows through the columns: a section's heading or one clue (the
// notes, when they are long, as a clue without a number).
struct Block {
    bool heading = false;
    std::string number;
    std::string text;
};

struct Column {
    double x = 0, top = 0, bottom = 0;
};

// A block's lines as they are drawn in one column.
struct Placed {
    const Block* block = nullptr;
    int page = 0;
    double x = 0, y = 0;  // the top of its first line
    std::vector<std::string> lines;
    bool first = true;  // carries the number (a clue split over columns)
};

struct Layout {
    double clue_size = 0;
    int pages = 0;
    std::vector<Placed> placed;
};

struct Page {
    PageSize size;
    double content_width = 0, content_bottom = 0;
    double column_width = 0;
    double header_bottom = 0;
    double cell = 0, grid_x = 0, grid_y = 0, grid_bottom = 0;
};

double line_height(double size) {
    return size * 1.22;
}

// The columns of the page `index` (from 0): on the first, those left of
// the grid run from the header down, the others from under the grid.
std::vector<Column> columns_of(const Page& page, int index) {
    std::vector<Column> out;
    for (int i = 0; i < column_count; ++i) {
        Column column;
        column.x = margin + i * (page.column_width + column_gap);
        column.bottom = page.content_bottom;
        if (index > 0) {
            column.top = margin;
        } else if (column.x + page.column_width <= page.grid_x - column_gap + 0.01) {
            column.top = page.header_bottom;
        } else {
            column.top = page.grid_bottom + grid_gap;
        }
        out.push_back(column);
    }
    return out;
}

double number_width(Typesetter& type, const std::vector<Block>& blocks, double size) {
    double widest = 0;
    for (const Block& block : blocks)
        if (!block.heading) widest = std::max(widest, type.width(block.number, Weight::bold, size));
    return widest + size * 0.45;
}

// The blocks through the columns at clue size `size`, a heading kept with
// the clue after it and a clue kept in one column unless it is taller than
// a whole column.
Layout flow(Typesetter& type, const Page& page, const std::vector<Block>& blocks, double size) {
    Layout layout;
    layout.clue_size = size;
    const double lh = line_height(size);
    const double heading_size = size * heading_scale;
    const double heading_height = heading_size * 1.5;
    const double clue_gap = size * 0.25;
    const double numbers = number_width(type, blocks, size);
    const double text_width = page.column_width - numbers;

    std::vector<std::vector<std::string>> wrapped(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].heading) {
            wrapped[i] = {blocks[i].text};
        } else {
            wrapped[i] = type.wrap(blocks[i].text, Weight::regular, size,
                                   blocks[i].number.empty() ? page.column_width : text_width);
            if (wrapped[i].empty()) wrapped[i].emplace_back();
        }
    }
    const auto height_of = [&](size_t i) {
        return blocks[i].heading ? heading_height : lh * double(wrapped[i].size());
    };

    int page_index = 0;
    std::vector<Column> columns = columns_of(page, 0);
    size_t column = 0;
    double y = columns[0].top;
    const auto next_column = [&] {
        if (++column == columns.size()) {
            columns = columns_of(page, ++page_index);
            column = 0;
        }
        y = columns[column].top;
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        const bool at_top = y == columns[column].top;
        // A new section starts a little apart from the one before.
        if (blocks[i].heading && !at_top) y += lh * 0.6;
        // A clue starts a new column where it does not fit the rest of this
        // one, and a heading where the clue after it does not.
        double needed = height_of(i);
        if (blocks[i].heading && i + 1 < blocks.size()) needed += height_of(i + 1);
        if (!at_top && y + needed > columns[column].bottom) next_column();

        size_t line = 0;
        const std::vector<std::string>& lines = wrapped[i];
        while (line < lines.size()) {
            // A clue taller than the column goes on in the next.
            size_t fit = blocks[i].heading
                             ? 1
                             : size_t(std::floor((columns[column].bottom - y) / lh + 1e-9));
            if (fit == 0) {
                next_column();
                continue;
            }
            fit = std::min(fit, lines.size() - line);
            Placed placed;
            placed.block = &blocks[i];
            placed.page = page_index;
            placed.x = columns[column].x;
            placed.y = y;
            placed.first = line == 0;
            placed.lines.assign(lines.begin() + long(line), lines.begin() + long(line + fit));
            layout.placed.push_back(std::move(placed));
            y += blocks[i].heading ? heading_height : lh * double(fit);
            line += fit;
            if (line < lines.size()) next_column();
        }
        y += blocks[i].heading ? 0 : clue_gap;
    }
    layout.pages = page_index + 1;
    return layout;
}

void draw_clues(cairo_t* cr, Typesetter& type, const Layout& layout, int page,
                const std::vector<Block>& blocks) {
    const double size = layout.clue_size;
    const double lh = line_height(size);
    const double numbers = number_width(type, blocks, size);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const Placed& placed : layout.placed) {
        if (placed.page != page) continue;
        const Block& block = *placed.block;
        if (block.heading) {
            const double heading_size = size * heading_scale;
            type.draw(block.text, Weight::bold, heading_size, placed.x,
                      placed.y + heading_size * 1.1);
            continue;
        }
        const double text_x = block.number.empty() ? placed.x : placed.x + numbers;
        double baseline = placed.y + lh * 0.8;
        if (placed.first && !block.number.empty()) {
            const double w = type.width(block.number, Weight::bold, size);
            type.draw(block.number, Weight::bold, size, text_x - size * 0.45 - w, baseline);
        }
        for (const std::string& line : placed.lines) {
            type.draw(line, Weight::regular, size, text_x, baseline);
            baseline += lh;
        }
    }
}

// What a square shows: a given square its answer, any other the fill.
std::string square_text(const puzzle::Puzzle& puzzle, const Fill& fill, size_t i) {
    const puzzle::GridSquare& square = puzzle.squares[i];
    if (square.block) return {};
    if (square.given) {
        if (!square.answer.empty()) return printed_text(square.answer);
        if (square.state != 0) return std::string(1, square.state);
    }
    return fill.empty() ? std::string() : printed_text(fill[i]);
}

void draw_grid(cairo_t* cr, Typesetter& type, const Page& page, const puzzle::Puzzle& puzzle,
               const Fill& fill) {
    const double cell = page.cell;
    const double x0 = page.grid_x, y0 = page.grid_y;
    const double w = cell * puzzle.width, h = cell * puzzle.height;
    const auto left = [&](int column) { return x0 + cell * (column - 1); };
    const auto top = [&](int row) { return y0 + cell * (row - 1); };

    // Blocks black, given squares a light grey.
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column) {
            const puzzle::GridSquare& square = puzzle.at(row, column);
            if (!square.block && !square.given) continue;
            const double shade = square.block ? 0.0 : 0.85;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, left(column), top(row), cell, cell);
            cairo_fill(cr);
        }
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, cell >= 12 ? 0.5 : 0.4);
    for (int k = 1; k < puzzle.width; ++k) {
        cairo_move_to(cr, left(k + 1), y0);
        cairo_line_to(cr, left(k + 1), y0 + h);
    }
    for (int k = 1; k < puzzle.height; ++k) {
        cairo_move_to(cr, x0, top(k + 1));
        cairo_line_to(cr, x0 + w, top(k + 1));
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_stroke(cr);

    // Circles a little inside the lines, in a dark grey that letters stand out from.
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, std::max(0.4, cell * 0.025));
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column) {
            if (!puzzle.at(row, column).circled || puzzle.at(row, column).block) continue;
            cairo_new_sub_path(cr);
            cairo_arc(cr, left(column) + cell / 2, top(row) + cell / 2, cell * 0.46, 0,
                      2 * std::numbers::pi);
        }
    }
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0, 0, 0);
    const double number_size = cell * 0.3;
    const double inset = cell * 0.07;
    for (const puzzle::NumberedSquare& numbered : puzzle::numbered_squares(puzzle)) {
        type.draw(std::to_string(numbered.number), Weight::regular, number_size,
                  left(numbered.column) + inset,
                  top(numbered.row) + inset + type.cap_height(Weight::regular, number_size));
    }
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column) {
            const std::string text =
                square_text(puzzle, fill, size_t((row - 1) * puzzle.width + column - 1));
            if (text.empty()) continue;
            // A rebus is made smaller until it fits between the lines.
            double size = cell * 0.6;
            double width = type.width(text, Weight::regular, size);
            if (width > cell * 0.84) {
                size *= cell * 0.84 / width;
                width = cell * 0.84;
            }
            type.draw(text, Weight::regular, size, left(column) + (cell - width) / 2,
                      top(row) + cell * 0.86);
        }
    }
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

std::optional<Paper> paper_named(std::string_view name) {
    const std::string wanted = lower(name);
    if (wanted == "a4") return Paper::a4;
    if (wanted == "letter") return Paper::letter;
    return std::nullopt;
}

PageSize page_size(Paper paper) {
    // A4 is 210 x 297 mm; Letter 8.5 x 11 inches.
    if (paper == Paper::letter) return {612, 792};
    return {210 / 25.4 * 72, 297 / 25.4 * 72};
}

PrintedPuzzle print_puzzle(const puzzle::Puzzle& puzzle, const Fill& fill,
                           const PrintOptions& options) {
    PrintedPuzzle printed;
    const size_t squares = size_t(puzzle.width) * size_t(puzzle.height);
    if (puzzle.width < 1 || puzzle.height < 1 || puzzle.squares.size() != squares) {
        printed.error = "the puzzle's grid is not whole";
        return printed;
    }
    if (!fill.empty() && fill.size() != squares) {
        printed.error = "the fill has " + std::to_string(fill.size()) + " texts for " +
                        std::to_string(squares) + " squares";
        return printed;
    }
    Fonts fonts;
    if (!fonts.found()) {
        printed.error = "no font to print with";
        return printed;
    }

    Page page;
    page.size = page_size(options.paper);
    page.content_width = page.size.width - 2 * margin;
    page.content_bottom = page.size.height - margin;
    page.column_width = (page.content_width - (column_count - 1) * column_gap) / column_count;

    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        append_bytes, &printed.pdf, page.size.width, page.size.height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                   printed_text(puzzle.title).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR,
                                   printed_text(puzzle.author).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "tavik");
    cairo_t* cr = cairo_create(surface);
    Typesetter type(cr, fonts);

    // The header: the title, the author, the copyright and the notes, each
    // only where the puzzle has it.
    std::vector<TextLine> header;
    const auto add_lines = [&](const std::string& text, Weight weight, double size) {
        for (std::string& line : type.wrap(printed_text(text), weight, size, page.content_width))
            header.push_back({std::move(line), weight, size});
    };
    add_lines(puzzle.title, Weight::bold, 16);
    add_lines(puzzle.author, Weight::regular, 10.5);
    add_lines(puzzle.copyright, Weight::regular, 8.5);
    const std::string notes = printed_text(puzzle.notes);
    const bool notes_above =
        type.wrap(notes, Weight::regular, 8.5, page.content_width).size() <= header_note_lines;
    if (notes_above) add_lines(puzzle.notes, Weight::regular, 8.5);
    double y = margin;
    for (const TextLine& line : header) y += line.size * 1.3;
    page.header_bottom = header.empty() ? margin : y + 10;

    const double grid_room = (page.content_bottom - page.header_bottom) * grid_share;
    const double widest = page.content_width - page.column_width - column_gap;
    page.cell = std::min({widest / puzzle.width, grid_room / puzzle.height, max_cell});
    page.grid_x = margin + page.content_width - page.cell * puzzle.width;
    page.grid_y = page.header_bottom;
    page.grid_bottom = page.grid_y + page.cell * puzzle.height;

    std::vector<Block> blocks;
    if (!notes_above) blocks.push_back({false, {}, notes});
    for (const auto* entries : {&puzzle.across, &puzzle.down}) {
        if (entries->empty()) continue;
        blocks.push_back({true, {}, entries == &puzzle.across ? "Across" : "Down"});
        for (const puzzle::Entry& entry : *entries)
            blocks.push_back({false, std::to_string(entry.number), printed_text(entry.clue)});
    }
    Layout layout;
    bool chosen = false;
    for (const int pages : {1, 2}) {
        for (const double size : clue_sizes) {
            layout = flow(type, page, blocks, size);
            if (layout.pages <= pages) {
                chosen = true;
                break;
            }
        }
        if (chosen) break;
    }

    for (int p = 0; p < layout.pages; ++p) {
        if (p == 0) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            double baseline = margin;
            for (const TextLine& line : header) {
                baseline += line.size * 1.3;
                type.draw(line.text, line.weight, line.size, margin, baseline - line.size * 0.3);
            }
            draw_grid(cr, type, page, puzzle, fill);
        }
        draw_clues(cr, type, layout, p, blocks);
        cairo_show_page(cr);
    }
    printed.pages = layout.pages;

    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t written = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) {
        printed.error = cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : written);
        printed.pdf.clear();
        printed.pages = 0;
    }
    return printed;
}

}  // namespace tavik::print
