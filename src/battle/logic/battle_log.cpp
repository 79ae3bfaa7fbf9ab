/*
 * Forwards battle texts to the engine log, and holds the shared sink that discards them.
 */
#include "battle/logic/battle_log.h"

#include "engine/log.h"

namespace battle {

FLog& FLog::shared() {
    static FLog log;
    return log;
}

void EngineLogSink::outputDebug(std::string_view text) {
    // Drops the text even when the caller did not ask wantsDebug first.
    if (wantsDebug()) engine::Log::debug(text);
}

void EngineLogSink::outputWarring(std::string_view text) {
    engine::Log::warning(text);
}

void EngineLogSink::outputError(std::string_view text) {
    engine::Log::error(text);
}

}  // namespace battle
