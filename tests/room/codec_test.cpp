// The room's link and message codec, without a server.
#include <gtest/gtest.h>

#include "platform/room/link.h"
#include "platform/room/message.h"
#include "servers.h"

namespace tavik::room {
namespace {

using testing::fixture;

Rules cat_rules() {
    return rules_for(puzzle::read_puzzle(fixture("cat-3x3.puz")).puzzle);
}

Message square(int row, int column, const std::string& text) {
    Message m;
    m.kind = Kind::square;
    m.puzzle = cat_rules().puzzle;
    m.player = "0123456789abcdef";
    m.name = "Ann";
    m.row = row;
    m.column = column;
    m.text = text;
    return m;
}

TEST(RoomLink, ReadsServersRoomAndCredentials) {
    const ParsedLink parsed =
        parse_link("nats://player-x:s3cr3t@127.0.0.1:4222,host.example:4223/abc123");
    ASSERT_TRUE(parsed.link) << parsed.error;
    EXPECT_EQ(parsed.link->user, "player-x");
    EXPECT_EQ(parsed.link->secret, "s3cr3t");
    EXPECT_EQ(parsed.link->room, "abc123");
    EXPECT_EQ(parsed.link->servers,
              (std::vector<Server>{{"127.0.0.1", 4222}, {"host.example", 4223}}));
    EXPECT_EQ(parsed.link->text(),
              "nats://player-x:s3cr3t@127.0.0.1:4222,host.example:4223/abc123");
    EXPECT_EQ(parsed.link->shown(), "nats://player-x@127.0.0.1:4222,host.example:4223/abc123");
    EXPECT_EQ(parsed.link->server_urls(),
              (std::vector<std::string>{"nats://127.0.0.1:4222", "nats://host.example:4223"}));
}

TEST(RoomLink, RefusesWhatIsNoLinkWithoutRepeatingIt) {
    const char* secret = "TOPSECRET";
    const std::vector<std::string> bad = {
        "http://u:TOPSECRET@h:1/r",
        "nats://TOPSECRET@h:1/r",
        "nats://u:@h:1/r",
        "nats://u:TOPSECRET@h/r",
        "nats://u:TOPSECRET@h:0/r",
        "nats://u:TOPSECRET@h:65536/r",
        "nats://u:TOPSECRET@h:12x/r",
        "nats://u:TOPSECRET@h:1",
        "nats://u:TOPSECRET@h:1/",
        "nats://u:TOPSECRET@h:1/r.>",
        "nats://u:TOPSECRET@h:1/r oom",
        "nats://u:TOPSECRET@:1/r",
        "nats://u:TOP SECRET@h:1/r",
        "nats://u u:TOPSECRET@h:1/r",
        "nats://u:TOPSECRET@h:1,h/r",
        "nats://u:TOPSECRET@h:1,,h:2/r",
    };
    for (const std::string& text : bad) {
        const ParsedLink parsed = parse_link(text);
        EXPECT_FALSE(parsed.link) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
        EXPECT_EQ(parsed.error.find(secret), std::string::npos) << parsed.error;
    }
}

TEST(RoomCodec, EveryKindComesBackAsItWent) {
    const Rules rules = cat_rules();
    Message pencil = square(2, 3, "E");
    pencil.pencil = true;
    pencil.wrong = true;
    Message revealed = square(3, 1, "T");
    revealed.revealed = true;
    Message erased = square(1, 1, "");
    Message clock = square(0, 0, "");
    clock.kind = Kind::clock;
    clock.clock_ms = 61000;
    clock.running = true;
    Message cursor = square(1, 2, "");
    cursor.kind = Kind::cursor;
    cursor.direction = Direction::down;
    Message leave = square(0, 0, "");
    leave.kind = Kind::leave;
    Message named = square(1, 1, "C");
    named.name = "Zoë \"Z\" 🙂";
    for (const Message& m : {pencil, revealed, erased, clock, cursor, leave, named}) {
        const std::string payload = encode(m);
        const Decoded decoded = decode(subject_of(m), payload, rules);
        ASSERT_TRUE(decoded.message) << payload << ": " << decoded.error;
        EXPECT_EQ(*decoded.message, m) << payload;
        EXPECT_LE(payload.size(), max_message_size);
    }
    EXPECT_EQ(subject_of(pencil), "room.sq.2.3");
    EXPECT_EQ(subject_of(clock), "room.clock");
    EXPECT_EQ(subject_of(cursor), "live.0123456789abcdef");
}

TEST(RoomCodec, RefusesEachHostileMessageWithItsReason) {
    const Rules rules = cat_rules();
    const std::string ok = encode(square(1, 1, "C"));
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string payload = ok;
        const size_t at = payload.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return payload.replace(at, from.size(), to);
    };
    const std::string other_puzzle =
        rules_for(puzzle::read_puzzle(fixture("heart-5x5.puz")).puzzle).puzzle;
    struct Case {
        std::string subject, payload, reason;
    };
    const std::vector<Case> cases = {
        {"room.sq.30.2", with("\"row\":1", "\"row\":30"),
         "a square outside the 3 x 3 grid (row 30, column 1)"},
        {"room.sq.0.1", with("\"row\":1", "\"row\":0"), "outside the 3 x 3 grid"},
        {"room.sq.1.1", with("\"row\":1", "\"row\":99999999999"), "\"row\" is out of range"},
        {"room.sq.1.1", with("\"text\":\"C\"", "\"text\":\"%\""),
         "a character the puzzle cannot hold (byte 0x25)"},
        {"room.sq.1.1", with("\"text\":\"C\"", "\"text\":\"c\""),
         "a character the puzzle cannot hold"},
        {"room.sq.1.1", with("\"text\":\"C\"", "\"text\":\"\\u00c9\""),
         "a character the puzzle cannot hold"},
        {"room.sq.1.1", with("\"text\":\"C\"", "\"text\":\"ABCDEFGHIJKLM\""),
         "more than 12 characters"},
        {"room.sq.1.1", ok + std::string(max_message_size, ' '), "an oversized message"},
        {"room.sq.1.1", with(rules.puzzle, other_puzzle), "a message of another puzzle"},
        {"room.sq.1.1", "{\"kind\":\"square\"", "not a JSON object"},
        {"room.sq.1.1", "[1,2,3]", "not a JSON object"},
        {"room.sq.1.1", "\xff\xfe", "not a JSON object"},
        {"room.sq.1.1", with("\"kind\":\"square\"", "\"kind\":\"cheat\""), "a kind no message has"},
        {"room.sq.1.1", with("\"pencil\":false", "\"pencil\":0"),
         "\"pencil\" is not true or false"},
        {"room.sq.1.1", with("\"row\":1", "\"row\":1.5"), "\"row\" is not a whole number"},
        {"room.sq.1.1", with(",\"revealed\":false", ""), "no \"revealed\""},
        {"room.sq.1.1", with("\"revealed\":false", "\"revealed\":false,\"more\":1"),
         "a field no message has"},
        {"room.sq.1.1", with("0123456789abcdef", "../../etc"), "no player's id"},
        {"room.sq.1.1", with("\"Ann\"", "\"\""), "a name that is empty"},
        {"room.sq.1.1", with("\"Ann\"", "\"A\\u001b[2J\""), "holds a control character"},
        {"room.sq.1.1", with("\"Ann\"", "\"" + std::string(max_name + 1, 'n') + "\""),
         "longer than 32 bytes"},
        {"room.sq.1.2", ok, "on another subject than its own"},
        {"live.0123456789abcdef", ok, "on another subject than its own"},
    };
    for (const Case& c : cases) {
        const Decoded decoded = decode(c.subject, c.payload, rules);
        EXPECT_FALSE(decoded.message) << c.payload;
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos)
            << c.payload << " gave: " << decoded.error;
    }
}

TEST(RoomCodec, ABlockIsNoSquareAndRebusCharactersComeFromTheAnswers) {
    // forms-5x5 has blocks in its corners.
    const puzzle::Puzzle forms = puzzle::read_puzzle(fixture("forms-5x5.ipuz")).puzzle;
    const Rules rules = rules_for(forms);
    Message m = square(1, 1, "E");
    m.puzzle = rules.puzzle;
    EXPECT_NE(decode(subject_of(m), encode(m), rules)
                  .error.find("a block, not a square (row 1, column 1)"),
              std::string::npos);
    m.column = 2;
    m.text = "EAR";
    EXPECT_TRUE(decode(subject_of(m), encode(m), rules).message);
    EXPECT_EQ(rules.characters.substr(0, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST(RoomFloodGuard, TakesUpToTheLimitEachSecondAndTellsOnce) {
    FloodGuard guard(3, 5);
    using V = FloodGuard::Verdict;
    std::vector<V> a;
    for (int i = 0; i < 5; ++i) a.push_back(guard.count("a", 10));
    EXPECT_EQ(a, (std::vector<V>{V::take, V::take, V::take, V::refuse_first, V::refuse}));
    // Another player has a count of their own, under the room's.
    EXPECT_EQ(guard.count("b", 10), V::take);
    EXPECT_EQ(guard.count("b", 10), V::take);
    EXPECT_EQ(guard.count("c", 10), V::refuse_first);
    EXPECT_EQ(guard.count("c", 10), V::refuse);
    // A late message counts in the second already counting; the next second
    // starts again.
    EXPECT_EQ(guard.count("c", 9), V::refuse);
    EXPECT_EQ(guard.count("a", 11), V::take);
}

}  // namespace
}  // namespace tavik::room
