// SHA-256 against the standard's test vectors, and the padding's edges
// (messages of 55, 56, 63, 64 and 65 bytes), checked against coreutils'
// sha256sum; whole messages and the same fed in pieces give one digest.
#include "core/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik {
namespace {

struct Vector {
    std::string message;
    const char* digest;
};

TEST(Sha256, StandardVectorsAndPaddingEdges) {
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopq"
         "rlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {"The quick brown fox jumps over the lazy dog",
         "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
    };
    for (const Vector& v : vectors) {
        EXPECT_EQ(sha256_hex(v.message), v.digest) << v.message.size() << " bytes";
        // In uneven pieces, so that pieces straddle the 64-byte blocks.
        Sha256 pieces;
        for (size_t at = 0, step = 1; at < v.message.size(); at += step, step = step * 3 % 101 + 1)
            pieces.update(std::string_view(v.message).substr(at, step));
        EXPECT_EQ(pieces.finish(), sha256(v.message)) << v.message.size() << " bytes in pieces";
    }
}

TEST(Sha256, BytesAboveSevenBitsAreHashedAsUnsigned) {
    // "\xff" must not be sign-extended into the message schedule.
    EXPECT_EQ(sha256_hex("\xff"),
              "a8100ae6aa1940d0b663bb31cd466142ebbdbd5187131b92d93818987832eb89");
}

}  // namespace
}  // namespace tavik
