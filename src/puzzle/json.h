#pragma once
// JSON as the .ipuz reader looks at it: values parsed by cJSON, seen
// through a small view, with the depth of nesting bounded before anything
// is parsed (so that no hostile file nests the parser without end).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct cJSON;

namespace tavik::puzzle {

// One value of a parsed document, or none (false). It stands for a pointer
// too: `->`, `*` and a test for none read as they would.
class Json {
  public:
    enum class Kind : uint8_t { none, null, boolean, number, string, array, object };

    Json() = default;
    explicit Json(const cJSON* item) : item_(item) {}
    explicit operator bool() const { return item_ != nullptr; }
    const Json* operator->() const { return this; }
    const Json& operator*() const { return *this; }

    Kind kind() const;
    bool is(Kind k) const { return kind() == k; }
    // A number's value when it is whole and an int64_t holds it.
    std::optional<int64_t> whole() const;
    std::string_view text() const;  // a string's value, else ""
    // An array's elements or an object's members.
    size_t size() const;
    Json at(size_t i) const;
    // An object's member of that name (the last where the name recurs), or
    // none when there is none or this is no object.
    Json member(std::string_view key) const;
    std::string_view key() const;  // this member's name

    class Iterator {
      public:
        explicit Iterator(const cJSON* item) : item_(item) {}
        Json operator*() const { return Json(item_); }
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return item_ != other.item_; }

      private:
        const cJSON* item_;
    };
    Iterator begin() const;
    Iterator end() const { return Iterator(nullptr); }

  private:
    const cJSON* item_ = nullptr;
};

// Arrays and objects nested deeper than this are refused unparsed.
inline constexpr int max_json_depth = 32;

// A parsed document, which its values live as long as.
class JsonDocument {
  public:
    JsonDocument() = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    ~JsonDocument();
    // Parses `text` whole; "" when it is JSON, else what is wrong.
    std::string parse(std::string_view text);
    Json root() const { return Json(root_); }

  private:
    cJSON* root_ = nullptr;
};

}  // namespace tavik::puzzle
