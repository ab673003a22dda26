// The title screen that opens every run and the text-mode closing screen
// that ends it, and the end of the program itself.
#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/art.h"
#include "game/game.h"
#include "screen/text.h"

namespace tavik {

namespace {

using namespace std::chrono_literals;

// One blink of the prompt: shown for a moment, then hidden 3.75 times as long,
// so that it flashes up about once every two seconds.
constexpr auto prompt_shown = 400ms;
constexpr auto prompt_hidden = 1500ms;

constexpr std::string_view title_line = "VOXTARILE Crossword";
constexpr std::string_view title_notices[] = {
    " Solve It On Screen, Clue By Clue",
    "Published Weekly",
    "by the Voxtarile Puzzle Workshop",
    "Free to copy for private play: pass it on to a friend who likes words.",
};
static_assert(title_notices[0].size() == 33 && title_notices[1].size() == 16 &&
              title_notices[2].size() == 32 && title_notices[3].size() == 70);
constexpr std::string_view press_any_key = "Press Any Key...";

// The header's logo at larger scales, in the middle of the title screen.
constexpr LogoPlacement title_logo{40, 200, 20, {170, 254, 338, 404}, 152, 12, 0};

constexpr std::string_view closing_notices[] = {
    "      The VOXTARILE Crossword     ", "       Published Every Monday     ",
    "                by                ", "    Voxtarile Puzzle Workshop     ",
    "   14 Quillmere Lane, Dunhollow   ", "             ZK-4471              ",
    "             Elbrenia             ", "   e-Mail: puzzles@example.org    ",
};
static_assert([] {
    for (auto line : closing_notices)
        if (line.size() != 34) return false;
    return true;
}());
constexpr std::string_view comments_line = "            Your Comments Are Welcome              ";
static_assert(comments_line.size() == 51);

// Lines as one text to be read out: each without its padding, a sentence
// of its own, except where a line in small letters ("by ...") goes on from
// the one before.
std::string in_words(std::initializer_list<std::string_view> lines) {
    const auto trimmed = [](std::string_view line) {
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos) return std::string_view();
        return line.substr(first, line.find_last_not_of(' ') + 1 - first);
    };
    std::vector<std::string_view> words;
    for (std::string_view line : lines)
        if (!trimmed(line).empty()) words.push_back(trimmed(line));
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += ' ';
        text += words[i];
        const auto lower = [](std::string_view w) {
            return std::none_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        };
        const bool joins = lower(words[i]) || (i + 1 < words.size() && words[i + 1][0] >= 'a' &&
                                               words[i + 1][0] <= 'z');
        if (!joins && words[i].back() != '.' && words[i].back() != ':') text += '.';
    }
    return text;
}

}  // namespace

std::string Game::show_title_screen() {
    screen.set_viewport(0, 0, 639, 479);
    // The outer frame, then the inner one from where the outer ended; both white.
    screen.plot(Point::at(8, 0), 0);
    screen.run_macro("c15 r623 f8 d443 g8 l623 h8 u443 e8");
    screen.run_macro("bd12 br8 r608 f4 d427 g4 l608 h4 u427 e4");
    // The blue band between the frames: the fill starts where the pen ended.
    screen.plot(Point::at(16, 4), 1);
    screen.run_macro("br4 c3");
    screen.paint(Point::relative(0, 0), 1, 15);

    screen.set_viewport(30, 40, 622, 399);
    screen.clear_screen();

    // The emblem: the header's logo, larger. The first plot takes the
    // foreground colour; the letters' own macros set colour 4.
    draw_logo(screen, title_logo);
    screen.locate(3, 5);
    screen.print_text(issue_label, true);
    screen.locate(3, 60);
    screen.print_text("   " + std::string(issue_date), true);

    screen.draw_line(Point::at(170, 156), Point::at(476, 200), 15, LineKind::box);
    screen.locate(14, 36);
    screen.print_text(title_line, true);
    screen.locate(15, 29);
    screen.print_text(title_notices[0], true);
    screen.locate(18, 37);
    screen.print_text(title_notices[1], true);
    screen.locate(19, 29);
    screen.print_text(title_notices[2], true);
    screen.locate(21, 7);
    screen.print_text(title_notices[3], true);

    // The keyboard is read once per blink, at its start; a key pressed
    // meanwhile ends the title only after both phases of that blink have
    // been drawn. Only the waiting ends with the key: a pause returns as soon
    // as a key is pending, and the blink that read it waits no more.
    say_screen(ScreenSummary::Kind::title,
               in_words({title_line, title_notices[0], title_notices[1], title_notices[2],
                         title_notices[3], press_any_key}));
    std::string title_key;
    do {
        title_key = poll_key();
        screen.locate(27, 50);
        screen.set_colour(14);
        screen.print_text(press_any_key);
        if (title_key.empty()) platform.pause(prompt_shown, keyboard, screen);
        screen.locate(27, 50);
        screen.set_colour(0);  // black on black: the prompt disappears
        screen.print_text(press_any_key);
        if (title_key.empty()) platform.pause(prompt_hidden, keyboard, screen);
    } while (title_key.empty());
    screen.set_colour(15);

    if (title_key == text::chr(27)) show_closing_screen();
    return title_key;
}

void Game::show_closing_screen() {
    // Undoes exactly what the start changed; after Esc on the title nothing was.
    keyboard.restore_lock_keys();
    screen.set_mode(Mode::text);

    // The patterned background, rows 1 to 24; row 25 stays blank.
    screen.set_colour(2, 4);
    for (int row = 1; row <= 24; ++row) {
        screen.locate(row, 1);
        screen.print_text(text::repeat(80, 178));
    }

    // The double-line box, with a red blank column on either side.
    screen.set_colour(7, 4);
    const std::string blank = " ";
    screen.locate(3, 21);
    screen.print_text(blank + text::chr(201) + text::repeat(38, 205) + text::chr(187) + blank,
                      true);
    for (int row = 4; row <= 11; ++row) {
        screen.locate(row, 21);
        screen.print_text(blank + text::chr(186) + text::repeat(38, 32) + text::chr(186) + blank,
                          true);
    }
    screen.locate(12, 21);
    screen.print_text(blank + text::chr(200) + text::repeat(38, 205) + text::chr(188) + blank,
                      true);

    // Background 9 shows as blue on the text screen.
    screen.locate(4, 25);
    screen.set_colour(12, 9);
    for (int row = 4; row <= 11; ++row) {
        screen.locate(row, 25);
        screen.print_text(closing_notices[row - 4], true);
    }
    screen.set_colour(15, 9);
    screen.locate(14, 17);
    screen.print_text(comments_line, true);
    show_save_failure();
    say_screen(ScreenSummary::Kind::closing,
               in_words({closing_notices[0], closing_notices[1], closing_notices[2],
                         closing_notices[3], closing_notices[4], closing_notices[5],
                         closing_notices[6], closing_notices[7], comments_line}));

    screen.locate(24, 1);
    end_program();
}

// Every file is opened and closed within the one procedure that uses it, so
// nothing is left open here. The exception unwinds to the entry point.
void Game::end_program() {
    platform.finish(screen);
    throw ProgramEnd{exit_status()};
}

}  // namespace tavik
