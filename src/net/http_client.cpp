/*
 * Sends HTTP requests as coroutines on pooled client components that share one host object.
 * HttpGet and HttpPost both go through start, which takes an idle client or adds a new one, looks
 * for an interceptor registered for the exact address, and runs a routine that either lets the
 * interceptor answer or performs the web request. The client goes back to the idle queue when the
 * routine ends. Pool, host and interceptors live in one shared state that reset empties.
 */
#include "net/http_client.h"

#include <deque>
#include <exception>
#include <map>
#include <memory>

#include "engine/game_object.h"
#include "engine/hex.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/web_request.h"
#include "net/layer_services.h"

namespace net {

namespace {

// The interceptors are kept apart by method, so one address can be intercepted for GET and still
// go out for POST.
struct State {
    engine::Ref<engine::GameObject> host;
    std::deque<engine::Ref<HttpClient>> idle;
    std::map<std::string, HttpClient::InterceptorData> getInterceptors;
    std::map<std::string, HttpClient::InterceptorData> postInterceptors;
};

// Built on first use, so it is ready even when code that runs during static initialisation asks
// for it.
State& state() {
    static State s;
    return s;
}

// Runs game code that answers a request; a failure is logged and the request still ends.
// The address is shown as the engine shows it: no credentials, no signed query values.
template <typename F>
void guarded(const char* what, const std::string& url, F&& fn) {
    // An exception that left the routine here would skip the release after it, and the client
    // would never return to the idle queue.
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::errorf("HttpClient: {} of {} failed: {}", what, engine::redactUrl(url),
                            e.what());
    } catch (...) {
        engine::Log::errorf("HttpClient: {} of {} failed with an unknown error", what,
                            engine::redactUrl(url));
    }
}

}  // namespace

// Works byte by byte, so a UTF-8 character becomes one escape for each of its bytes, and a space
// becomes %20, not a plus sign: "a b&" gives "a%20b%26".
std::string HttpClient::urlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Unsigned, because a negative char shifted right would index before the digit table.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += engine::hex::kUpperDigits[c >> 4];
            out += engine::hex::kUpperDigits[c & 0x0F];
        }
    }
    return out;
}

std::string HttpClient::encodeParameters(const Parameters& parameters) {
    std::string out;
    for (const auto& [key, value] : parameters) {
        // Each pair adds at least its equals sign, so the text is non-empty after the first pair
        // even when key and value are empty. The pairs a, 1 and b, "x y" give "a=1&b=x%20y".
        if (!out.empty()) out += '&';
        out += urlEncode(key);
        out += '=';
        out += urlEncode(value);
    }
    return out;
}

engine::GameObject* HttpClient::hostObject() {
    return state().host.get();
}

// References whose client no longer exists stay queued until getHttpClient passes them, so they
// are left out of the count.
std::size_t HttpClient::idleCount() {
    std::size_t n = 0;
    for (const auto& client : state().idle) n += client ? 1 : 0;
    return n;
}

void HttpClient::reset() {
    State& s = state();
    s.idle.clear();
    s.getInterceptors.clear();
    s.postInterceptors.clear();
    s.host = engine::Ref<engine::GameObject>();
}

// The client handed out is no longer in the queue; the caller has to give it back with release.
HttpClient* HttpClient::getHttpClient() {
    State& s = state();
    if (!s.host) {
        // A host of another world, or a destroyed one, takes its clients with it.
        s.idle.clear();
        engine::GameObject* host = engine::GameObject::create(kHostName);
        engine::dontDestroyOnLoad(host);
        s.host = engine::Ref<engine::GameObject>(host);
    }
    while (!s.idle.empty()) {
        engine::Ref<HttpClient> client = s.idle.front();
        s.idle.pop_front();
        // A reference whose client is gone is dropped and the next one tried.
        if (client) return client.get();
    }
    return s.host->addComponent<HttpClient>();
}

// Duplicates are not detected: a client released twice would be handed to two requests at once.
void HttpClient::release(HttpClient* client) {
    if (client != nullptr) state().idle.push_back(engine::Ref<HttpClient>(client));
}

// The address has to equal the one given to HttpGet, before any parameters are appended. A second
// registration replaces the first; an empty listener changes nothing.
void HttpClient::RegisterGetInterception(std::string url, double delay,
                                         InterceptorDelegate listener) {
    if (!listener) return;
    state().getInterceptors[std::move(url)] = InterceptorData{delay, std::move(listener)};
}

void HttpClient::RegisterPostInterception(std::string url, double delay,
                                          InterceptorDelegate listener) {
    if (!listener) return;
    state().postInterceptors[std::move(url)] = InterceptorData{delay, std::move(listener)};
}

void HttpClient::HttpGet(std::string url, std::optional<Parameters> parameters,
                         ResponseCallback callback) {
    start(false, std::move(url), std::move(parameters), std::move(callback));
}

void HttpClient::HttpPost(std::string url, std::optional<Parameters> parameters,
                          ResponseCallback callback) {
    start(true, std::move(url), std::move(parameters), std::move(callback));
}

void HttpClient::start(bool post, std::string url, std::optional<Parameters> parameters,
                       ResponseCallback callback) {
    HttpClient* client = getHttpClient();
    const auto& interceptors = post ? state().postInterceptors : state().getInterceptors;
    std::optional<InterceptorData> interceptor;
    // Copied, so that registering again or a reset during the delay does not affect this request.
    // The lookup has to come before url is moved into the routine.
    if (auto it = interceptors.find(url); it != interceptors.end()) interceptor = it->second;

    client->startRoutine(
        [client, post, url = std::move(url), parameters = std::move(parameters),
         callback = std::move(callback),
         interceptor = std::move(interceptor)]() -> engine::Routine {
            if (interceptor) {
                if (interceptor->delay > 0) {
                    co_await engine::realSeconds(interceptor->delay);
                } else {
                    // Even without a delay the answer waits a frame, so an intercepted callback
                    // does not run inside the caller's HttpGet or HttpPost.
                    co_await engine::nextFrame();
                }
                // The listener receives the callback and decides whether and when to call it; the
                // routine does not call it on this path.
                guarded("the interceptor", url,
                        [&] { interceptor->listener(url, parameters, callback); });
                release(client);
                co_return;
            }
            std::string fields = parameters ? encodeParameters(*parameters) : std::string();
            std::shared_ptr<engine::WebRequest> request;
            if (post) {
                request = engine::WebRequest::post(url, fields);
            } else {
                request = engine::WebRequest::get(fields.empty() ? url : url + "?" + fields);
            }
            co_await request;
            if (callback) {
                // Stays empty when the request failed, so the callback can tell a failure from a
                // successful answer with an empty body.
                std::optional<std::string> answer;
                if (!request->hasError()) answer = request->text();
                guarded("the response callback", url, [&] { callback(std::move(answer)); });
            }
            // Comes after the callback, so a request started from inside the callback gets another
            // client than this one.
            release(client);
        },
        post ? "HttpPost" : "HttpGet");
}

}  // namespace net

// Back to its defaults with the rest of the layer (net::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledHttpClient0 =
    net::services().onReset("net::HttpClient", [] { net::HttpClient::reset(); });
}  // namespace
