#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace sdk {

// What an HTTP request gave: the status of the answer (0 when none came) and its body, or why
// there was none.
struct HttpResult {
    long status = 0;
    std::string body;
    std::string error;      // empty when an answer came
    bool tooLarge = false;  // the body passed the request's limit; the transfer was stopped
    // True for a 2xx answer.
    bool Ok() const { return status >= 200 && status < 300; }
};

// Blocking HTTP and HTTPS requests for the services' worker threads. Only http:// and https://
// addresses are followed, redirects included; `stop` set by another thread ends a transfer at
// once.
class Http {
public:
    // True for an address that starts with http:// or https://.
    static bool IsHttpAddress(std::string_view address);
    // GETs the address; a body longer than maxBytes is cut off and reported tooLarge.
    static HttpResult Get(const std::string& address, std::chrono::milliseconds timeout,
                          std::size_t maxBytes, const std::atomic<bool>& stop);
    // POSTs a body of the given content type.
    static HttpResult Post(const std::string& address, std::string_view body,
                           std::string_view contentType, std::chrono::milliseconds timeout,
                           const std::atomic<bool>& stop);
};

}  // namespace sdk
