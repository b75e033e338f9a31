/*
 * Performs blocking HTTP requests with libcurl, one easy handle per call. Get and Post keep a
 * Transfer on their stack, Begin ties a new handle to it, and Finish runs the request and turns
 * the outcome into an HttpResult. Meanwhile libcurl calls Collect for body data and Progress for
 * the stop flag, and either can end the transfer.
 */
#include "sdk/net/Http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace sdk {
namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // Borrowed from the caller and read without a null check, so it must be set and outlive the
    // transfer.
    const std::atomic<bool>* stop = nullptr;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // With a limit of 65536 and 60000 bytes held, a chunk of 6000 is dropped whole; a body of
    // exactly 65536 passes.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abort the transfer.
    return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

Easy Begin(const std::string& address, std::chrono::milliseconds timeout, Transfer& transfer) {
    static std::once_flag initialised;
    // Several workers may arrive here together, and the global setup must be done once before a
    // handle is made.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Easy curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return curl;
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    // Nothing but the web, also after a redirect: no file://, no other protocol.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // Limits the whole request, redirects included; libcurl takes 0 as no limit.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Keeps libcurl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default; without this line the stop flag would go unread.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    return curl;
}

HttpResult Finish(CURL* handle, Transfer& transfer) {
    HttpResult result;
    const CURLcode code = curl_easy_perform(handle);
    result.tooLarge = transfer.tooLarge;
    if (code != CURLE_OK) {
        // The size limit is named here because libcurl itself would report just a write error.
        result.error = transfer.tooLarge ? "the answer is too large" : curl_easy_strerror(code);
        return result;
    }
    // An answer such as 404 also gets here, with error empty, so callers must check Ok() too.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    result.body = std::move(transfer.body);
    return result;
}

}  // namespace

bool Http::IsHttpAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

HttpResult Http::Get(const std::string& address, std::chrono::milliseconds timeout,
                     std::size_t maxBytes, const std::atomic<bool>& stop) {
    Transfer transfer{{}, maxBytes, false, &stop};
    Easy curl = Begin(address, timeout, transfer);
    if (!curl)
        return {0, {}, "cannot start a transfer", false};
    return Finish(curl.get(), transfer);
}

HttpResult Http::Post(const std::string& address, std::string_view body,
                      std::string_view contentType, std::chrono::milliseconds timeout,
                      const std::atomic<bool>& stop) {
    // A collector's answer is a short acknowledgement.
    Transfer transfer{{}, 64 * 1024, false, &stop};
    Easy curl = Begin(address, timeout, transfer);
    if (!curl)
        return {0, {}, "cannot start a transfer", false};
    const std::string header = "Content-Type: " + std::string(contentType);
    // libcurl does not copy the list, so it has to live until Finish returns.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, header.c_str()), &curl_slist_free_all);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
    // The size is passed because a string_view need not end in a zero byte and may contain some.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    return Finish(curl.get(), transfer);
}

}  // namespace sdk
