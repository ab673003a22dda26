// The .jpz reader's stages, plain and zipped.
//
// A .jpz file is XML (UTF-8 unless its declaration says otherwise), often
// packed alone in a zip archive. For a crossword:
//
//   <crossword-compiler> or <crossword-compiler-applet>, holding
//     <rectangular-puzzle>, holding
//       <metadata> with <title>, <creator>, <copyright>, <description>
//       <instructions>
//       <crossword> (other kinds of puzzle have other elements here), holding
//         <grid width="W" height="H">, holding one <cell> a square:
//             x, y          its column and row, from 1
//             type          "block" or "void" (no square) for a block
//             solution      the answer, one letter or several (a rebus)
//             number        the number printed in it
//             solve-state   the letter the player put there
//             hint="true"   the answer shown from the start
//             background-shape="circle"   a circled square
//         <word> elements (the squares of each word), not needed here
//         two <clues>, Across and Down (their <title> says which, else the
//             first is Across), each holding <clue number="N">text</clue>
// Texts may hold markup, as elements (<i>, <b>, <span>) or as escaped
// HTML; both are read as plain text. Names are compared without their
// namespace prefix.
#include <unzip.h>

#include <cstring>
#include <pugixml.hpp>

#include "puzzle/reading.h"
#include "puzzle/text.h"

namespace tavik::puzzle {

namespace {

std::string_view local_name(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && local_name(c) == name) return c;
    return {};
}

// The text inside an element, its elements' too, in document order,
// walked without recursion however deep they nest; <br> a space.
std::string inner_text(const pugi::xml_node& top) {
    std::string text;
    pugi::xml_node node = top.first_child();
    while (node && node != top) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        else if (node.type() == pugi::node_element && local_name(node) == "br")
            text += ' ';
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != top && !node.next_sibling()) node = node.parent();
        if (node != top) node = node.next_sibling();
    }
    // pugixml passes on bytes that are no UTF-8 where the file says it is.
    return plain_text(repaired_utf8(text));
}

std::string text_of(const pugi::xml_node& node, std::string_view name) {
    const pugi::xml_node found = child(node, name);
    return found ? inner_text(found) : "";
}

// A whole number from an attribute's digits; -1 when it is none.
int number_of(const char* digits) {
    int n = 0;
    if (!*digits) return -1;
    for (const char* c = digits; *c; ++c) {
        if (*c < '0' || *c > '9' || n > 99999) return -1;
        n = n * 10 + (*c - '0');
    }
    return n;
}

bool starts_with_tag(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<' &&
           text.substr(first, 14) != "<ACROSS PUZZLE";
}

// The zip archive held in memory, as minizip reads files.
struct Archive {
    std::string_view bytes;
    size_t at = 0;
};

voidpf archive_open(voidpf opaque, const char*, int) {
    return opaque;
}
uLong archive_read(voidpf, voidpf stream, void* into, uLong size) {
    Archive& a = *static_cast<Archive*>(stream);
    const size_t n = std::min(size_t(size), a.bytes.size() - a.at);
    std::memcpy(into, a.bytes.data() + a.at, n);
    a.at += n;
    return uLong(n);
}
uLong archive_write(voidpf, voidpf, const void*, uLong) {
    return 0;
}
long archive_tell(voidpf, voidpf stream) {
    return long(static_cast<Archive*>(stream)->at);
}
long archive_seek(voidpf, voidpf stream, uLong offset, int origin) {
    Archive& a = *static_cast<Archive*>(stream);
    const size_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                        : origin == ZLIB_FILEFUNC_SEEK_CUR ? a.at
                                                           : a.bytes.size();
    if (base > a.bytes.size() || offset > a.bytes.size() - base) return -1;
    a.at = base + offset;
    return 0;
}
int archive_close(voidpf, voidpf) {
    return 0;
}
int archive_error(voidpf, voidpf) {
    return 0;
}

// The one file of a zipped .jpz, read no further than max_file_size; "" and
// the bytes in `out` when it is whole, else what is wrong.
std::string unzipped(std::string_view bytes, std::string& out) {
    Archive archive{bytes};
    zlib_filefunc_def functions{archive_open, archive_read,  archive_write, archive_tell,
                                archive_seek, archive_close, archive_error, &archive};
    const unzFile zip = unzOpen2("", &functions);
    if (!zip) return "not a zip archive that can be read";
    std::string error;
    unz_file_info info{};
    char name[256] = "";
    // The first file of the archive that is no folder.
    int at = unzGoToFirstFile(zip);
    while (at == UNZ_OK) {
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            at = UNZ_BADZIPFILE;
            break;
        }
        const size_t length = std::strlen(name);
        if (length == 0 || name[length - 1] != '/') break;
        at = unzGoToNextFile(zip);
    }
    if (at != UNZ_OK) {
        error = at == UNZ_END_OF_LIST_OF_FILE ? "the zip archive holds no file"
                                              : "the zip archive is damaged";
    } else if ((info.flag & 1) != 0) {
        error = "the zip archive's file is encrypted";
    } else if (info.uncompressed_size > max_file_size) {
        error = "the zip archive's file unpacks to " + std::to_string(info.uncompressed_size) +
                " bytes, larger than any crossword";
    } else if (unzOpenCurrentFile(zip) != UNZ_OK) {
        error = "the zip archive's file cannot be unpacked";
    } else {
        // No further than the size its header gives, whatever the data says.
        out.assign(max_file_size + 1, '\0');
        size_t got = 0;
        int n = 0;
        while (got < out.size() &&
               (n = unzReadCurrentFile(zip, out.data() + got, unsigned(out.size() - got))) > 0)
            got += size_t(n);
        out.resize(got);
        const int closed = unzCloseCurrentFile(zip);
        if (n < 0 || closed == UNZ_CRCERROR)
            error = "the zip archive's file is damaged";
        else if (got > max_file_size || got != info.uncompressed_size)
            error = "the zip archive's file is not the size its header gives";
    }
    unzClose(zip);
    return error;
}

}  // namespace

bool claims_jpz(std::string_view bytes) {
    return starts_with_tag(without_bom(bytes));
}

bool claims_zipped_jpz(std::string_view bytes) {
    return bytes.substr(0, 4) == "PK\x03\x04";
}

// Every failure leaves by one plain return, which keeps the reader small.
std::string parse_jpz(std::string_view bytes, Draft& draft) {
    pugi::xml_document document;
    // Entities are only the five of XML and character references: a file's
    // own entities are never expanded.
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
    if (!parsed)
        return std::string("not valid XML: ") + parsed.description() + " at byte " +
               std::to_string(parsed.offset + 1);
    pugi::xml_node top = document.document_element();
    if (local_name(top) != "crossword-compiler" && local_name(top) != "crossword-compiler-applet")
        return "not a .jpz file: its XML is no crossword-compiler document";
    const pugi::xml_node puzzle_node = child(top, "rectangular-puzzle");
    const pugi::xml_node crossword = child(puzzle_node, "crossword");
    if (!crossword) return "not a crossword: the .jpz file is of another kind";
    const pugi::xml_node grid = child(crossword, "grid");
    if (!grid) return "the .jpz crossword has no grid";
    const int width = number_of(grid.attribute("width").value());
    const int height = number_of(grid.attribute("height").value());
    if (width < 0 || height < 0)
        return "the .jpz grid's width and height are not two whole numbers";
    if (std::string error = check_sides(width, height); !error.empty()) return error;

    Puzzle& puzzle = draft.puzzle;
    puzzle.width = width;
    puzzle.height = height;
    puzzle.squares.resize(size_t(width) * size_t(height));
    std::vector<bool> seen(puzzle.squares.size(), false);
    for (pugi::xml_node cell = grid.first_child(); cell; cell = cell.next_sibling()) {
        if (cell.type() != pugi::node_element || local_name(cell) != "cell") continue;
        const int x = number_of(cell.attribute("x").value());
        const int y = number_of(cell.attribute("y").value());
        if (x < 1 || x > width || y < 1 || y > height)
            return "a .jpz cell at x " + quoted(cell.attribute("x").value()) + ", y " +
                   quoted(cell.attribute("y").value()) + " is outside the " +
                   std::to_string(width) + " x " + std::to_string(height) + " grid";
        const size_t i = size_t((y - 1) * width + x - 1);
        if (seen[i]) return "the .jpz grid gives the square at " + square_name(y, x) + " twice";
        seen[i] = true;
        GridSquare& square = puzzle.squares[i];
        const std::string_view type = cell.attribute("type").value();
        if (type == "block" || type == "void") {
            square.block = true;
            continue;
        }
        square.answer = repaired_utf8(cell.attribute("solution").value());
        square.circled = std::string_view(cell.attribute("background-shape").value()) == "circle";
        const int label = number_of(cell.attribute("number").value());
        if (label > 0) square.label = label;
        const std::string state = fold_answer(cell.attribute("solve-state").value());
        if (typable(state)) square.state = state[0];
        if (cell.attribute("hint").as_bool()) {
            const std::string given = fold_answer(square.answer);
            square.given = typable(given);
            if (square.given) square.state = given[0];
        }
    }
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i])
            return "the .jpz grid lacks the square at " +
                   square_name(int(i) / width + 1, int(i) % width + 1);

    // The lists of clues: by their titles, else Across first.
    std::vector<pugi::xml_node> lists;
    for (pugi::xml_node c = crossword.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && local_name(c) == "clues") lists.push_back(c);
    if (lists.size() != 2) return "the .jpz crossword has not two lists of clues";
    std::vector<DraftClue>* into[2] = {&draft.across, &draft.down};
    for (size_t k = 0; k < 2; ++k) {
        std::string title = text_of(lists[k], "title");
        for (char& c : title) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (title.find("DOWN") != std::string::npos) into[k] = &draft.down;
        if (title.find("ACROSS") != std::string::npos) into[k] = &draft.across;
    }
    if (into[0] == into[1]) return "the .jpz clues are not one list Across and one Down";
    for (size_t k = 0; k < 2; ++k) {
        for (pugi::xml_node clue = lists[k].first_child(); clue; clue = clue.next_sibling()) {
            if (clue.type() != pugi::node_element || local_name(clue) != "clue") continue;
            DraftClue c;
            if (const pugi::xml_attribute n = clue.attribute("number")) {
                const int number = number_of(n.value());
                if (number < 0)
                    return "a .jpz clue's number, " + quoted(n.value()) + ", is no number";
                c.number = number;
            }
            c.text = inner_text(clue);
            into[k]->push_back(std::move(c));
        }
    }

    const pugi::xml_node metadata = child(puzzle_node, "metadata");
    puzzle.title = text_of(metadata, "title");
    puzzle.author = text_of(metadata, "creator");
    puzzle.copyright = text_of(metadata, "copyright");
    const std::string description = text_of(metadata, "description");
    const std::string instructions = text_of(puzzle_node, "instructions");
    puzzle.notes = description.empty()    ? instructions
                   : instructions.empty() ? description
                                          : description + "\n" + instructions;
    return "";
}

std::string parse_zipped_jpz(std::string_view bytes, Draft& draft) {
    std::string inner;
    if (std::string error = unzipped(bytes, inner); !error.empty()) return error;
    if (!claims_jpz(inner)) return "the zip archive holds no .jpz file";
    return parse_jpz(inner, draft);
}

}  // namespace tavik::puzzle
