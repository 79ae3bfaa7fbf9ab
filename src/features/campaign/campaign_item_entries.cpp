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
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_battle.pb.h"

namespace features {

namespace {

namespace mb = module_battle;

// The battles the server's status answers named open. A guide's battle entries are made a few
// frames after it asked, so an answer can arrive before the entries it would unlock exist; the
// entries made later read these through the status slot. Battles never close again, so an
// entry here stays true until the player logs out.
std::set<int>& reportedOpen() {
    static std::set<int>& open =
        features::services().own<std::set<int>>("features::campaign battles reported open");
    return open;
}

}  // namespace

void onBattleStatus(protocol::MessageId, std::shared_ptr<mb::PBMsgBattleStatusRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    reportedOpen().insert(res->battle_id().begin(), res->battle_id().end());
    auto bundle = core::Bundle::create();
    bundle->setValue("Ids", std::vector<int32_t>(res->battle_id().begin(), res->battle_id().end()));
    core::MsgManager::Instance().SendMsg(core::MsgID::WHEREGO_BATLLE_STATUS, bundle);
}

void installCampaignItemEntries() {
    reportedOpen().clear();
    app::addLogoutHook("campaign item entries", app::LogoutStage::Always,
                       [] { reportedOpen().clear(); });
    // The guide's battle source: the battle's information, shown as a popup when the bundle
    // asks for it ("clientParam" 1).
    ItemEntries::set(entry::CampaignBattleInfo, [](core::BundlePtr bundle) {
        if (!bundle || !bundle->contains("battleId")) return;
        const int battleId = bundle->getValue<int>("battleId");
        campaign_request::GetBattlesInfo({battleId}, bundle->getValue<int>("clientParam") > 0);
    });
    ItemsServices& services = itemsServices();
    services.battleStatus = [](int battleId) -> std::optional<int> {
        auto info = playerFbData().getBattleInfoByBattleId(battleId);
        if (info) return info->status() | (reportedOpen().contains(battleId) ? 1 : 0);
        if (reportedOpen().contains(battleId)) return 1;
        return std::nullopt;
    };
    services.requestBattleStatus = [](const std::vector<int>& battleIds) {
        campaign_request::onReqBattleStatus(std::vector<int32_t>(battleIds.begin(), battleIds.end()));
    };
    // The battle-status answer belongs to the challenges' part of the reply table; the campaign
    // installs its handler there until that module brings its own.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Challenges, [](net::NetManager& manager) {
        manager.Register<mb::PBMsgBattleStatusRes>(mb::ID_S2C_BATTLE_STATUS_RES, onBattleStatus);
    });
}

}  // namespace features
