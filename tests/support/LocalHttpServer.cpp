/*
 * Answers HTTP requests for tests from one background thread on a loopback socket. The constructor
 * binds the socket, learns its port and starts the thread, which takes one connection at a time,
 * reads a whole request, records it, asks the handler and closes. Waits are cut into short polls
 * so that the stop flag and the time limits are noticed. The record of requests is shared with the
 * test's thread under a mutex.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {
namespace {

constexpr int kPollMs = 50;
// Applies to each ReadUntil call, so the headers and the body of a request have five seconds each.
constexpr auto kReadLimit = std::chrono::seconds(5);

// Reads until `done` says the text is complete, the peer stops, or the read limit passes.
template <class Done>
bool ReadUntil(int client, std::string& text, Done done) {
    const auto end = std::chrono::steady_clock::now() + kReadLimit;
    char buffer[4096];
    while (!done(text)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pollfd wait{client, POLLIN, 0};
        if (poll(&wait, 1, kPollMs) <= 0)
            continue;
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        // Zero means that the peer closed and a negative value is an error; either way the request
        // stays incomplete and gets no answer.
        if (got <= 0)
            return false;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler, int maxRequests, std::chrono::seconds lifetime)
    : handler_(std::move(handler)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // Started last, when the listener and the port are set.
    thread_ = std::thread([this, maxRequests, end = std::chrono::steady_clock::now() + lifetime] {
        Serve(maxRequests, end);
    });
}

LocalHttpServer::~LocalHttpServer() {
    // The thread must have ended before the listener is closed, as it polls that descriptor. A
    // handler still running is waited for.
    stop_ = true;
    thread_.join();
    close(listener_);
}

std::string LocalHttpServer::Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalHttpServer::Serve(int maxRequests, std::chrono::steady_clock::time_point end) {
    for (int served = 0; served < maxRequests && !stop_;) {
        if (std::chrono::steady_clock::now() > end)
            return;
        pollfd wait{listener_, POLLIN, 0};
        if (poll(&wait, 1, kPollMs) <= 0)
            continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Answer(client);
        close(client);
        ++served;
    }
}

void LocalHttpServer::Answer(int client) {
    std::string text;
    if (!ReadUntil(client, text,
                   [](const std::string& t) { return t.find("\r\n\r\n") != std::string::npos; }))
        return;
    const std::size_t headerEnd = text.find("\r\n\r\n") + 4;
    std::size_t length = 0;
    // The position check ignores the same words inside a body. Without the header the length stays
    // 0.
    for (const char* name : {"Content-Length: ", "content-length: "})
        if (const std::size_t at = text.find(name); at != std::string::npos && at < headerEnd)
            length = std::stoul(text.substr(at + std::char_traits<char>::length(name)));
    if (!ReadUntil(client, text,
                   [&](const std::string& t) { return t.size() >= headerEnd + length; }))
        return;
    Request request;
    // For "POST /events HTTP/1.1" the spaces are at 4 and 12, so the path is the 12 - 4 - 1 = 7
    // characters from 5 on.
    const std::size_t firstSpace = text.find(' ');
    const std::size_t secondSpace = text.find(' ', firstSpace + 1);
    request.method = text.substr(0, firstSpace);
    request.path = text.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.body = text.substr(headerEnd, length);
    {
        // Recorded before the handler runs, and unlocked again by then, so Requests can be called
        // while a handler blocks.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    const Response response = handler_(request);
    const std::string answer =
        "HTTP/1.1 " + std::to_string(response.status) +
        " Answer\r\nContent-Length: " + std::to_string(response.body.size()) +
        "\r\nConnection: close\r\n\r\n" + response.body;
    // The peer may be gone by now, as a killed child is; the flag turns the signal that would end
    // the test process into an error.
    send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
}

}  // namespace testing_support
