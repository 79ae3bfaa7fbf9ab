#include "features/guide/guide_records.h"

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "features/guide/guide_config.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_shop.pb.h"

namespace guide {

namespace {

// The player state's client data, with `fill` applied to a copy when `missing` says a record is
// absent; the copy replaces the shared record, which other holders keep unchanged.
template <typename Missing, typename Fill>
const module_core::PBRoleClientData& clientDataWith(Missing missing, Fill fill) {
    app::PlayerData& player = app::PlayerData::Instance();
    if (!player.clientData || missing(*player.clientData)) {
        auto copy = player.clientData
                        ? std::make_shared<module_core::PBRoleClientData>(*player.clientData)
                        : std::make_shared<module_core::PBRoleClientData>();
        fill(*copy);
        player.clientData = copy;
    }
    return *player.clientData;
}

}  // namespace

void GuideManager::InitGuideConfig() {
    m_config = config::ProtoManager::Instance().getProto<GuideConfig>();
}

void GuideManager::InitRecord() {
    // Draw counts feed some trigger conditions, so they are asked for first.
    net::NetManager::Instance().SendPbNetMessage(module_shop::ID_CARDS_SHOP_REQ,
                                                 module_shop::PBMsgShopCardsInfoReq{});
    InitGuideConfig();
    const module_core::PBRoleClientData& data = clientDataWith(
        [](const auto& d) { return !d.has_guide_record(); },
        [](auto& d) { d.mutable_guide_record(); });
    m_guideRecord = data.guide_record();
    m_triggerRecord.assign(data.guide_trigger().begin(), data.guide_trigger().end());
    m_triggerList.clear();
    const int level = app::PlayerData::Instance().level;
    for (int id : m_triggerRecord) {
        auto row = m_config ? m_config->getRecord(id) : nullptr;
        if (row && row->maxlevel() >= level) m_triggerList.push_back({id, row->maxlevel()});
    }
}

std::shared_ptr<const db_configs::DBGuideTrigger> GuideManager::EnterGameForceChangePanel() {
    if (m_hasForceChanged || !m_config) return nullptr;
    for (const GuideUnit& unit : m_triggerList) {
        auto row = m_config->getRecord(unit.guideId);
        if (row && row->forcetopanel() > 0) {
            m_hasForceChanged = true;
            return row;
        }
    }
    return nullptr;
}

void GuideManager::ClearGuide() {
    m_hasForceChanged = false;
    m_waitState = false;
}

void StoryManager::InitRecord() {
    const module_core::PBRoleClientData& data = clientDataWith(
        [](const auto& d) { return !d.has_story_record(); },
        [](auto& d) { d.mutable_story_record(); });
    m_storyRecord = data.story_record();
}

void installGuideRecords() {
    app::RoleBaseServices& slots = app::roleBaseServices();
    slots.initStoryRecord = [](const module_core::PBRoleClientData&) {
        StoryManager::Instance().InitRecord();
    };
    slots.initGuideRecord = [](const module_core::PBRoleClientData&) {
        GuideManager::Instance().InitRecord();
    };
    app::appServices().initGuideConfig = [] { GuideManager::Instance().InitGuideConfig(); };
    net::netServices().clearGuide = [] { GuideManager::Instance().ClearGuide(); };
    app::addLogoutHook("GuideManager", app::LogoutStage::Caches,
                       [] { GuideManager::Instance().ClearGuide(); });
    app::addLogoutHook("StoryManager", app::LogoutStage::Caches,
                       [] { StoryManager::clearInstance(); });
}

}  // namespace guide
