// The chat road against the test server's chat world with a second fixture player: open the
// chat popup, send a typed line (the input stays until the server relays it) and a face, see
// the fixture player's answer in the public channel and in the mini chat's notice, tap its link
// (the guild card request goes out), grab the red packet the fixture scattered (the drops open
// and the grab is announced on the public channel), and a second grab finds none left.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/player_data.h"
#include "config/config_loaders.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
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
#include "engine/templates.h"
#include "engine/world.h"
#include "features/chat/broadcast_config.h"
#include "features/chat/chat_cell.h"
#include "features/chat/chat_data.h"
#include "features/chat/chat_handlers.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_mini_manager.h"
#include "features/chat/chat_popup.h"
#include "features/chat/hyper_link_common.h"
#include "features/chat/hyper_link_config.h"
#include "features/chat/voice_tool.h"
#include "features/guild/guild_services.h"
#include "features/palace/palace_model.h"
#include "features/social/social_install.h"
#include "gui/input_field.h"
#include "gui/ui_root.h"
#include "gui/label.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace {

namespace mchat = module_chat;

constexpr int32_t kRoleId = 777101;
constexpr int32_t kFixtureRoleId = 777202;
const std::string kPopup = "UIRoot/PopupCanvas/ChatPopup(Clone)/offset/";

class ChatRoad : public ::testing::Test {
protected:
    ChatRoad() {
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-chat-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager::Instance().setProto(std::make_shared<features::HyperLinkConfig>(), true);
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        features::registerChatComponents();
        features::registerSocialComponents();
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, m_subs, "chat road");
        engine::Templates::registerTemplate(
            "panels/GainPropPopup", {{"name", "GainPropPopup"}, {"layer", 5},
                                     {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});

        app::PlayerData::Instance().roleId = kRoleId;
        app::PlayerData::Instance().roleName = "Lan Ruo";
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("road", "Lan Ruo", kRoleId));
        gameWorld->addAccount(testserver::sampleAccount("fixture", "Su Yun", kFixtureRoleId));
        gameWorld->bindNextConnection("road");
        testserver::ChatWorldSettings settings;
        settings.replier = testserver::ChatReplier{.account = "fixture"};
        auto module = std::make_unique<testserver::ChatWorld>(*gameWorld, settings);
        chat = module.get();
        gameWorld->addModule(std::move(module));

        features::installChat();
        // The guild answers the chat's guild links.
        features::installGuild();
        features::ChatMiniManager::Create().ShowChatMini("chat_init");
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::CHAT_NOTIFY, [this](int32_t, const core::BundlePtr&) { ++miniNotices; });
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }
    ~ChatRoad() override {
        m_subs.reset();
        features::ChatMiniManager::Destroy();
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    bool runScript(const std::string& text, int maxFrames = 600) {
        std::string error;
        const bool done = testclient::runScript(world, text, error, maxFrames);
        EXPECT_TRUE(done) << error << "\n" << log.text();
        return done;
    }
    // Frames until `done`, letting the server answer what the client sent before each one (the
    // frames themselves take no wall time).
    bool frameUntil(const std::function<bool()>& done) {
        return testclient::frameUntil(world, [&] {
            server.waitIdle();
            return done();
        });
    }
    int requestsOf(protocol::MessageId id) const {
        server.waitIdle();
        int n = 0;
        for (const auto& frame : server.frames())
            if (frame.id == id) ++n;
        return n;
    }
    static bool toastShown(const std::string& text) {
        engine::GameObject* alerts = engine::GameObject::find("UIRoot/AlertCanvas");
        if (!alerts) return false;
        for (gui::UILabel* label : alerts->getComponentsInChildren<gui::UILabel>(true))
            if (label->text().find(text) != std::string::npos) return true;
        return false;
    }
    features::ChatPopup* popup() const {
        return dynamic_cast<features::ChatPopup*>(ui::PanelManager::Instance().CheckPanelBase(features::ChatPopup::kPath));
    }
    std::vector<std::string> pageTexts() const {
        std::vector<std::string> out;
        if (const features::ChannelPage* page = popup() ? popup()->currentPage() : nullptr)
            for (const auto& cell : page->cells())
                if (cell) out.push_back(cell->message()->content().content());
        return out;
    }

    std::filesystem::path m_folder;
    engine::World world;
    engine::LogCapture log;
    engine::Subscriptions m_subs;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::ChatWorld* chat = nullptr;
    int miniNotices = 0;
};

TEST_F(ChatRoad, TypedLineFaceReplyLinkAndRedPacket) {
    features::ChatCommon::EnterChat();
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnSend 5\nwait 0.2s\n"));
    EXPECT_TRUE(features::ChatMiniManager::Instance()->isHeld("chat_mini_self"));
    EXPECT_FALSE(features::ChatMiniManager::Instance()->IsVisible());

    // The typed line goes out and stays typed until the server relays it back.
    gameWorld->hold();
    ASSERT_TRUE(runScript("type " + kPopup + "Input Good morning, [e10000]court\n"
                          "tap " + kPopup + "BtnSend\n"
                          "tap " + kPopup + "BtnSend\n"));
    auto* input = engine::GameObject::find(kPopup + "Input")->getComponent<gui::UIInput>();
    EXPECT_EQ(input->value(), "Good morning, [e10000]court");
    gameWorld->release();
    ASSERT_TRUE(frameUntil([&] { return input->value().empty(); }));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_SPEAK_REQ), 1);  // the second tap waited for the relay

    // The fixture player's answer: its link line, then the red packet.
    ASSERT_TRUE(frameUntil([&] { return pageTexts().size() == 2; }));
    EXPECT_EQ(pageTexts()[0], "Good morning, [e10000]court");
    const auto& cells = popup()->currentPage()->cells();
    EXPECT_EQ(cells[1]->filler(), features::ChatFiller::Hyperlink);
    EXPECT_EQ(cells[1]->_content->text(),
              "[f47900]Su Yun invites you to the guild Jade Hall[-]");
    // The own line is escaped and right of the page.
    EXPECT_EQ(cells[0]->_content->text().find("[e10000]court"), std::string::npos);
    EXPECT_GT(cells[0]->_content->gameObject()->transform().localPosition().x, 0);
    EXPECT_EQ(miniNotices, 2);

    // The fixture player's name asks for the role card, which the card's screen opens.
    ASSERT_TRUE(runScript("tap " + kPopup + "Clip/Pages/Page1/Cell1/Name\nwait 3\n"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_ROLE_INFO_REQ), 1);
    ASSERT_TRUE(frameUntil([&] {
        return ui::PanelManager::Instance().CheckPanelBase("panels/friends/RoleCardInfoPopup") != nullptr;
    })) << log.text();
    ASSERT_TRUE(runScript("tap UIRoot/PopupCanvas/RoleCardInfoPopup(Clone)/Center/BtnClose\nwait 3\n"));
    ASSERT_TRUE(runScript("tap " + kPopup + "Clip/Pages/Page1/Cell0/Name\nwait 3\n"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_ROLE_INFO_REQ), 1);  // one's own name asks nothing

    // A face from the faces page.
    ASSERT_TRUE(runScript("tap " + kPopup + "BtnFace\nwait 2\ntap " + kPopup + "Faces/Strip/qm1/face_3\n"));
    ASSERT_TRUE(frameUntil([&] { return pageTexts().size() >= 3 && pageTexts()[2] == "#qm_3#"; }));
    EXPECT_EQ(chat->spoken(), (std::vector<std::string>{"Good morning, [e10000]court", "#qm_3#"}));
    EXPECT_EQ(popup()->currentPage()->cells()[2]->filler(), features::ChatFiller::Face);
    EXPECT_FLOAT_EQ(popup()->currentPage()->cells()[2]->height(), 184);

    // The link asks for the guild's card.
    const std::string linkCell = kPopup + "Clip/Pages/Page1/Cell1/Link";
    ASSERT_TRUE(runScript("wait 0.5s\ntap " + linkCell + "\nwait 3\n"));  // the picker has faded out
    EXPECT_EQ(requestsOf(module_guild::ID_GUILD_BRIEF_INFO_CARD_REQ), 1);

    // The red packet: its icon lands and takes touches after half a second; grabbed once, the
    // drops shown and the grab announced, and the icon goes with the packet.
    ASSERT_TRUE(runScript("waitfor " + kPopup + "RedPacketIcon 5\nwait 1s\ntap " + kPopup + "RedPacketIcon\n"));
    ASSERT_TRUE(frameUntil([&] { return ui::PanelManager::Instance().CheckPanelBase("panels/GainPropPopup"); }));
    EXPECT_EQ(chat->grabbers(), std::vector<std::string>{"road"});
    ASSERT_TRUE(frameUntil([&] {
        const auto texts = chat->spoken();
        return !texts.empty() && texts.back() == "I grabbed a red packet from Su Yun!";
    }));
    EXPECT_TRUE(features::ChatData::Instance().GrabRedPacketData.empty());
    ASSERT_TRUE(frameUntil([&] { return !engine::GameObject::find(kPopup + "RedPacketIcon"); }));

    // Closing gives the mini chat back.
    ui::PanelManager::Instance().ClosePopup(features::ChatPopup::kPath);
    ASSERT_TRUE(frameUntil([&] { return !features::ChatMiniManager::Instance()->isHeld("chat_mini_self"); }));
    EXPECT_TRUE(features::ChatMiniManager::Instance()->IsVisible());
}

TEST_F(ChatRoad, EmptyLinePrivateWithoutPartnerAndARevisitedPage) {
    features::ChatCommon::EnterChat();
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnSend 5\nwait 0.2s\ntap " + kPopup + "BtnSend\nwait 3\n"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_SPEAK_REQ), 0);
    EXPECT_TRUE(toastShown("Type something to say first"));
    ASSERT_TRUE(runScript("tap " + kPopup + "Tabs/Tab3\nwait 2\n"
                          "type " + kPopup + "Input hello\ntap " + kPopup + "BtnSend\nwait 3\n"));
    EXPECT_EQ(popup()->channel(), 3);
    EXPECT_TRUE(toastShown("Pick someone to talk to first"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_SPEAK_REQ), 0);
    // Back on the public tab a line is said; the revisited page takes only the new lines.
    ASSERT_TRUE(runScript("tap " + kPopup + "Tabs/Tab1\nwait 2\ntap " + kPopup + "BtnSend\n"));
    ASSERT_TRUE(frameUntil([&] { return pageTexts().size() == 2; }));
    ASSERT_TRUE(runScript("tap " + kPopup + "Tabs/Tab3\nwait 2\ntap " + kPopup + "Tabs/Tab1\nwait 2\n"));
    EXPECT_EQ(pageTexts().size(), 2u);
}

TEST_F(ChatRoad, ThePrivateTabShowsThePartnersAndTheirConversation) {
    auto partner = std::make_shared<mchat::PBMsgChatRoleInfoRes>();
    partner->mutable_role_display()->set_role_id(kFixtureRoleId);
    partner->mutable_role_display()->set_role_name("Su [ff0000]Yun");
    auto bundle = core::Bundle::create();
    bundle->setValue("Channel", 3);
    bundle->setValue("PrivateData", features::PartnerRecord(partner));
    features::ChatCommon::EnterChat(bundle);
    ASSERT_TRUE(runScript("waitfor " + kPopup + "Tabs/Partners/Partner0 5\nwait 0.2s\n"));
    EXPECT_EQ(popup()->channel(), 3);
    auto* label = engine::GameObject::find(kPopup + "Tabs/Partners/Partner0")->getComponentInChildren<gui::UILabel>();
    EXPECT_EQ(label->text().find('['), std::string::npos);  // the name is escaped
    EXPECT_NE(engine::GameObject::find(kPopup + "Clip/Pages/Pagep777202"), nullptr);
    // The partner is offline in this world: the line is refused, and nothing is stored.
    ASSERT_TRUE(runScript("type " + kPopup + "Input are you there\ntap " + kPopup + "BtnSend\nwait 10\n"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_SPEAK_REQ), 1);
    EXPECT_TRUE(pageTexts().empty());
}

}  // namespace

namespace {

TEST_F(ChatRoad, ARecordPressMakesAVoiceMessageThatStopsAtThirtySeconds) {
    features::ChatCommon::EnterChat();
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnRecord 5\nwait 0.2s\n"));
    popup()->onRecordPress(true);
    EXPECT_TRUE(popup()->recording());
    ASSERT_TRUE(runScript("wait 31s\n", 1200));
    EXPECT_FALSE(popup()->recording());
    // The plug-in's reports: the recording is sent once uploaded (the stand-in has no plug-in).
    features::VoiceTool* voice = features::VoiceTool::Instance();
    ASSERT_NE(voice, nullptr);
    voice->onRecordFinish("rec7:5");
    voice->onUploadFinish("rec7:0");
    // The fixture's player may answer the line at once: the recording is the first line.
    ASSERT_TRUE(frameUntil([&] { return !pageTexts().empty(); }));
    EXPECT_EQ(pageTexts()[0], "#:Record:#rec7");
    EXPECT_EQ(popup()->currentPage()->cells()[0]->filler(), features::ChatFiller::Record);
    EXPECT_FLOAT_EQ(popup()->currentPage()->cells()[0]->height(), 130);
}

}  // namespace

namespace chatroad_palace {

// The server's broadcasts about the player (keys 103 and 107) wait while a palace rob is being
// played, and come out in arrival order when the holds end; others pass at once.
TEST_F(ChatRoad, PalaceBroadcastsAboutThePlayerWaitUntilTheRobsHoldsEnd) {
    config::ProtoManager::Instance().setProto(std::make_shared<features::BroadcastConfig>(), true);
    std::vector<std::string> shown;
    ui::BroadcastLaneHooks lanes;
    lanes.showBroadcast = [&shown](const std::string& text) { shown.push_back(text); };
    lanes.showSystemBroadcast = [&shown](const std::string& text) { shown.push_back("GM " + text); };
    ui::PanelManager::Instance().setBroadcastLanes(std::move(lanes));
    auto broadcast = [this](int key, int value3, const std::string& robber) {
        module_core::PBMsgBroadCast b;
        b.set_key(key);
        b.set_value1(300);
        b.set_value3(value3);
        b.set_info1(robber);
        b.set_info2("Lan Ruo");
        server.send(module_core::ID_S2C_BROADCAST_GLOBAL, b);
        server.waitIdle();
        for (int i = 0; i < 3; ++i) world.step(1.0 / 30);
    };
    QM_PalaceStruggle::CPalaceStruggleManager& palace = QM_PalaceStruggle::palaceModel();
    palace.HostPlayer();  // the manager hears error notices once its host exists
    palace.C_DelayBroadcast = true;
    broadcast(103, kRoleId, "Su Yun");
    broadcast(103, kFixtureRoleId, "Lan Ruo");  // about someone else
    broadcast(107, kRoleId, "Mei");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("robbed the palace of"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("300"), std::string::npos) << shown[0];
    shown.clear();
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    ASSERT_EQ(shown.size(), 2u) << "the held ones, in arrival order";
    EXPECT_NE(shown[0].find("Su Yun"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("Mei"), std::string::npos) << shown[1];
    EXPECT_FALSE(palace.C_DelayBroadcast);
    broadcast(103, kRoleId, "Su Yun");
    EXPECT_EQ(shown.size(), 3u) << "nothing held any more";
}

}  // namespace chatroad_palace
