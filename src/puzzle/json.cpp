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

}  // namespace

Json::Kind Json::kind() const {
    if (!item_) return Kind::none;
    if (cJSON_IsBool(item_)) return Kind::boolean;
    if (cJSON_IsNumber(item_)) return Kind::number;
    if (cJSON_IsString(item_)) return Kind::string;
    if (cJSON_IsArray(item_)) return Kind::array;
    if (cJSON_IsObject(item_)) return Kind::object;
    return Kind::null;
}

std::optional<int64_t> Json::whole() const {
    if (!cJSON_IsNumber(item_)) return std::nullopt;
    // Also when written with a fraction or an exponent ("3.0").
    const double value = item_->valuedouble;
    if (std::isfinite(value) && value > -1e15 && value < 1e15 && value == std::trunc(value))
        return int64_t(value);
    return std::nullopt;
}

std::string_view Json::text() const {
    return cJSON_IsString(item_) && item_->valuestring ? item_->valuestring : "";
}

size_t Json::size() const {
    size_t n = 0;
    for (const Json child : *this) n += child ? 1 : 0;
    return n;
}

Json Json::at(size_t i) const {
    for (const Json child : *this)
        if (i-- == 0) return child;
    return Json();
}

Json Json::member(std::string_view key) const {
    Json found;
    if (cJSON_IsObject(item_))
        for (const Json child : *this)
            if (child.key() == key) found = child;
    return found;
}

std::string_view Json::key() const {
    return item_ && item_->string ? item_->string : "";
}

Json::Iterator& Json::Iterator::operator++() {
    item_ = item_->next;
    return *this;
}

Json::Iterator Json::begin() const {
    return Iterator(cJSON_IsArray(item_) || cJSON_IsObject(item_) ? item_->child : nullptr);
}

JsonDocument::~JsonDocument() {
    cJSON_Delete(root_);
}

std::string JsonDocument::parse(std::string_view text) {
    cJSON_Delete(root_);
    root_ = nullptr;
    if (std::string error = scan(text); !error.empty()) return error;
    const char* end = nullptr;
    cJSON* parsed = cJSON_ParseWithLengthOpts(text.data(), text.size(), &end, false);
    const size_t at = end ? size_t(end - text.data()) : text.size();
    if (!parsed)
        return at >= text.size() ? "not valid JSON: the file ends too early"
                                 : "not valid JSON at byte " + std::to_string(at + 1);
    root_ = parsed;
    if (text.find_first_not_of(" \t\r\n", at) != std::string_view::npos)
        return "not valid JSON: more follows the value at byte " + std::to_string(at + 1);
    return "";
}

}  // namespace tavik::puzzle
