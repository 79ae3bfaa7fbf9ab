// The charge tests' world: the shipped sample configuration in the store with the charge and VIP
// tables, a 640 x 960 UI root whose camera takes taps through hit testing, the charge and item
// screens from content/resources, the desktop stand-in of the payment SDK as the Android side,
// and the network client connected to an in-process test server whose game world runs the
// charge world (its store check reads the stand-in's paid orders). Every singleton touched is
// cleared afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/config_loaders.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/active_handlers.h"
#include "features/charge/charge_logo_config.h"
#include "features/charge/register_charge.h"
#include "features/charge/vip_privilege_config.h"
#include "features/chat/red_packet.h"
#include "features/items/item_config.h"
#include "features/items/register_items.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/ui_root.h"
#include "net/net_busy.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "net/reply_table.h"
#include "platform/android_platform_state.h"
#include "platform/desktop_android_side.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "protocol/module_core.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/charge_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "ui/framework/net_install.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

namespace chargetest {

class ChargeTest : public ::testing::Test {
protected:
    static constexpr int kRoleId = 777002;
    static constexpr const char* kAccount = "road";

    ChargeTest() {
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-charge-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<features::charge::ChargeLogoConfig>(), true);
        registry.setProto(std::make_shared<features::charge::VipPrivilegeConfig>(), true);
        registry.setProto(std::make_shared<features::items::ItemConfig>(), true);
        // Activities open by their unlock levels, as in the client.
        registry.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
    }

    ~ChargeTest() override {
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    void buildUi() {
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::items::registerItemsComponents();
        features::charge::registerChargeComponents();
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, m_subs, "charge test");
    }

    // The client logged in to the game world as `road` with the payment SDK ready.
    void start() {
        buildUi();
        app::PlayerData::Instance().roleId = kRoleId;
        // The sample account's level, as its login would leave it (activities open by level).
        app::PlayerData::Instance().level = 12;
        side = std::make_shared<platform::DesktopAndroidSide>();
        platform::platformServices().android = side;
        platform::installPlatformBridge();
        platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
        pf.initPlatform(nullptr);
        frames(2);
        pf.logIn(nullptr);
        frames(2);
        pf.setServerId(7);
        // The user id the role base's login gives the client (the world sends the role id),
        // which names every order: never the account's name.
        pf.getUser().uid = std::to_string(kRoleId);
        pf.getUser().uname = "Road Walker";

        gameWorld = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount(kAccount, "Road Walker", kRoleId);
        if (accountVipLevel >= 0) account.vipLevel = accountVipLevel;
        if (accountVipExp >= 0) account.values[10] = accountVipExp;
        if (accountDiamonds >= 0) account.values[3] = accountDiamonds;
        gameWorld->addAccount(std::move(account));
        gameWorld->bindNextConnection(kAccount);
        auto module = std::make_unique<testserver::ChargeWorld>(*gameWorld, chargeSettings);
        charge = module.get();
        // The store's record: what the stand-in took payment for.
        std::weak_ptr<platform::DesktopAndroidSide> store = side;
        charge->setStore([store] {
            std::vector<testserver::StoreOrder> orders;
            if (auto s = store.lock())
                for (const platform::PaidOrder& o : s->paidOrders())
                    orders.push_back({o.customInfo, o.productId, o.amount});
            return orders;
        });
        gameWorld->addModule(std::move(module));

        app::installSessionHandlers();
        features::charge::installCharge();
        // The activity notices, through the activities feature's own handlers.
        features::activities::installActiveHandlers();
        // The VIP page's red-packet button reaches the chat's request through its entry.
        features::chat::installRedPacketHandlers(net::NetManager::Instance());
        server.awaitConnection();
        ASSERT_TRUE(testclient::connectClient(world, m_subs, server.port()));
        net::netServices().loginStatus = [] { return net::LoginStatus::LoginOn; };
        ui::installFrameworkNetServices();
        frames(3);
    }

    int requestsOf(protocol::MessageId id) {
        frames(3);
        server.waitIdle();
        int n = 0;
        for (const auto& frame : server.frames())
            if (frame.id == id) ++n;
        return n;
    }

    // The body of the last request `id` the server read, decoded as T (empty when none came).
    template <typename T>
    T lastRequest(protocol::MessageId id) {
        T body;
        for (const auto& frame : server.frames())
            if (frame.id == id) {
                body = T{};
                EXPECT_TRUE(body.ParseFromString(frame.body)) << "request " << id;
            }
        return body;
    }

    bool runScript(const std::string& text, int maxFrames = 600) {
        std::string error;
        auto script = engine::InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        engine::InputScriptRunner runner(world, *script);
        // waitidle also waits for the server's answers.
        engine::Subscription netProbe = net::addNetBusyProbe();
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) world.step(1.0 / 30);
        EXPECT_FALSE(runner.failed()) << runner.error() << "\n" << log.text();
        return runner.finished() && !runner.failed();
    }
    bool frameUntil(const std::function<bool()>& pred, int maxFrames = 200) {
        return testclient::frameUntil(world, pred, maxFrames);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    static engine::GameObject* find(const std::string& path) { return engine::GameObject::find(path); }
    static std::string labelText(const std::string& path) {
        auto* go = find(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(no label at " + path + ")";
    }

    engine::LogCapture log;
    engine::World world;
    engine::Subscriptions m_subs;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::ChargeWorld* charge = nullptr;
    // What start() gives the charge world and the sample account (-1: the sample's own).
    testserver::ChargeWorldSettings chargeSettings;
    int accountVipLevel = -1;
    std::int64_t accountVipExp = -1;
    std::int64_t accountDiamonds = -1;
    std::shared_ptr<platform::DesktopAndroidSide> side;

private:
    std::filesystem::path m_folder;
};

}  // namespace chargetest
