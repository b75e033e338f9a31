#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A tiny HTTP server on 127.0.0.1 (never any other address) for tests of code that fetches or
// uploads: it answers each request with what its handler returns, one request at a time, and
// stops by itself after `maxRequests` requests or `lifetime`, whichever comes first.
class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };
    struct Response {
        int status = 200;
        std::string body;
    };
    using Handler = std::function<Response(const Request&)>;

    explicit LocalHttpServer(Handler handler, int maxRequests = 16,
                             std::chrono::seconds lifetime = std::chrono::seconds(60));
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port><path>".
    std::string Address(const std::string& path = "/") const;
    // The requests answered so far (or being answered), in order.
    std::vector<Request> Requests() const;

private:
    void Serve(int maxRequests, std::chrono::steady_clock::time_point end);
    void Answer(int client);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace testing_support
