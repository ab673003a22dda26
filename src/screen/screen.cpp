#include "screen/screen.h"
// Placeholder bodies until the screen model lands.
namespace tavik {
Screen::Screen(ErrorTrap& errors) : errors_(errors) {}
void Screen::set_mode(Mode) {}
void Screen::set_viewport(int, int, int, int, std::optional<int>, std::optional<int>) {}
void Screen::set_viewport() {}
void Screen::set_window(double, double, double, double) {}
void Screen::set_window() {}
void Screen::clear_screen() {}
void Screen::plot(Point, std::optional<int>) {}
void Screen::draw_line(std::optional<Point>, Point, std::optional<int>, LineKind) {}
void Screen::paint(Point, int, int) {}
void Screen::locate(int, int) {}
void Screen::set_colour(int) {}
void Screen::set_colour(int, int) {}
void Screen::print_text(std::string_view, bool) {}
void Screen::print_number(int16_t, NumberForm, bool) {}
void Screen::put_pixel(int, int, int) {}
void Screen::raster_line(int, int, int, int, int) {}
void Screen::flood_fill(int, int, int, int) {}
void Screen::move_pen(int, int, uint8_t, uint8_t) {}
}  // namespace tavik
