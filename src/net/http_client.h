// A small client for form-style HTTP requests answered with text: GET with query parameters
// and POST with form fields, each answered through one callback with the response text, or with
// nothing on failure. Requests run as routines on client components pooled on one persistent
// scene object; interceptors per exact URL let tests answer requests themselves.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace net {

class HttpClient : public engine::Behaviour {
public:
    // Parameters in the order given; keys and values go out URL-encoded.
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // The response text, or nothing when the request failed.
    using ResponseCallback = std::function<void(std::optional<std::string>)>;
    using InterceptorDelegate =
        std::function<void(const std::string& url, const std::optional<Parameters>& parameters,
                           const ResponseCallback& callback)>;

    struct InterceptorData {
        double delay = 0;  // seconds of real time; 0 or less answers in the next frame
        InterceptorDelegate listener;
    };

    static constexpr const char* kHostName = "HttpClient";

    static void HttpGet(std::string url, std::optional<Parameters> parameters,
                        ResponseCallback callback);
    static void HttpPost(std::string url, std::optional<Parameters> parameters,
                         ResponseCallback callback);

    // With a listener, replaces any interceptor of exactly that URL; without one, does nothing.
    static void RegisterGetInterception(std::string url, double delay,
                                        InterceptorDelegate listener);
    static void RegisterPostInterception(std::string url, double delay,
                                         InterceptorDelegate listener);

    // An idle client from the pool, or a new one on the host object (made on first use).
    static HttpClient* getHttpClient();

    // "a=1&b=2" with keys and values URL-encoded; empty for no parameters.
    static std::string encodeParameters(const Parameters& parameters);
    static std::string urlEncode(std::string_view text);

    // Inspection and test set-up.
    static engine::GameObject* hostObject();
    static std::size_t idleCount();
    // Forgets the pool and the interceptors (the host object stays with its world).
    static void reset();

private:
    static void start(bool post, std::string url, std::optional<Parameters> parameters,
                      ResponseCallback callback);
    static void release(HttpClient* client);
};

}  // namespace net
