#pragma once
// JSON as the .ipuz reader looks at it: a small tree of values, parsed by
// cJSON, with the depth of nesting bounded before it is parsed (so that no
// hostile file nests the parser or the tree without end).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::puzzle {

struct JsonValue {
    enum class Kind : uint8_t { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool truth = false;
    // A number: `whole` set when it is a whole number an int64_t holds.
    std::optional<int64_t> whole;
    std::string text;  // a string's value
    // An array's elements, or an object's values with their keys in `keys`.
    std::vector<JsonValue> items;
    std::vector<std::string> keys;

    bool is(Kind k) const { return kind == k; }
    // An object's member of that name (the last where the name recurs), or
    // null when there is none or this is no object.
    const JsonValue* member(std::string_view key) const;
};

// Arrays and objects nested deeper than this are refused unparsed.
inline constexpr int max_json_depth = 32;

// Parses `text` whole into `root`; "" when it is JSON, else what is wrong.
std::string parse_json(std::string_view text, JsonValue& root);

}  // namespace tavik::puzzle
