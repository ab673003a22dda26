// Placeholder generator: writes an all-blank table until the rasteriser lands.
#include <cstdio>
int main(int argc, char** argv) {
    if (argc != 3) return 2;
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    std::fprintf(out, "#include \"screen/font.h\"\nnamespace tavik {\nconst std::array<std::array<uint8_t, 16>, 256> cp437_font{};\n}\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
