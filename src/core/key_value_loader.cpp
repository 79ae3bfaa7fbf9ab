/*
 * Fetches a settings text by web request and answers look-ups by key. Load() runs as a routine and
 * stores what parse() returns, so getValue() gives empty text until a load has succeeded.
 */
#include "core/key_value_loader.h"

#include "core/text.h"

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/web_request.h"

#include <fmt/format.h>

namespace core {

KeyValueLoader::Values KeyValueLoader::parse(std::string_view text) {
    Values values;
    size_t pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // "\r\n" is one line break.
        pos = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
        ++lineNumber;
        // An empty line ends the table and the rest is ignored. A line of blanks is not empty: it
        // is skipped for want of an '='.
        if (line.empty()) break;
        // Only the first '=' separates, so "a = b=c" gives key "a" and value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            engine::Log::warningf("settings line {} has no '=' and is skipped", lineNumber);
            continue;
        }
        std::string key(text::trim(line.substr(0, eq)));
        if (values.count(key)) {
            engine::Log::warningf("settings line {} repeats the key '{}' and is skipped",
                                  lineNumber, key);
            continue;
        }
        values.emplace(std::move(key), std::string(text::trim(line.substr(eq + 1))));
    }
    return values;
}

void KeyValueLoader::Load(std::string url, FCallBack onFinish) {
    startRoutine(
        [this, url = std::move(url), onFinish = std::move(onFinish)]() -> engine::Routine {
            auto request = engine::WebRequest::get(url);
            co_await request;
            if (request->hasError()) {
                // Values from an earlier load stay in place, and onFinish still runs, so the
                // callback alone does not mean success.
                engine::Log::error(fmt::format("fail to load '{0}'", url));
            } else {
                mValues = parse(request->text());
            }
            request.reset();
            if (onFinish) onFinish();
        },
        "KeyValueLoader.Load");
}

std::string KeyValueLoader::getValue(std::string_view key) const {
    if (!mValues) return {};
    auto it = mValues->find(key);
    // A missing key and a key with an empty value look the same to the caller.
    return it == mValues->end() ? std::string() : it->second;
}

}  // namespace core
