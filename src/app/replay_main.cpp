#include <string>
#include <vector>

#include "app/replay/replay.h"

int main(int argc, char** argv) {
    return tavik::replay::main(std::vector<std::string>(argv + 1, argv + argc));
}
