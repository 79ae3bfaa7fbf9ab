#include "features/campaign/campaign_item_entries.h"

#include <set>
#include <vector>

#include "app/app_state.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/player_fb_data.h"
#include "features/base/layer_services.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "engine/subscription.h"
#include "protocol/module_battle.pb.h"
#include "net/net_manager.h"

namespace features::campaign {

namespace {

// The battles the server's status answers named open. A guide's battle entries are made a few
// frames after it asked, so an answer can arrive before the entries it would unlock exist; the
// entries made later read these through the status slot. Battles never close again, so an
// entry here stays true until the player logs out.
std::set<int>& reportedOpen() {
    static std::set<int>& open =
        features::base::services().own<std::set<int>>("features::campaign battles reported open");
    return open;
}

// The listening to the status answers, which the challenge modes' handler posts.
engine::Subscriptions& statusListening() {
    return features::base::services().own<engine::Subscriptions>(
        "features::campaign battle status listening");
}

}  // namespace

void installCampaignItemEntries() {
    reportedOpen().clear();
    app::addLogoutHook("campaign item entries", app::LogoutStage::Always,
                       [] { reportedOpen().clear(); });
    // The guide's battle source: the battle's information, shown as a popup when the bundle
    // asks for it ("clientParam" 1).
    items::ItemEntries::set(items::entry::CampaignBattleInfo, [](core::BundlePtr bundle) {
        if (!bundle || !bundle->contains("battleId")) return;
        const int battleId = bundle->getValue<int>("battleId");
        campaign_request::GetBattlesInfo({battleId}, bundle->getValue<int>("clientParam") > 0);
    });
    items::ItemsServices& services = items::itemsServices();
    services.battleStatus = [](int battleId) -> std::optional<int> {
        auto info = playerFbData().getBattleInfoByBattleId(battleId);
        if (info) return info->status() | (reportedOpen().contains(battleId) ? 1 : 0);
        if (reportedOpen().contains(battleId)) return 1;
        return std::nullopt;
    };
    services.stageKnown = [](int stageId) { return playerFbData().getStageInfoByStageId(stageId) != nullptr; };
    services.requestBattleStatus = [](const std::vector<int>& battleIds) {
        campaign_request::onReqBattleStatus(std::vector<int32_t>(battleIds.begin(), battleIds.end()));
    };
    // The battle-status answer is the challenge modes' reply; its message names the battles
    // open ("Ids"), which the status slot remembers.
    statusListening().reset();
    statusListening() += core::MsgManager::Instance().subscribe(
        core::MsgID::WHEREGO_BATLLE_STATUS,
        [](int32_t, const core::BundlePtr& bundle) {
            if (!bundle || !bundle->contains("Ids")) return;
            const auto ids = bundle->getValue<std::vector<int32_t>>("Ids");
            reportedOpen().insert(ids.begin(), ids.end());
        },
        nullptr, "campaign battle status");
}

}  // namespace features::campaign
