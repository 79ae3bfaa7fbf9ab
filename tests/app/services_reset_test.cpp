// The player state and the game status go back to their defaults with the one reset call; they
// are filed under the app layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_status.h"
#include "app/hero_data/layer_services.h"
#include "app/login/law_state_popup.h"
#include "app/login/login_notice.h"
#include "app/login/login_notice_popup.h"
#include "app/login/player_rename_popup.h"
#include "app/login/server_list.h"
#include "app/player_data.h"
#include "app/player_energy_data.h"
#include "features/chat/chat_mini_manager.h"
#include "features/base/layer_services.h"
#include "app/fashion_data/fashion_manager.h"
#include "core/time_util.h"
#include "core/qm_time.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "protocol/module_fashion.pb.h"
#include "testing/filed_pieces.h"

namespace {

using testing_support::FiledPiece;

TEST(AppServicesResetTest, ThePlayerStateAndTheShieldingFlagAreBackToTheirDefaults) {
    (void)app::PlayerData::Instance();
    app::GameStatus::IsAppStoreShielding = true;
    const auto names = app::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "app::PlayerData"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(app::PlayerData::isInstance());
    EXPECT_FALSE(app::GameStatus::IsAppStoreShielding);
}

// The login screens' statics, their stand-in slots and the energy services, and the chat
// manager the app runs: each one changed, then back to its default after the one call.
TEST(AppServicesResetTest, TheLoginStaticsSlotsAndServicesAreBackToTheirDefaults) {
    static std::vector<std::string> opened;
    const std::vector<FiledPiece> pieces = {
        {"app::ServerListLoader", app::services,
         [] {
             app::ServerListLoader::status = app::ServerListLoader::em_loaded;
             app::ServerListLoader::askRoleInfo = true;
         },
         [] {
             return app::ServerListLoader::status == app::ServerListLoader::em_unload &&
                    !app::ServerListLoader::askRoleInfo;
         }},
        {"app::LoginNoticeLoader", app::services,
         [] { app::LoginNoticeLoader::status = app::LoginNoticeLoader::em_closed; },
         [] { return app::LoginNoticeLoader::status == app::LoginNoticeLoader::em_unload; }},
        {"app::LawStatePopup::lawid", app::services, [] { app::LawStatePopup::lawid = 7; },
         [] { return app::LawStatePopup::lawid == -1; }},
        {"app::LoginNoticeItem::openAddress", app::services,
         [] {
             app::LoginNoticeItem::openAddress() = [](const std::string& url) {
                 opened.push_back(url);
             };
         },
         [] {
             // The default opener only logs: it is set, and nothing reaches the test's list.
             opened.clear();
             auto& open = app::LoginNoticeItem::openAddress();
             if (!open) return false;
             open("https://example.test/notice");
             return opened.empty();
         }},
        {"app::PlayerRenamePopup::pick", app::services,
         [] { app::PlayerRenamePopup::pick() = [](int n) { return n; }; },
         [] { return app::PlayerRenamePopup::pick() && app::PlayerRenamePopup::pick()(1) == 0; }},
        {"app::PlayerEnergyServices", app::services,
         [] { app::playerEnergyServices().bagPosOf = [](int) { return std::optional<int>(1); }; },
         [] { return !app::playerEnergyServices().bagPosOf; }},
        {"features::FashionManager count-down", app::services,
         [] {
             module_fashion::PBFashionInfo worn;
             worn.set_fashion_id(3);
             worn.set_valid_time(600);
             worn.set_deadline(static_cast<int>(core::TimeUtil::getUTCTimeNow() / 1000) + 900);
             const std::vector<module_fashion::PBFashionInfo> owned{worn};
             app::fashion_data::FashionManager::CreateFashionTime(3, &owned);
         },
         [] { return !app::fashion_data::FashionManager::CountDown().has_value(); }},
        {"features::ChatMiniManager", features::base::services,
         [] { (void)features::chat::ChatMiniManager::Create(); },
         [] { return features::chat::ChatMiniManager::Instance() == nullptr; }},
    };
    testing_support::expectFiledAndReset(pieces);
    // The fashion timer's holder object was made for this test; later tests make their own.
    if (engine::GameObject* holder = engine::GameObject::find(core::QMTime::kHolderName))
        engine::destroyNow(holder);
}

}  // namespace
