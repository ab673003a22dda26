#include "platform/headless/script.h"

#include <cctype>

#include "screen/screen.h"

namespace tavik {

static_assert(click_width == screen_width && click_height == screen_height,
              "a click token names a pixel of the screen");

bool parse_script(std::string_view script, std::vector<ScriptStep>& steps, std::string& error) {
    std::vector<ReplayToken> tokens;
    size_t i = 0;
    while (i < script.size()) {
        if (std::isspace(static_cast<unsigned char>(script[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < script.size() && !std::isspace(static_cast<unsigned char>(script[end]))) ++end;
        if (!read_replay_word(script.substr(i, end - i), tokens, &error)) return false;
        i = end;
    }
    for (ReplayToken& token : tokens) {
        ScriptStep step;
        switch (token.kind) {
            case ReplayToken::Kind::press:
                step.kind = ScriptStep::Kind::press;
                step.key = token.press;
                break;
            case ReplayToken::Kind::click:
                step.kind = ScriptStep::Kind::click;
                step.click = token.click;
                break;
            case ReplayToken::Kind::shot:
                step.kind = ScriptStep::Kind::shot;
                step.shot_name = std::move(token.shot_name);
                break;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

}  // namespace tavik
