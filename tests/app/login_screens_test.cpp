// The login screen's popups from the shipped templates, driven by real taps: the notice board
// downloaded from a loopback service and dismissed, the server choice, the consent popup, and
// the whole road from the notices to the login request on the chosen server.
#include <gtest/gtest.h>

#include "app/platform_slots_install.h"
#include "app/player_data.h"
#include "assets/scenes/scene_manager.h"
#include "assets/switch_mnager.h"

#include <filesystem>

#include "app/login/choose_default_hero_panel.h"
#include "app/login/choose_server_popup.h"
#include "app/login/law_state_popup.h"
#include "app/main_component.h"
#include "app/login/login_notice.h"
#include "app/login/login_notice_popup.h"
#include "app/login/login_panel.h"
#include "config/db_configs.pb.h"  // before the loader, whose inline look-up reads a record
#include "assets/background_tex_config.h"
#include "tests/ui/framework/framework_config.h"
#include "ui/widgets/focus_sprite.h"
#include "ui/widgets/widget_tweens.h"
#include "app/login/player_rename_popup.h"
#include "app/login/role_rename_popup.h"
#include "app/login/vie_role_panel.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "engine/audio/audio_clip.h"
#include "app_fixture.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/frame.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/render/texture.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/social/player_info_popup.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "protocol/module_core.pb.h"
#include "testing/http/loopback_server.h"
#include "testing/server/role_list.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace apptest {
namespace {

using app::ChooseServerPopup;
using app::LawStatePopup;
using app::LoginNoticeLoader;
using app::LoginNoticePopup;
using app::LoginPanel;
using app::ServerListLoader;

const char* kNotices = R"(<RootNotice>
  <lawState><lawid>7</lawid></lawState>
  <loginnotice>
    <notice><title>A</title><content>First notice</content><image></image><url>https://news.test/a</url></notice>
    <notice><title>B</title><content>Second notice</content><image>https://pictures.test/b.png</image><url></url></notice>
    <notice><title>C</title><content>Third notice</content><image></image><url>javascript:alert(1)</url></notice>
  </loginnotice>
</RootNotice>)";

// The server list names the test server twice under two ids, so a choice can be seen.
std::string serverList(int port) {
    const std::string addr = "127.0.0.1:" + std::to_string(port);
    return R"(<servers><serverlist open="1">)"
           R"(<server gateway_id="1" addr=")" + addr + R"(" label="Spring Court" tag="2"/>)"
           R"(<server gateway_id="2" addr=")" + addr + R"(" label="Autumn Court" tag="1"/>)"
           "</serverlist></servers>";
}

class LoginScreensTest : public AppTest {
protected:
    LoginScreensTest() {
        gui::registerComponents();
        ui::registerFrameworkComponents();
        app::registerLoginComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        gui::UICamera::setAllowMultiTouch(false);
        world.setScreenSize(640, 960);
        engine::GameObject* uiRootGo = engine::GameObject::create("UIRoot");
        // As the client's UI root: it and the screens under it outlive the 3D scene changes.
        engine::dontDestroyOnLoad(uiRootGo);
        uiRootGo->addComponent<gui::UIRoot>()->updateScale();
        ui::UIConfig* uiConfig = uiRootGo->addComponent<ui::UIConfig>();
        engine::GameObject* camGo = engine::GameObject::create("Camera", uiRootGo);
        camGo->transform().setLocalPosition({0, 0, -1000});
        auto* camera = camGo->addComponent<engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(1);
        uiConfig->uiCamera = camGo->addComponent<gui::UICamera>();
        manager().InitSceneRoot(&engine::GameObject::create("ContentCanvas", uiRootGo)->transform(),
                                &engine::GameObject::create("PopupCanvas", uiRootGo)->transform(),
                                &engine::GameObject::create("AlertCanvas", uiRootGo)->transform());
        net::netServices().showPopup = [](const std::string& path, core::BundlePtr bundle) {
            ui::PanelManager::Instance().ShowPopup(path, std::move(bundle));
        };
        net::netServices().showToast = [this](const std::string& text, net::ToastLength) {
            toasts.push_back(text);
        };
        LoginNoticeItem::openAddress() = [this](const std::string& url) { opened.push_back(url); };
        // The start-up part's per-frame call of the timed actions (delayed closes).
        actionPass = world.subscribeFrameHook(engine::FramePhase::Update, "panel actions", [this] {
            manager().Update(world.time().deltaTime());
        });
    }
    ~LoginScreensTest() override { engine::resetAllServices(); }
    using LoginNoticeItem = app::LoginNoticeItem;
    static ui::PanelManager& manager() { return ui::PanelManager::Instance(); }

    // The platform start with the notice address the version plug-in reports and the list
    // address of the settings, until the SDK has answered its init.
    void startPlatform(const std::string& noticeUrl, const std::string& listUrl,
                       const std::string& gameId = "70", const std::string& moreSettings = "") {
        useServerListUrl(listUrl);
        engine::WebRequests::registerFakeText(
            config::AddressConfig::GetResPath(platform::PlatFormInterface::kSettingsFile, true),
            "GameID = " + gameId + "\nPlatformCode = 0\n" + moreSettings);
        side->set("version.updateInfo", noticeUrl);
        platform::platformServices().settings.defaultUpdateInforUrl = "";
        platform::PlatFormInterface::Instance().Init(nullptr);
        frames(4);
        ASSERT_TRUE(platform::PlatFormInterface::Instance().isPlatformInitComplete());
    }
    // Frames until pred holds, letting each running download finish before the next frame.
    bool settle(const std::function<bool()>& pred, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            for (const char* name : {"notice loader", "load server list"}) {
                engine::GameObject* holder = engine::GameObject::find(name);
                if (!holder) continue;
                if (auto* n = holder->getComponent<LoginNoticeLoader>(); n && n->request())
                    engine::WebRequests::pollUntil(*n->request(), 3000);
                if (auto* s = holder->getComponent<ServerListLoader>(); s && s->request())
                    engine::WebRequests::pollUntil(*s->request(), 3000);
            }
            frame();
        }
        return pred();
    }
    void frame(double dt = 0.05) { world.step(dt); }
    void frames(int n, double dt = 0.05) { world.runFrames(n, dt); }
    void tapOn(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(engine::tap(*go)) << go->name();
        frames(2);
    }
    template <typename T>
    T* popup(const char* path) {
        ui::PanelBase* panel = manager().CheckPanelBase(path);
        return panel ? dynamic_cast<T*>(panel) : nullptr;
    }
    LoginPanel* loginPanel() { return popup<LoginPanel>(LoginPanel::kPath); }
    static engine::GameObject* child(ui::PanelBase* panel, const char* path) {
        return panel ? panel->gameObject()->findPath(path) : nullptr;
    }

    std::vector<std::string> toasts, opened;
    engine::Subscription actionPass;
};

TEST_F(LoginScreensTest, NoticesThenPlatformLoginThenServerChoiceThenLoginRequest) {
    server.serveText("/notice.xml", kNotices, "text/xml");
    server.serveText("/serverlist.xml", serverList(server.port()), "text/xml");
    engine::WebRequests::registerFake("https://pictures.test/b.png",
                                      engine::Texture2D(40, 30).encodeToPNG());
    startPlatform(server.http().url("/notice.xml"), server.http().url("/serverlist.xml"));
    engine::Preferences::setInt("server_id", 1);

    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    ASSERT_TRUE(settle([this] { return popup<LoginNoticePopup>(LoginNoticePopup::kPath); }));
    frames(2);
    auto* notices = popup<LoginNoticePopup>(LoginNoticePopup::kPath);
    EXPECT_EQ(LawStatePopup::lawid, 7);
    EXPECT_TRUE(side->callsTo("VelaSDKLogin").empty()) << "no platform login before the notices close";

    // The publishing-rights page first: one press turns to the notices, the next closes.
    EXPECT_EQ(notices->mNoticeType, app::LoginNoticeType::BanQuan);
    EXPECT_EQ(notices->NoticeTrans->localScale().x, 0);
    ASSERT_EQ(notices->mNotices.size(), 3u);
    // The second notice's picture arrived: it sits above its text and pushes the third down.
    ASSERT_TRUE(notices->mNotices[1]->mTex);
    EXPECT_TRUE(notices->mNotices[1]->image->gameObject()->activeSelf());
    float y = 0;
    for (auto& item : notices->mNotices) {
        EXPECT_FLOAT_EQ(item->transform().localPosition().y, y) << "top to bottom";
        y -= item->height();
    }
    EXPECT_FLOAT_EQ(notices->mNotices[1]->height() - notices->mNotices[0]->height(), 30)
        << "the picture counts; the hidden link button's collider counts in both";
    EXPECT_EQ(notices->mNotices[0]->textContent->text(), "First notice");
    EXPECT_TRUE(notices->mNotices[0]->buttonGo->activeSelf());
    EXPECT_FALSE(notices->mNotices[1]->buttonGo->activeSelf());
    tapOn(notices->buttonOK.get());
    ASSERT_EQ(notices->mNoticeType, app::LoginNoticeType::Notice);
    EXPECT_EQ(notices->NoticeTrans->localScale().x, 1);
    EXPECT_EQ(LoginNoticeLoader::status, LoginNoticeLoader::em_loaded);

    // Links: only web addresses reach the browser.
    tapOn(notices->mNotices[0]->buttonGo.get());
    notices->mNotices[2]->onGo();
    EXPECT_EQ(opened, std::vector<std::string>{"https://news.test/a"});
    EXPECT_TRUE(log.contains("notice link refused"));

    tapOn(notices->buttonOK.get());
    frames(3);
    EXPECT_EQ(popup<LoginNoticePopup>(LoginNoticePopup::kPath), nullptr);
    EXPECT_EQ(LoginNoticeLoader::status, LoginNoticeLoader::em_closed);
    EXPECT_EQ(side->callsTo("VelaSDKLogin").size(), 1u) << "message 70 started the platform login";

    // The list arrives and the remembered server is selected; the choice opens on a tap.
    LoginPanel* panel = loginPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(settle([] { return ServerListLoader::status == ServerListLoader::em_loaded; }));
    ASSERT_TRUE(settle([] { return platform::PlatFormInterface::Instance().getUser().islogin(); }));
    frames(2);
    EXPECT_EQ(panel->mServerId, 1);
    tapOn(panel->gameObject()->findPath("offset/BtnSelectServer"));
    frames(5);  // the popup opens in a later frame
    auto* choose = popup<ChooseServerPopup>(ChooseServerPopup::kPath);
    ASSERT_NE(choose, nullptr);
    ASSERT_EQ(choose->mItems.size(), 2u);
    ASSERT_EQ(choose->mCurrentItems.size(), 1u);
    EXPECT_EQ(choose->mCurrentItems[0]->serveritem()->id, "1");
    tapOn(choose->mItems[1]->gameObject());
    frames(2);
    EXPECT_EQ(popup<ChooseServerPopup>(ChooseServerPopup::kPath), nullptr);
    EXPECT_EQ(panel->mServerId, 2);
    EXPECT_EQ(panel->gameObject()->findPath("offset/BtnSelectServer/TextCurServer")
                  ->getComponent<gui::UILabel>()
                  ->text(),
              "Autumn Court");

    // Enter game: the login request goes to the chosen server with its id.
    server.awaitConnection().expect(module_core::ID_LOGIN_INFO_REQ);
    tapOn(panel->gameObject()->findPath("offset/BtnLoginGame"));
    // The connect runs in wall time; the updates below advance the client's clock, so wait for
    // the connection first, or a loaded machine lets the connect time-out fire before it is up.
    ASSERT_TRUE(net().socket().waitForConnect(3000));
    ASSERT_TRUE(updateUntil([this] { return server.frameCount() >= 1; }));
    auto req = server.frames()[0].as<module_core::PBMsgLoginInfoReq>();
    EXPECT_EQ(req->serverid(), "2");
    EXPECT_EQ(engine::Preferences::getInt("server_id"), 2);
}

// Opening, the screen clears the 3D scene: the previous scene goes with the level load, the
// screens under the UI root stay, and initialize waits until "scene_clear" is placed. Opened again
// with that scene current, it initialises without another load.
TEST_F(LoginScreensTest, InitializeWaitsForTheClearSceneAndRunsOnceItLoaded) {
    server.serveText("/serverlist.xml", serverList(server.port()), "text/xml");
    startPlatform("", server.http().url("/serverlist.xml"));
    engine::GameObject::create("map_zhuye_01(Clone)");  // the home's scene, not persistent
    ServerListLoader::status = ServerListLoader::em_loaded;

    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    // Started and handed its bundle, the screen waits for the scene.
    ASSERT_TRUE(settle([this] { return loginPanel() && loginPanel()->initCount() == 1; }, 10));
    LoginPanel* panel = loginPanel();
    EXPECT_EQ(assets::SceneManager::currentScene(), assets::SceneManager::SCENE_CLEAR);
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_loaded) << "initialize has not run";
    EXPECT_EQ(engine::GameObject::find("scene_clear(Clone)"), nullptr);

    ASSERT_TRUE(settle([panel] { return panel->initCount() == 0; }, 10));
    EXPECT_NE(ServerListLoader::status, ServerListLoader::em_loaded) << "initialize ran";
    EXPECT_EQ(engine::GameObject::find("map_zhuye_01(Clone)"), nullptr) << "the old scene went";
    EXPECT_NE(engine::GameObject::find("scene_clear(Clone)"), nullptr);
    EXPECT_EQ(loginPanel(), panel) << "the screen under the UI root outlived the load";
    EXPECT_FALSE(log.contains("No scene template for scene_clear"));
    const int loads = log.count("Level 'empty2' loaded");
    EXPECT_EQ(loads, 1);

    // Back to the login screen while "scene_clear" is current: no load, initialize at once.
    LoginPanel::ChangeLoginPanel(net::LoginFrom::Return);
    ASSERT_TRUE(settle([this, panel] { return loginPanel() && loginPanel() != panel; }));
    frame();
    EXPECT_EQ(loginPanel()->initCount(), 0) << "initialised in the frame it started";
    frames(3);
    EXPECT_EQ(log.count("Level 'empty2' loaded"), loads);
}

// An SDK logout while the login screen is up refreshes its buttons through the slot the
// executable installs; the screen is not opened again, so the SDK login does not restart.
TEST_F(LoginScreensTest, AnSdkLogoutOnTheLoginScreenRefreshesItsButtons) {
    server.serveText("/serverlist.xml", serverList(server.port()), "text/xml");
    startPlatform("", server.http().url("/serverlist.xml"));
    app::installPlatformSlots();
    std::vector<net::LoginFrom> returns;
    net::netServices().changeLoginPanel = [&returns](net::LoginFrom from) {
        returns.push_back(from);
    };
    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    ASSERT_TRUE(settle([] { return platform::PlatFormInterface::Instance().getUser().islogin(); }));
    LoginPanel* panel = loginPanel();
    ASSERT_NE(panel, nullptr);
    const std::size_t logins = side->callsTo("VelaSDKLogin").size();

    side->inject({"PlatFormInterface", "onLogoutFinish", R"({"code":1})"});
    frames(3);
    EXPECT_FALSE(platform::PlatFormInterface::Instance().getUser().islogin());
    EXPECT_TRUE(returns.empty()) << "the login screen is not opened again";
    EXPECT_FALSE(log.contains("panel is not exist"));
    EXPECT_EQ(loginPanel(), panel);
    EXPECT_EQ(side->callsTo("VelaSDKLogin").size(), logins);
}

// The SDK's role reports carry the player state's role, and the local notifications read the
// player's stored switches, once the executable's install has run.
TEST_F(LoginScreensTest, TheRoleReportsAndNotificationSwitchesReadThePlayer) {
    startPlatform("", "");
    app::installPlatformSlots();
    app::PlayerData& player = app::PlayerData::Instance();
    player.roleId = 4242;
    player.roleName = "Lan Ruo";
    player.level = 17;
    player.vipLevel = 3;
    player.createRoleTime = 1700000000;
    log.clear();
    platform::PlatFormInterface::Instance().enterGameStatistic();
    EXPECT_TRUE(log.contains(R"("roleId":"4242")")) << log.text();
    EXPECT_TRUE(log.contains(R"("roleName":"Lan Ruo")"));
    EXPECT_TRUE(log.contains(R"("roleLevel":"17")"));
    EXPECT_TRUE(log.contains(R"("vipLevel":"3")"));
    EXPECT_TRUE(log.contains(R"("createRoleTime":"1700000000")"));

    platform::PlatformServices& services = platform::platformServices();
    EXPECT_TRUE(services.isSwitchOn("IsOpenRefresh22Push")) << "on until the player turns it off";
    EXPECT_FALSE(services.isSwitchOn("IsOpenServerPush"));
    assets::SwitchMnager::Instance().setSwichData(assets::SwitchMnager::SwitchType::PalaceServer,
                                                  true);
    assets::SwitchMnager::Instance().setSwichData(assets::SwitchMnager::SwitchType::Refresh22,
                                                  false);
    EXPECT_TRUE(services.isSwitchOn("IsOpenServerPush"));
    EXPECT_FALSE(services.isSwitchOn("IsOpenRefresh22Push"));
    EXPECT_FALSE(services.isSwitchOn("IsOpenLunchPush"));
}

TEST_F(LoginScreensTest, TheGridGrowsByTwoRowsAFrameAndAChoiceClosesTheConnection) {
    std::string servers;
    for (int i = 1; i <= 25; ++i)
        servers += R"(<server gateway_id=")" + std::to_string(i) + R"(" addr="127.0.0.1:)" +
                   std::to_string(server.port()) + R"(" label="S)" + std::to_string(i) +
                   R"(" tag=")" + (i == 1 ? "-1" : "3") + R"("/>)";
    auto list = ServerListLoader::ParseServerList(
        nullptr, R"(<servers><serverlist open="1">)" + servers + "</serverlist></servers>", false);
    std::vector<std::string> chosen;
    auto bundle = core::Bundle::create();
    bundle->setValue("serverlist", list);
    bundle->setValue("server_id", 1);
    bundle->setValue("onSelected", std::make_shared<ChooseServerPopup::ServerSelectedDelegate>(
                                       [&](const app::ServerList::ServerListItem& item) {
                                           chosen.push_back(item.id);
                                       }));
    connect();
    manager().ShowPopup(ChooseServerPopup::kPath, bundle);
    frame();
    auto* choose = popup<ChooseServerPopup>(ChooseServerPopup::kPath);
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->mItems.size(), 10u) << "ten rows in the opening frame";
    frames(7);
    EXPECT_EQ(choose->mItems.size(), 24u);
    frame();
    EXPECT_EQ(choose->mItems.size(), 25u) << "the last fifteen over eight frames";
    frames(2);
    EXPECT_EQ(choose->mItems.size(), 25u);
    // Two columns: x alternates, y steps every second row.
    const engine::Vec2 size = choose->itemPrefab->itemSize;
    EXPECT_FLOAT_EQ(choose->mItems[3]->transform().localPosition().x, size.x * 0.5f);
    EXPECT_FLOAT_EQ(choose->mItems[3]->transform().localPosition().y, -size.y);
    EXPECT_FALSE(choose->mItems[0]->_serverTag->gameObject()->activeSelf()) << "tag None";
    EXPECT_EQ(choose->mItems[1]->_serverTag->spriteName(), "txt_server_New");
    ASSERT_EQ(choose->mCurrentItems.size(), 1u);

    // A rebuild (the filter) keeps one entry for the current server.
    choose->onFilter();
    frames(10);
    EXPECT_EQ(choose->mItems.size(), 25u);
    EXPECT_EQ(choose->mCurrentItems.size(), 1u);

    // The same server again still closes the connection.
    tapOn(choose->mCurrentItems[0]->gameObject());
    EXPECT_EQ(chosen, std::vector<std::string>{"1"});
    EXPECT_FALSE(net().socket().IsConnected());
    frames(2);
    EXPECT_EQ(popup<ChooseServerPopup>(ChooseServerPopup::kPath), nullptr);

    // The back key closes it too, without a choice.
    manager().ShowPopup(ChooseServerPopup::kPath, bundle);
    frames(2);
    choose = popup<ChooseServerPopup>(ChooseServerPopup::kPath);
    ASSERT_NE(choose, nullptr);
    EXPECT_TRUE(choose->onBackKey());
    frames(2);
    EXPECT_EQ(popup<ChooseServerPopup>(ChooseServerPopup::kPath), nullptr);
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(LoginScreensTest, NoticeBoardsThatCannotBeReadGiveNoNotices) {
    struct Case {
        const char* name;
        const char* doc;
        int lawid;  // after reading; -1: untouched
        bool notices;
        const char* logged;
    };
    const Case cases[] = {
        {"no RootNotice", "<Other/>", -1, false, "\"RootNotice\" node list is error."},
        {"no loginnotice", "<RootNotice><lawState><lawid>x9</lawid></lawState></RootNotice>", 0,
         false, "\"loginnotice\" node list is error."},
        {"no notice", "<RootNotice><loginnotice/></RootNotice>", -1, false,
         "\"notice\" node list is error."},
        {"missing child", "<RootNotice><loginnotice><notice><content>c</content></notice>"
                          "</loginnotice></RootNotice>", -1, true,
         "can not find node \"url\" in node \"notice\""},
        {"not a document", "<RootNotice", -1, false, "\"RootNotice\" node list is error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LawStatePopup::lawid = -1;
        engine::LogCapture capture;
        app::LoginNoticeDataPtr data = LoginNoticeLoader::ParseNotices(c.doc);
        EXPECT_EQ(data != nullptr, c.notices);
        EXPECT_EQ(LawStatePopup::lawid, c.lawid);
        EXPECT_TRUE(capture.contains(c.logged));
    }
    // Entities are left as written, never expanded from a doctype.
    auto data = LoginNoticeLoader::ParseNotices(
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><RootNotice><loginnotice>"
        "<notice><title/><content>&x;</content><image/><url/></notice></loginnotice></RootNotice>");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->items[0].content.find("root:"), std::string::npos);
    EXPECT_EQ(data->signcode.size(), 32u);
}

TEST_F(LoginScreensTest, ASilentNoticeServiceTimesOutAndTheLoginGoesOn) {
    const std::string url = "https://notices.test/login_notice.xml";
    engine::WebRequests::registerFake(url, engine::FakeWebAnswer{.held = true});
    startPlatform(url, "");
    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    frames(3);
    EXPECT_EQ(LoginNoticeLoader::status, LoginNoticeLoader::em_loading);
    EXPECT_TRUE(side->callsTo("VelaSDKLogin").empty());
    frames(96);  // 4.8 s
    EXPECT_EQ(LoginNoticeLoader::status, LoginNoticeLoader::em_loading);
    frames(6);
    EXPECT_EQ(LoginNoticeLoader::status, LoginNoticeLoader::em_closed);
    EXPECT_TRUE(log.contains("timeout"));
    EXPECT_EQ(engine::GameObject::find("notice loader"), nullptr);
    EXPECT_EQ(side->callsTo("VelaSDKLogin").size(), 1u);
    EXPECT_EQ(popup<LoginNoticePopup>(LoginNoticePopup::kPath), nullptr);
}

TEST_F(LoginScreensTest, TheConsentPopupShowsTheTextAndRecordsTheAgreement) {
    const std::string textUrl = LawStatePopup::textAddress();
    engine::WebRequests::registerFakeText(textUrl, "We keep your account name.");
    platform::PlatformUser& user = platform::PlatFormInterface::Instance().getUser();
    user.uid = "u-42";
    LawStatePopup::lawid = 7;
    EXPECT_FALSE(LawStatePopup::isShowLaw()) << "the SDK asks for consent";

    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    ASSERT_TRUE(settle([this] { return loginPanel() != nullptr; }));
    frames(2);
    LoginPanel* panel = loginPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(engine::Preferences::getString("lawuserid"), "-1");
    engine::GameObject* tick =
        panel->gameObject()->findPath("offset/user_Privacy_Agreement/btn_Privacy_Select/Sprite");
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_FALSE(panel->gameObject()->findPath("offset/user_Privacy_Agreement")->activeSelf());

    panel->Btn_Privacy_Show();
    frames(3);
    auto* law = popup<LawStatePopup>(LawStatePopup::kPath);
    ASSERT_NE(law, nullptr);
    EXPECT_EQ(law->_lawStateText->text(), "We keep your account name.");
    tapOn(law->_agreeBtn.get());
    frames(4);
    EXPECT_EQ(popup<LawStatePopup>(LawStatePopup::kPath), nullptr);
    EXPECT_EQ(engine::Preferences::getInt("lawid"), 7);
    EXPECT_EQ(engine::Preferences::getString("lawuserid"), "u-42");

    // The tick withdraws the record while consent is not asked for.
    panel->Btn_Privacy_Select();
    EXPECT_EQ(engine::Preferences::getString("lawuserid"), "-1");
    EXPECT_TRUE(tick->activeSelf());

    // A text that cannot be read leaves the label empty; agreeing still works.
    engine::WebRequests::registerFake(textUrl, engine::FakeWebAnswer{.error = "missing"});
    panel->Btn_Privacy_Show();
    frames(3);
    law = popup<LawStatePopup>(LawStatePopup::kPath);
    ASSERT_NE(law, nullptr);
    EXPECT_EQ(law->_lawStateText->text(), "");
    EXPECT_TRUE(log.contains("read file is error filePath = "));
    tapOn(law->_agreeBtn.get());
    frames(4);
    EXPECT_EQ(popup<LawStatePopup>(LawStatePopup::kPath), nullptr);
}

// The consent text is read where the client ships it, the packaged-assets folder: a fresh data
// folder holds no text file.
TEST_F(LoginScreensTest, TheConsentTextIsTheFileTheClientShips) {
    const std::string address = LawStatePopup::textAddress();
    const std::string packaged = app::Main::packagedFolder() + "/" + LawStatePopup::kTextFile;
    EXPECT_EQ(address, engine::FileSystem::toFileUrl(packaged));
    EXPECT_TRUE(engine::FileSystem::isFile(packaged)) << packaged;
}

TEST_F(LoginScreensTest, TheWeChatAndQQChannelLogsInOnlyAfterAButton) {
    startPlatform("", "", "1947");
    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    ASSERT_TRUE(settle([this] { return loginPanel() != nullptr; }));
    frames(2);
    LoginPanel* panel = loginPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(LoginNoticeLoader::status, LoginNoticeLoader::em_closed) << "no notice address";
    EXPECT_FALSE(panel->gameObject()->findPath("offset/BtnLoginPlatform")->activeSelf());
    EXPECT_TRUE(panel->gameObject()->findPath("offset/BtnLoginPlatformQQ")->activeSelf());
    EXPECT_TRUE(side->callsTo("VelaSDKLogin").empty());
    EXPECT_TRUE(log.contains("not autoLogin"));
    tapOn(panel->gameObject()->findPath("offset/BtnLoginPlatformWechat"));
    auto login = side->callsTo("VelaSDKLogin");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].text(1), R"({"loginType":"WX"})");
    frames(3);
    EXPECT_FALSE(panel->gameObject()->findPath("offset/BtnLoginPlatformWechat")->activeSelf());
    EXPECT_TRUE(toasts.empty()) << "no consent toast: consent is not asked";
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The role marks: after the platform login the role-list service is asked with the user's
// signed request, and the rows of the servers it names show the mark.
TEST_F(LoginScreensTest, TheRoleListMarksTheServersWhereTheUserHasARole) {
    server.serveText("/serverlist.xml", serverList(server.port()), "text/xml");
    auto roles = testserver::answerRoleList(server, {"desktop-token", "70", {"2"}});
    config::AddressConfig::setRoleInfoURL(server.http().url(testserver::kRoleListPath));
    ServerListLoader::askRoleInfo = true;
    side->set("sdk.login.userId", "user&serverId=7 #1");  // escaped, so it cannot add a field
    startPlatform("", server.http().url("/serverlist.xml"));

    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    ASSERT_TRUE(settle([] { return ServerListLoader::status == ServerListLoader::em_loaded; }));
    EXPECT_EQ(roles->answered.load(), 1);
    EXPECT_EQ(roles->refused.load(), 0);
    EXPECT_FALSE(log.contains("desktop-token")) << "the token is never logged";
    LoginPanel* panel = loginPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->mServerList);
    ASSERT_EQ(panel->mServerList->servers.size(), 2u);
    EXPECT_FALSE(panel->mServerList->servers[0]->role);
    EXPECT_TRUE(panel->mServerList->servers[1]->role);

    tapOn(panel->gameObject()->findPath("offset/BtnSelectServer"));
    frames(5);
    auto* choose = popup<ChooseServerPopup>(ChooseServerPopup::kPath);
    ASSERT_NE(choose, nullptr);
    ASSERT_EQ(choose->mItems.size(), 2u);
    auto mark = [](app::ServerListItemPrefab* row) {
        return row->role && row->role->activeSelf();
    };
    EXPECT_FALSE(mark(choose->mItems[0].get()));
    EXPECT_TRUE(mark(choose->mItems[1].get()));
}

// Role-list replies that cannot be read mark nothing; a refused or unreachable service still
// lets the list load, unmarked.
TEST_F(LoginScreensTest, RoleListRepliesThatCannotBeReadMarkNothing) {
    for (const char* reply : {"", "not json", "[]", R"({"roles": 3})", R"({"roles": [7, {"serverId": "1"}]})"})
        EXPECT_TRUE(ServerListLoader::ParseRoleList(reply).empty()) << reply;
    EXPECT_EQ(ServerListLoader::ParseRoleList(
                  R"({"roles": [{"serverId": 4, "roleState": 1}, {"serverId": "5", "roleState": "1"},)"
                  R"( {"serverId": "6", "roleState": "0"}]})"),
              (std::set<std::string>{"4", "5"}));

    server.serveText("/serverlist.xml", serverList(server.port()), "text/xml");
    auto roles = testserver::answerRoleList(server, {"another-token", "70", {"2"}});
    config::AddressConfig::setRoleInfoURL(server.http().url(testserver::kRoleListPath));
    ServerListLoader::askRoleInfo = true;
    startPlatform("", server.http().url("/serverlist.xml"));
    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    ASSERT_TRUE(settle([] { return ServerListLoader::status == ServerListLoader::em_loaded; }));
    EXPECT_EQ(roles->refused.load(), 1);
    ASSERT_TRUE(loginPanel()->mServerList);
    for (const auto& item : loginPanel()->mServerList->servers) EXPECT_FALSE(item->role) << item->id;
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The screen's decorations: the customer-service and account-type labels, the packaged text
// notice opened and closed by its buttons, the four effects under their anchors, the button
// pulses, the login music and the web-view notice.
TEST_F(LoginScreensTest, APlatformLoginHeldForTheSdkInitStartsWhenTheInitAnswers) {
    // Without a notice board the notice step ends as the screen opens, before the SDK has
    // answered its init: the login waits for that answer instead of for a button.
    side->respond(platform::kSdkBridgeClass, "VelaSDKInit",
                  [](const platform::AndroidCall&) { return platform::DesktopAndroidSide::Reply{}; });
    server.serveText("/serverlist.xml", serverList(server.port()), "text/xml");
    useServerListUrl(server.http().url("/serverlist.xml"));
    engine::WebRequests::registerFakeText(
        config::AddressConfig::GetResPath(platform::PlatFormInterface::kSettingsFile, true),
        "GameID = 70\nPlatformCode = 0\n");
    side->set("version.updateInfo", "");
    platform::platformServices().settings.defaultUpdateInforUrl = "";
    platform::PlatFormInterface::Instance().Init(nullptr);
    frames(4);
    ASSERT_FALSE(platform::PlatFormInterface::Instance().isPlatformInitComplete());

    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    ASSERT_TRUE(settle([this] { return loginPanel() != nullptr; }));
    frames(3);
    EXPECT_EQ(LoginNoticeLoader::status, LoginNoticeLoader::em_closed);
    EXPECT_TRUE(side->callsTo("VelaSDKLogin").empty()) << "the SDK is not initialised yet";

    side->inject({platform::PlatFormInterface::kObjectName, "onInitFinish",
                  R"({"code": "1", "hasUserCenter": "true"})"});
    frames(3);
    EXPECT_EQ(side->callsTo("VelaSDKLogin").size(), 1u) << "the init answer started the login";
    ASSERT_TRUE(settle([] { return platform::PlatFormInterface::Instance().getUser().islogin(); }));
    frames(5);
    EXPECT_EQ(side->callsTo("VelaSDKLogin").size(), 1u) << "once";
    EXPECT_TRUE(child(loginPanel(), "offset/BtnLoginGame")->activeSelf());
}

TEST_F(LoginScreensTest, TheScreenShowsItsLabelsTextNoticeEffectsPulsesAndMusic) {
    for (const char* path : {LoginPanel::kButtonEffect, LoginPanel::kLogoEffect, LoginPanel::kFlowerEffect})
        engine::Templates::registerTemplate(path, nlohmann::json{{"name", "Effect"}});
    engine::Resources::registerAsset(
        LoginPanel::kMusic, std::make_shared<engine::AudioClip>(LoginPanel::kMusic, 10.0));
    assets::AudioManager* audio = assets::AudioManager::Init({-100, 100, 0});
    core::LanguageUtil::clearInstance();
    core::LanguageUtil::Init("Game_Login_Account_Type = Account {0} ({1})\n"
                             "LoginPanel_version = Ver {0} built\n");
    server.serveText("/serverlist.xml", serverList(server.port()), "text/xml");
    side->set("sdk.login.extPara", R"({"userName": "Lan Ruo", "userType": "guest"})");
    startPlatform("", server.http().url("/serverlist.xml"), "135", "ShowKeFu = Service 400-000\n");
    engine::WebRequests::registerFakeText(LoginPanel::shiLingAddress(), "Notice: play in moderation.");

    LoginPanel::ChangeLoginPanel(net::LoginFrom::Common);
    ASSERT_TRUE(settle([this] { return loginPanel() != nullptr; }));
    frames(3);
    LoginPanel* panel = loginPanel();
    auto label = [panel](const char* path) {
        return panel->gameObject()->findPath(path)->getComponent<gui::UILabel>()->text();
    };
    EXPECT_EQ(label("offset/TextShowKeFu"), "Service 400-000");
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    EXPECT_EQ(label("offset/TextVersion"),
              "Ver " + pf.getLanchVersion() + "(" + pf.getVersion() + ") built");
    EXPECT_EQ(audio->CurrentMusic(), LoginPanel::kMusic);

    // The effects under their anchors; the pulses of enter game, the second platform button and
    // (in alpha) the first.
    ASSERT_TRUE(panel->mbtnEffect && panel->mbtnEffect2 && panel->mLogoEffect && panel->mFlowerEffect);
    EXPECT_EQ(panel->mbtnEffect->transform().parent(), &child(panel, "offset/BtnLoginPlatform2")->transform());
    EXPECT_EQ(panel->mbtnEffect2->transform().parent(), &child(panel, "offset/BtnLoginGame")->transform());
    EXPECT_EQ(panel->mLogoEffect->transform().parent(), &child(panel, "offset/LogoEffectRoot")->transform());
    EXPECT_EQ(panel->mFlowerEffect->transform().parent(), &child(panel, "offset/FlowerEffectRoot")->transform());
    for (const char* path : {"offset/BtnLoginGame", "offset/BtnLoginPlatform2"}) {
        auto* pulse = child(panel, path)->getComponent<gui::TweenScale>();
        ASSERT_NE(pulse, nullptr) << path;
        EXPECT_EQ(pulse->style(), gui::TweenStyle::PingPong);
        EXPECT_EQ(pulse->method(), gui::TweenMethod::EaseInOut);
        EXPECT_DOUBLE_EQ(pulse->duration(), 1.5);
        EXPECT_FLOAT_EQ(pulse->to().x, 1.05f);
    }
    ASSERT_TRUE(panel->ta);
    EXPECT_EQ(panel->ta.get(), child(panel, "offset/BtnLoginPlatform")->getComponent<gui::TweenAlpha>());
    EXPECT_EQ(panel->ta->style(), gui::TweenStyle::PingPong);
    EXPECT_FLOAT_EQ(panel->ta->to(), 0.7f);

    // The text notice: its packaged text, shown by its button and closed by either of its own.
    engine::GameObject* notice = child(panel, "offset/ShiLingShow");
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(label("offset/ShiLingShow/Label").starts_with("Notice"));
    for (const char* close : {"offset/ShiLingShow/BtnOK", "offset/ShiLingShow/BtnExit"}) {
        tapOn(child(panel, "offset/BtnShiLing"));
        EXPECT_TRUE(notice->activeSelf());
        tapOn(child(panel, close));
        EXPECT_FALSE(notice->activeSelf()) << close;
    }

    // Logged in (no notices) on the account-type channel: the account line with the SDK's name
    // and type.
    ASSERT_TRUE(settle([] { return platform::PlatFormInterface::Instance().getUser().islogin(); }));
    frames(2);
    EXPECT_TRUE(child(panel, "offset/AccountType")->activeSelf());
    EXPECT_EQ(label("offset/AccountType/Label"), "Account Lan Ruo (guest)");

    // The web-view notice names the screen as the receiver; an empty address does nothing.
    panel->showHtmlNotice("");
    EXPECT_TRUE(side->callsTo("showWebView").empty());
    panel->showHtmlNotice("https://news.test/page");
    ASSERT_EQ(side->callsTo("showWebView").size(), 1u);
    ASSERT_EQ(side->callsTo("setReceiverObjName").size(), 1u);
}

// The name-suggestion popup: a random name for the lead's gender from the family and given-name
// lists, the input's width limit and refused characters, OK enabled only with a name (and doing
// nothing), Cancel and the back key closing.
TEST_F(LoginScreensTest, TheNameSuggestionPopupDrawsNamesAndLimitsTheInput) {
    struct RestorePick {
        std::function<int(int)> saved = app::PlayerRenamePopup::pick();
        ~RestorePick() { app::PlayerRenamePopup::pick() = saved; }
    } restore;
    app::PlayerRenamePopup::pick() = [](int n) { return n - 1; };
    core::LanguageUtil::clearInstance();
    core::LanguageUtil::Init("Name_Last = Lan,Su,Mu\nName_Male = Yi,Ran,Zhe\nName_Female = Xi,Yun,Ruo\n");
    manager().ShowPopup(app::PlayerRenamePopup::kPath, nullptr);
    frames(3);
    auto* popup = this->popup<app::PlayerRenamePopup>(app::PlayerRenamePopup::kPath);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->inputName);
    gui::UIButton* ok = popup->buttonOK->getComponent<gui::UIButton>();
    EXPECT_FALSE(popup->mIsMale) << "no lead hero: the female names";
    EXPECT_FALSE(ok->isEnabled());

    tapOn(popup->buttonRandom.get());
    EXPECT_EQ(popup->inputName->value(), "MuRuoRuo");
    EXPECT_TRUE(ok->isEnabled());
    popup->mIsMale = true;
    popup->onRandom();
    EXPECT_EQ(popup->inputName->value(), "MuZheZhe");

    struct Case {
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {Case{"abcdefghijklmn", "abcdefghijkl"},
                          Case{"\u6c49\u5b57\u6c49\u5b57\u6c49\u5b57\u6c49", "\u6c49\u5b57\u6c49\u5b57\u6c49\u5b57"},
                          Case{"a%b/c\\d*e.f+g-h", "abcdefgh"}, Case{"", ""}}) {
        popup->inputName->setValue(c.typed);
        EXPECT_EQ(popup->inputName->value(), c.kept) << c.typed;
    }
    EXPECT_FALSE(ok->isEnabled());

    popup->inputName->setValue("Lan");
    tapOn(popup->buttonOK.get());
    EXPECT_NE(this->popup<app::PlayerRenamePopup>(app::PlayerRenamePopup::kPath), nullptr)
        << "OK has no action";
    tapOn(popup->buttonCancel.get());
    frames(3);
    EXPECT_EQ(this->popup<app::PlayerRenamePopup>(app::PlayerRenamePopup::kPath), nullptr);

    manager().ShowPopup(app::PlayerRenamePopup::kPath, nullptr);
    frames(3);
    popup = this->popup<app::PlayerRenamePopup>(app::PlayerRenamePopup::kPath);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->onBackKey());
    frames(3);
    EXPECT_EQ(this->popup<app::PlayerRenamePopup>(app::PlayerRenamePopup::kPath), nullptr);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The profile opens the paid rename: its rename button opens the rename popup without a bundle,
// which asks for the price; a rename's success shows the new name on the profile.
TEST_F(LoginScreensTest, TheProfileOpensTheRenamePopupAndShowsTheNewName) {
    features::social::registerProfileComponents();
    app::PlayerData::Instance().roleName = "Lan Ruo";
    manager().ShowPopup(features::social::PlayerInfoPopup::kPath, nullptr);
    frames(3);
    auto* profile =
        popup<features::social::PlayerInfoPopup>(features::social::PlayerInfoPopup::kPath);
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->m_labName);
    EXPECT_EQ(profile->m_labName->text(), "Lan Ruo");

    tapOn(profile->m_btnRename.get());
    frames(3);
    auto* rename = popup<app::RoleRenamePopup>(app::RoleRenamePopup::kPath);
    ASSERT_NE(rename, nullptr);
    EXPECT_FALSE(rename->priceKnown());
    rename->SetNewName("Su Yun");
    frames(2);
    EXPECT_EQ(profile->m_labName->text(), "Su Yun");

    EXPECT_TRUE(profile->onBackKey());
    frames(3);
    EXPECT_EQ(popup<features::social::PlayerInfoPopup>(features::social::PlayerInfoPopup::kPath),
              nullptr);
}

// Every login-side screen opened from its shipped template finds each node it binds: a node
// renamed in a template shows up here as a recorded miss.
TEST_F(LoginScreensTest, EveryShippedLoginScreenBindsItsTemplateWithoutAMiss) {
    features::social::registerProfileComponents();
    auto notice = std::make_shared<module_core::PBMsgRoleListNotify>();
    notice->add_rolelist()->set_rolename("Lan Ruo");
    core::BundlePtr vie = core::Bundle::create();
    vie->setValue("VieRoleRes", notice);
    vie->setValue("IsAlert", false);
    struct Case {
        const char* path;
        bool scene;
        core::BundlePtr bundle;
    };
    const Case cases[] = {
        {LoginPanel::kPath, true, nullptr},
        {app::VieRolePanel::kPath, true, vie},
        {app::ChooseDefaultHeroPanel::kPath, true, nullptr},
        {ChooseServerPopup::kPath, false, nullptr},
        {LawStatePopup::kPath, false, nullptr},
        {LoginNoticePopup::kPath, false, nullptr},
        {app::PlayerRenamePopup::kPath, false, nullptr},
        {app::RoleRenamePopup::kPath, false, nullptr},
        {features::social::PlayerInfoPopup::kPath, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.scene) manager().ChangePanel(c.path, c.bundle);
        else manager().ShowPopup(c.path, c.bundle);
        ASSERT_TRUE(settle([&] { return manager().CheckPanelBase(c.path) != nullptr; }));
        ui::PanelBase* screen = manager().CheckPanelBase(c.path);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->bindMisses(), std::vector<std::string>{});
        if (!c.scene) manager().ClosePopup(screen->gameObject());
        frames(3);
    }
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Both role screens show background 19 of the background table behind their content; the hero
// choice's entry effect opens its mask from a thin slit to the whole screen.
TEST_F(LoginScreensTest, TheRoleScreensShowTheirBackgroundAndTheHeroChoiceOpensItsSlit) {
    uitest::FrameworkConfig package;
    db_configs::background_tex_config row;
    row.set_backgroundid(19);
    row.set_texturepath("textures/bg_role");
    ASSERT_TRUE(package.builder.add(config::ConfigFile::background_tex_config, row));
    package.load(world);
    config::ProtoManager::Instance().setProto(std::make_shared<assets::BackgroundTexConfig>(), true);

    auto notice = std::make_shared<module_core::PBMsgRoleListNotify>();
    notice->add_rolelist()->set_rolename("Lan Ruo");
    core::BundlePtr vie = core::Bundle::create();
    vie->setValue("VieRoleRes", notice);
    vie->setValue("IsAlert", false);
    core::BundlePtr ani = core::Bundle::create();
    ani->setValue("ani", true);
    for (auto [path, bundle] : {std::pair{app::VieRolePanel::kPath, vie},
                                {app::ChooseDefaultHeroPanel::kPath, ani}}) {
        SCOPED_TRACE(path);
        manager().ChangePanel(path, bundle);
        ASSERT_TRUE(settle([&] { return manager().CheckPanelBase(path) != nullptr; }));
        frames(2);
        engine::GameObject* background =
            child(manager().CheckPanelBase(path), "Center/Background");
        ASSERT_NE(background, nullptr);
        const auto* texture = background->getComponent<gui::UITexture>();
        ASSERT_TRUE(texture && texture->mainTexture());
        EXPECT_EQ(texture->mainTexture(), engine::Resources::loadTexture("textures/bg_role"));
    }

    auto* screen = popup<app::ChooseDefaultHeroPanel>(app::ChooseDefaultHeroPanel::kPath);
    auto* focus = child(screen, "Center/Focus")->getComponent<ui::FocusSprite>();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->gameObject()->getComponent<ui::TweenFocusRect>(), nullptr);
    // After 1.5 s the heroines show and the slit starts opening.
    ASSERT_TRUE(settle([focus] { return focus->gameObject()->getComponent<ui::TweenFocusRect>(); }));
    auto* slit = focus->gameObject()->getComponent<ui::TweenFocusRect>();
    EXPECT_EQ(slit->from, engine::Rect(0, 0, 640, 5));
    EXPECT_EQ(slit->to, engine::Rect(0, 0, 1000, 2000));
    frames(10);
    EXPECT_GT(focus->FocusRect().height, 5);
    EXPECT_LT(focus->FocusRect().height, 2000);
    frames(15);  // past fadeInTime2 (1 s): the whole screen, and the tween is gone
    EXPECT_EQ(focus->FocusRect(), engine::Rect(0, 0, 1000, 2000));
    EXPECT_EQ(focus->gameObject()->getComponent<ui::TweenFocusRect>(), nullptr);
}

// A return to the login screen (here from the role competition) forgets the platform login,
// asks for the update check and hides the home screen's bars and the popups left open.
TEST_F(LoginScreensTest, AReturnForgetsThePlatformLoginAndChecksForAnUpdate) {
    server.serveText("/serverlist.xml", serverList(server.port()), "text/xml");
    startPlatform("", server.http().url("/serverlist.xml"));
    platform::PlatformUser& user = platform::PlatFormInterface::Instance().getUser();
    user._pfstatus = platform::PlatformUser::pf_connected;
    manager().ShowPopup(app::PlayerRenamePopup::kPath, nullptr);
    frames(3);
    engine::Ref<app::PlayerRenamePopup> leftOver(
        popup<app::PlayerRenamePopup>(app::PlayerRenamePopup::kPath));
    ASSERT_TRUE(leftOver);
    BusRecorder bus({core::MsgID::HIDE_BASE_UI_TOP, core::MsgID::HIDE_BASE_UI_BOTTOM});
    LoginPanel::ChangeLoginPanel(net::LoginFrom::Return);
    ASSERT_TRUE(settle([this] { return loginPanel() != nullptr; }));
    frames(3);
    EXPECT_TRUE(!leftOver || !leftOver->gameObject()->activeInHierarchy())
        << "the popups are hidden";
    EXPECT_EQ(side->callsTo("GetNeedUpdate").size(), 1u);
    EXPECT_EQ(bus.received, (std::vector<int32_t>{core::MsgID::HIDE_BASE_UI_TOP,
                                                  core::MsgID::HIDE_BASE_UI_BOTTOM}));
    // The platform login starts again from the beginning (no notices here).
    EXPECT_EQ(side->callsTo("VelaSDKLogin").size(), 1u);
}

}  // namespace
}  // namespace apptest
