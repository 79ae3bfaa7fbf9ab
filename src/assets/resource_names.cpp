/*
 * Accepts a name only if every character is on a short list and every part between slashes is a
 * real name, and logs each refusal.
 */
#include "assets/resource_names.h"

#include "engine/log.h"

namespace assets {

namespace {
bool allowedChar(char c) {
    // Explicit ranges do not depend on the locale, and bytes beyond ASCII fail them all.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
}
bool wellFormed(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!allowedChar(c)) return false;
    std::size_t start = 0;
    // Running up to and including the size catches a trailing slash: "a/" yields an empty last
    // segment and is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

bool checkResourceName(std::string_view name, std::string_view what) {
    if (wellFormed(name)) return true;
    engine::Log::warningf("Refused {} '{}': it may hold only letters, digits, '_', '-', '.' and '/'",
                          what, name);
    return false;
}

}  // namespace assets
