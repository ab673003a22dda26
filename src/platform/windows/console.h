#pragma once
// The game's window program on Windows has no console of its own. Started
// from a command prompt, its help, its version and its messages go to that
// prompt's console; where its output is already sent somewhere (a file, a
// pipe), it stays there.

namespace tavik {

void use_parent_console();

}  // namespace tavik
