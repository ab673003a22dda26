// Players in rooms on real NATS servers, started for each test as
// scripts/run-room starts them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "servers.h"

namespace tavik::room {
namespace {

using namespace testing;
using namespace std::chrono_literals;

Message square(int row, int column, const std::string& text) {
    Message m;
    m.row = row;
    m.column = column;
    m.text = text;
    return m;
}

std::string letter(int i) {
    return std::string(1, char('A' + i % 26));
}

TEST(Room, PlayersTypingAtOnceConvergeAndAThirdSeesTheUnion) {
    Servers servers;
    const auto ann = join(servers.link(), "Ann", "grid-15x15.puz");
    const auto bob = join(servers.link(), "Bob");
    EXPECT_EQ(bob->puzzle_file(), fixture("grid-15x15.puz"));
    // Ann fills row 3, Bob row 13, and both write every square of row 2 at
    // once: each of those ends as the server ordered it, the same for all.
    std::thread ann_types([&] {
        for (int c = 1; c <= 15; ++c) ann->send(square(3, c, letter(c)));
        for (int c = 2; c <= 15; ++c) {
            if (c != 9) ann->send(square(2, c, "A"));
        }
    });
    for (int c = 1; c <= 15; ++c) bob->send(square(13, c, letter(c + 5)));
    for (int c = 2; c <= 15; ++c) {
        if (c != 9) bob->send(square(2, c, "B"));
    }
    ann_types.join();
    Tally seen_by_ann, seen_by_bob, seen_by_cy;
    // Once both have sent all, whatever either holds has reached the other.
    sync_into(*ann, seen_by_ann);
    sync_into(*bob, seen_by_bob);
    sync_into(*ann, seen_by_ann);
    const auto cy = join(servers.link(), "Cy");
    sync_into(*cy, seen_by_cy);
    const puzzle::Puzzle& p = ann->puzzle();
    EXPECT_EQ(seen_by_ann.rows(p), seen_by_bob.rows(p));
    EXPECT_EQ(seen_by_cy.rows(p), seen_by_ann.rows(p));
    for (int c = 1; c <= 15; ++c) {
        EXPECT_EQ(seen_by_cy.text_at(3, c), letter(c));
        EXPECT_EQ(seen_by_cy.text_at(13, c), letter(c + 5));
        if (c != 1 && c != 9) {
            const std::string last = seen_by_cy.text_at(2, c);
            EXPECT_TRUE(last == "A" || last == "B") << c;
        }
    }
}

TEST(Room, TheLaterOfTwoWritesToOneSquareWinsForEveryone) {
    Servers servers("cat-3x3.puz");
    const auto ann = join(servers.link(), "Ann");
    const auto bob = join(servers.link(), "Bob");
    Tally seen_by_ann, seen_by_bob;
    for (int round = 0; round < 20; ++round) {
        ann->send(square(2, 2, "A"));
        bob->send(square(2, 2, "B"));
    }
    bob->send(square(1, 1, "X"));
    sync_into(*bob, seen_by_bob);
    ann->send(square(1, 1, "Y"));  // after Bob's, in the server's order
    sync_into(*ann, seen_by_ann);
    sync_into(*bob, seen_by_bob);
    EXPECT_EQ(seen_by_ann.text_at(2, 2), seen_by_bob.text_at(2, 2));
    EXPECT_EQ(seen_by_ann.squares.at({2, 2}).sequence, seen_by_bob.squares.at({2, 2}).sequence);
    EXPECT_EQ(seen_by_ann.text_at(1, 1), "Y");
    EXPECT_EQ(seen_by_bob.text_at(1, 1), "Y");
}

TEST(Room, ThePuzzleIsTheFirstPlayersAndAnotherOneIsRefused) {
    Servers servers;
    try {
        join(servers.link(), "Ann");
        FAIL() << "joined a room with no puzzle without bringing one";
    } catch (const RoomError& error) {
        EXPECT_EQ(error.refusal, Refusal::no_puzzle);
    }
    const auto ann = join(servers.link(), "Ann", "cat-3x3.ipuz");
    // The same puzzle from the other format is the same puzzle.
    const auto bob = join(servers.link(), "Bob", "cat-3x3.puz");
    EXPECT_EQ(bob->rules().puzzle, ann->rules().puzzle);
    // No player can change the room's puzzle for those who join after.
    Raw raw(servers.link());
    std::string answer;
    ASSERT_EQ(raw.request("puzzle", fixture("heart-5x5.puz"), &answer), NATS_OK);
    EXPECT_NE(answer.find("\"error\""), std::string::npos) << answer;
    EXPECT_EQ(join(servers.link(), "Cy")->puzzle_file(), fixture("cat-3x3.ipuz"));
    try {
        join(servers.link(), "Dee", "heart-5x5.puz");
        FAIL() << "joined with another puzzle than the room's";
    } catch (const RoomError& error) {
        EXPECT_EQ(error.refusal, Refusal::another_puzzle);
        EXPECT_STREQ(error.what(), "room: the puzzle is another than the room's");
    }
}

TEST(Room, OneRoomsCredentialsReachThatRoomAlone) {
    Servers servers("cat-3x3.puz");
    const std::string other = servers.new_room("heart-5x5.puz");
    const Link mine = link_of(servers.link()), theirs = link_of(other);
    ASSERT_NE(mine.room, theirs.room);
    EXPECT_GE(mine.room.size(), 32u);  // 128 random bits

    const auto refusal = [](Link link) {
        try {
            JoinOptions options;
            options.timeout = 2s;
            Room::join(link, options);
        } catch (const RoomError& error) {
            EXPECT_EQ(std::string(error.what()).find(link.secret), std::string::npos)
                << error.what();
            return error.refusal;
        }
        return Refusal::link;
    };
    Link wrong_secret = mine;
    wrong_secret.secret[0] = wrong_secret.secret[0] == 'a' ? 'b' : 'a';
    EXPECT_EQ(refusal(wrong_secret), Refusal::credentials);
    Link other_room = mine;
    other_room.room = theirs.room;
    EXPECT_EQ(refusal(other_room), Refusal::no_room);
    Link other_user = mine;
    other_user.user = theirs.user;
    EXPECT_EQ(refusal(other_user), Refusal::credentials);

    // With this room's credentials, nothing of the other room, of the
    // listing of rooms or of the server's own can be had.
    Raw raw(servers.link());
    const std::string stream = "ROOM_" + theirs.room;
    std::string answer;
    for (const std::string& subject : std::vector<std::string>{
             "$JS.API.STREAM.NAMES", "$JS.API.STREAM.LIST", "$JS.API.INFO",
             "$JS.API.STREAM.INFO." + stream, "$JS.API.CONSUMER.CREATE." + stream,
             "$JS.API.STREAM.MSG.GET." + stream, "$JS.API.STREAM.DELETE.ROOM_" + mine.room,
             "$JS.API.STREAM.PURGE.ROOM_" + mine.room, "$JS.API.STREAM.CREATE.EXTRA",
             "$SYS.REQ.SERVER.PING", "$SYS.REQ.ACCOUNT.PING.CONNZ"}) {
        EXPECT_NE(raw.request(subject, "{}", &answer, 500ms), NATS_OK)
            << subject << " answered " << answer;
    }
    // What it writes stays in its own room: the other room's board is as
    // it was.
    raw.publish("room.sq.1.1", "{}");
    raw.flush();
    const auto theirs_player = join(other, "Eve");
    Tally seen;
    sync_into(*theirs_player, seen);
    EXPECT_TRUE(seen.squares.empty());
}

TEST(Room, TheServersKeepNoSecretInTheClearAndTheirFilesAreTheirOwners) {
    Servers servers(3, "cat-3x3.puz");
    const std::string other = servers.new_room();
    // Players joined and were refused, so that the logs have had their say.
    join(servers.link(), "Ann");
    Link wrong = link_of(other);
    wrong.secret = "not" + wrong.secret.substr(3);
    EXPECT_THROW(Room::join(wrong, {}), RoomError);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(servers.folder())) {
        const auto mode = std::filesystem::status(entry.path()).permissions();
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        for (const std::string& link : {servers.link(), other}) {
            EXPECT_EQ(bytes.find(link_of(link).secret), std::string::npos) << entry.path();
        }
        // What holds the rooms' users and hashes is readable by its owner alone.
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".conf") || name.ends_with(".json")) {
            EXPECT_EQ(
                mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                std::filesystem::perms::none)
                << entry.path();
        }
    }
    EXPECT_GT(files, 8);
}

TEST(Room, HostileMessagesAreEachIgnoredWithALineWhilePlayGoesOn) {
    Servers servers("grid-25x25.puz");
    Notices notices;
    const auto ann = join(servers.link(), "Ann", "", &notices);
    const Rules& rules = ann->rules();
    Raw raw(servers.link());
    Message good;
    good.kind = Kind::square;
    good.puzzle = rules.puzzle;
    good.player = "fedcba9876543210";
    good.name = "Mallory";
    good.row = 1;
    good.column = 1;
    good.text = "C";
    const std::string payload = encode(good);
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string out = payload;
        return out.replace(out.find(from), from.size(), to);
    };
    // Each on a subject of its own, so that none replaces another in the room.
    raw.publish("room.sq.30.1", with("\"row\":1", "\"row\":30"));
    raw.publish("room.sq.1.1", with("\"text\":\"C\"", "\"text\":\"#\""));
    raw.publish("room.big", payload + std::string(4000, ' '));
    raw.publish("room.sq.1.2", with(good.puzzle, "0000000000000000"));
    raw.publish("room.sq.1.3", "not json");
    raw.publish("live.fedcba9876543210", "{\"kind\":\"cursor\"}");
    raw.flush();
    ann->send(square(2, 1, "N"));
    Tally seen;
    sync_into(*ann, seen);
    EXPECT_EQ(seen.text_at(2, 1), "N");
    EXPECT_TRUE(seen.text_at(1, 1).empty());
    const std::vector<std::string> reasons = {
        "outside the 25 x 25 grid", "a character the puzzle cannot hold",
        "an oversized message",     "a message of another puzzle",
        "not a JSON object",        "no \"player\""};
    // The cursor is not kept, so the sync does not wait for it.
    EXPECT_TRUE(notices.wait_for(reasons.back()));
    for (const std::string& reason : reasons) EXPECT_EQ(notices.count(reason), 1) << reason;
    EXPECT_EQ(notices.lines().size(), reasons.size());

    // A flood: four times more than a room takes from a player in a second,
    // over every square; told in a line or two (it may straddle a second),
    // not in one a message, and the room goes on.
    std::vector<std::pair<int, int>> white;
    for (int r = 1; r <= rules.height; ++r) {
        for (int c = 1; c <= rules.width; ++c) {
            if (rules.white_at(r, c)) white.emplace_back(r, c);
        }
    }
    Message flood = good;
    for (int i = 0; i < 10000; ++i) {
        flood.row = white[size_t(i) % white.size()].first;
        flood.column = white[size_t(i) % white.size()].second;
        raw.publish(subject_of(flood), encode(flood));
    }
    raw.flush();
    ann->send(square(2, 2, "E"));
    sync_into(*ann, seen);
    EXPECT_EQ(seen.text_at(2, 2), "E");
    const int flood_lines = notices.count("ignoring a flood from player fedcba9876543210");
    EXPECT_GE(flood_lines, 1);
    EXPECT_LE(flood_lines, 3);
    EXPECT_LE(notices.lines().size(), reasons.size() + 3);
}

// A scripted player in a process of its own, which the test kills.
struct Player {
    int pid = -1;
    FILE* out = nullptr;
};

Player start_player(const std::string& link, const std::vector<std::string>& actions) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<std::string> args = {TAVIK_ROOM_EXE, link, "--acks"};
        args.insert(args.end(), actions.begin(), actions.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    return {pid, fdopen(fds[0], "r")};
}

// Reads `count` acknowledgements: row, column and text of each.
std::vector<std::tuple<int, int, std::string>> read_acks(FILE* out, int count) {
    std::vector<std::tuple<int, int, std::string>> acks;
    char line[256];
    while (int(acks.size()) < count && std::fgets(line, sizeof line, out) != nullptr) {
        unsigned long long sequence;
        int row, column;
        char text[32] = "";
        if (std::sscanf(line, "ack %llu %d %d %31s", &sequence, &row, &column, text) == 4) {
            acks.emplace_back(row, column, text);
        }
    }
    return acks;
}

// The white squares of the 15 x 15 fixture's rows 3 and 13, which have no
// block, written over and over: the last write of each square acknowledged
// is what the room must hold.
std::vector<std::string> typing(int rounds) {
    std::vector<std::string> actions;
    for (int i = 0; i < rounds; ++i) {
        for (int c = 1; c <= 15; ++c) {
            actions.push_back("put:3:" + std::to_string(c) + ":" + letter(i + c));
            actions.push_back("sleep:2");
        }
    }
    actions.push_back("sync");
    return actions;
}

TEST(Room, APlayerKilledMidStreamLosesNothingAcknowledged) {
    Servers servers("grid-15x15.puz");
    Player player = start_player(servers.link(), typing(20));
    const auto acks = read_acks(player.out, 60);
    kill(player.pid, SIGKILL);
    waitpid(player.pid, nullptr, 0);
    std::fclose(player.out);
    ASSERT_EQ(acks.size(), 60u);
    // The squares and the order of the writes are known: the room holds at
    // least the 60th write's round for each square.
    const auto checker = join(servers.link(), "Checker");
    Tally seen;
    sync_into(*checker, seen);
    for (size_t i = 0; i < acks.size(); ++i) {
        const auto& [row, column, text] = acks[i];
        const std::string held = seen.text_at(row, column);
        // Written i-th: round i / 15, so its square holds that round's
        // letter or a later round's.
        const int round = int(i) / 15;
        bool later_or_same = false;
        for (int r = round; r < 20; ++r) later_or_same |= held == letter(r + column);
        EXPECT_TRUE(later_or_same) << "square 3," << column << " holds \"" << held
                                   << "\", acknowledged \"" << text << "\"";
    }
}

TEST(Room, APlayerCutOffGoesOnAndItsEditsArriveAfter) {
    Servers servers("cat-3x3.puz");
    const auto ann = join(servers.link(), "Ann");
    ann->send(square(1, 1, "C"));
    ASSERT_TRUE(ann->sync(10s));
    servers.stop(1, SIGTERM);
    for (int i = 0; i < 200 && ann->state() == State::connected; ++i)
        std::this_thread::sleep_for(25ms);
    EXPECT_EQ(ann->state(), State::reconnecting);
    // Played on while cut off: kept, and said.
    ann->send(square(1, 2, "A"));
    ann->send(square(1, 3, "T"));
    EXPECT_EQ(ann->waiting(), 2u);
    EXPECT_EQ(ann->state_line(), "room: connection lost, reconnecting (2 edits waiting)");
    servers.start(1);
    Tally seen_by_ann;
    sync_into(*ann, seen_by_ann);
    EXPECT_EQ(ann->state(), State::connected);
    EXPECT_EQ(ann->state_line().rfind("room: connected to 127.0.0.1:", 0), 0u) << ann->state_line();
    const auto bob = join(servers.link(), "Bob");
    Tally seen_by_bob;
    sync_into(*bob, seen_by_bob);
    for (const Tally* seen : {&seen_by_ann, &seen_by_bob}) {
        EXPECT_EQ(seen->text_at(1, 1), "C");
        EXPECT_EQ(seen->text_at(1, 2), "A");
        EXPECT_EQ(seen->text_at(1, 3), "T");
    }
}

TEST(Room, OneOfThreeClusteredServersKilledLosesNothingAcknowledged) {
    Servers servers(3, "grid-15x15.puz");
    Player player = start_player(servers.link(), typing(20));
    const auto before = read_acks(player.out, 40);
    servers.stop(1, SIGKILL);
    const auto after = read_acks(player.out, 40);
    kill(player.pid, SIGKILL);
    waitpid(player.pid, nullptr, 0);
    std::fclose(player.out);
    ASSERT_EQ(before.size(), 40u);
    ASSERT_EQ(after.size(), 40u) << "the player stopped being acknowledged with one server down";
    const auto checker = join(servers.link(), "Checker");
    Tally seen;
    sync_into(*checker, seen);
    // The last 15 acknowledged writes cover row 3: each square holds the
    // letter last acknowledged for it, or one sent after.
    std::map<int, int> last_round;
    std::vector<std::tuple<int, int, std::string>> all = before;
    all.insert(all.end(), after.begin(), after.end());
    for (size_t i = 0; i < all.size(); ++i) last_round[std::get<1>(all[i])] = int(i) / 15;
    for (const auto& [column, round] : last_round) {
        const std::string held = seen.text_at(3, column);
        bool later_or_same = false;
        for (int r = round; r < 20; ++r) later_or_same |= held == letter(r + column);
        EXPECT_TRUE(later_or_same) << "square 3," << column << " holds \"" << held << "\"";
    }
}

}  // namespace
}  // namespace tavik::room
