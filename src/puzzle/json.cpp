#include "puzzle/json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace tavik::puzzle {

namespace {

using nlohmann::json;

// Builds the tree from the library's SAX events. The open containers are
// held by pointer: a value is only ever added to the innermost one, so the
// vectors that move when they grow hold no open container.
class TreeBuilder final : public nlohmann::json_sax<json> {
  public:
    explicit TreeBuilder(JsonValue& root) : root_(root) {}
    std::string error = "the file ends too early";

    bool null() override { return add(JsonValue{}); }
    bool boolean(bool value) override {
        JsonValue v;
        v.kind = JsonValue::Kind::boolean;
        v.truth = value;
        return add(std::move(v));
    }
    bool number_integer(number_integer_t value) override { return number(int64_t(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        if (value <= number_unsigned_t(INT64_MAX)) return number(int64_t(value));
        return number(std::nullopt);
    }
    bool number_float(number_float_t value, const string_t&) override {
        // A whole number written with a fraction or an exponent ("3.0").
        if (std::isfinite(value) && value > -1e15 && value < 1e15 && value == std::trunc(value))
            return number(int64_t(value));
        return number(std::nullopt);
    }
    bool string(string_t& value) override {
        JsonValue v;
        v.kind = JsonValue::Kind::string;
        v.text = std::move(value);
        return add(std::move(v));
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(JsonValue::Kind::object); }
    bool key(string_t& value) override {
        key_ = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonValue::Kind::array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
        // The library's words after its own prefix: "parse error at line 1,
        // column 5: syntax error while parsing ...".
        error = e.what();
        const size_t at = error.find("parse error");
        if (at != std::string::npos) error = error.substr(at + 12);
        error = "not valid JSON: " + error;
        return false;
    }

  private:
    bool number(std::optional<int64_t> whole) {
        JsonValue v;
        v.kind = JsonValue::Kind::number;
        v.whole = whole;
        return add(std::move(v));
    }
    // Puts a value where the parse stands: the root, an array's next
    // element or the value of the key just read. Returns the value's place.
    JsonValue* place(JsonValue&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        JsonValue& parent = *open_.back();
        if (parent.kind == JsonValue::Kind::object) parent.keys.push_back(std::move(key_));
        parent.items.push_back(std::move(value));
        return &parent.items.back();
    }
    bool add(JsonValue&& value) {
        place(std::move(value));
        return true;
    }
    bool open(JsonValue::Kind kind) {
        if (int(open_.size()) >= max_json_depth) {
            error = "the JSON nests deeper than " + std::to_string(max_json_depth) + " levels";
            return false;
        }
        JsonValue v;
        v.kind = kind;
        open_.push_back(place(std::move(v)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    JsonValue& root_;
    std::vector<JsonValue*> open_;
    std::string key_;
};

}  // namespace

const JsonValue* JsonValue::member(std::string_view key) const {
    if (kind != Kind::object) return nullptr;
    for (size_t i = keys.size(); i > 0; --i)
        if (keys[i - 1] == key) return &items[i - 1];
    return nullptr;
}

std::string parse_json(std::string_view text, JsonValue& root) {
    TreeBuilder builder(root);
    if (!json::sax_parse(text.begin(), text.end(), &builder)) {
        root = JsonValue{};
        return builder.error;
    }
    return "";
}

}  // namespace tavik::puzzle
