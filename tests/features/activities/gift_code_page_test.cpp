// The gift-code page: where a code goes (the game server for a phrase with an ideograph, the
// gift service otherwise, nothing for an empty code), line feeds taken out as the player types
// or pastes, and the page's shipped template with its exchange button sending the phrase to the
// test server.
#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/activities/gift_code_page.h"
#include "gui/input_field.h"
#include "gui/ui_root.h"
#include "net/net_manager.h"
#include "protocol/module_invitecode.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using features::activities::gift_code::Route;

TEST(GiftCodeRoute, IdeographsGoToTheGameServerAndOthersToTheService) {
    struct Case {
        const char* code;
        Route route;
    };
    const Case cases[] = {
        {"", Route::Nothing},
        {"ABC123", Route::GiftService},
        {"\xE4\xB8\x80", Route::GameServer},            // U+4E00
        {"X\xE9\xBE\xBB", Route::GameServer},           // U+9FBB, the last one
        {"X\xE9\xBE\xBC", Route::GiftService},          // U+9FBC is past the range
        {"A&B #c", Route::GiftService},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(features::activities::gift_code::route(c.code), c.route);
    }
    EXPECT_EQ(features::activities::gift_code::withoutLineFeeds("AB\nCD\r\n E"), "ABCD\r E");
}

class GiftCodePage : public ::testing::Test {
protected:
    GiftCodePage() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        engine::Resources::setRoot(std::string(VERMILION_CONTENT_DIR) + "/resources");  // the shipped page
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::activities::registerAwardHub();
        features::activities::registerGiftCodePage();
        app::installNetStateSlots();
        app::appState().g_isProtoInited = true;
        app::appState().g_isIconInited = true;
        server.awaitConnection();
        EXPECT_TRUE(testserver::connectNetManager(server));
    }
    ~GiftCodePage() override {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    engine::World world;
    testserver::TestServer server;
};

TEST_F(GiftCodePage, TheShippedPageCleansTheCodeAndSendsAPhraseToTheGameServer) {
    engine::GameObject* go =
        engine::Templates::instantiate(features::activities::AwardTemolateExchange::kPath);
    ASSERT_NE(go, nullptr);
    world.runFrames(1, 0.05);
    auto* page = go->getComponent<features::activities::AwardTemolateExchange>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->_inputExchangeCode);
    EXPECT_EQ(page->onExchange(), Route::Nothing);  // empty: nothing is sent

    page->_inputExchangeCode->setValue("\xE6\x81\xAD\n\xE5\x96\x9C");
    EXPECT_EQ(page->_inputExchangeCode->value(), "\xE6\x81\xAD\xE5\x96\x9C");
    EXPECT_EQ(page->onExchange(), Route::GameServer);
    net::NetManager& net = net::NetManager::Instance();
    for (int i = 0; i < 40 && server.frameCount() == 0; ++i) {
        net.Update(0.05);
        server.waitForFrames(1, testserver::TestServer::Millis(20));
    }
    ASSERT_EQ(server.frameCount(), 1u);
    auto frame = server.frames()[0];
    EXPECT_EQ(frame.id, module_invitecode::ID_C2S_EASTER_EGG_REQ);
    auto req = frame.as<module_invitecode::PBMsgEasterEggReq>();
    ASSERT_TRUE(req);
    EXPECT_EQ(req->str_key(), "\xE6\x81\xAD\xE5\x96\x9C");
}

}  // namespace
