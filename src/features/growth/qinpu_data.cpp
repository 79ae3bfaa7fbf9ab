#include "features/growth/qinpu_data.h"

#include <string>

#include "app/app_state.h"
#include "app/session_handlers.h"
#include "engine/log.h"

namespace features {

void QinpuData::SetGuqinData(const module_guqin::PBGuqinData* data) {
    m_poems.clear();
    if (!data) return;
    for (const module_guqin::PBPoem& poem : data->poems()) {
        if (!m_poems.emplace(poem.poem_id(), poem).second) {
            engine::Log::error("From server data has the same key : " +
                               std::to_string(poem.poem_id()));
        }
    }
}

const module_guqin::PBPoem* QinpuData::poem(int poemId) const {
    auto it = m_poems.find(poemId);
    return it == m_poems.end() ? nullptr : &it->second;
}

void installQinpuData() {
    app::roleBaseServices().setGuqinData = [](const module_core::PBMsgRoleBaseInfoRes& res) {
        QinpuData::Instance().SetGuqinData(res.has_guqin_info() ? &res.guqin_info() : nullptr);
    };
    app::addLogoutHook("QinpuData", app::LogoutStage::Caches, [] { QinpuData::clearInstance(); });
}

}  // namespace features
