#pragma once
// A room's link: the servers that hold the room, the room's name and its
// players' credentials, as one text
//
//     nats://USER:SECRET@HOST:PORT[,HOST:PORT...]/ROOM
//
// (ws:// in place of nats:// for the page, whose servers are their
// WebSocket listeners). The secret is never shown: `shown` is the link as
// every line the program writes names it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::room {

struct Server {
    std::string host;
    int port = 0;
    bool operator==(const Server&) const = default;
};

struct Link {
    std::string scheme;  // "nats" or "ws"
    std::string user, secret, room;
    std::vector<Server> servers;

    // The link whole, secret included: only for connecting.
    std::string text() const;
    // The link without its secret, for every line the program writes.
    std::string shown() const;
    // Each server as the NATS client takes it, "nats://HOST:PORT", with no
    // credentials in it.
    std::vector<std::string> server_urls() const;
    bool operator==(const Link&) const = default;
};

// A link read from a text, or why it is none. The reason never repeats the
// text, which holds the secret.
struct ParsedLink {
    std::optional<Link> link;
    std::string error;
};
ParsedLink parse_link(std::string_view text);

}  // namespace tavik::room
