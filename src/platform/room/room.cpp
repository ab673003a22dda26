#include "platform/room/room.h"

#include <nats/nats.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_set>

namespace tavik::room {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A cursor is sent again this often; a player not heard from for 10 s has
// left, so two can be lost on the way.
constexpr milliseconds cursor_interval{3000};
// How long a publish waits for the server's acknowledgement before it is
// sent again (with the same id, which the server stores once).
constexpr int64_t publish_wait_ms = 2000;
// The others' cursors a player takes each second, from each player and from
// all of them: a cursor moves with every key, and no one types faster.
constexpr int cursor_limit = 50;
constexpr int cursors_limit = 400;
// How long leaving waits for the edits still to be sent.
constexpr milliseconds leave_wait{2000};
// How long leaving waits for the client's threads to be done with the room.
constexpr milliseconds callbacks_wait{10000};

std::string stream_of(const Link& link) {
    return "ROOM_" + link.room;
}

std::string random_player() {
    std::random_device device;
    std::uniform_int_distribution<uint64_t> any;
    const uint64_t value = (uint64_t(device()) << 32) ^ device() ^ any(device);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

void say_on_stderr(const std::string& line) {
    std::cerr << line << '\n';
}

int64_t seconds_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct Room::Impl {
    Link link;
    JoinOptions options;
    std::string player = random_player();
    std::string stream, puzzle_stream;
    puzzle::Puzzle puzzle;
    std::string puzzle_file;
    Rules rules;

    natsOptions* nats_options = nullptr;
    natsConnection* connection = nullptr;
    jsCtx* js = nullptr;
    natsSubscription* room_sub = nullptr;
    natsSubscription* live_sub = nullptr;

    struct Outgoing {
        std::string subject, payload, id;
        bool first_only = false;
    };

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Arrival> arrivals;
    std::deque<Outgoing> outbox;
    uint64_t sent_count = 0;
    uint64_t delivered = 0;  // the highest stream sequence that has arrived
    std::optional<Message> cursor;
    bool cursor_due = false;
    State state = State::connected;
    bool stopping = false;
    int subscriptions_done = 0;
    bool closed_told = false;
    // When joining gives up: one limit for all its steps.
    Clock::time_point deadline;
    std::atomic<bool> refused{false};
    int64_t lines_second = 0;
    int lines_told = 0;
    static constexpr int lines_per_second = 10;
    std::unordered_set<std::string> known;
    static constexpr size_t max_known = 256;
    FloodGuard edits{1, 1};
    FloodGuard cursors{cursor_limit, cursors_limit};
    std::thread sender;

    void notice(const std::string& line) const {
        if (options.notice) {
            options.notice(line);
        } else {
            say_on_stderr(line);
        }
    }
    // Says a line about what came from the room: at most a few a second,
    // then one to say that more are not told.
    void tell(const std::string& line) {
        const int64_t second = seconds_now();
        int told;
        {
            std::lock_guard lock(mutex);
            if (second != lines_second) {
                lines_second = second;
                lines_told = 0;
            }
            told = lines_told++;
        }
        if (told < lines_per_second) notice(line);
        if (told == lines_per_second) notice("room: more messages ignored this second, not told");
    }
    void wake() const {
        if (options.woken) options.woken();
    }

    void connect();
    void take_puzzle();
    void subscribe();
    void run_sender();
    // Leaves the room; false when the client's threads may still call in.
    bool close();
    void take_message(natsMsg* msg, bool kept);
    Message filled(Message message) const {
        message.puzzle = rules.puzzle;
        message.player = player;
        message.name = options.name;
        return message;
    }
    // Whether the room's players will take `message`: checked as they check it.
    bool acceptable(const Message& message) const {
        const Decoded own = decode(subject_of(message), encode(message), rules);
        if (!own.message) notice("room: not sent: " + own.error);
        return own.message.has_value();
    }
    bool queue(const Message& message, bool first_only) {
        if (!acceptable(message)) return false;
        {
            std::lock_guard lock(mutex);
            outbox.push_back({subject_of(message), encode(message),
                              player + "." + std::to_string(++sent_count), first_only});
        }
        changed.notify_all();
        return true;
    }
    // A player newly seen gets this player's cursor soon, not in a few seconds.
    void greet(const std::string& other) {
        {
            std::lock_guard lock(mutex);
            if (known.size() >= max_known || !known.insert(other).second) return;
            cursor_due = true;
        }
        changed.notify_all();
    }
    // Called on the client's thread. Its last touch of this object is made
    // holding the lock, so that whoever waits for the close to be told
    // frees nothing the call still uses.
    void set_state(State next) {
        {
            std::lock_guard lock(mutex);
            state = next;
            if (next == State::connected) cursor_due = true;
        }
        changed.notify_all();
        wake();
        std::lock_guard lock(mutex);
        if (next == State::closed) closed_told = true;
        changed.notify_all();
    }
};

namespace {

void on_disconnected(natsConnection*, void* closure) {
    static_cast<Room::Impl*>(closure)->set_state(State::reconnecting);
}
void on_reconnected(natsConnection*, void* closure) {
    static_cast<Room::Impl*>(closure)->set_state(State::connected);
}
void on_closed(natsConnection*, void* closure) {
    static_cast<Room::Impl*>(closure)->set_state(State::closed);
}
// Asynchronous errors: a permission refused says, while joining, that the
// link does not reach the room asked for. Others (a slow consumer) change
// nothing the player can act on; what they cost shows in the state and the
// edits waiting.
void on_error(natsConnection*, natsSubscription*, natsStatus status, void* closure) {
    if (status == NATS_NOT_PERMITTED) static_cast<Room::Impl*>(closure)->refused = true;
}

void on_subscription_done(void* closure) {
    auto* impl = static_cast<Room::Impl*>(closure);
    // As the close's: the last touch is made holding the lock.
    std::lock_guard lock(impl->mutex);
    ++impl->subscriptions_done;
    impl->changed.notify_all();
}

void on_room_message(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    static_cast<Room::Impl*>(closure)->take_message(msg, true);
}
void on_live_message(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    static_cast<Room::Impl*>(closure)->take_message(msg, false);
}

std::string refused_line(const Link& link, const std::string& what) {
    return "room " + link.shown() + ": " + what;
}

}  // namespace

void Room::Impl::connect() {
    const std::vector<std::string> urls = link.server_urls();
    std::vector<const char*> servers;
    for (const std::string& url : urls) servers.push_back(url.c_str());
    natsStatus status = natsOptions_Create(&nats_options);
    if (status == NATS_OK)
        status = natsOptions_SetServers(nats_options, servers.data(), int(servers.size()));
    if (status == NATS_OK)
        status = natsOptions_SetUserInfo(nats_options, link.user.c_str(), link.secret.c_str());
    if (status == NATS_OK) status = natsOptions_SetName(nats_options, "tavik");
    if (status == NATS_OK)
        status =
            natsOptions_SetTimeout(nats_options, std::min<int64_t>(options.timeout.count(), 5000));
    // Reconnect for as long as the program runs, soon after a server comes
    // back, and tell a dead server within a few seconds.
    if (status == NATS_OK) status = natsOptions_SetMaxReconnect(nats_options, -1);
    if (status == NATS_OK) status = natsOptions_SetReconnectWait(nats_options, 200);
    if (status == NATS_OK) status = natsOptions_SetReconnectJitter(nats_options, 100, 0);
    if (status == NATS_OK) status = natsOptions_SetPingInterval(nats_options, 2000);
    if (status == NATS_OK) status = natsOptions_SetMaxPingsOut(nats_options, 2);
    // A request made while the connection is lost fails at once: the edits
    // wait in the room's own outbox, not in the client's buffer.
    if (status == NATS_OK) status = natsOptions_SetFailRequestsOnDisconnect(nats_options, true);
    // The messages of every subscription are handed over by the client's
    // shared threads, not by two threads of each room's own.
    if (status == NATS_OK) status = natsOptions_UseGlobalMessageDelivery(nats_options, true);
    if (status == NATS_OK)
        status = natsOptions_SetDisconnectedCB(nats_options, on_disconnected, this);
    if (status == NATS_OK)
        status = natsOptions_SetReconnectedCB(nats_options, on_reconnected, this);
    if (status == NATS_OK) status = natsOptions_SetClosedCB(nats_options, on_closed, this);
    if (status == NATS_OK) status = natsOptions_SetErrorHandler(nats_options, on_error, this);
    if (status != NATS_OK)
        throw RoomError(Refusal::link, refused_line(link, "the NATS client cannot be set up"));

    status = natsConnection_Connect(&connection, nats_options);
    if (status == NATS_CONNECTION_AUTH_FAILED || status == NATS_NOT_PERMITTED) {
        throw RoomError(Refusal::credentials,
                        refused_line(link, "the server refused the link's user or secret"));
    }
    if (status != NATS_OK) {
        throw RoomError(Refusal::unreachable, refused_line(link, "no server of the link answers"));
    }
    jsOptions js_options;
    jsOptions_Init(&js_options);
    js_options.Wait = publish_wait_ms;
    if (natsConnection_JetStream(&js, connection, &js_options) != NATS_OK) {
        throw RoomError(Refusal::unreachable, refused_line(link, "the server has no JetStream"));
    }
    jsOptions ask;
    jsOptions_Init(&ask);
    ask.Wait = publish_wait_ms;
    do {
        jsStreamInfo* info = nullptr;
        jsErrCode error = jsErrCode(0);
        status = js_GetStreamInfo(&info, js, stream.c_str(), &ask, &error);
        jsStreamInfo_Destroy(info);
        if (error == JSStreamNotFoundErr) break;
    } while (status != NATS_OK && !refused && Clock::now() < deadline);
    if (status != NATS_OK) {
        // A stream of another account is refused by the permissions, one
        // of this account's that does not exist by the server: the two are
        // told alike.
        throw RoomError(Refusal::no_room,
                        refused_line(link, "the servers hold no such room for this link"));
    }
}

void Room::Impl::take_puzzle() {
    std::string bytes;
    if (options.puzzle_file) {
        const puzzle::PuzzleFile brought = puzzle::read_puzzle(*options.puzzle_file);
        if (!brought.ok())
            throw RoomError(Refusal::unreadable_puzzle,
                            "room: the puzzle brought: " + brought.error);
        if (options.puzzle_file->size() > max_puzzle_size) {
            throw RoomError(Refusal::unreadable_puzzle,
                            "room: the puzzle is larger than a room takes (" +
                                std::to_string(max_puzzle_size / 1024) + " KiB)");
        }
        natsMsg* msg = nullptr;
        natsMsg_Create(&msg, "puzzle", nullptr, options.puzzle_file->data(),
                       int(options.puzzle_file->size()));
        jsPubOptions publish;
        jsPubOptions_Init(&publish);
        publish.ExpectNoMessage = true;
        jsPubAck* ack = nullptr;
        jsErrCode error = jsErrCode(0);
        const natsStatus status = js_PublishMsg(&ack, js, msg, &publish, &error);
        jsPubAck_Destroy(ack);
        natsMsg_Destroy(msg);
        if (status == NATS_OK) {
            puzzle = brought.puzzle;
            puzzle_file = *options.puzzle_file;
            return;
        }
        if (error == jsErrCode(0)) {
            throw RoomError(Refusal::unreachable,
                            refused_line(link, "the room did not take the puzzle"));
        }
        // The room has one (its stream holds one file and takes no other):
        // it has to be the same puzzle.
        puzzle = brought.puzzle;
    }
    natsMsg* msg = nullptr;
    jsErrCode error = jsErrCode(0);
    natsStatus status;
    do {
        error = jsErrCode(0);
        status = js_GetLastMsg(&msg, js, puzzle_stream.c_str(), "puzzle", nullptr, &error);
    } while (status != NATS_OK && error != JSNoMessageFoundErr && Clock::now() < deadline);
    if (status != NATS_OK) {
        if (error == JSNoMessageFoundErr) {
            throw RoomError(Refusal::no_puzzle,
                            "room: the room has no puzzle yet: the first player brings one");
        }
        throw RoomError(Refusal::unreachable, refused_line(link, "the room's puzzle did not come"));
    }
    bytes.assign(natsMsg_GetData(msg), size_t(natsMsg_GetDataLength(msg)));
    natsMsg_Destroy(msg);
    const puzzle::PuzzleFile held = puzzle::read_puzzle(bytes);
    if (!held.ok() || bytes.size() > max_puzzle_size) {
        throw RoomError(Refusal::unreadable_puzzle,
                        "room: the room's puzzle cannot be played: " +
                            (held.ok() ? std::string("too large") : held.error));
    }
    if (options.puzzle_file && puzzle_identity(held.puzzle) != puzzle_identity(puzzle)) {
        throw RoomError(Refusal::another_puzzle, "room: the puzzle is another than the room's");
    }
    puzzle = held.puzzle;
    puzzle_file = bytes;
}

void Room::Impl::subscribe() {
    rules = rules_for(puzzle);
    // A player may reveal the whole grid at once, one message a square, and
    // a scripted one types faster than any hand: a flood is well beyond both.
    const int per_player = std::max(500, 4 * rules.width * rules.height);
    edits = FloodGuard(per_player, 8 * per_player);

    jsSubOptions sub_options;
    jsSubOptions_Init(&sub_options);
    sub_options.Stream = stream.c_str();
    sub_options.Ordered = true;
    sub_options.Config.DeliverPolicy = js_DeliverAll;
    // A lost consumer (a server restarted) is noticed within a few seconds.
    sub_options.Config.Heartbeat = int64_t(1000) * 1000 * 1000;
    // A cluster that has just lost a server chooses the room's leaders again
    // first: until then, asking again.
    natsStatus status;
    do {
        jsErrCode error = jsErrCode(0);
        status = js_Subscribe(&room_sub, js, "room.>", on_room_message, this, nullptr, &sub_options,
                              &error);
        if (status != NATS_OK) std::this_thread::sleep_for(milliseconds(200));
    } while (status != NATS_OK && Clock::now() < deadline);
    if (status == NATS_OK)
        status = natsSubscription_SetOnCompleteCB(room_sub, on_subscription_done, this);
    if (status == NATS_OK)
        status = natsConnection_Subscribe(&live_sub, connection, "live.>", on_live_message, this);
    if (status == NATS_OK)
        status = natsSubscription_SetOnCompleteCB(live_sub, on_subscription_done, this);
    if (status != NATS_OK)
        throw RoomError(Refusal::unreachable, refused_line(link, "the room cannot be read"));
}

void Room::Impl::take_message(natsMsg* msg, bool kept) {
    const std::string subject = natsMsg_GetSubject(msg);
    const std::string_view payload(natsMsg_GetData(msg), size_t(natsMsg_GetDataLength(msg)));
    uint64_t sequence = 0;
    int64_t time_ns = 0;
    if (kept) {
        jsMsgMetaData* meta = nullptr;
        if (natsMsg_GetMetaData(&meta, msg) == NATS_OK) {
            sequence = meta->Sequence.Stream;
            time_ns = meta->Timestamp;
        }
        jsMsgMetaData_Destroy(meta);
    }
    std::optional<Arrival> arrival;
    std::string line;
    {
        Decoded decoded = decode(subject, payload, rules);
        const std::string from = decoded.player.empty() ? "" : " from player " + decoded.player;
        const bool own_cursor = !kept && decoded.message && decoded.player == player;
        if (!own_cursor) {
            // Every message counts, a bad one too (under no player when it
            // says none): a flood of either slows no one and says one line.
            // The room's messages are counted by the server's clock, the
            // cursors by this machine's.
            const int64_t second = kept ? time_ns / 1000000000 : seconds_now();
            FloodGuard::Verdict verdict;
            {
                std::lock_guard lock(mutex);
                verdict = (kept ? edits : cursors).count(decoded.player, second);
            }
            if (verdict == FloodGuard::Verdict::refuse_first) {
                line = "room: ignoring a flood" + from + " (more than a room takes in a second)";
            } else if (verdict == FloodGuard::Verdict::take && !decoded.message) {
                line = "room: ignored a message" + from + ": " + decoded.error;
            } else if (verdict == FloodGuard::Verdict::take) {
                if (!kept && decoded.message->kind == Kind::cursor) greet(decoded.player);
                arrival = Arrival{std::move(*decoded.message), sequence, time_ns};
            }
        }
    }
    natsMsg_Destroy(msg);
    if (!line.empty()) tell(line);
    {
        std::lock_guard lock(mutex);
        if (arrival) arrivals.push_back(std::move(*arrival));
        if (sequence > delivered) delivered = sequence;
    }
    changed.notify_all();
    if (arrival) wake();
}

void Room::Impl::run_sender() {
    std::unique_lock lock(mutex);
    auto cursor_sent = Clock::now() - cursor_interval;
    std::optional<Clock::time_point> leave_by;
    while (true) {
        if (stopping && !leave_by) leave_by = Clock::now() + leave_wait;
        if (stopping && (outbox.empty() || state != State::connected || Clock::now() >= *leave_by))
            break;
        const bool connected = state == State::connected;
        if (connected && cursor && (cursor_due || Clock::now() - cursor_sent >= cursor_interval)) {
            const std::string subject = subject_of(*cursor), payload = encode(*cursor);
            cursor_due = false;
            cursor_sent = Clock::now();
            lock.unlock();
            natsConnection_Publish(connection, subject.c_str(), payload.data(),
                                   int(payload.size()));
            lock.lock();
            continue;
        }
        if (!connected || outbox.empty()) {
            changed.wait_for(lock, cursor_interval);
            continue;
        }
        const Outgoing next = outbox.front();
        lock.unlock();
        natsMsg* msg = nullptr;
        natsMsg_Create(&msg, next.subject.c_str(), nullptr, next.payload.data(),
                       int(next.payload.size()));
        jsPubOptions publish;
        jsPubOptions_Init(&publish);
        publish.MsgId = next.id.c_str();
        publish.MaxWait = publish_wait_ms;
        publish.ExpectNoMessage = next.first_only;
        jsPubAck* ack = nullptr;
        jsErrCode error = jsErrCode(0);
        const natsStatus status = js_PublishMsg(&ack, js, msg, &publish, &error);
        const uint64_t sequence = ack != nullptr ? ack->Sequence : 0;
        jsPubAck_Destroy(ack);
        natsMsg_Destroy(msg);
        lock.lock();
        if (status == NATS_OK || error == JSStreamWrongLastSequenceErr) {
            // Taken (or, for a first-only message, another came first).
            outbox.pop_front();
            changed.notify_all();
            lock.unlock();
            if (status == NATS_OK && options.acknowledged) {
                const Decoded own = decode(next.subject, next.payload, rules);
                if (own.message) options.acknowledged(*own.message, sequence);
            }
            wake();
            lock.lock();
        } else if (error == JSStreamMessageExceedsMaximumErr || error == JSStreamNotFoundErr) {
            // The room refuses it for what it is: sending it again would not help.
            outbox.pop_front();
            lock.unlock();
            notice("room: the room refused an edit (" + next.subject + ", error " +
                   std::to_string(int(error)) + ")");
            lock.lock();
        } else {
            // Lost on the way, or no server answers for the room yet (a
            // cluster choosing its leader, which it may say): again in a
            // moment.
            changed.wait_for(lock, milliseconds(100));
        }
    }
}

bool Room::Impl::close() {
    if (sender.joinable()) {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        sender.join();
    }
    if (connection != nullptr && natsConnection_Status(connection) == NATS_CONN_STATUS_CONNECTED) {
        Message leave;
        leave.kind = Kind::leave;
        const Message message = filled(leave);
        const std::string subject = subject_of(message), payload = encode(message);
        natsConnection_Publish(connection, subject.c_str(), payload.data(), int(payload.size()));
        natsConnection_FlushTimeout(connection, 500);
    }
    int subscriptions = 0;
    for (natsSubscription* sub : {room_sub, live_sub}) {
        if (sub != nullptr && natsSubscription_Unsubscribe(sub) == NATS_OK) ++subscriptions;
    }
    bool quiet = true;
    {
        // Their handlers may still be running: this object outlives them.
        std::unique_lock lock(mutex);
        quiet = changed.wait_for(lock, callbacks_wait,
                                 [&] { return subscriptions_done >= subscriptions; });
    }
    if (connection != nullptr) {
        natsConnection_Close(connection);
        // The client tells of the close on a thread of its own, its last call.
        std::unique_lock lock(mutex);
        quiet = changed.wait_for(lock, callbacks_wait, [&] { return closed_told; }) && quiet;
    }
    natsSubscription_Destroy(room_sub);
    natsSubscription_Destroy(live_sub);
    jsCtx_Destroy(js);
    natsConnection_Destroy(connection);
    natsOptions_Destroy(nats_options);
    room_sub = live_sub = nullptr;
    js = nullptr;
    connection = nullptr;
    nats_options = nullptr;
    return quiet;
}

Room::Room(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Room::~Room() {
    // A client thread that has not finished after all may still reach the
    // room's state: kept, rather than freed under it.
    if (!impl_->close()) (void)impl_.release();
}

std::unique_ptr<Room> Room::join(const Link& link, JoinOptions options) {
    if (link.scheme != "nats") {
        throw RoomError(Refusal::link,
                        "room: a ws:// link is the page's; the programs take the nats:// one");
    }
    auto impl = std::make_unique<Impl>();
    impl->link = link;
    impl->options = std::move(options);
    impl->stream = stream_of(link);
    impl->puzzle_stream = "PUZZLE_" + link.room;
    impl->deadline = Clock::now() + impl->options.timeout;
    try {
        impl->connect();
        impl->take_puzzle();
        impl->subscribe();
    } catch (const RoomError&) {
        if (!impl->close()) (void)impl.release();
        throw;
    }
    Impl* raw = impl.get();
    raw->sender = std::thread([raw] { raw->run_sender(); });
    return std::unique_ptr<Room>(new Room(std::move(impl)));
}

const puzzle::Puzzle& Room::puzzle() const {
    return impl_->puzzle;
}
const std::string& Room::puzzle_file() const {
    return impl_->puzzle_file;
}
const Rules& Room::rules() const {
    return impl_->rules;
}
const std::string& Room::player() const {
    return impl_->player;
}

bool Room::send(Message message) {
    return impl_->queue(impl_->filled(std::move(message)), false);
}
bool Room::send_first(Message message) {
    return impl_->queue(impl_->filled(std::move(message)), true);
}

bool Room::show_cursor(int row, int column, Direction direction) {
    Message message;
    message.kind = Kind::cursor;
    message.row = row;
    message.column = column;
    message.direction = direction;
    message = impl_->filled(message);
    if (!impl_->acceptable(message)) return false;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->cursor = message;
        impl_->cursor_due = true;
    }
    impl_->changed.notify_all();
    return true;
}

std::vector<Arrival> Room::take() {
    std::lock_guard lock(impl_->mutex);
    std::vector<Arrival> out(std::make_move_iterator(impl_->arrivals.begin()),
                             std::make_move_iterator(impl_->arrivals.end()));
    impl_->arrivals.clear();
    return out;
}

bool Room::sync(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    Impl& impl = *impl_;
    {
        std::unique_lock lock(impl.mutex);
        if (!impl.changed.wait_until(lock, deadline, [&] { return impl.outbox.empty(); }))
            return false;
    }
    // What the room holds now: its last message's place.
    uint64_t last = 0;
    while (true) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        jsOptions js_options;
        jsOptions_Init(&js_options);
        js_options.Wait = std::min<int64_t>(left, publish_wait_ms);
        jsStreamInfo* info = nullptr;
        jsErrCode error = jsErrCode(0);
        if (js_GetStreamInfo(&info, impl.js, impl.stream.c_str(), &js_options, &error) == NATS_OK) {
            last = info->State.LastSeq;
            jsStreamInfo_Destroy(info);
            break;
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    std::unique_lock lock(impl.mutex);
    return impl.changed.wait_until(lock, deadline, [&] { return impl.delivered >= last; });
}

State Room::state() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->state;
}

size_t Room::waiting() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->outbox.size();
}

std::string Room::state_line() const {
    State state;
    size_t waiting;
    {
        std::lock_guard lock(impl_->mutex);
        state = impl_->state;
        waiting = impl_->outbox.size();
    }
    const std::string edits = waiting == 0   ? ""
                              : waiting == 1 ? " (1 edit waiting)"
                                             : " (" + std::to_string(waiting) + " edits waiting)";
    if (state == State::closed) return "room: closed" + edits;
    if (state == State::reconnecting) return "room: connection lost, reconnecting" + edits;
    char url[256] = "";
    natsConnection_GetConnectedUrl(impl_->connection, url, sizeof url);
    std::string server = url;
    if (server.rfind("nats://", 0) == 0) server = server.substr(7);
    return "room: connected to " + server + edits;
}

}  // namespace tavik::room
