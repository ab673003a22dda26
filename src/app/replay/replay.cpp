#include "app/replay/replay.h"
// Placeholder until the replay driver lands.
namespace tavik::replay {
int main(const std::vector<std::string>&) { return 0; }
}  // namespace tavik::replay
