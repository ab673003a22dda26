#include "screen/screen.h"
// Placeholder bodies until the macro interpreter lands.
namespace tavik {
void Screen::run_macro(std::string_view) {}
std::string Screen::reference_to(const int16_t&) { return {}; }
std::string Screen::reference_to(const std::string&) { return {}; }
std::string Screen::make_reference(Reference) { return {}; }
}  // namespace tavik
