#include "platform/room/message.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/sha256.h"

namespace tavik::room {

namespace {

using nlohmann::json;

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::square:
            return "square";
        case Kind::clock:
            return "clock";
        case Kind::cursor:
            return "cursor";
        case Kind::leave:
            return "leave";
    }
    return "";
}

bool is_hex16(std::string_view text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Valid UTF-8 (the parser has checked that) with no control character, C0
// or C1, and no more than max_name bytes.
bool is_name(const std::string& name) {
    if (name.empty() || name.size() > max_name) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = uint8_t(name[i]);
        if (byte < 0x20 || byte == 0x7f) return false;
        // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F.
        if (byte == 0xc2 && i + 1 < name.size() && uint8_t(name[i + 1]) < 0xa0) return false;
    }
    return true;
}

struct Refusal {
    std::string reason;
};

// The fields of `object`, each taken once and checked for its type; what is
// left at the end is a field no message has.
class Fields {
  public:
    explicit Fields(json& object) : object_(object) {}
    std::string string(const char* key) {
        const json& value = take(key);
        if (!value.is_string())
            throw Refusal{std::string("a malformed message (\"") + key + "\" is not a text)"};
        return value.get<std::string>();
    }
    int64_t integer(const char* key, int64_t low, int64_t high) {
        const json& value = take(key);
        if (!value.is_number_integer()) {
            throw Refusal{std::string("a malformed message (\"") + key +
                          "\" is not a whole number)"};
        }
        // Both signed and unsigned integers compare through the wider one.
        if (value.is_number_unsigned()
                ? value.get<uint64_t>() > uint64_t(high)
                : value.get<int64_t>() < low || value.get<int64_t>() > high) {
            throw Refusal{std::string("a malformed message (\"") + key + "\" is out of range)"};
        }
        return value.get<int64_t>();
    }
    bool boolean(const char* key) {
        const json& value = take(key);
        if (!value.is_boolean())
            throw Refusal{std::string("a malformed message (\"") + key +
                          "\" is not true or false)"};
        return value.get<bool>();
    }
    void finish() const {
        if (taken_ != object_.size()) throw Refusal{"a malformed message (a field no message has)"};
    }

  private:
    const json& take(const char* key) {
        const auto found = object_.find(key);
        if (found == object_.end())
            throw Refusal{std::string("a malformed message (no \"") + key + "\")"};
        ++taken_;
        return *found;
    }
    json& object_;
    size_t taken_ = 0;
};

std::string grid_place(int row, int column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// Rows and columns are read in a range wider than any grid, so that one
// outside this grid is told as such.
constexpr int64_t far = 1000000;

void check_square(const Rules& rules, int row, int column) {
    if (row < 1 || row > rules.height || column < 1 || column > rules.width) {
        throw Refusal{"a square outside the " + std::to_string(rules.width) + " x " +
                      std::to_string(rules.height) + " grid (" + grid_place(row, column) + ")"};
    }
    if (!rules.white_at(row, column))
        throw Refusal{"a block, not a square (" + grid_place(row, column) + ")"};
}

void check_text(const Rules& rules, const std::string& text) {
    if (text.size() > max_text) {
        throw Refusal{"a square of more than " + std::to_string(max_text) + " characters"};
    }
    for (const char c : text) {
        if (rules.characters.find(c) == std::string::npos) {
            char code[8];
            std::snprintf(code, sizeof code, "%02X", unsigned(uint8_t(c)));
            throw Refusal{std::string("a character the puzzle cannot hold (byte 0x") + code + ")"};
        }
    }
}

}  // namespace

std::string puzzle_identity(const puzzle::Puzzle& puzzle) {
    return sha256_hex(puzzle::identity(puzzle)).substr(0, 16);
}

Rules rules_for(const puzzle::Puzzle& puzzle) {
    Rules rules;
    rules.width = puzzle.width;
    rules.height = puzzle.height;
    rules.puzzle = puzzle_identity(puzzle);
    std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (puzzle.scrambled) characters += "0123456789";
    for (const puzzle::GridSquare& square : puzzle.squares) {
        rules.white.push_back(!square.block);
        for (const char c : square.answer) {
            // Printable ASCII only: what a key can type into a square.
            if (c > ' ' && c < 0x7f && characters.find(c) == std::string::npos) characters += c;
        }
    }
    rules.characters = characters;
    return rules;
}

std::string subject_of(const Message& message) {
    switch (message.kind) {
        case Kind::square:
            return "room.sq." + std::to_string(message.row) + "." + std::to_string(message.column);
        case Kind::clock:
            return "room.clock";
        case Kind::cursor:
        case Kind::leave:
            return "live." + message.player;
    }
    return "";
}

std::string encode(const Message& message) {
    nlohmann::ordered_json out;
    out["kind"] = kind_name(message.kind);
    out["puzzle"] = message.puzzle;
    out["player"] = message.player;
    out["name"] = message.name;
    switch (message.kind) {
        case Kind::square:
            out["row"] = message.row;
            out["column"] = message.column;
            out["text"] = message.text;
            out["pencil"] = message.pencil;
            out["wrong"] = message.wrong;
            out["revealed"] = message.revealed;
            break;
        case Kind::clock:
            out["ms"] = message.clock_ms;
            out["running"] = message.running;
            break;
        case Kind::cursor:
            out["row"] = message.row;
            out["column"] = message.column;
            out["direction"] = message.direction == Direction::across ? "across" : "down";
            break;
        case Kind::leave:
            break;
    }
    // A name that is not UTF-8 is replaced, not thrown over.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

Decoded decode(std::string_view subject, std::string_view payload, const Rules& rules) {
    Decoded decoded;
    try {
        if (payload.size() > max_message_size) {
            throw Refusal{"an oversized message (" + std::to_string(payload.size()) +
                          " bytes, the most is " + std::to_string(max_message_size) + ")"};
        }
        json object = json::parse(payload, nullptr, false);
        if (!object.is_object()) throw Refusal{"a malformed message (not a JSON object)"};
        Fields fields(object);
        Message message;
        const std::string kind = fields.string("kind");
        if (kind == "square") {
            message.kind = Kind::square;
        } else if (kind == "clock") {
            message.kind = Kind::clock;
        } else if (kind == "cursor") {
            message.kind = Kind::cursor;
        } else if (kind == "leave") {
            message.kind = Kind::leave;
        } else {
            throw Refusal{"a malformed message (a kind no message has)"};
        }
        message.player = fields.string("player");
        if (!is_hex16(message.player))
            throw Refusal{"a malformed message (a player that is no player's id)"};
        decoded.player = message.player;
        message.puzzle = fields.string("puzzle");
        if (message.puzzle != rules.puzzle) throw Refusal{"a message of another puzzle"};
        message.name = fields.string("name");
        if (!is_name(message.name)) {
            throw Refusal{"a name that is empty, longer than " + std::to_string(max_name) +
                          " bytes or holds a control character"};
        }
        switch (message.kind) {
            case Kind::square:
                message.row = int(fields.integer("row", -far, far));
                message.column = int(fields.integer("column", -far, far));
                check_square(rules, message.row, message.column);
                message.text = fields.string("text");
                check_text(rules, message.text);
                message.pencil = fields.boolean("pencil");
                message.wrong = fields.boolean("wrong");
                message.revealed = fields.boolean("revealed");
                break;
            case Kind::clock:
                // A hundred days of play is more than any clock needs.
                message.clock_ms = fields.integer("ms", 0, int64_t(100) * 24 * 3600 * 1000);
                message.running = fields.boolean("running");
                break;
            case Kind::cursor: {
                message.row = int(fields.integer("row", -far, far));
                message.column = int(fields.integer("column", -far, far));
                check_square(rules, message.row, message.column);
                const std::string direction = fields.string("direction");
                if (direction == "across") {
                    message.direction = Direction::across;
                } else if (direction == "down") {
                    message.direction = Direction::down;
                } else {
                    throw Refusal{
                        "a malformed message (a direction that is neither across nor down)"};
                }
                break;
            }
            case Kind::leave:
                break;
        }
        fields.finish();
        if (subject != subject_of(message))
            throw Refusal{"a message on another subject than its own"};
        decoded.message = std::move(message);
    } catch (const Refusal& refusal) {
        decoded.error = refusal.reason;
    }
    return decoded;
}

FloodGuard::Verdict FloodGuard::count(const std::string& player, int64_t second) {
    if (second > second_) {
        second_ = second;
        all_taken_ = 0;
        taken_.clear();
    }
    // Past the room's limit nothing more is counted for anyone, so that a
    // player made up for each message costs no memory.
    if (all_taken_ >= all_) return all_taken_++ == all_ ? Verdict::refuse_first : Verdict::refuse;
    int& taken = taken_[player];
    if (taken < per_player_) {
        ++taken;
        ++all_taken_;
        return Verdict::take;
    }
    return taken++ == per_player_ ? Verdict::refuse_first : Verdict::refuse;
}

}  // namespace tavik::room
