#include "print/typesetter.h"

#include <cairo-ft.h>

namespace tavik::print {

namespace {

const FcChar8* fc_text(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

bool is_space(char32_t c) {
    return c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

bool next_code_point(std::string_view text, size_t& at, char32_t& c) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t more = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, c = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, c = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, c = lead & 0x07u, least = 0x10000;
    } else {
        ++at;
        return false;
    }
    for (size_t k = 1; k <= more; ++k) {
        const auto next = at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0;
        if ((next & 0xC0u) != 0x80u) {
            ++at;
            return false;
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++at;
        return false;
    }
    at += more + 1;
    return true;
}

std::string printed_text(std::string_view utf8) {
    std::string out;
    bool space = false;
    for (size_t at = 0; at < utf8.size();) {
        const size_t from = at;
        char32_t c = 0;
        const bool whole = next_code_point(utf8, at, c);
        if (whole && is_space(c)) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        if (whole) {
            out.append(utf8.substr(from, at - from));
        } else {
            out += '?';
        }
    }
    return out;
}

Fonts::Fonts() {
    FcInit();
    main_[0] = match(Weight::regular, 0);
    main_[1] = match(Weight::bold, 0);
}

Fonts::~Fonts() {
    for (auto& [key, face] : faces_) {
        cairo_font_face_destroy(face.face);
        FcPatternDestroy(face.pattern);
    }
}

const Fonts::Face* Fonts::match(Weight weight, char32_t character) {
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, fc_text(main_family));
    FcPatternAddInteger(wanted, FC_WEIGHT,
                        weight == Weight::bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
    // Outlines only: they print sharp at any size.
    FcPatternAddBool(wanted, FC_SCALABLE, FcTrue);
    if (character != 0) {
        // A font that has the character comes before one of the family.
        FcCharSet* set = FcCharSetCreate();
        FcCharSetAddChar(set, character);
        FcPatternAddCharSet(wanted, FC_CHARSET, set);
        FcCharSetDestroy(set);
    }
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    if (found == nullptr) return nullptr;

    FcChar8* file = nullptr;
    int index = 0;
    FcCharSet* chars = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(found, FC_CHARSET, 0, &chars) != FcResultMatch ||
        (character != 0 && !FcCharSetHasChar(chars, character))) {
        FcPatternDestroy(found);
        return nullptr;
    }
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    std::string key = reinterpret_cast<const char*>(file);
    key += '#' + std::to_string(index) + (weight == Weight::bold ? "b" : "r");
    if (const auto known = faces_.find(key); known != faces_.end()) {
        FcPatternDestroy(found);
        return &known->second;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(found);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FcPatternDestroy(found);
        return nullptr;
    }
    return &faces_.emplace(key, Face{found, face}).first->second;
}

cairo_font_face_t* Fonts::face_for(char32_t character, Weight weight) {
    const Face* main = main_[weight == Weight::bold ? 1 : 0];
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(main->pattern, FC_CHARSET, 0, &chars) == FcResultMatch &&
        FcCharSetHasChar(chars, character))
        return main->face;
    const auto key = std::make_pair(character, int(weight));
    if (const auto known = chosen_.find(key); known != chosen_.end()) return known->second;
    const Face* other = match(weight, character);
    return chosen_[key] = other != nullptr ? other->face : nullptr;
}

std::vector<Fonts::Run> Fonts::runs(std::string_view text, Weight weight) {
    std::vector<Run> out;
    cairo_font_face_t* main = main_[weight == Weight::bold ? 1 : 0]->face;
    for (size_t at = 0; at < text.size();) {
        const size_t from = at;
        char32_t c = '?';
        if (!next_code_point(text, at, c)) c = '?';
        // A space is drawn in whichever face the text around it is in.
        cairo_font_face_t* face = c == ' ' && !out.empty() ? out.back().face : face_for(c, weight);
        const std::string_view shown =
            face != nullptr && c != '?' ? text.substr(from, at - from) : "?";
        if (face == nullptr) face = main;
        if (out.empty() || out.back().face != face) out.push_back({face, ""});
        out.back().text += shown;
    }
    return out;
}

Typesetter::Typesetter(cairo_t* cr, Fonts& fonts) : cr_(cr), fonts_(fonts) {
    // Widths that scale with the size, as the page is laid out in points.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

void Typesetter::use(cairo_font_face_t* face, double size) {
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, size);
}

double Typesetter::width(std::string_view text, Weight weight, double size) {
    double total = 0;
    for (const Fonts::Run& run : fonts_.runs(text, weight)) {
        use(run.face, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, run.text.c_str(), &extents);
        total += extents.x_advance;
    }
    return total;
}

double Typesetter::cap_height(Weight weight, double size) {
    const std::vector<Fonts::Run> runs = fonts_.runs("H", weight);
    use(runs.front().face, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, "H", &extents);
    return -extents.y_bearing;
}

void Typesetter::draw(std::string_view text, Weight weight, double size, double x, double y) {
    cairo_move_to(cr_, x, y);
    for (const Fonts::Run& run : fonts_.runs(text, weight)) {
        use(run.face, size);
        // Each run goes on from where the last one ended.
        cairo_show_text(cr_, run.text.c_str());
    }
}

std::vector<std::string> Typesetter::wrap(std::string_view text, Weight weight, double size,
                                          double max_width) {
    std::vector<std::string> lines;
    std::string line;
    const auto fits = [&](std::string_view candidate) {
        return width(candidate, weight, size) <= max_width;
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string word(text.substr(start, end - start));
        start = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && fits(line + ' ' + word)) {
            line += ' ' + word;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        if (fits(word)) {
            line = std::move(word);
            continue;
        }
        // A word wider than the line goes on over as many lines as it
        // needs, broken between characters (at least one a line), each
        // piece measured once as it grows.
        std::string_view rest = word;
        while (true) {
            char32_t c = 0;
            size_t taken = 0;
            next_code_point(rest, taken, c);
            for (size_t next = taken; next < rest.size();) {
                next_code_point(rest, next, c);
                if (!fits(rest.substr(0, next))) break;
                taken = next;
            }
            if (taken == rest.size()) break;
            lines.emplace_back(rest.substr(0, taken));
            rest.remove_prefix(taken);
        }
        line = std::string(rest);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace tavik::print
