#include "platform/headless/headless.h"

#include <iterator>
#include <utility>

#include "core/errors.h"
#include "screen/screen.h"

namespace tavik {

HeadlessPlatform::HeadlessPlatform() = default;

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

void HeadlessPlatform::append(std::vector<ScriptStep> steps) {
    steps_.insert(steps_.end(), std::make_move_iterator(steps.begin()),
                  std::make_move_iterator(steps.end()));
}

void HeadlessPlatform::show_in_window(int width, int height, ScaleMode mode) {
    windowed_ = true;
    window_width_ = width;
    window_height_ = height;
    presenter_ = Presenter{mode};
    window_.assign(size_t(width) * size_t(height), 0);
    presents_.clear();
}

void HeadlessPlatform::present(Screen& screen) {
    if (!windowed_) return;
    const ChangeRecord changes = screen.take_changes();
    const bool first = presents_.empty();
    if (!first && changes.empty()) return;
    const PixelTarget target{window_.data(), window_width_, window_width_, window_height_};
    Present shown;
    shown.whole = first;
    shown.changed.assign(changes.rects().begin(), changes.rects().end());
    shown.sent =
        presenter_.present(picture_of(screen, text_pixels_), changes.rects(), first, target);
    presents_.push_back(std::move(shown));
    if (on_present) on_present(presents_.back());
}

void HeadlessPlatform::feed(Keyboard& keyboard, Screen& screen) {
    while (!keyboard.has_pending() && !close_pending()) {
        if (next_ >= steps_.size()) {
            if (on_shot) on_shot(std::string(final_shot_name), screen);
            throw ScriptEnded{};
        }
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
            case ScriptStep::Kind::shot:
                if (on_shot) on_shot(step.shot_name, screen);
                break;
            case ScriptStep::Kind::press:
                // Lock keys deliver nothing: go on to the next step.
                keyboard.press(step.key);
                break;
            case ScriptStep::Kind::click:
                keyboard.click(step.click);
                break;
            case ScriptStep::Kind::close:
                request_close();
                break;
        }
    }
}

void HeadlessPlatform::take_events(Keyboard& keyboard, Screen& screen) {
    // Only one deliverable key at a time: the game sees each key after it
    // has handled the previous one completely.
    if (keyboard.has_pending() || close_pending()) return;
    // In a window each key comes as if typed once the screen was shown: the
    // window presents before it sleeps for a key. Before its first frame
    // nothing was shown, so nothing was typed yet (the title screen's first
    // poll then finds no key and blinks its prompt once).
    if (windowed_ && presents_.empty()) return;
    present(screen);
    feed(keyboard, screen);
}

void HeadlessPlatform::sleep(Keyboard& keyboard, Screen& screen,
                             std::optional<std::chrono::milliseconds> limit) {
    // No time passes: a pause is over at once. A wait for input is one for
    // the next scripted key; the screen was presented before it.
    if (!limit) feed(keyboard, screen);
}

void HeadlessPlatform::finish(Screen& screen) {
    present(screen);
    finished_ = true;
}

}  // namespace tavik
