// Runs a fuzz target without libFuzzer, so that ordinary builds keep the
// targets compiling and the tests run them: over the files named on the
// command line, or, with none, over a fixed batch of pseudo-random inputs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", argv[i]);
                return 1;
            }
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
        return 0;
    }
    // A fixed generator, so a failure here repeats on every run.
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return uint8_t(state >> 24);
    };
    // Bytes drawn mostly from the characters the formats are made of.
    const char alphabet[] = "udlrefghbncps0123456789,;=+- \tTA\r\nZY\xff";
    for (int run = 0; run < 300; ++run) {
        std::vector<uint8_t> input(next() % 200);
        for (uint8_t& b : input)
            b = next() < 200 ? uint8_t(alphabet[next() % (sizeof alphabet - 1)]) : next();
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("300 inputs run\n");
    return 0;
}
