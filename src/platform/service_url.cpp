/*
 * Cuts a web address into scheme, authority and host, then compares the host with the deployment's
 * settings or the loopback address. The whole address is lower-cased first, so the later
 * comparisons work on one spelling. An address with neither scheme is refused. The request
 * time-out comes from the same settings.
 */
#include "platform/service_url.h"

#include <algorithm>
#include <cctype>

#include "platform/platform_services.h"

namespace platform {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The authority of an address after its scheme: up to the first '/', '?' or '#'.
std::string_view authorityOf(std::string_view rest) {
    const std::size_t end = rest.find_first_of("/?#");
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}

std::string_view hostOf(std::string_view authority) {
    const std::size_t colon = authority.find(':');
    return colon == std::string_view::npos ? authority : authority.substr(0, colon);
}

}  // namespace

bool isAllowedServiceUrl(std::string_view url) {
    const std::string text = lower(url);
    constexpr std::string_view kHttps = "https://";
    constexpr std::string_view kHttp = "http://";
    if (text.starts_with(kHttps)) {
        const std::string_view authority = authorityOf(std::string_view(text).substr(kHttps.size()));
        // Tested before the host is cut out: for "good.example:x@other" the cut at ':' would give
        // "good.example", although the request would go to "other".
        if (authority.find('@') != std::string_view::npos) return false;
        const std::string_view host = hostOf(authority);
        if (host.empty()) return false;
        const auto& hosts = platformServices().settings.serviceHosts;
        return std::any_of(hosts.begin(), hosts.end(),
                           [&](const std::string& h) { return lower(h) == host; });
    }
    if (text.starts_with(kHttp)) {
        const std::string_view authority = authorityOf(std::string_view(text).substr(kHttp.size()));
        if (authority.find('@') != std::string_view::npos) return false;
        return hostOf(authority) == "127.0.0.1";
    }
    return false;
}

double serviceTimeoutSeconds() {
    const double seconds = platformServices().settings.serviceTimeoutSeconds;
    // Zero, a negative value and NaN all fail the comparison and give 10 seconds.
    return seconds > 0 ? seconds : 10.0;
}

}  // namespace platform
