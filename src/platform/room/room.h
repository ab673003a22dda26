#pragma once
// A player's connection to a room, on the NATS C client: joins it from its
// link, brings the puzzle into it or takes the room's, sends this player's
// edits (each kept until the server has acknowledged it, across lost
// connections, in the order made) and cursor, and hands over what the
// room's players send, in the server's order, each message checked first.
// It draws nothing and knows nothing of the game: what arrives is data for
// whoever applies it.
//
// Lines the room has to say (a message ignored, and why) go to `notice`;
// none of them holds the link's secret.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/room/link.h"
#include "platform/room/message.h"
#include "puzzle/puzzle.h"

namespace tavik::room {

// Why a room could not be joined.
enum class Refusal {
    link,              // the link cannot be used here
    unreachable,       // no server of the link answers
    credentials,       // the servers refused the link's user or secret
    no_room,           // the servers hold no such room for these credentials
    no_puzzle,         // the room has no puzzle yet and none was brought
    another_puzzle,    // the puzzle brought is another than the room's
    unreadable_puzzle  // the puzzle (brought or the room's) cannot be played
};

class RoomError : public std::runtime_error {
  public:
    RoomError(Refusal why, const std::string& line) : std::runtime_error(line), refusal(why) {}
    Refusal refusal;
};

// A message from the room, checked.
struct Arrival {
    Message message;
    // Its place in the room's stream (1, 2, ...; the later one wins), and
    // when the server took it; both 0 for what the room does not keep (a
    // cursor, a player leaving).
    uint64_t sequence = 0;
    int64_t server_time_ns = 0;
};

enum class State { connected, reconnecting, closed };

struct JoinOptions {
    std::string name = "player";
    // The puzzle file this player brings, as read; none to take the room's.
    std::optional<std::string> puzzle_file;
    // Where lines go (standard error when empty).
    std::function<void(const std::string&)> notice;
    // Called on the client's own threads whenever something arrived or the
    // connection's state changed, to wake whoever waits (keep it short).
    std::function<void()> woken;
    // Called on the client's own thread as the server acknowledges each of
    // this player's edits, with its place in the room's stream.
    std::function<void(const Message&, uint64_t sequence)> acknowledged;
    // How long joining may take: a cluster that has just lost a server
    // takes some seconds to choose the room's leaders again, and a room
    // still without them is asked again until then.
    std::chrono::milliseconds timeout{30000};
};

class Room {
  public:
    // Connects and joins, or throws RoomError with one line for the player.
    static std::unique_ptr<Room> join(const Link& link, JoinOptions options);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    const puzzle::Puzzle& puzzle() const;
    // The room's puzzle file as the room holds it.
    const std::string& puzzle_file() const;
    const Rules& rules() const;
    // This player's id in the room's messages.
    const std::string& player() const;

    // An edit for the room (a square or the clock; its puzzle, player and
    // name are filled in): kept until the server has acknowledged it, sent
    // in the order made, after a reconnection when the connection is lost.
    // An edit the room's players would refuse is not sent: false, with its
    // line told.
    bool send(Message message);
    // The same, but kept only where the room holds no message of its kind
    // and place yet (the clock's first start: the first player's wins).
    bool send_first(Message message);
    // Where this player's cursor is: sent at once and again every few
    // seconds while connected (a player not heard from for 10 s has left),
    // never kept. False for a square the cursor cannot be on.
    bool show_cursor(int row, int column, Direction direction);

    // What has arrived since the last call, in the order it came: the
    // room's kept messages in the server's order (this player's own among
    // them), the others' cursors as they come.
    std::vector<Arrival> take();
    // Waits, for at most `limit`, until every edit sent is acknowledged and
    // everything the room held at that moment has arrived. False when the
    // limit passed first.
    bool sync(std::chrono::milliseconds limit);

    State state() const;
    // Edits not yet acknowledged.
    size_t waiting() const;
    // The connection's state in one line ("room: connected to HOST:PORT").
    std::string state_line() const;

    struct Impl;

  private:
    explicit Room(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavik::room
