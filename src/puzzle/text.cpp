#include "puzzle/text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tavik::puzzle {

namespace {

void append_utf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at text[at], and its code
// point; 0 when there is none.
size_t decode_utf8(std::string_view text, size_t at, uint32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    size_t length;
    uint32_t min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// The plain letters of U+00C0..U+017F, upper case; '*' where a letter folds
// to two ("Æ", "ß", "Þ", "Ĳ", "Œ"), '-' where the character is no letter.
constexpr std::string_view latin_letters =
    "AAAAAA*CEEEEIIIIDNOOOOO-OUUUUY**"   // U+00C0
    "AAAAAA*CEEEEIIIIDNOOOOO-OUUUUY*Y"   // U+00E0
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGG"   // U+0100
    "GGGGHHHHIIIIIIIIII**JJKKKLLLLLLL"   // U+0120
    "LLLNNNNNNNNNOOOOOO**RRRRRRSSSSSS"   // U+0140
    "SSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";  // U+0160

std::string_view double_letters(uint32_t code) {
    switch (code) {
        case 0xC6:
        case 0xE6:
            return "AE";
        case 0xDE:
        case 0xFE:
            return "TH";
        case 0xDF:
            return "SS";
        case 0x132:
        case 0x133:
            return "IJ";
        case 0x152:
        case 0x153:
            return "OE";
        default:
            return "";
    }
}

struct NamedReference {
    std::string_view name;
    uint16_t code;
};

// HTML's names for U+00A0..U+00FF, in order.
constexpr std::array<std::string_view, 96> latin1_names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

constexpr NamedReference other_names[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},       {"quot", '"'},
    {"apos", '\''},     {"OElig", 0x152},   {"oelig", 0x153},  {"Scaron", 0x160},
    {"scaron", 0x161},  {"Yuml", 0x178},    {"fnof", 0x192},   {"circ", 0x2C6},
    {"tilde", 0x2DC},   {"ensp", 0x2002},   {"emsp", 0x2003},  {"thinsp", 0x2009},
    {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},   {"rlm", 0x200F},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bdquo", 0x201E},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},  {"hellip", 0x2026},
    {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033}, {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122}, {"larr", 0x2190},
    {"rarr", 0x2192},   {"minus", 0x2212},  {"infin", 0x221E}, {"hearts", 0x2665},
};

// The code point a reference's body (between '&' and ';') names; 0 for none.
uint32_t reference_code(std::string_view body) {
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8) return 0;
        uint32_t code = 0;
        for (const char c : digits) {
            uint32_t digit;
            if (c >= '0' && c <= '9') {
                digit = uint32_t(c - '0');
            } else if (hex && c >= 'a' && c <= 'f') {
                digit = uint32_t(c - 'a' + 10);
            } else if (hex && c >= 'A' && c <= 'F') {
                digit = uint32_t(c - 'A' + 10);
            } else {
                return 0;
            }
            code = code * (hex ? 16 : 10) + digit;
        }
        // Nothing that is no character: NUL, surrogates, past the last plane.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
        return code;
    }
    for (size_t i = 0; i < latin1_names.size(); ++i)
        if (latin1_names[i] == body) return uint32_t(0xA0 + i);
    for (const NamedReference& named : other_names)
        if (named.name == body) return named.code;
    return 0;
}

bool ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Windows-1252's characters at 0x80..0x9F; its five unused places keep
// their ISO-8859-1 control characters.
constexpr uint16_t windows[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<std::string> utf8_to_latin1(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const size_t length = decode_utf8(text, at, code);
        if (length == 0) return std::nullopt;
        at += length;
        if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
            out += char(code);
            continue;
        }
        size_t k = 0;
        while (k < 32 && windows[k] != code) ++k;
        if (k == 32) return std::nullopt;
        out += char(0x80 + k);
    }
    return out;
}

std::string latin1_to_utf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        append_utf8(out, byte >= 0x80 && byte < 0xA0 ? windows[byte - 0x80] : byte);
    }
    return out;
}

bool valid_utf8(std::string_view text, size_t* bad_at) {
    for (size_t at = 0; at < text.size();) {
        uint32_t code;
        const size_t length = decode_utf8(text, at, code);
        if (length == 0) {
            if (bad_at) *bad_at = at;
            return false;
        }
        at += length;
    }
    return true;
}

std::string repaired_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t code;
        const size_t length = decode_utf8(text, at, code);
        if (length == 0) {
            out += '?';
            ++at;
        } else {
            out += text.substr(at, length);
            at += length;
        }
    }
    return out;
}

std::string fold_answer(std::string_view answer) {
    std::string out;
    for (size_t at = 0; at < answer.size();) {
        uint32_t code;
        size_t length = decode_utf8(answer, at, code);
        if (length == 0) {
            // Not UTF-8: kept byte by byte (the readers refuse such text
            // before it gets here).
            out += answer[at++];
            continue;
        }
        const std::string_view original = answer.substr(at, length);
        at += length;
        if (code < 0x80) {
            const char c = char(code);
            out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        } else if (code >= 0xC0 && code < 0xC0 + latin_letters.size()) {
            const char plain = latin_letters[code - 0xC0];
            if (plain == '*') {
                out += double_letters(code);
            } else if (plain == '-') {
                out += original;
            } else {
                out += plain;
            }
        } else {
            out += original;
        }
    }
    return out;
}

std::string plain_text(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    for (size_t at = 0; at < html.size();) {
        const char c = html[at];
        if (c == '<' && at + 1 < html.size() &&
            (ascii_letter(html[at + 1]) || html[at + 1] == '/' || html[at + 1] == '!')) {
            const size_t end = html.find('>', at);
            if (end != std::string_view::npos) {
                std::string_view tag = html.substr(at + 1, end - at - 1);
                if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
                size_t name = 0;
                while (name < tag.size() && ascii_letter(tag[name])) ++name;
                const std::string_view tag_name = tag.substr(0, name);
                if (tag_name == "br" || tag_name == "BR" || tag_name == "Br") out += ' ';
                at = end + 1;
                continue;
            }
        }
        if (c == '&') {
            const size_t end = html.find(';', at);
            if (end != std::string_view::npos && end - at <= 10) {
                const uint32_t code = reference_code(html.substr(at + 1, end - at - 1));
                if (code != 0) {
                    append_utf8(out, code);
                    at = end + 1;
                    continue;
                }
            }
        }
        out += c;
        ++at;
    }
    return out;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
}

std::string as_html(std::string_view text) {
    if (plain_text(text) == text) return std::string(text);
    std::string out;
    for (const char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\u00";
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace tavik::puzzle
