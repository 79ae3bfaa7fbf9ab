/*
 * Carries out web requests that are started at once and completed by polling. Starting a request
 * picks its route (fake answer, local file, curl transfer or a failure reason) and queues it; poll
 * drives curl, completes the requests whose answers are there and then runs their callbacks. The
 * public classes forward to one WebManager, which holds the queue, the fakes and the history. That
 * state has no lock, so the calls need to come from one thread.
 */
#include "engine/web_request.h"

#include "engine/ascii.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "engine/services.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <mutex>

namespace engine {

namespace {

// Owns curl's multi handle, which drives many transfers at once. It is shared by the manager and
// the transfers, so the cleanup runs after the last of them has let go.
class MultiHandle {
public:
    MultiHandle() {
        static std::once_flag once;
        // curl's global set-up has to precede its other calls and is wanted once per process,
        // however many handles are made.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_multi = curl_multi_init();
    }
    ~MultiHandle() { curl_multi_cleanup(m_multi); }
    MultiHandle(const MultiHandle&) = delete;
    MultiHandle& operator=(const MultiHandle&) = delete;
    CURLM* get() const { return m_multi; }

private:
    CURLM* m_multi;
};

// curl's write callback, called once per received chunk, so the body grows piece by piece.
// Returning a number other than the bytes handed in would make curl abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(user);
    const auto* first = reinterpret_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size * count);
    return size * count;
}

}  // namespace

std::string redactUrl(std::string_view url) {
    std::string_view kept = url.substr(0, url.find_first_of("?#"));
    std::string result(kept);
    std::size_t scheme = result.find("://");
    if (scheme != std::string::npos) {
        std::size_t hostStart = scheme + 3;
        std::size_t hostEnd = result.find('/', hostStart);
        // Searches backwards from the end of the host part, so an '@' in the path is left alone
        // and a password that itself contains '@' is removed whole.
        std::size_t at = result.rfind('@', hostEnd == std::string::npos ? result.size() : hostEnd);
        if (at != std::string::npos && at >= hostStart) result.erase(hostStart, at + 1 - hostStart);
    }
    if (kept.size() < url.size()) result += "?...";
    return result;
}

namespace detail {

// One curl transfer. It keeps the multi handle alive, so a request that outlives the
// manager (a static holder at exit) still detaches cleanly.
struct WebTransfer {
    std::shared_ptr<MultiHandle> multi;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // True while `easy` is registered with the multi handle and must be removed from it before
    // cleanup.
    bool attached = false;
    // Set by poll when curl reports the transfer done; stepHttp waits for it.
    bool finished = false;
    CURLcode result = CURLE_OK;

    ~WebTransfer() { release(); }

    // Can be called repeatedly, as the pointers are cleared: cancel and stepHttp call it early,
    // and the destructor calls it again.
    void release() {
        if (easy) {
            // The order matters: the easy handle leaves the multi handle before it is destroyed,
            // and the header list, which curl uses without copying, is freed after that.
            if (attached) curl_multi_remove_handle(multi->get(), easy);
            curl_easy_cleanup(easy);
            easy = nullptr;
            attached = false;
        }
        if (headers) {
            curl_slist_free_all(headers);
            headers = nullptr;
        }
    }
};

// The single owner of request state. A request passes through start, then one or more polls, and
// ends in finish or cancel.
class WebManager {
public:
    static WebManager& instance() {
        static WebManager manager;
        return manager;
    }

    void start(const std::shared_ptr<WebRequest>& request) {
        WebRequest& r = *request;
        // Recorded before the route is chosen, so requests that turn out invalid appear in the
        // history too.
        if (m_recording) m_history.push_back({r.m_method, r.m_url, r.m_body});
        // Fakes are looked up first, so one can answer for any URL, even one that the checks below
        // would turn down.
        if (auto fake = findFake(r.m_url)) {
            r.m_route = WebRequest::Route::Fake;
            r.m_fake = std::move(fake);
        } else if (r.m_url.empty()) {
            r.m_invalidReason = "empty URL";
        } else if (FileSystem::isFileUrl(r.m_url)) {
            r.m_route = WebRequest::Route::File;
        } else if (startsWithNoCase(r.m_url, "http://") || startsWithNoCase(r.m_url, "https://")) {
            // The Http route is set only once the transfer is running, so stepHttp can count on
            // m_transfer. On failure startHttp leaves the reason in m_invalidReason.
            if (startHttp(r)) r.m_route = WebRequest::Route::Http;
        } else {
            r.m_invalidReason = "unsupported URL scheme";
        }
        // Failed starts are queued as well: their error arrives through poll like any other
        // result, never from inside start.
        m_pending.push_back(request);
    }

    void cancel(WebRequest& r) {
        // A request that is already done keeps its result, and cancelling it changes nothing.
        if (r.m_done) return;
        // Detaches the transfer from curl, so nothing more is written into the request's bytes.
        if (r.m_transfer) r.m_transfer->release();
        r.m_done = true;
        r.m_error = "Request cancelled";
        // The callback is dropped without being run.
        r.m_onDone = nullptr;
        // Comes last because the queue may hold the last reference; r must not be touched after
        // this line.
        std::erase_if(m_pending, [&](const auto& p) { return p.get() == &r; });
    }

    void poll() {
        // A copy, because a fetcher called while stepping may start or cancel requests and so
        // change m_pending. It also keeps the requests alive until the end of this poll.
        std::vector<std::shared_ptr<WebRequest>> snapshot = m_pending;
        if (snapshot.empty()) return;

        int running = 0;
        // Without a transfer ever started there is no handle yet (and nothing for curl to do).
        if (m_multi) curl_multi_perform(m_multi->get(), &running);
        int left = 0;
        while (CURLMsg* message =
                   m_multi ? curl_multi_info_read(m_multi->get(), &left) : nullptr) {
            // Only the result is noted here. The message belongs to curl and becomes invalid once
            // its handle is removed, so the release is left to stepHttp.
            if (message->msg != CURLMSG_DONE) continue;
            char* data = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &data);
            // The pointer startHttp stored in the handle. It is still valid, since the queue holds
            // the request while its transfer is attached.
            auto* owner = reinterpret_cast<WebRequest*>(data);
            if (owner && owner->m_transfer) {
                owner->m_transfer->finished = true;
                owner->m_transfer->result = message->data.result;
            }
        }

        std::vector<std::shared_ptr<WebRequest>> completed;
        for (const auto& request : snapshot) {
            if (request->m_done) continue;  // cancelled meanwhile
            if (step(*request)) completed.push_back(request);
        }
        // Finished requests leave the queue before callbacks run, so a callback sees a
        // pendingCount without them and may start new requests, which wait for the next poll.
        std::erase_if(m_pending, [](const auto& p) { return p->m_done; });

        // These requests are done already, so a callback that cancels a later one in this list has
        // no effect on it, and that one's callback still runs.
        for (const auto& request : completed) {
            if (!request->m_error.empty()) {
                Log::warningf("Web request {} {} failed: {}", request->m_method,
                              redactUrl(request->m_url), request->m_error);
            }
            // Taken out of the request first, so it runs at most once and whatever it captured is
            // freed afterwards. The explicit null is needed because a move need not leave the
            // source empty.
            WebRequest::Callback callback = std::move(request->m_onDone);
            request->m_onDone = nullptr;
            if (!callback) continue;
            // An exception from one callback is logged here, so the remaining callbacks still run
            // and the caller of poll is not disturbed.
            try {
                callback(*request);
            } catch (const std::exception& e) {
                Log::errorf("Web request callback for {} threw: {}", redactUrl(request->m_url),
                            e.what());
            } catch (...) {
                Log::errorf("Web request callback for {} threw an unknown exception",
                            redactUrl(request->m_url));
            }
        }
    }

    // Blocks until the request is done or the time is up. It drives the whole queue, so callbacks
    // of other requests can run inside this call.
    bool pollUntil(const WebRequest& request, std::int64_t timeoutMs) {
        using Clock = std::chrono::steady_clock;
        const auto deadline =
            Clock::now() + std::chrono::milliseconds(std::max<std::int64_t>(0, timeoutMs));
        for (;;) {
            // Polls before looking at the clock, so a timeout of zero or less still gives one
            // attempt.
            poll();
            if (request.m_done) return true;
            // Fakes and files need no waiting: one poll completes them, unless a fake is held, and
            // sleeping here would not release it.
            if (request.m_route != WebRequest::Route::Http) return false;
            auto remaining =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (remaining <= 0) return false;
            // Sleeps until a socket has activity, at most 50 ms at a time: with 120 ms left and a
            // silent network it waits about 50, 50 and 20.
            curl_multi_poll(multi()->get(), nullptr, 0,
                            static_cast<int>(std::min<std::int64_t>(remaining, 50)), nullptr);
        }
    }

    std::size_t pendingCount() const { return m_pending.size(); }

    void registerFake(std::string url, FakeWebAnswer answer) {
        // A second answer for the same URL replaces the first, which is also how a held one is let
        // go.
        m_fakes.insert_or_assign(std::move(url), std::move(answer));
    }
    void setFetcher(WebRequests::FakeFetcher fetcher) { m_fetcher = std::move(fetcher); }
    void clearFakes() {
        m_fakes.clear();
        m_fetcher = nullptr;
    }
    const std::vector<WebRequestRecord>& history() const { return m_history; }
    void setRecording(bool recording) { m_recording = recording; }

    void reset() {
        // Iterates over a copy because cancel erases from m_pending.
        std::vector<std::shared_ptr<WebRequest>> pending = m_pending;
        for (const auto& request : pending) cancel(*request);
        m_pending.clear();
        clearFakes();
        m_history.clear();
        // The multi handle stays, so later transfers do not set curl up again.
        m_recording = false;
    }

private:
    WebManager() = default;

    // Made with the first transfer: setting curl up (and the TLS library under it) is a good
    // part of a start-up that asks nothing of the web yet.
    const std::shared_ptr<MultiHandle>& multi() {
        if (!m_multi) m_multi = std::make_shared<MultiHandle>();
        return m_multi;
    }

    // An exact match of the whole URL, query included, wins over the fetcher. An empty result from
    // both sends the request on to its real route. Registered answers are copied, so one can serve
    // many requests.
    std::optional<FakeWebAnswer> findFake(const std::string& url) const {
        auto it = m_fakes.find(url);
        if (it != m_fakes.end()) return it->second;
        if (m_fetcher) return m_fetcher(url);
        return std::nullopt;
    }

    bool startHttp(WebRequest& r) {
        // Held locally until curl has accepted it; an early return then frees the handle and the
        // headers by itself.
        auto transfer = std::make_unique<WebTransfer>();
        transfer->multi = multi();
        transfer->easy = curl_easy_init();
        if (!transfer->easy) {
            r.m_invalidReason = "cannot create a transfer";
            return false;
        }
        CURL* easy = transfer->easy;
        curl_easy_setopt(easy, CURLOPT_URL, r.m_url.c_str());
        // curl keeps raw pointers to the request and its byte buffer, so the request must stay at
        // its address while the transfer is attached.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r.m_bytes);
        // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
        // Only the web: a URL from outside must not reach curl's other protocols, not even
        // through a redirect.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vermilion");
        // No Accept-Encoding: the body must arrive as sent, so that its length can be checked
        // against the declared Content-Length.
        if (r.m_timeoutSeconds > 0) {
            // 2.5 s becomes 2500 ms. The minimum of 1 matters because 0 means no limit to curl,
            // and a timeout of 0.0004 s would be cut to that.
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                             std::max(1L, static_cast<long>(r.m_timeoutSeconds * 1000.0)));
        }
        if (r.m_method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size has to be set before COPYPOSTFIELDS, which copies the body at once; without
            // it curl would measure the text up to its first zero byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(r.m_body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.m_body.c_str());
            std::string type = "Content-Type: " + r.m_contentType;
            // Kept in the transfer because curl only borrows the list until the handle is cleaned
            // up.
            transfer->headers = curl_slist_append(transfer->headers, type.c_str());
            // No "100 continue" round trip: bodies are small.
            transfer->headers = curl_slist_append(transfer->headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        }
        CURLMcode added = curl_multi_add_handle(multi()->get(), easy);
        if (added != CURLM_OK) {
            r.m_invalidReason = curl_multi_strerror(added);
            return false;
        }
        // From here on release has to detach the handle first.
        transfer->attached = true;
        r.m_transfer = std::move(transfer);
        return true;
    }

    // Completes the request when its answer is there; true when it did.
    bool step(WebRequest& r) {
        switch (r.m_route) {
            case WebRequest::Route::Fake:
                return stepFake(r);
            case WebRequest::Route::File:
                return stepFile(r);
            case WebRequest::Route::Http:
                return stepHttp(r);
            case WebRequest::Route::Invalid:
                finish(r, r.m_invalidReason, 0);
                return true;
        }
        return false;
    }

    // Answers from the fake found at the start. While that one is held, each poll looks the URL up
    // again and goes on once an answer that is not held turns up.
    bool stepFake(WebRequest& r) {
        if (r.m_fake->held) {
            std::optional<FakeWebAnswer> now = findFake(r.m_url);
            if (!now) {
                finish(r, "fake answer removed", 0);
                return true;
            }
            if (now->held) return false;
            r.m_fake = std::move(now);
        }
        FakeWebAnswer& answer = *r.m_fake;
        // Empties only this request's own copy of the answer.
        r.m_bytes = std::move(answer.bytes);
        r.m_declaredSize = answer.declaredSize;
        std::string error = answer.error;
        long code = answer.responseCode;
        if (error.empty() && code >= 400) error = "HTTP error " + std::to_string(code);
        // An error without an HTTP error status stands for a transport failure: no status.
        if (!error.empty() && code < 400) code = 0;
        // With no error text, code 404 gives "HTTP error 404" and keeps 404; an error text with
        // code 200 reports 0, and with 503 keeps both.
        finish(r, error, code);
        // `answer` refers into m_fake, so the reset has to come last.
        r.m_fake.reset();
        return true;
    }

    // Reads the whole file within one poll, so a file request completes, or fails, the first time
    // it is stepped.
    bool stepFile(WebRequest& r) {
        std::optional<FileSystem::Path> path = FileSystem::fromFileUrl(r.m_url);
        if (!path) {
            finish(r, "malformed file URL", 0);
            return true;
        }
        std::string reason;
        std::optional<FileSystem::Bytes> bytes = FileSystem::tryReadBytes(*path, reason);
        if (!bytes) {
            finish(r, "cannot read " + path->string() + ": " + reason, 0);
            return true;
        }
        r.m_bytes = std::move(*bytes);
        r.m_declaredSize = static_cast<std::int64_t>(r.m_bytes.size());
        // Files have no HTTP status: code 0 accompanies success as well as failure, and the empty
        // error tells them apart.
        finish(r, {}, 0);
        return true;
    }

    bool stepHttp(WebRequest& r) {
        WebTransfer& t = *r.m_transfer;
        if (!t.finished) return false;
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        // Stays negative when the server named no length; m_declaredSize is then left as it was.
        curl_off_t length = -1;
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length >= 0) r.m_declaredSize = static_cast<std::int64_t>(length);
        std::string error;
        // A transport failure takes precedence over the status. For a status of 400 or more, the
        // body received stays in m_bytes beside the error.
        if (t.result != CURLE_OK) {
            // The buffer holds the more detailed text but may be empty, in which case curl's
            // general message for the code is used.
            error = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(t.result);
        } else if (code >= 400) {
            error = "HTTP error " + std::to_string(code);
        }
        // `error` has its own copy of the text by now, so the transfer and its buffer can go.
        t.release();
        r.m_transfer.reset();
        finish(r, error, code);
        return true;
    }

    // Only records the outcome; poll runs the callback later, after the other requests have been
    // stepped.
    static void finish(WebRequest& r, std::string error, long code) {
        r.m_error = std::move(error);
        r.m_responseCode = code;
        r.m_done = true;
    }

    std::shared_ptr<MultiHandle> m_multi;
    // Requests started and not yet done. Sharing ownership lets a request finish even when its
    // caller kept no pointer.
    std::vector<std::shared_ptr<WebRequest>> m_pending;
    std::map<std::string, FakeWebAnswer, std::less<>> m_fakes;
    WebRequests::FakeFetcher m_fetcher;
    bool m_recording = false;
    std::vector<WebRequestRecord> m_history;
};

}  // namespace detail

WebRequest::WebRequest(Key, std::string method, std::string url, std::string body,
                       std::string contentType, double timeoutSeconds)
    : m_method(std::move(method)),
      m_url(std::move(url)),
      m_body(std::move(body)),
      m_contentType(std::move(contentType)),
      m_timeoutSeconds(timeoutSeconds) {}

// Defaulted here, where WebTransfer is a complete type, so that destroying m_transfer can detach
// it from curl.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::get(std::string url, double timeoutSeconds) {
    auto request =
        std::make_shared<WebRequest>(Key{}, "GET", std::move(url), "", "", timeoutSeconds);
    // Only queues the request, so it is not done on return and the caller can still attach a
    // callback.
    detail::WebManager::instance().start(request);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, std::string body,
                                             std::string contentType, double timeoutSeconds) {
    auto request = std::make_shared<WebRequest>(Key{}, "POST", std::move(url), std::move(body),
                                                std::move(contentType), timeoutSeconds);
    detail::WebManager::instance().start(request);
    return request;
}

void WebRequest::cancel() {
    detail::WebManager::instance().cancel(*this);
}

void WebRequests::poll() {
    detail::WebManager::instance().poll();
}

bool WebRequests::pollUntil(const WebRequest& request, std::int64_t timeoutMs) {
    return detail::WebManager::instance().pollUntil(request, timeoutMs);
}

std::size_t WebRequests::pendingCount() {
    return detail::WebManager::instance().pendingCount();
}

void WebRequests::registerFake(std::string url, std::vector<std::uint8_t> bytes,
                               std::optional<std::int64_t> declaredSize, std::string error) {
    FakeWebAnswer answer;
    answer.bytes = std::move(bytes);
    answer.declaredSize = declaredSize;
    answer.error = std::move(error);
    registerFake(std::move(url), std::move(answer));
}

void WebRequests::registerFake(std::string url, FakeWebAnswer answer) {
    detail::WebManager::instance().registerFake(std::move(url), std::move(answer));
}

void WebRequests::registerFakeText(std::string url, std::string_view text) {
    registerFake(std::move(url), std::vector<std::uint8_t>(text.begin(), text.end()));
}

void WebRequests::setFakeFetcher(FakeFetcher fetcher) {
    detail::WebManager::instance().setFetcher(std::move(fetcher));
}

void WebRequests::clearFakes() {
    detail::WebManager::instance().clearFakes();
}

// Returns a copy, which later requests and reset leave unchanged.
std::vector<WebRequestRecord> WebRequests::history() {
    return detail::WebManager::instance().history();
}

void WebRequests::setRecording(bool recording) {
    detail::WebManager::instance().setRecording(recording);
}

void WebRequests::reset() {
    detail::WebManager::instance().reset();
}

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// Initialising this constant at program start performs the registration; the value itself is not
// needed.
[[maybe_unused]] const bool kFiledWebRequest0 =
    engine::services().onReset("engine::WebRequests", [] { engine::WebRequests::reset(); });
// Every world advances web requests once a frame, before the routines that may wait on them.
[[maybe_unused]] const bool kPolledByWorlds = engine::addWorldService(
    {"web requests", engine::FramePhase::Routines, [] { engine::WebRequests::poll(); }, {}});
}  // namespace
