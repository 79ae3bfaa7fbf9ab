// Asynchronous web requests: http:// and https:// through libcurl's multi interface, file://
// URLs read from disk, and fake answers registered by tests, all completed by
// `WebRequests::poll()`, which the frame loop calls once per frame. A request never completes
// inside the call that starts it.
#pragma once

#include "engine/async.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A URL as log lines may show it: without credentials, query or fragment ("?..." marks a
// removed query). URLs can carry credentials and signed query values.
std::string redactUrl(std::string_view url);

namespace detail {
class WebManager;
struct WebTransfer;
}  // namespace detail

// A canned answer for a URL, standing in for the network (or a file) in tests.
struct FakeWebAnswer {
    std::vector<std::uint8_t> bytes;
    // What the answer claims its length is (Content-Length); nullopt: not given.
    std::optional<std::int64_t> declaredSize;
    // Non-empty: the request fails with this error text.
    std::string error;
    long responseCode = 200;
    // A held answer leaves its requests pending until the URL is registered again unheld.
    bool held = false;
};

class WebRequest : public AsyncOperation {
    struct Key {};

public:
    using Callback = std::function<void(WebRequest&)>;

    // GET of an http(s):// or file:// URL. The timeout bounds a network transfer; 0 or less
    // waits as long as it takes.
    static std::shared_ptr<WebRequest> get(std::string url, double timeoutSeconds = 0.0);
    // POST of a body. For file:// URLs the body is ignored and the file is read.
    static std::shared_ptr<WebRequest> post(
        std::string url, std::string body,
        std::string contentType = "application/x-www-form-urlencoded", double timeoutSeconds = 0.0);

    WebRequest(Key, std::string method, std::string url, std::string body, std::string contentType,
               double timeoutSeconds);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return m_url; }
    const std::string& method() const { return m_method; }
    double timeoutSeconds() const { return m_timeoutSeconds; }

    // True once the request finished, failed or was cancelled.
    bool isDone() const override { return m_done; }
    // True for a failed transfer, an unreadable file, an HTTP status of 400 or more, or a
    // cancelled request; error() then says what went wrong. Never false before isDone().
    bool hasError() const { return m_done && !m_error.empty(); }
    std::string error() const override { return m_error; }
    // The HTTP status of the answer; 0 when none came over HTTP (files, transport failures).
    long responseCode() const { return m_responseCode; }
    // The answer's body (also kept for HTTP error statuses).
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::string text() const { return std::string(m_bytes.begin(), m_bytes.end()); }
    // The length the answer announced (Content-Length, or the size of a file read), so that
    // callers can warn about truncated downloads; nullopt when none was announced.
    std::optional<std::int64_t> declaredSize() const { return m_declaredSize; }

    // Stops a pending request: it becomes done with the error "Request cancelled" and its
    // completion callback is not called. Does nothing to a finished request.
    void cancel();
    // Called once from WebRequests::poll() when the request completes; an exception thrown
    // by it is logged. Replaces an earlier callback.
    void onDone(Callback callback) { m_onDone = std::move(callback); }

private:
    friend class detail::WebManager;

    enum class Route { Fake, File, Http, Invalid };

    std::string m_method;
    std::string m_url;
    std::string m_body;
    std::string m_contentType;
    double m_timeoutSeconds;
    Route m_route = Route::Invalid;
    std::string m_invalidReason;
    std::optional<FakeWebAnswer> m_fake;
    std::unique_ptr<detail::WebTransfer> m_transfer;

    bool m_done = false;
    std::string m_error;
    long m_responseCode = 0;
    std::vector<std::uint8_t> m_bytes;
    std::optional<std::int64_t> m_declaredSize;
    Callback m_onDone;
};

// What a request asked for, as recorded for tests.
struct WebRequestRecord {
    std::string method;
    std::string url;
    std::string body;
};

// The process-wide manager of web requests. Main thread only.
class WebRequests {
public:
    using FakeFetcher = std::function<std::optional<FakeWebAnswer>(std::string_view url)>;

    // Steps every transfer once and completes what finished since the last call: file reads,
    // fake answers and curl transfers of requests started before this call.
    static void poll();
    // For tests: polls until the request is done or the time is up, waiting on curl's own
    // socket readiness between steps. Returns isDone(). Returns at once when the request
    // cannot progress without the test (a held fake answer).
    static bool pollUntil(const WebRequest& request, std::int64_t timeoutMs);
    static std::size_t pendingCount();

    // Fake answers win over the network and over files; an exact URL wins over the fetcher.
    static void registerFake(std::string url, std::vector<std::uint8_t> bytes,
                             std::optional<std::int64_t> declaredSize = std::nullopt,
                             std::string error = {});
    static void registerFake(std::string url, FakeWebAnswer answer);
    static void registerFakeText(std::string url, std::string_view text);
    // Consulted for URLs without an exact fake (for example to answer any query string).
    static void setFakeFetcher(FakeFetcher fetcher);
    static void clearFakes();

    // While recording (off by default, since URLs and bodies may carry signed values), every
    // request started is kept, in order, for tests to read.
    static void setRecording(bool recording);
    static std::vector<WebRequestRecord> history();

    // Cancels pending requests, forgets fakes, the fetcher and the history, stops recording.
    static void reset();
};

}  // namespace engine
