// The social screens built from their shipped templates under a client-like UI root, with the
// shipped text table, and every singleton they touch reset before and after.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/player_data.h"
#include "config/address_config.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "core/register_components.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/charge/charge_rules.h"
#include "features/items/register_items.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "features/social/social_install.h"
#include "features/social/title_config.h"
#include "features/social/title_tab_config.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/ui_root.h"
#include "net/net_busy.h"
#include "features/items/item_controls.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/server/test_server.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace socialtest {

// Image names resolve to fake addresses the test answers.
class FakeImagePaths : public config::PlatformPaths {
public:
    std::string GetFilePath(std::string_view name) override { return "fake://" + std::string(name); }
    std::string getServerListUrl() override { return {}; }
};

class SocialTest : public ::testing::Test {
protected:
    SocialTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        core::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerRichTextAndGeometryComponents();
        features::items::registerItemsComponents();
        features::social::registerSocialComponents();
        core::LanguageUtil::clearInstance();
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, m_subs, "social test");
    }
    ~SocialTest() override {
        m_subs.reset();
        features::activities::ActiveData::clearInstance();
        app::PlayerData::clearInstance();
        engine::resetAllServices();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    static engine::GameObject* find(const std::string& path) { return engine::GameObject::find(path); }
    static std::string text(const std::string& path) {
        engine::GameObject* go = find(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(no label at " + path + ")";
    }
    static void post(int32_t id) { core::MsgManager::Instance().SendMsg(id, nullptr); }
    // The player wears the title (a record of that id, without attributes).
    static void wearTitle(int titleId) {
        module_define::PBTitleDisplay worn;
        worn.set_title_id(titleId);
        app::PlayerData::Instance().titleDisplay = worn;
    }
    // The player's month card runs until a day after now (VIP open, the card's activity).
    static void startMonthCard() {
        app::PlayerData::Instance().isVipOpen = true;
        module_core::PBMsgActiveListNotify actives;
        auto* card = actives.add_active_list();
        card->set_active_id(features::charge::ChargeRules::kMonthCardActivity);
        card->add_param(static_cast<int32_t>(core::TimeUtil::getUTCTimeNow() / 1000 + 86400));
        features::activities::ActiveData::Instance().setLoginList(actives);
    }

    // Steps an input script until it ends (at most `maxFrames` frames of 1/30 s).
    bool run(const std::string& script, int maxFrames = 600) {
        std::string error;
        auto parsed = engine::InputScript::parse(script, error);
        EXPECT_TRUE(parsed) << error;
        if (!parsed) return false;
        engine::InputScriptRunner runner(world, *parsed);
        // waitidle also waits for the server's answers.
        engine::Subscription netProbe = net::addNetBusyProbe();
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) world.step(1.0 / 30);
        EXPECT_FALSE(runner.failed()) << runner.error() << "\n" << log.text();
        return runner.finished() && !runner.failed();
    }
    // How many frames of the id the client sent the server.
    static int sent(const testserver::TestServer& server, protocol::MessageId id) {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id;
        return n;
    }

    // Appends the text of every toast shown since the last call to `toasts`.
    void collectToasts() {
        for (auto* t : world.findObjectsOfType<ui::ToastTemplate>(true)) {
            if (m_seenToasts.insert(t->instanceId()).second && t->mTextContent) {
                toasts.push_back(t->mTextContent->text());
            }
        }
    }

    engine::LogCapture log;
    engine::World world;
    engine::Subscriptions m_subs;
    std::vector<std::string> toasts;
    // By instance id: a toast's address may be taken again by a later toast once the first
    // is destroyed.
    std::set<int32_t> m_seenToasts;
};

// The shipped configuration in a folder of this process and test, with the title tables as
// the client's loaders provide them; the folder goes with the fixture.
class ShippedTitles {
public:
    explicit ShippedTitles(engine::World& world) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-titles-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                    info->name());
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager::Instance().setProto(std::make_shared<features::social::TitleConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::social::TitleTabConfig>(), true);
    }
    ~ShippedTitles() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
};

}  // namespace socialtest
