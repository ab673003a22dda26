#include "puzzle/json.h"

#include <cJSON.h>

#include <cmath>

namespace tavik::puzzle {

namespace {

// What the parser would only find deep inside: nesting beyond the bound,
// and control characters, which JSON allows only as blanks between
// values. "" when there are neither.
std::string scan(std::string_view text) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && (in_string || (c != ' ' && c != '\t' && c != '\r' && c != '\n')))
            return "not valid JSON: a control character at byte " + std::to_string(i + 1);
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if ((c == '[' || c == '{') && ++depth > max_json_depth) {
            return "the JSON nests deeper than " + std::to_string(max_json_depth) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return "";
}

// The parser's tree as ours; its depth is bounded by `scan`.
void convert(const cJSON& item, JsonValue& out) {
    if (cJSON_IsBool(&item)) {
        out.kind = JsonValue::Kind::boolean;
        out.truth = cJSON_IsTrue(&item);
    } else if (cJSON_IsNumber(&item)) {
        out.kind = JsonValue::Kind::number;
        // A whole number, also when written with a fraction or an exponent ("3.0").
        const double value = item.valuedouble;
        if (std::isfinite(value) && value > -1e15 && value < 1e15 && value == std::trunc(value))
            out.whole = int64_t(value);
    } else if (cJSON_IsString(&item)) {
        out.kind = JsonValue::Kind::string;
        out.text = item.valuestring;
    } else if (cJSON_IsArray(&item) || cJSON_IsObject(&item)) {
        const bool object = cJSON_IsObject(&item);
        out.kind = object ? JsonValue::Kind::object : JsonValue::Kind::array;
        for (const cJSON* child = item.child; child; child = child->next) {
            if (object) out.keys.emplace_back(child->string ? child->string : "");
            out.items.emplace_back();
            convert(*child, out.items.back());
        }
    }
}

}  // namespace

const JsonValue* JsonValue::member(std::string_view key) const {
    if (kind != Kind::object) return nullptr;
    for (size_t i = keys.size(); i > 0; --i)
        if (keys[i - 1] == key) return &items[i - 1];
    return nullptr;
}

std::string parse_json(std::string_view text, JsonValue& root) {
    root = JsonValue{};
    if (std::string error = scan(text); !error.empty()) return error;
    const char* end = nullptr;
    cJSON* parsed = cJSON_ParseWithLengthOpts(text.data(), text.size(), &end, false);
    const size_t at = end ? size_t(end - text.data()) : text.size();
    std::string error;
    if (!parsed) {
        error = at >= text.size() ? "not valid JSON: the file ends too early"
                                  : "not valid JSON at byte " + std::to_string(at + 1);
    } else if (text.find_first_not_of(" \t\r\n", at) != std::string_view::npos) {
        error = "not valid JSON: more follows the value at byte " + std::to_string(at + 1);
    } else {
        convert(*parsed, root);
    }
    cJSON_Delete(parsed);
    return error;
}

}  // namespace tavik::puzzle
