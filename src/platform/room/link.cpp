#include "platform/room/link.h"

#include <algorithm>
#include <charconv>

namespace tavik::room {

namespace {

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

bool is_name(std::string_view text, size_t longest) {
    return !text.empty() && text.size() <= longest &&
           std::all_of(text.begin(), text.end(), is_name_char);
}

// A secret is any run of printable ASCII but for the link's own separators.
bool is_secret(std::string_view text) {
    return !text.empty() && text.size() <= 256 && std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 0x7f && c != '@' && c != '/' && c != ':' && c != ',';
    });
}

bool is_host(std::string_view text) {
    return !text.empty() && text.size() <= 253 &&
           std::all_of(text.begin(), text.end(), [](char c) { return is_name_char(c); });
}

ParsedLink refused(std::string error) {
    return {std::nullopt, std::move(error)};
}

}  // namespace

std::string Link::text() const {
    std::string out = scheme + "://" + user + ":" + secret + "@";
    for (size_t i = 0; i < servers.size(); ++i) {
        if (i > 0) out += ',';
        out += servers[i].host + ":" + std::to_string(servers[i].port);
    }
    return out + "/" + room;
}

std::string Link::shown() const {
    std::string out = scheme + "://" + user + "@";
    for (size_t i = 0; i < servers.size(); ++i) {
        if (i > 0) out += ',';
        out += servers[i].host + ":" + std::to_string(servers[i].port);
    }
    return out + "/" + room;
}

std::vector<std::string> Link::server_urls() const {
    std::vector<std::string> urls;
    for (const Server& server : servers)
        urls.push_back("nats://" + server.host + ":" + std::to_string(server.port));
    return urls;
}

ParsedLink parse_link(std::string_view text) {
    Link link;
    const size_t scheme_end = text.find("://");
    if (scheme_end == std::string_view::npos)
        return refused("the room link does not begin with nats://");
    link.scheme = std::string(text.substr(0, scheme_end));
    if (link.scheme != "nats" && link.scheme != "ws") {
        return refused("the room link does not begin with nats://");
    }
    std::string_view rest = text.substr(scheme_end + 3);
    // The credentials end at the first '@': neither the user nor the secret holds one.
    const size_t at = rest.find('@');
    if (at == std::string_view::npos)
        return refused("the room link has no USER:SECRET@ before its servers");
    const std::string_view credentials = rest.substr(0, at);
    const size_t colon = credentials.find(':');
    if (colon == std::string_view::npos)
        return refused("the room link has no secret after its user");
    const std::string_view user = credentials.substr(0, colon);
    if (!is_name(user, 128)) return refused("the room link's user is not a plain name");
    if (!is_secret(credentials.substr(colon + 1))) {
        return refused("the room link's secret is empty or holds a character a secret cannot");
    }
    link.user = std::string(user);
    link.secret = std::string(credentials.substr(colon + 1));
    rest = rest.substr(at + 1);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return refused("the room link names no room after its servers");
    const std::string_view room = rest.substr(slash + 1);
    if (!is_name(room, 128) || room.find('.') != std::string_view::npos) {
        return refused("the room link's room is not a plain name (letters, digits, - and _)");
    }
    link.room = std::string(room);
    std::string_view hosts = rest.substr(0, slash);
    while (true) {
        const size_t comma = hosts.find(',');
        const std::string_view one = hosts.substr(0, comma);
        const size_t port_at = one.rfind(':');
        if (port_at == std::string_view::npos)
            return refused("a server of the room link has no :PORT");
        const std::string_view host = one.substr(0, port_at);
        const std::string_view port_text = one.substr(port_at + 1);
        int port = 0;
        const auto [end, error] =
            std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
        if (!is_host(host)) return refused("a server of the room link has no plain host name");
        if (error != std::errc() || end != port_text.data() + port_text.size() || port < 1 ||
            port > 65535) {
            return refused("a server of the room link has a port that is not from 1 to 65535");
        }
        link.servers.push_back({std::string(host), port});
        if (link.servers.size() > 16) return refused("the room link names more than 16 servers");
        if (comma == std::string_view::npos) break;
        hosts = hosts.substr(comma + 1);
    }
    return {std::move(link), ""};
}

}  // namespace tavik::room
