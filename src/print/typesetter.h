#pragma once
// Text on a Cairo page in the fonts fontconfig finds: each character in the
// main face where it has one, else in the first installed font that does,
// else as '?'; measured, wrapped at spaces and drawn.

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::print {

enum class Weight { regular, bold };

// The family asked for first; fontconfig offers its nearest where it is not
// installed.
inline constexpr const char* main_family = "DejaVu Sans";

// Reads the code point of the well-formed UTF-8 sequence at text[at] into
// `c` and moves `at` past it; at a byte that begins none, moves past that
// byte and returns false.
bool next_code_point(std::string_view text, size_t& at, char32_t& c);

// UTF-8 text as it is printed: each byte that is no part of well-formed
// UTF-8 a '?', white space and control characters single spaces, none at
// either end. The text the other functions here take.
std::string printed_text(std::string_view utf8);

class Fonts {
  public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Whether a main face of each weight was found: without them nothing
    // can be printed.
    bool found() const { return main_[0] != nullptr && main_[1] != nullptr; }

    // A piece of text all in one face.
    struct Run {
        cairo_font_face_t* face = nullptr;
        std::string text;  // UTF-8
    };
    // Printed text as runs of one face each.
    std::vector<Run> runs(std::string_view text, Weight weight);

  private:
    struct Face {
        FcPattern* pattern = nullptr;  // the match, which holds its character set
        cairo_font_face_t* face = nullptr;
    };
    // The best installed font of `weight` (holding `character`, when not 0).
    const Face* match(Weight weight, char32_t character);
    // The face that draws `character` in `weight`, nullptr where none has it.
    cairo_font_face_t* face_for(char32_t character, Weight weight);

    std::map<std::string, Face> faces_;  // by file and index
    const Face* main_[2] = {nullptr, nullptr};
    std::map<std::pair<char32_t, int>, cairo_font_face_t*> chosen_;
};

class Typesetter {
  public:
    Typesetter(cairo_t* cr, Fonts& fonts);

    double width(std::string_view text, Weight weight, double size);
    // How far capital letters and digits rise above the baseline.
    double cap_height(Weight weight, double size);
    // Draws `text` from x along the baseline y.
    void draw(std::string_view text, Weight weight, double size, double x, double y);
    // Printed text in lines no wider than `max_width`, broken at spaces; a
    // word longer than a line is broken between its characters.
    std::vector<std::string> wrap(std::string_view text, Weight weight, double size,
                                  double max_width);

  private:
    void use(cairo_font_face_t* face, double size);

    cairo_t* cr_;
    Fonts& fonts_;
};

}  // namespace tavik::print
