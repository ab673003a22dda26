#include "input/keyboard.h"
// Placeholder bodies until the keyboard layer lands.
namespace tavik {
Keyboard::Keyboard(Platform& platform) : platform_(platform) {}
void Keyboard::set_initial_locks(bool, bool) {}
void Keyboard::press(const KeyPress&) {}
std::string Keyboard::poll_key() { return {}; }
std::string Keyboard::wait_key() { return {}; }
void Keyboard::set_lock_keys() {}
void Keyboard::restore_lock_keys() {}
}  // namespace tavik
