/*
 * Answers audio and voice-over rows by id. An unknown audio id is logged and gives null or an
 * empty path, while voice-over rows stay in mDict once found.
 */
#include "assets/audio_config.h"

#include "config/db_configs.pb.h"
#include "assets/dub_config.h"

#include "engine/log.h"

namespace assets {

std::shared_ptr<const db_configs::DBAudio> AudioConfig::GetAudioData(int32_t audioId) {
    std::shared_ptr<const db_configs::DBAudio> row = getRecord(audioId);
    if (!row) engine::Log::warningf("Can not find the audio by id : {}", audioId);
    return row;
}

std::string AudioConfig::GetAudioPath(int32_t audioId) {
    std::shared_ptr<const db_configs::DBAudio> row = GetAudioData(audioId);
    return row ? row->soundpath() : std::string();
}

std::shared_ptr<const db_configs::DBDub> DubConfig::GetDubItem(int32_t dubId) {
    auto it = mDict.find(dubId);
    if (it != mDict.end()) return it->second;
    std::shared_ptr<const db_configs::DBDub> row = getRecord(dubId);
    // Misses are not kept, so the id is looked up again next time.
    if (row) mDict.emplace(dubId, row);
    return row;
}

const std::vector<std::shared_ptr<const db_configs::DBDub>>& DubConfig::GetDubItems() {
    // Refilled on every call, which also changes what earlier returned references show.
    m_List = getAllRecords();
    for (const auto& row : m_List) mDict.try_emplace(row->dubid(), row);
    return m_List;
}

}  // namespace assets
