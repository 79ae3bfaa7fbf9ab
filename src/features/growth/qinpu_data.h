// The music-score cache: the poems the player holds with their paragraph levels, by poem id.
// The role base fills it at login; the score screen reads it; logout drops it.
#pragma once

#include <map>

#include "core/singleton.h"
#include "protocol/module_guqin.pb.h"

namespace features {

class QinpuData : public core::Singleton<QinpuData> {
public:
    // Replaces the poems: a repeated poem id is logged and the first kept; null clears them.
    void SetGuqinData(const module_guqin::PBGuqinData* data);
    const std::map<int, module_guqin::PBPoem>& poems() const { return m_poems; }
    const module_guqin::PBPoem* poem(int poemId) const;

private:
    friend class core::Singleton<QinpuData>;
    QinpuData() = default;
    std::map<int, module_guqin::PBPoem> m_poems;
};

// The role base hands its music scores to the cache, and logout drops it.
void installQinpuData();

}  // namespace features
