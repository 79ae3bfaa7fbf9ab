// The chat road against the test server's chat world with a second fixture player: open the
// chat popup, send a typed line (the input stays until the server relays it) and a face, see
// the fixture player's answer in the public channel and in the mini chat's notice, tap its link
// (the guild card request goes out), grab the red packet the fixture scattered (the drops open
// and the grab is announced on the public channel), and a second grab finds none left.
#include <gtest/gtest.h>

#include "gui/panel.h"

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
#include "core/bundle.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/physics.h"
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
#include "features/chat/chat_role_info.h"
#include "features/chat/face_pages.h"
#include "features/chat/link_man_item.h"
#include "features/chat/loud_speaker.h"
#include "features/chat/red_packet.h"
#include "features/chat/red_packet_popup.h"
#include "assets/atlas/icon_atlas.h"
#include "app/hero_data/hero_config.h"
#include "features/items/item_config.h"
#include "gui/popup_list.h"
#include "features/guild/guild_services.h"
#include "features/palace/palace_model.h"
#include "features/social/social_install.h"
#include "gui/input_field.h"
#include "gui/ui_root.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_hyperlink.pb.h"
#include "protocol/module_palace.pb.h"
#include "app/session_handlers.h"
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

// The client plays this role, and the constructor gives the same id to PlayerData and to the
// server's "road" account. The chat tells own lines from others by it, so the two must agree.
constexpr int32_t kRoleId = 777101;
constexpr int32_t kFixtureRoleId = 777202;
// Root of the popup's object paths. It ends in a slash so that the tests can append a child's name
// directly.
const std::string kPopup = "UIRoot/PopupCanvas/ChatPopup(Clone)/offset/";

// Each test gets a fresh world, server and config folder, with the client already connected as
// "road" and the account "fixture" set to answer its lines. The managers reached through
// Instance() outlive a test, so the destructor resets them before the next one starts.
class ChatRoad : public ::testing::Test {
protected:
    // The order matters: config, component types and texts come before the interface is built, and
    // the accounts and the chat module are in place before the client connects. Checks here are
    // EXPECT because gtest's ASSERT returns from the function, which a constructor does not allow.
    ChatRoad() {
        // The counter is shared by the tests of one process and the process id separates parallel
        // runs, so two tests do not get the same folder.
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-chat-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::chat::HyperLinkConfig>(), true);
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        features::chat::registerChatComponents();
        features::social::registerSocialComponents();
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, m_subs, "chat road");
        // A bare panel under the name that the red packet's grab opens. The test looks for the
        // open panel and not for its contents, so the two base components are enough.
        engine::Templates::registerTemplate(
            "panels/GainPropPopup", {{"name", "GainPropPopup"}, {"layer", 5},
                                     {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});

        app::PlayerData::Instance().roleId = kRoleId;
        app::PlayerData::Instance().roleName = "Lan Ruo";
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("road", "Lan Ruo", kRoleId));
        gameWorld->addAccount(testserver::sampleAccount("fixture", "Su Yun", kFixtureRoleId));
        // The next connection to the server is played as "road", so this has to come before
        // connectClient below.
        gameWorld->bindNextConnection("road");
        testserver::ChatWorldSettings settings;
        settings.replier = testserver::ChatReplier{.account = "fixture"};
        auto module = std::make_unique<testserver::ChatWorld>(*gameWorld, settings);
        // The plain pointer is taken before the module is moved into the game world, which owns it
        // from then on. It is good for as long as the game world keeps the module.
        chat = module.get();
        gameWorld->addModule(std::move(module));

        features::chat::installChat();
        // The guild answers the chat's guild links.
        features::guild::installGuild();
        features::chat::ChatMiniManager::Create().ShowChatMini("chat_init");
        // The callback captures this fixture, and its subscription lives in m_subs, which the
        // destructor empties first.
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::CHAT_NOTIFY, [this](int32_t, const core::BundlePtr&) { ++miniNotices; });
        // The server starts waiting before the client dials, as connectClient needs the port and a
        // listener behind it.
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }
    // Subscriptions go first, since their callbacks refer to this object; after them the mini chat
    // and the shared services. The folder is removed through the error_code overload, so a failed
    // removal does not throw out of a destructor.
    ~ChatRoad() override {
        m_subs.reset();
        features::chat::ChatMiniManager::Destroy();
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Runs an input script and reports a failure with the script's error and the captured log. The
    // result is also returned, because the EXPECT inside does not stop the caller; tests wrap the
    // call in ASSERT_TRUE for that.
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
    // Counts the frames with this id that the server has received since the test began. The count
    // is cumulative, so a later check for the same number means that nothing more was sent.
    // Waiting for the server first keeps a frame still on its way from being missed.
    int requestsOf(protocol::MessageId id) const {
        server.waitIdle();
        int n = 0;
        for (const auto& frame : server.frames())
            if (frame.id == id) ++n;
        return n;
    }
    // Searches the labels under the alert canvas for the text as a part of the label, so colour
    // tags or other words around it do not matter. Without the canvas the answer is false.
    static bool toastShown(const std::string& text) {
        engine::GameObject* alerts = engine::GameObject::find("UIRoot/AlertCanvas");
        if (!alerts) return false;
        for (gui::UILabel* label : alerts->getComponentsInChildren<gui::UILabel>(true))
            if (label->text().find(text) != std::string::npos) return true;
        return false;
    }
    // Gives null while the chat popup is not open. Tests that use the result directly first wait
    // for one of the popup's children to appear.
    features::chat::ChatPopup* popup() const {
        return dynamic_cast<features::chat::ChatPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::chat::ChatPopup::kPath));
    }
    // Collects the messages' raw contents in cell order, not the label texts, so a line compares
    // equal to what was typed even though its label is escaped. A closed popup or a missing page
    // gives an empty list, which lets frameUntil poll it from the start.
    std::vector<std::string> pageTexts() const {
        std::vector<std::string> out;
        if (const features::chat::ChannelPage* page = popup() ? popup()->currentPage() : nullptr)
            for (const auto& cell : page->cells())
                if (cell) out.push_back(cell->message()->content().content());
        return out;
    }

    std::filesystem::path m_folder;
    engine::World world;
    engine::LogCapture log;
    // Holds the subscriptions made for this test, among them the one that counts notices.
    // Resetting it ends them together.
    engine::Subscriptions m_subs;
    testserver::TestServer server;
    // Declared after the server it was created on, so this reference is let go before the server
    // is destroyed.
    std::shared_ptr<testserver::GameWorld> gameWorld;
    // Not owned; it points into the module that gameWorld holds.
    testserver::ChatWorld* chat = nullptr;
    int miniNotices = 0;
};

// One long run through the chat in which the steps build on each other: the own line is cell 0,
// the answer's link is cell 1 and the face becomes cell 2. Later taps and indexes rely on that
// order.
TEST_F(ChatRoad, TypedLineFaceReplyLinkAndRedPacket) {
    features::chat::ChatCommon::EnterChat();
    // The popup's objects exist before its opening movement ends, so the script waits for the
    // button and then for the canvas to come to rest before anything is tapped.
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnSend 5\nwaitidle UIRoot/PopupCanvas\n"));
    // The mini chat is hidden through a named hold. The popup takes "chat_mini_self" on opening
    // and gives it back on closing, which the end of the test checks.
    EXPECT_TRUE(features::chat::ChatMiniManager::Instance()->isHeld("chat_mini_self"));
    EXPECT_FALSE(features::chat::ChatMiniManager::Instance()->IsVisible());

    // The typed line goes out and stays typed until the server relays it back.
    gameWorld->hold();
    // The server is holding its answers, so both taps fall into the time before the relay. The
    // colour tag in the text is there for the escaping checked further down.
    ASSERT_TRUE(runScript("type " + kPopup + "Input Good morning, [e10000]court\n"
                          "tap " + kPopup + "BtnSend\n"
                          "tap " + kPopup + "BtnSend\n"));
    auto* input = engine::GameObject::find(kPopup + "Input")->getComponent<gui::UIInput>();
    EXPECT_EQ(input->value(), "Good morning, [e10000]court");
    gameWorld->release();
    // The input is emptied by the relayed line and not by the tap, so it clears only after the
    // release.
    ASSERT_TRUE(frameUntil([&] { return input->value().empty(); }));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_SPEAK_REQ), 1);  // the second tap waited for the relay

    // The fixture player's answer: its link line, then the red packet.
    ASSERT_TRUE(frameUntil([&] { return pageTexts().size() == 2; }));
    // The message keeps the tag as it was typed; escaping is applied to the label, as the check on
    // cell 0's text shows.
    EXPECT_EQ(pageTexts()[0], "Good morning, [e10000]court");
    const auto& cells = popup()->currentPage()->cells();
    EXPECT_EQ(cells[1]->filler(), features::chat::ChatFiller::Hyperlink);
    // The colour is the one that contentColor gives with false as its second argument. The tag
    // around the line is the client's own and therefore stays live, unlike a tag typed by a
    // player.
    EXPECT_EQ(cells[1]->_content->text(),
              "[f47900]Su Yun invites you to the guild Jade Hall[-]");
    // The own line is escaped and right of the page.
    EXPECT_EQ(cells[0]->_content->text().find("[e10000]court"), std::string::npos);
    EXPECT_GT(cells[0]->_content->gameObject()->transform().localPosition().x, 0);
    // One notice for the own relayed line and one for the answer; they are sent although the mini
    // chat is hidden at this time.
    EXPECT_EQ(miniNotices, 2);

    // The fixture player's name asks for the role card, which the card's screen opens.
    ASSERT_TRUE(runScript("tap " + kPopup + "Clip/Pages/Page1/Cell1/Name\nwait 3\n"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_ROLE_INFO_REQ), 1);
    ASSERT_TRUE(frameUntil([&] {
        return ui::PanelManager::Instance().CheckPanelBase("panels/friends/RoleCardInfoPopup") != nullptr;
    })) << log.text();
    // The card is closed again so that it does not lie over the chat popup when the next names and
    // buttons are tapped.
    ASSERT_TRUE(runScript("tap UIRoot/PopupCanvas/RoleCardInfoPopup(Clone)/Center/BtnClose\nwait 3\n"));
    ASSERT_TRUE(runScript("tap " + kPopup + "Clip/Pages/Page1/Cell0/Name\nwait 3\n"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_ROLE_INFO_REQ), 1);  // one's own name asks nothing

    // A face from the faces page.
    ASSERT_TRUE(runScript("tap " + kPopup + "BtnFace\nwait 2\ntap " + kPopup + "Faces/Strip/qm1/face_3\n"));
    // The size is tested first because index 2 does not exist until the line is relayed. The red
    // packet adds no cell, which is why the face lands directly after the link.
    ASSERT_TRUE(frameUntil([&] { return pageTexts().size() >= 3 && pageTexts()[2] == "#qm_3#"; }));
    // The list holds what the client said and not the other player's link line, so two entries are
    // expected where the page has three.
    EXPECT_EQ(chat->spoken(), (std::vector<std::string>{"Good morning, [e10000]court", "#qm_3#"}));
    EXPECT_EQ(popup()->currentPage()->cells()[2]->filler(), features::chat::ChatFiller::Face);
    // The cell takes the height of its face set, the same 184 that faceHeight gives for "qm".
    EXPECT_FLOAT_EQ(popup()->currentPage()->cells()[2]->height(), 184);

    // The link asks for the guild's card.
    const std::string linkCell = kPopup + "Clip/Pages/Page1/Cell1/Link";
    ASSERT_TRUE(runScript("waitidle UIRoot/PopupCanvas\ntap " + linkCell + "\nwait 3\n"));  // the picker has faded out
    EXPECT_EQ(requestsOf(module_guild::ID_GUILD_BRIEF_INFO_CARD_REQ), 1);

    // The red packet: its icon lands and takes touches after half a second; grabbed once, the
    // drops shown and the grab announced, and the icon goes with the packet.
    ASSERT_TRUE(runScript("waitfor " + kPopup + "RedPacketIcon 5\nwaitidle UIRoot/PopupCanvas\n"));
    // The icon may not exist yet in some of these frames, so the object and its collider are both
    // checked for null before the collider's state is read.
    ASSERT_TRUE(frameUntil([&] {
        engine::GameObject* icon = engine::GameObject::find(kPopup + "RedPacketIcon");
        auto* box = icon ? icon->getComponent<engine::BoxCollider>() : nullptr;
        return box && box->enabled();
    })) << "the icon takes touches half a second of game time after it lands";
    ASSERT_TRUE(runScript("tap " + kPopup + "RedPacketIcon\n"));
    ASSERT_TRUE(frameUntil([&] { return ui::PanelManager::Instance().CheckPanelBase("panels/GainPropPopup"); }));
    EXPECT_EQ(chat->grabbers(), std::vector<std::string>{"road"});
    // The announcement is an ordinary line said by the client after the grab, so it reaches the
    // server's list some frames later than the drops popup opens.
    ASSERT_TRUE(frameUntil([&] {
        const auto texts = chat->spoken();
        return !texts.empty() && texts.back() == "I grabbed a red packet from Su Yun!";
    }));
    // The grabbed packet has left the client's store as well. The icon on the screen follows, so
    // its absence is waited for in the next step.
    EXPECT_TRUE(features::chat::ChatData::Instance().GrabRedPacketData.empty());
    ASSERT_TRUE(frameUntil([&] { return !engine::GameObject::find(kPopup + "RedPacketIcon"); }));

    // Closing gives the mini chat back.
    ui::PanelManager::Instance().ClosePopup(features::chat::ChatPopup::kPath);
    // The hold is given back while the popup closes and not within the call, so frames have to
    // pass before the mini chat shows again.
    ASSERT_TRUE(frameUntil(
        [&] { return !features::chat::ChatMiniManager::Instance()->isHeld("chat_mini_self"); }));
    EXPECT_TRUE(features::chat::ChatMiniManager::Instance()->IsVisible());
}

// The customer-service button stands clear of the channel tabs whatever their number, reads its
// caption at the font's own size inside the button, and a touch at its centre opens the service
// popup.
TEST_F(ChatRoad, TheServiceButtonLiesClearOfTheTabsAndReadsItsWholeCaption) {
    features::chat::ChatCommon::EnterChat();
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnKefu 5\nwaitidle UIRoot/PopupCanvas\n"));
    engine::GameObject* button = engine::GameObject::find(kPopup + "BtnKefu");
    ASSERT_NE(button, nullptr);
    auto* face = button->getComponent<gui::UIWidget>();
    auto* caption = engine::GameObject::find(kPopup + "BtnKefu/Label")->getComponent<gui::UILabel>();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Service");
    // The layout is brought up to date by hand so that the fit, the scale and the width read below
    // belong to the present text.
    caption->processText();
    EXPECT_TRUE(caption->fits());
    // A caption could also pass the fit check by being shrunk; scale 1 rules that out.
    EXPECT_FLOAT_EQ(caption->fontScale(), 1) << "not shrunk to fit";
    EXPECT_LE(caption->width(), face->width());
    const gui::Corners b = face->worldCorners();
    engine::GameObject* tabs = engine::GameObject::find(kPopup + "Tabs");
    ASSERT_NE(tabs, nullptr);
    int tabCount = 0;
    for (gui::UIWidget* w : tabs->getComponentsInChildren<gui::UIWidget>(false)) {
        // Labels are widgets too, but the plates are what could cover the button, so only sprites
        // are compared and counted.
        if (!dynamic_cast<gui::UISprite*>(w)) continue;
        ++tabCount;
        const gui::Corners t = w->worldCorners();
        // Two upright rectangles are apart when one ends before the other begins on at least one
        // axis. Corner 0 gives left and bottom, corner 1 the top and corner 2 the right. Edges
        // that just touch count as apart.
        const bool apart = t[2].x <= b[0].x || b[2].x <= t[0].x || t[1].y <= b[0].y || b[1].y <= t[0].y;
        EXPECT_TRUE(apart) << w->gameObject()->name() << " lies over the service button";
    }
    // Without this the loop would pass with nothing to compare, for example after a change of the
    // tabs' structure.
    EXPECT_GT(tabCount, 0);
    ASSERT_TRUE(runScript("tap " + kPopup + "BtnKefu\nwait 3\n"));
    EXPECT_NE(ui::PanelManager::Instance().CheckPanelBase("panels/EServicePopup"), nullptr);
}

// The lines are put straight into ChatData, so neither the server nor its answering player adds to
// the twelve, and the scroll range stays the same through the dragging part.
TEST_F(ChatRoad, APageIsDraggedByHandBetweenItsFirstLineAndItsLast) {
    features::chat::ChatCommon::EnterChat();
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnSend 5\nwaitidle UIRoot/PopupCanvas\n"));
    for (int i = 0; i < 12; ++i) {
        auto line = std::make_shared<mchat::PBChatContent2>();
        line->mutable_content()->set_channel_type(1);
        line->set_speaker_id(kFixtureRoleId);
        line->set_speaker_name("Su Yun");
        line->mutable_content()->set_content("line " + std::to_string(i));
        // The times rise with the index, so the last line pushed is also the newest.
        line->set_time(1000 + i);
        features::chat::ChatData::Instance().PushChannelData("1", line);
    }
    // Storing a line does not draw it; this message is what makes the open page take the new lines
    // from ChatData.
    core::MsgManager::Instance().SendMsg(core::MsgID::CHAT_PUSH);
    ASSERT_TRUE(runScript("waitidle UIRoot/PopupCanvas\n"));
    // currentPage() hands out a const page, while the test has to scroll it and set its pressed
    // flag.
    features::chat::ChannelPage* page =
        const_cast<features::chat::ChannelPage*>(popup()->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->cells().size(), 12u);
    engine::GameObject* root = engine::GameObject::find(kPopup + "Clip/Pages/Page1");
    ASSERT_NE(root, nullptr);
    const float bottom = page->bottomScroll();
    // The range must be longer than the 150 dragged below, or the drag would run into the first
    // line and the check for a position above 0 would fail.
    ASSERT_GT(bottom, 200);
    EXPECT_NEAR(root->transform().localPosition().y, bottom, 0.5f) << "the last line shown";

    // A drag that starts on a speaker's name scrolls back towards the first line, and is no tap.
    ASSERT_TRUE(runScript("drag " + kPopup + "Clip/Pages/Page1/Cell11/Name 0 -150 0.3\nwaitidle UIRoot/PopupCanvas\n"));
    const float dragged = root->transform().localPosition().y;
    // At least 50 of the 150 must have arrived; the exact distance is left open.
    EXPECT_LT(dragged, bottom - 50);
    EXPECT_GT(dragged, 0);
    EXPECT_FALSE(page->isPressed);
    // The drag began on the speaker's name, where a tap would have asked for the role card.
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_ROLE_INFO_REQ), 0);
    // Held or not, the page stays between its ends.
    page->scrollBy(-5000);
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, 0);
    // From 0 a scroll of 5000 stops at bottomScroll, as the one of -5000 stopped at 0. The next
    // steps need this known position at the bottom.
    page->scrollBy(5000);
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, bottom);
    // While the page is held a new line does not move it.
    page->scrollBy(-100);
    // Set by hand to stand for a finger resting on the page. The page was first moved 100 away
    // from its end, so a jump to the new last line would show.
    page->isPressed = true;
    // A copy of the last message with a later time, so the page takes it as a new line.
    auto more = std::make_shared<mchat::PBChatContent2>(*page->cells().back()->message());
    more->set_time(2000);
    features::chat::ChatData::Instance().PushChannelData("1", more);
    core::MsgManager::Instance().SendMsg(core::MsgID::CHAT_PUSH);
    ASSERT_TRUE(runScript("waitidle UIRoot/PopupCanvas\n"));
    // The expected value uses the old bottom. The added line makes the page longer, but the
    // position counts from the first line and stays where the finger holds it.
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, bottom - 100);
    page->isPressed = false;
}

// Two refusals in the client, checked by their toasts and by the request count staying at 0, and
// then one line that goes through.
TEST_F(ChatRoad, EmptyLinePrivateWithoutPartnerAndARevisitedPage) {
    features::chat::ChatCommon::EnterChat();
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnSend 5\nwaitidle UIRoot/PopupCanvas\ntap " + kPopup + "BtnSend\nwait 3\n"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_SPEAK_REQ), 0);
    EXPECT_TRUE(toastShown("Type something to say first"));
    // Tab3 is the private channel. No partner was handed over when the chat was opened, so the
    // typed "hello" is stopped before it becomes a request.
    ASSERT_TRUE(runScript("tap " + kPopup + "Tabs/Tab3\nwait 2\n"
                          "type " + kPopup + "Input hello\ntap " + kPopup + "BtnSend\nwait 3\n"));
    EXPECT_EQ(popup()->channel(), 3);
    EXPECT_TRUE(toastShown("Pick someone to talk to first"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_SPEAK_REQ), 0);
    // Back on the public tab a line is said; the revisited page takes only the new lines.
    ASSERT_TRUE(runScript("tap " + kPopup + "Tabs/Tab1\nwait 2\ntap " + kPopup + "BtnSend\n"));
    // Nothing is typed again before this send: "hello" outlived the refusal and the change of tab.
    // The two cells are that line and the other player's answer.
    ASSERT_TRUE(frameUntil([&] { return pageTexts().size() == 2; }));
    ASSERT_TRUE(runScript("tap " + kPopup + "Tabs/Tab3\nwait 2\ntap " + kPopup + "Tabs/Tab1\nwait 2\n"));
    // Going to another tab and back must not add the stored lines a second time, which would make
    // four.
    EXPECT_EQ(pageTexts().size(), 2u);
}

// Opens the chat directly on a conversation, the way another screen does it: the bundle names
// channel 3 and carries the partner's record.
TEST_F(ChatRoad, ThePrivateTabShowsThePartnersAndTheirConversation) {
    auto partner = std::make_shared<mchat::PBMsgChatRoleInfoRes>();
    partner->mutable_role_display()->set_role_id(kFixtureRoleId);
    // The colour tag in the name is a probe; the partner's button must not show it as live markup.
    partner->mutable_role_display()->set_role_name("Su [ff0000]Yun");
    auto bundle = core::Bundle::create();
    bundle->setValue("Channel", 3);
    bundle->setValue("PrivateData", features::chat::PartnerRecord(partner));
    features::chat::ChatCommon::EnterChat(bundle);
    ASSERT_TRUE(runScript("waitfor " + kPopup + "Tabs/Partners/Partner0 5\nwaitidle UIRoot/PopupCanvas\n"));
    EXPECT_EQ(popup()->channel(), 3);
    auto* label = engine::GameObject::find(kPopup + "Tabs/Partners/Partner0")->getComponentInChildren<gui::UILabel>();
    EXPECT_EQ(label->text().find("[ff0000]"), std::string::npos);  // the name is escaped
    // A conversation has a page of its own, named "p" and the partner's role id, beside the pages
    // named after a channel number.
    EXPECT_NE(engine::GameObject::find(kPopup + "Clip/Pages/Pagep777202"), nullptr);
    // The partner is offline in this world: the line is refused, and nothing is stored.
    ASSERT_TRUE(runScript("type " + kPopup + "Input are you there\ntap " + kPopup + "BtnSend\nwait 10\n"));
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_SPEAK_REQ), 1);
    // A line gets its cell from the server's relay and not from the tap, so a refused line leaves
    // the page empty.
    EXPECT_TRUE(pageTexts().empty());
}

}  // namespace

namespace {

TEST_F(ChatRoad, ARecordPressMakesAVoiceMessageThatStopsAtThirtySeconds) {
    features::chat::ChatCommon::EnterChat();
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnRecord 5\nwaitidle UIRoot/PopupCanvas\n"));
    // The handler is called directly, so the press is not released and the recording can end only
    // by its own limit.
    popup()->onRecordPress(true);
    EXPECT_TRUE(popup()->recording());
    // The recording stops itself after thirty seconds of the game's clock.
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return !popup()->recording(); }, 1200));
    EXPECT_FALSE(popup()->recording());
    // The plug-in's reports: the recording is sent once uploaded (the stand-in has no plug-in).
    features::chat::VoiceTool* voice = features::chat::VoiceTool::Instance();
    ASSERT_NE(voice, nullptr);
    // The two reports come in this order and share the part before the colon, "rec7", which is
    // also what the sent line carries after its marker.
    voice->onRecordFinish("rec7:5");
    voice->onUploadFinish("rec7:0");
    // The fixture's player may answer the line at once: the recording is the first line.
    ASSERT_TRUE(frameUntil([&] { return !pageTexts().empty(); }));
    EXPECT_EQ(pageTexts()[0], "#:Record:#rec7");
    EXPECT_EQ(popup()->currentPage()->cells()[0]->filler(), features::chat::ChatFiller::Record);
    EXPECT_FLOAT_EQ(popup()->currentPage()->cells()[0]->height(), 130);
}

}  // namespace

namespace chatroad_palace {

// The server's broadcasts about the player (keys 103 and 107) wait while a palace rob is being
// played, and come out in arrival order when the holds end; others pass at once.
TEST_F(ChatRoad, PalaceBroadcastsAboutThePlayerWaitUntilTheRobsHoldsEnd) {
    config::ProtoManager::Instance().setProto(std::make_shared<features::chat::BroadcastConfig>(),
                                              true);
    std::vector<std::string> shown;
    // Both hooks write to one list, and the system lane adds "GM ", so a broadcast on the wrong
    // lane would be seen in the text and in the count.
    ui::BroadcastLaneHooks lanes;
    lanes.showBroadcast = [&shown](const std::string& text) { shown.push_back(text); };
    lanes.showSystemBroadcast = [&shown](const std::string& text) { shown.push_back("GM " + text); };
    ui::PanelManager::Instance().setBroadcastLanes(std::move(lanes));
    // Sends one broadcast from the server and then steps three frames, so it has been handled by
    // the client when the call returns. value3 is the role the broadcast is about, and that
    // decides whether it waits.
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
    features::palace::CPalaceStruggleManager& palace = features::palace::palaceModel();
    palace.HostPlayer();  // the manager hears error notices once its host exists
    // While this flag is set, keys 103 and 107 about the own role are held back. Of the three sent
    // below, the first and the last wait and the middle one passes, which gives a count of 1.
    palace.C_DelayBroadcast = true;
    broadcast(103, kRoleId, "Su Yun");
    broadcast(103, kFixtureRoleId, "Lan Ruo");  // about someone else
    broadcast(107, kRoleId, "Mei");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("robbed the palace of"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("300"), std::string::npos) << shown[0];
    // Cleared so that the held broadcasts start at index 0 and the next count covers them alone.
    shown.clear();
    // A server error ends the rob's holds. The held broadcasts are shown within this call, so no
    // frame is stepped before the check.
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    ASSERT_EQ(shown.size(), 2u) << "the held ones, in arrival order";
    EXPECT_NE(shown[0].find("Su Yun"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("Mei"), std::string::npos) << shown[1];
    // The flag fell together with the holds, so the same kind of broadcast now passes at once: 2 +
    // 1 = 3 below.
    EXPECT_FALSE(palace.C_DelayBroadcast);
    broadcast(103, kRoleId, "Su Yun");
    EXPECT_EQ(shown.size(), 3u) << "nothing held any more";
}

}  // namespace chatroad_palace

// ---- the screens inside the chat: the face picker, the red-packet popup, the role card and
// the contact entry ----
namespace {

// Walks through three face sets in one picker. The page and the set chosen in one step are the
// starting point of the next, so the steps cannot be reordered freely.
TEST_F(ChatRoad, TheFacePickerPagesSnapsSendsAndInserts) {
    features::chat::ChatCommon::EnterChat();
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnSend 5\nwaitidle UIRoot/PopupCanvas\ntap " + kPopup + "BtnFace\nwaitidle UIRoot/PopupCanvas\n"));
    auto* picker =
        engine::GameObject::find(kPopup + "Faces")->getComponent<features::chat::FacePageManager>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->shown());
    EXPECT_EQ(picker->mCurPageId, "qm");
    EXPECT_EQ(picker->facePoints().size(), 3u);
    // Lists the names of the items on a page. A page that is not kept gives an empty list, so a
    // wrong page shows up as a plain mismatch and not as a crash.
    const auto pageItems = [&](int page) {
        std::vector<std::string> names;
        auto it = picker->pages().find(page);
        if (it != picker->pages().end() && it->second)
            for (engine::GameObject* item : it->second->children()) names.push_back(item->name());
        return names;
    };
    const auto numbered = [](const std::string& prefix, int from, int to) {
        std::vector<std::string> names;
        for (int n = from; n <= to; ++n) names.push_back(prefix + std::to_string(n));
        return names;
    };
    EXPECT_EQ(pageItems(1), numbered("face_", 1, 8));
    EXPECT_NE(engine::GameObject::find(kPopup + "Faces/Strip/qm1/face_2/face_qm_2"), nullptr) << "the animation";
    // A dot counts as lit when its child "point2" is active. Dots count from 0 and pages from 1,
    // hence page - 1 in the loop.
    const auto lit = [&](int k) {
        engine::GameObject* dot = engine::GameObject::find(kPopup + "Faces/Points/point" + std::to_string(k));
        engine::GameObject* high = dot ? dot->findInChildren("point2", true) : nullptr;
        return high && high->activeSelf();
    };
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1));

    // Drags of more than 100 turn a page (never past the ends); shorter ones snap back.
    struct Drag {
        int dx;
        int page;
    } drags[] = {{-150, 2}, {-60, 2}, {-150, 3}, {-150, 3}, {150, 2}, {150, 1}, {150, 1}};
    for (const Drag& d : drags) {
        // The snap runs as a movement after the drag, so the page number is read only when the
        // canvas is at rest.
        ASSERT_TRUE(runScript("drag " + kPopup + "Faces/Container " + std::to_string(d.dx) + " 0 0.3\nwaitidle UIRoot/PopupCanvas\n"));
        EXPECT_EQ(picker->mCurPageNum, d.page) << d.dx;
        EXPECT_EQ(picker->pages().size(), 1u) << "only the page shown is kept";
        if (d.page == 3) {
            EXPECT_EQ(pageItems(3), numbered("face_", 17, 21));
        }
        EXPECT_TRUE(lit(d.page - 1));
    }

    // The emoji: two pages, the second 25 to 45; a click adds its marker to the typed line and
    // leaves the picker open.
    ASSERT_TRUE(runScript("tap " + kPopup + "Faces/Tabs/emoji\nwaitidle UIRoot/PopupCanvas\n"));
    EXPECT_EQ(picker->facePoints().size(), 2u);
    ASSERT_TRUE(runScript("drag " + kPopup + "Faces/Container -150 0 0.3\nwaitidle UIRoot/PopupCanvas\n"));
    EXPECT_EQ(pageItems(2), numbered("emoji_", 25, 45));
    // Number 30 lies on the second page, which is why the page had to be turned before this tap.
    ASSERT_TRUE(runScript("tap " + kPopup + "Faces/Strip/emoji2/emoji_30\nwaitidle UIRoot/PopupCanvas\n"));
    auto* input = engine::GameObject::find(kPopup + "Input")->getComponent<gui::UIInput>();
    EXPECT_EQ(input->value(), "#30s#");
    EXPECT_TRUE(picker->shown());

    // A face of "hh" is said at once and closes the picker.
    ASSERT_TRUE(runScript("tap " + kPopup + "Faces/Tabs/hh\nwaitidle UIRoot/PopupCanvas\ntap " + kPopup + "Faces/Strip/hh1/face_3\nwaitidle UIRoot/PopupCanvas\n"));
    ASSERT_TRUE(frameUntil([&] { return !chat->spoken().empty() && chat->spoken().back() == "#hh_3#"; }));
    EXPECT_FALSE(picker->shown());
    // The picker stops being shown at once, but its object is switched off only after the fade,
    // which the script above has waited for.
    EXPECT_FALSE(picker->gameObject()->activeSelf()) << "faded out";

    // On the private tab without a partner a face says nothing.
    ASSERT_TRUE(runScript("tap " + kPopup + "Tabs/Tab3\nwaitidle UIRoot/PopupCanvas\ntap " + kPopup + "BtnFace\nwaitidle UIRoot/PopupCanvas\n"
                          "tap " + kPopup + "Faces/Strip/hh1/face_1\nwait 1\n"));
    EXPECT_TRUE(toastShown("Pick someone to talk to first"));
    // The one request is the "hh_3" face from before; the emoji went into the input, and the face
    // on the private tab was stopped.
    EXPECT_EQ(requestsOf(mchat::ID_CHAT_SPEAK_REQ), 1);
}

// The frames are children named "1" to the frame count, of which one is active at a time. Stepping
// the controller by hand makes the sequence independent of the world's clock.
TEST_F(ChatRoad, AFaceCyclesItsFramesAndTwoFacesShowTheirOverlayOnSomeFrames) {
    struct Case {
        std::string face;
        size_t frames;
        std::vector<int> overlayOn;  // frames (from 1) with the overlay shown; empty: untouched
    } cases[] = {{"face_qm_1", 4, {}},
                 {"face_vt_15", 10, {1, 2, 3, 4, 5, 6, 7, 9, 10}},
                 {"face_vt_6", 10, {8, 9, 10}}};
    for (const Case& c : cases) {
        engine::GameObject* face = engine::Templates::instantiate("face_Ani/" + c.face);
        ASSERT_NE(face, nullptr) << c.face;
        auto* ctrl = face->getComponentInChildren<features::chat::FaceAniMationCtrl>();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_EQ(ctrl->frameCount(), c.frames);
        engine::GameObject* ani = ctrl->gameObject();
        engine::GameObject* special = ani->findChild("special");
        std::vector<int> seen;
        std::vector<int> overlay;
        // Step 0 passes no time and reads the first frame. The steps after it move on by one frame
        // time each, and the last one must come round to frame 1.
        for (size_t step = 0; step <= c.frames; ++step) {
            ctrl->step(step == 0 ? 0 : features::chat::FaceAniMationCtrl::frameTime);
            int shown = 0;
            for (size_t k = 1; k <= c.frames; ++k)
                if (ani->findChild(std::to_string(k))->activeSelf()) shown = shown ? -1 : static_cast<int>(k);
            seen.push_back(shown);
            // The last step shows frame 1 again and is left out, or that frame would be listed
            // twice for an overlay that covers it.
            if (special && special->activeSelf() && step < c.frames) overlay.push_back(shown);
        }
        std::vector<int> expected;
        for (size_t k = 1; k <= c.frames; ++k) expected.push_back(static_cast<int>(k));
        expected.push_back(1);  // round again
        EXPECT_EQ(seen, expected) << c.face;
        EXPECT_EQ(ctrl->name(), c.face);
        // Faces without a child named "special" have no overlay to compare.
        if (special) {
            EXPECT_EQ(overlay, c.overlayOn) << c.face;
        }
        engine::destroyNow(face);
    }
}

TEST_F(ChatRoad, TheRedPacketPopupShowsThePacketAndSendsIt) {
    auto res = std::make_shared<module_red_packet::PBRedPacketRemainRes>();
    auto* packet = res->add_red_packet_list();
    packet->set_from(2);
    packet->set_vip_lvl(4);
    packet->set_position(5);  // outside the two channels: the first is shown
    auto* drop = packet->mutable_drop_list()->add_props_list();
    drop->set_props_type(9);
    drop->set_props_num(3);
    // The handler is called as if the server's answer had arrived. Code 0 lets it store the packet
    // and open the popup.
    features::chat::RedPacketReceive::onGetRedPacketData(0, res);
    const std::string path = "UIRoot/PopupCanvas/RedPacketPopup(Clone)/Center/";
    ASSERT_TRUE(runScript("waitfor " + path + "ButtonOk 5\nwaitidle UIRoot/PopupCanvas\n"));
    auto* popup = dynamic_cast<features::chat::RedPacketPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::chat::RedPacketPopup::kPath));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mPopupList->value(), "World channel");
    EXPECT_EQ(popup->mDropNumLabel->text(), "Shared among 3 players");
    // The name follows from the props type 9 alone; no props id was set.
    EXPECT_EQ(popup->mDropNameLabel->text(), "Favour");
    ASSERT_TRUE(runScript("tap " + path + "ButtonOk\nwait 1\n"));
    EXPECT_EQ(requestsOf(module_red_packet::ID_RED_PACKET_SEND_REQ), 1);
    EXPECT_FALSE(features::chat::ChatData::Instance().pendingRedPacketLine)
        << "no channel, no line";
    // The popup closes on the server's answer to the request, so frames must pass first.
    ASSERT_TRUE(frameUntil([] {
        return !ui::PanelManager::Instance().CheckPanelBase(features::chat::RedPacketPopup::kPath);
    }));

    // Names by props type; a missing record shows "Other" and says what was missing.
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
    config::ProtoManager::Instance().setProto(std::make_shared<features::items::ItemConfig>(),
                                              true);
    // Type 4 looks the id up among the heroes and type 1 among the items. Type 12 and an unknown
    // item both end in "Other".
    EXPECT_EQ(features::chat::redPacketDropName(4, 1001), "Shen Wanyi");
    EXPECT_EQ(features::chat::redPacketDropName(1, 2), "Silver");
    EXPECT_EQ(features::chat::redPacketDropName(12, 2), "Other");
    EXPECT_EQ(features::chat::redPacketDropName(1, 999999), "Other");
    EXPECT_TRUE(log.contains("porpsType : 1 -- propsId : 999999"));

    // Without a packet the popup closes at once.
    ui::PanelManager::Instance().ShowPopup(features::chat::RedPacketPopup::kPath);
    ASSERT_TRUE(runScript("wait 1\n"));
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase(features::chat::RedPacketPopup::kPath),
              nullptr);
    EXPECT_TRUE(log.contains("red packet popup: no packet to show"));
}

// Each of the card's buttons closes it, so setData is called again before each tap to bring it
// back.
TEST_F(ChatRoad, TheInChatRoleCardOpensThePrivateTabOrHidesTheSpeaker) {
    features::chat::ChatCommon::EnterChat();
    ASSERT_TRUE(runScript("waitfor " + kPopup + "BtnSend 5\nwaitidle UIRoot/PopupCanvas\n"));
    auto* card = popup()->_roleInfo->getComponent<features::chat::ChatRoleInfo>();
    ASSERT_NE(card, nullptr);
    auto record = std::make_shared<mchat::PBMsgChatRoleInfoRes>();
    record->mutable_role_display()->set_role_id(kFixtureRoleId);
    // The tag in the name is a probe for the escaping of the card's name label.
    record->mutable_role_display()->set_role_name("[e10000]Su Yun");
    record->mutable_role_display()->set_role_lvl(33);
    record->mutable_role_display()->set_face_id(1001);
    card->setData(record);
    EXPECT_TRUE(card->gameObject()->activeSelf());
    EXPECT_EQ(card->mChatNameLabel->text().find("[e10000]"), std::string::npos) << "escaped";
    EXPECT_EQ(card->mChatLevelLabel->text(), "33");
    // The record carries no guild, and the label says so instead of staying blank.
    EXPECT_EQ(card->mGuildLabel->text(), "No guild");

    // The script waits for the card to come to rest first, so that the tap meets the button at its
    // final place.
    ASSERT_TRUE(runScript("waitidle UIRoot/PopupCanvas\ntap " + kPopup + "RoleInfo/Card/BtnPrivate\nwaitidle UIRoot/PopupCanvas\n"));
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_EQ(popup()->channel(), 3);
    // An ASSERT, because the next check reads through the pointer.
    ASSERT_TRUE(features::chat::ChatData::Instance().CurPrivateChatData());
    EXPECT_EQ(features::chat::ChatData::Instance().CurPrivateChatData()->role_display().role_id(),
              kFixtureRoleId);

    card->setData(record);
    ASSERT_TRUE(runScript("waitidle UIRoot/PopupCanvas\ntap " + kPopup + "RoleInfo/Card/BtnShield\nwaitidle UIRoot/PopupCanvas\n"));
    // Hiding the speaker closes the card and stores the role under its conversation key, the same
    // form that a private conversation uses, and not under the bare number.
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_EQ(features::chat::ChatData::Instance().shieldedRoles().count(
                  features::chat::ChatCommon::conversationKey(kFixtureRoleId)),
              1u);

    card->setData(record);
    ASSERT_TRUE(runScript("waitidle UIRoot/PopupCanvas\ntap " + kPopup + "RoleInfo/Card/BtnClose\nwaitidle UIRoot/PopupCanvas\n"));
    EXPECT_FALSE(card->gameObject()->activeSelf());
}

// The atlas counts the users of an avatar. An entry takes one count for the face it shows and must
// give it back when the face changes, when the face is unknown and when the entry is destroyed.
TEST_F(ChatRoad, AContactEntryHoldsOneAvatarAtATime) {
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
    assets::IconAtlas::installHeroIconLookup(
        [](int resId) -> std::optional<std::string> { return "textures/hero/avatar_" + std::to_string(resId); });
    // An avatar without a record counts as 0, so the helper works whether the atlas keeps an
    // unused record or drops it.
    const auto refs = [](int resId) {
        const auto* record = assets::IconAtlas::Instance().find("textures/hero/avatar_" + std::to_string(resId));
        return record ? record->refCount() : 0;
    };
    engine::GameObject* go = engine::Templates::instantiate(features::chat::LinkManItem::kPath);
    ASSERT_NE(go, nullptr);
    auto* item = go->getComponent<features::chat::LinkManItem>();
    // -1 stands for no avatar held. The entry starts with it and returns to it after an unknown
    // face.
    EXPECT_EQ(item->resId(), -1);
    mchat::PBMsgChatRoleInfoRes record;
    record.mutable_role_display()->set_role_name("Su Yun");
    record.mutable_role_display()->set_face_id(1001);
    item->SetData(record);
    EXPECT_EQ(item->resId(), 1001);
    EXPECT_EQ(refs(1001), 1);
    EXPECT_EQ(go->findChild("label")->getComponent<gui::UILabel>()->text(), "Su Yun");
    // The same record is changed and handed over again; the entry must notice the new face and
    // swap the counts from 1 and 0 to 0 and 1.
    record.mutable_role_display()->set_face_id(1002);
    item->SetData(record);
    EXPECT_EQ(refs(1001), 0) << "the first avatar is given back";
    EXPECT_EQ(refs(1002), 1);
    // A face without a hero: the avatar is given back, the icon left as it was, and logged.
    record.mutable_role_display()->set_face_id(424242);
    item->SetData(record);
    EXPECT_EQ(refs(1002), 0);
    EXPECT_EQ(item->resId(), -1);
    EXPECT_TRUE(log.contains("this face_id : 424242 is not find, please check it!!!!!!"));
    // The record lives only until the end of this statement, so the entry must have taken what it
    // needs by the time SetData returns.
    item->SetData(*[] {
        auto r = std::make_shared<mchat::PBMsgChatRoleInfoRes>();
        r->mutable_role_display()->set_face_id(1003);
        return r;
    }());
    EXPECT_EQ(refs(1003), 1);
    // Destroyed at once and not at the end of a frame, so the count can be read in the next line.
    engine::destroyNow(go);
    EXPECT_EQ(refs(1003), 0) << "and the last when it goes";
    // The lookup was installed for the whole atlas class, so it is taken out again for the tests
    // that follow.
    assets::IconAtlas::installHeroIconLookup(nullptr);
}

}  // namespace

namespace {

// The loudspeaker popup: its cost row, and a typed line that the chat world relays for one
// loudspeaker of the bag back to the loudspeaker lane; once none is left the line is refused.
TEST_F(ChatRoad, TheLoudspeakerPopupSendsALineThatComesBackOnTheLoudspeakerLane) {
    std::vector<module_chat::PBChatContent2> loud;
    ui::BroadcastLaneHooks lanes;
    lanes.showLoudSpeakerBroadcast = [&loud](const module_chat::PBChatContent2& m) { loud.push_back(m); };
    ui::PanelManager::Instance().setBroadcastLanes(std::move(lanes));
    gameWorld->editAccount("road", [](testserver::PlayerState& p) { p.addItem(testserver::kLoudSpeakerItemId, 1); });
    const std::string path = "UIRoot/PopupCanvas/LoudSpeakerPopup(Clone)/offset/";
    // Opens the popup afresh and sends one line. An ASSERT in here leaves just the lambda, so the
    // waits after each call are what stop the test when nothing was sent.
    auto send = [&](const std::string& text) {
        ui::PanelManager::Instance().ShowPopup(features::chat::LoudSpeakerPopup::kPath);
        ASSERT_TRUE(runScript("waitfor " + path + "BtnSend 5\nwaitidle UIRoot/PopupCanvas\n"));
        auto* popup = dynamic_cast<features::chat::LoudSpeakerPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::chat::LoudSpeakerPopup::kPath));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->mCostLabel->text(), core::LanguageUtil::Get("LoudSpeakerPopup_Cost_Label"));
        EXPECT_EQ(popup->mCostText->text(), core::LanguageUtil::Get("LoudSpeakerPopup_Cost_Text"));
        EXPECT_EQ(popup->mCostSprite->spriteName(), "icon_dalaba_s");
        ASSERT_TRUE(runScript("type " + path + "Input " + text + "\ntap " + path + "BtnSend\nwait 1\n"));
    };
    send("Tea for everyone");
    ASSERT_TRUE(frameUntil([&] { return !loud.empty(); }));
    EXPECT_EQ(loud[0].content().content(), "Tea for everyone");
    EXPECT_EQ(loud[0].role_display().role_name(), "Lan Ruo");
    // The server took the item when it relayed the line, which sets up the refusal below.
    EXPECT_EQ(gameWorld->account("road")->itemCount(testserver::kLoudSpeakerItemId), 0);

    send("And again");
    ASSERT_TRUE(frameUntil([&] { return !gameWorld->refusals().empty(); }));
    EXPECT_EQ(gameWorld->refusals().back().code, err_code::ERR_PROPS_NOT_ENOUGH);
    // Still the one from before: the refused line did not reach the loudspeaker lane.
    EXPECT_EQ(loud.size(), 1u);
}

TEST_F(ChatRoad, APalaceHelpLinkChecksItsIdsThenAsksToEnterThatPalace) {
    // Three ways to fail, in the order of the checks: too few parameters, a palace id that is not
    // a number, and an owner id too large for 32 bits. 777202777202 is far above 2147483647, while
    // the palace id 9000000000 is accepted as a 64-bit value.
    struct Case {
        std::vector<std::string> params;
        std::string logged;
    } cases[] = {
        {{"9000000000"}, "Link Param Error"},
        {{"90x", "777202"}, "LinkId Error : 90x"},
        {{"9000000000", "777202777202"}, "OwnerId Error : 777202777202"},
    };
    for (const Case& c : cases) {
        module_hyperlink::PBHyperLink link;
        link.set_tpl_id(1011);
        for (const std::string& p : c.params) link.add_jump_param(p);
        features::chat::HyperLinkCommon::JumpLinkClick(link);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged)) << c.logged;
    }
    // None of the three bad links led to a request, so the count of 1 awaited below belongs to the
    // good link.
    EXPECT_EQ(requestsOf(module_palace::ID_C2S_USE_PALACE_LINK_REQ), 0);

    module_hyperlink::PBHyperLink link;
    link.set_tpl_id(1011);
    link.set_link_guid(5555000000123);
    link.add_jump_param("9000000000");
    link.add_jump_param(std::to_string(kFixtureRoleId));
    app::PlayerData::Instance().level = 150;  // past the palace's unlock level
    features::chat::HyperLinkCommon::JumpLinkClick(link);
    ASSERT_TRUE(frameUntil([&] { return requestsOf(module_palace::ID_C2S_USE_PALACE_LINK_REQ) == 1; }));
    for (const auto& frame : server.frames()) {
        if (frame.id != module_palace::ID_C2S_USE_PALACE_LINK_REQ) continue;
        module_palace::PBMsgPalaceUseLinkReq sent;
        // The partial parse accepts a message even if a required field is absent, so a mistake
        // shows in the field checks below.
        ASSERT_TRUE(sent.ParsePartialFromString(frame.body));
        // The guid and the palace id both exceed 32 bits, so a narrowing on the way would change
        // them.
        EXPECT_EQ(sent.link_guid(), 5555000000123);
        EXPECT_EQ(sent.palace_link_id(), 9000000000);
        EXPECT_EQ(sent.link_owner_id(), kFixtureRoleId);
    }
}

TEST_F(ChatRoad, TheSpeakersOfficialRankComesFromTheLeadHeroinesGender) {
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
    std::vector<std::pair<int, int>> asked;
    // Stands in for the service that names ranks and records what it was asked, so the test can
    // see both the gender taken from the hero table and the level taken from the line.
    app::roleBaseServices().governmentClassName = [&](int gender, int level) {
        asked.emplace_back(gender, level);
        return std::string("Consort ") + std::to_string(level);
    };
    mchat::PBChatContent2 line;
    line.mutable_role_display()->set_main_hero_id(1001);
    line.set_government_lvl(4);
    EXPECT_EQ(features::chat::ChatCommon::getGovernmentClassName(line), "Consort 4");
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 4}}));
    // A hero without a record has no gender, so the result is an empty name and the service is not
    // asked; the list of questions stays at one.
    line.mutable_role_display()->set_main_hero_id(424242);
    EXPECT_EQ(features::chat::ChatCommon::getGovernmentClassName(line), "");
    EXPECT_TRUE(log.contains("can not find this heroId 424242"));
    EXPECT_EQ(asked.size(), 1u);
    // The function refers to the local list, so it must be removed before the test ends.
    app::roleBaseServices().governmentClassName = nullptr;
}

TEST(FaceSwitch, OldMarkersBecomePicturesAndTheWrappers) {
    using features::chat::FaceSwitch;
    EXPECT_TRUE(FaceSwitch::CheckFace("#1#"));
    EXPECT_TRUE(FaceSwitch::CheckFace("#21#"));
    // The marker must be the whole text and a number from 1 to 21 without a leading zero; even one
    // space after it is refused.
    for (const char* text : {"#22#", "#0#", "#01#", "#qm_1#", "1#", "#1# ", ""}) EXPECT_FALSE(FaceSwitch::CheckFace(text)) << text;
    EXPECT_EQ(FaceSwitch::ToFace(""), "");
    // Inside a longer text the valid markers are replaced where they stand, and #22# stays as
    // typed because it is out of range.
    EXPECT_EQ(FaceSwitch::ToFace("hi #3# and #22# #5#"),
              "hi <img src='faces/face3_' fps=3 id='anim'> and #22# <img src='faces/face5_' fps=3 id='anim'>");
    EXPECT_EQ(FaceSwitch::ToSize("a", 20), "<font size=20>a</font>");
    EXPECT_EQ(FaceSwitch::ToColor("a", "#ff0000"), "<font color=#ff0000>a</font>");
    // Spaces are replaced one by one, so two in a row become two entities and keep their width.
    EXPECT_EQ(FaceSwitch::ToBlank("a b  c"), "a&nbsp;b&nbsp;&nbsp;c");
}

}  // namespace

namespace {

// Follows the mini chat from the hidden state through a burst of lines and a drag to the opening
// of the chat. The line numbers and the home position taken early are used in the later steps.
TEST_F(ChatRoad, TheMiniChatShowsItsLinesOpensTheChatAndGlidesHome) {
    const std::string root = "UIRoot/ChatMini/ChatMiniView/DragRoot";
    // It shows on the home screen only, with no popup over it.
    engine::Templates::registerTemplate(
        "panels/MainMenuPanel", {{"name", "MainMenuPanel"}, {"layer", 5},
                                 {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    ASSERT_TRUE(runScript("waitidle UIRoot/ChatMini\n"));
    auto* hiddenView = engine::GameObject::find("UIRoot/ChatMini/ChatMiniView");
    ASSERT_NE(hiddenView, nullptr);
    // The constructor has already made the view, so this call returns it and its empty arguments
    // change nothing.
    EXPECT_EQ(features::chat::ChatMiniManager::Create(nullptr, {}), hiddenView)
        << "made once, then the one there is";
    EXPECT_FLOAT_EQ(hiddenView->transform().localPosition().y, -440);
    EXPECT_EQ(hiddenView->getComponent<gui::UIPanel>()->depth(), 850);
    EXPECT_FALSE(hiddenView->getComponent<features::chat::ChatMiniView>()->mDragRoot->activeSelf())
        << "not on the home";
    ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
    ASSERT_TRUE(runScript("waitfor " + root + " 5\nwaitidle UIRoot/ChatMini\n"));
    auto* view = engine::GameObject::find("UIRoot/ChatMini/ChatMiniView")
                     ->getComponent<features::chat::ChatMiniView>();
    ASSERT_NE(view, nullptr);
    // Lines come one a frame; past three the container scrolls, past five the oldest go.
    for (int i = 1; i <= 7; ++i) {
        auto res = std::make_shared<mchat::PBMsgChatSpeakRes>();
        auto* line = res->mutable_chat_content();
        line->set_speaker_id(kFixtureRoleId);
        line->set_speaker_name("Su Yun");
        line->mutable_content()->set_channel_type(1);
        line->mutable_content()->set_content_type(1);
        line->mutable_content()->set_content("line " + std::to_string(i));
        auto bundle = core::Bundle::create();
        bundle->setValue("ChatNotify", std::shared_ptr<const mchat::PBMsgChatSpeakRes>(res));
        // The seven notices are sent without a frame between them, so the view has to queue them.
        core::MsgManager::Instance().SendMsg(core::MsgID::CHAT_NOTIFY, bundle);
    }
    // The window lets its lines out one a frame on its own; the scroll after the last is waited
    // for as the toolkit's tween.
    ASSERT_TRUE(frameUntil([&] {
        const auto lines = view->shownLines();
        return !lines.empty() && lines.back().find("line 7") != std::string::npos;
    }));
    ASSERT_TRUE(runScript("waitidle UIRoot/ChatMini\n"));
    const auto shown = view->shownLines();
    // Seven lines came and five are kept, so 1 and 2 are gone and the window runs from 3 to 7.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_NE(shown.front().find("line 3"), std::string::npos) << shown.front();
    EXPECT_NE(shown.back().find("line 7"), std::string::npos) << shown.back();
    // Every line past the third scrolls in by its own height.
    EXPECT_FLOAT_EQ(view->mRoot->transform().localPosition().y, 88);
    // A line is a copy of the window's line template: the channel tag, then speaker and text
    // below the line before it.
    const std::string lines = root + "/Window/Clip/Lines/";
    // The objects are named by a running number and not by their place, so the last of the five is
    // Line7 and the oldest is Line3.
    auto* last =
        engine::GameObject::find(lines + "Line7")->getComponent<features::chat::ChatWindowItem>();
    auto* before =
        engine::GameObject::find(lines + "Line6")->getComponent<features::chat::ChatWindowItem>();
    ASSERT_NE(last, nullptr);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(engine::GameObject::find(lines + "Line2"), nullptr) << "five lines kept";
    EXPECT_NE(last->mChannelItem->text().find(features::chat::ChatCommon::getChannelName(1)),
              std::string::npos);
    EXPECT_NE(last->mContentItem->text().find("Su Yun"), std::string::npos);
    EXPECT_NE(last->mContentItem->text().find("line 7"), std::string::npos);
    EXPECT_FLOAT_EQ(last->mHeight, 22);
    EXPECT_FLOAT_EQ(last->transform().localPosition().y, before->transform().localPosition().y - before->mHeight);
    // Lines taken off the window go after the delay.
    view->DestroyItems({engine::Ref<features::chat::ChatWindowItem>(before)}, 0.5);
    // The line leaves the list at once, while its object stays on the screen until the half second
    // is over.
    EXPECT_EQ(view->items().size(), 4u);
    EXPECT_NE(engine::GameObject::find(lines + "Line6"), nullptr) << "kept for the delay";
    // A destroy after a delay is no busy state of the script's: the road waits for the line.
    ASSERT_TRUE(frameUntil([&] { return engine::GameObject::find(lines + "Line6") == nullptr; }));

    // Dragged off the screen and let go, it glides home.
    const engine::Vec3 home = view->mDragRoot->transform().localPosition();
    // The script does not wait for rest here, because the next check needs the position before the
    // glide home has begun.
    ASSERT_TRUE(runScript("drag " + root + " -300 0 0.2\n"));
    EXPECT_LT(view->mDragRoot->transform().localPosition().x, home.x - 100) << "it followed the finger";
    // The glide starts after a pause the view counts itself, then runs as the toolkit's tween.
    ASSERT_TRUE(frameUntil([&] { return view->mDragRoot->transform().localPosition().x > home.x - 100; }));
    // The wait above only sees the way back begin; this one lets the glide finish, so the exact
    // home position can be compared.
    ASSERT_TRUE(runScript("waitidle UIRoot/ChatMini\n"));
    EXPECT_FLOAT_EQ(view->mDragRoot->transform().localPosition().x, home.x);
    EXPECT_FLOAT_EQ(view->mDragRoot->transform().localPosition().y, home.y);

    // A tap opens the chat, which hides the mini chat.
    ASSERT_TRUE(runScript("tap " + root + "\nwaitfor " + kPopup + "BtnSend 5\nwaitidle UIRoot/ChatMini\n"));
    EXPECT_FALSE(view->mDragRoot->activeSelf());
}

}  // namespace
