// The role-creation screen and the role-competition screen on their components, with the widgets
// they read built by hand: the lead choice and the name draws (local parts, then the server's
// proposals, each once), the submit rules, one create-role request per confirmation until the
// server answers (a refusal lets the player try again), and the competition notice's texts.
#include <gtest/gtest.h>

#include <atomic>

#include "app/app_state.h"
#include "app/login/choose_default_hero_panel.h"
#include "app/login/login_request.h"
#include "app/login/role_creation.h"
#include "app/login/role_rename_popup.h"
#include "app/login/vie_role_panel.h"
#include "app_fixture.h"
#include "core/msg_id.h"
#include "core/qm_time.h"
#include "engine/game_object.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_manager.h"

namespace apptest {
namespace {

using app::ChooseDefaultHeroPanel;

// Keys ending in _1 feed the male lead's names and those ending in _4 the female lead's. With the
// first entry picked, the female name is Su, then ~, then Yan out of "Yan,Lan". The rename test
// depends on its own keys being absent here, because a missing key comes back as its own text.
constexpr const char* kTexts =
    "Name_First_1 = Han\n"
    "Name_First_4 = Yan,Lan\n"
    "Connector = ~\n"
    "Name_Characteristic_1 = Xu\n"
    "Name_Characteristic_4 = Su\n"
    "RoleName_Limit = too long\n"
    "OpenServerTime = {YYYY}-{MM}-{DD} {hh}:{mm}\n"
    "VieRoleNameLabelNotice = opens {0}\n";

// Replaces the global text table before each test, so that expected names and notices depend on
// kTexts alone. Tests that talk to the server call connected() or log in themselves; the others
// drive the screen through the bus and direct calls.
class RoleScreenTest : public AppTest {
protected:
    RoleScreenTest() {
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init(kTexts);
        app::installSessionHandlers();
        app::installRoleCreationHandlers();
    }
    // The scene hook is global and one test stores a lambda in it that refers to a local vector;
    // clearing it keeps that lambda from outliving its test.
    ~RoleScreenTest() override { app::VieRolePanel::changeScene() = nullptr; }

    // The screen with the widgets it reads; not started.
    ChooseDefaultHeroPanel* makeScreen() {
        // The object names and their nesting are the contract with the screen, and the tests look
        // up the same paths, such as AnchorBottom directly under the root. Only the two lead
        // buttons get a "select" child.
        engine::GameObject* root = engine::GameObject::create("ChooseDefaultHeroPanel");
        engine::GameObject* bottom = engine::GameObject::create("AnchorBottom", root);
        for (const char* name : {"ButtonMale", "ButtonFemale", "ButtonRandom", "ButtonSubmit"}) {
            engine::GameObject* button = engine::GameObject::create(name, bottom);
            button->addComponent<gui::UIButton>();
            if (std::string(name).rfind("ButtonM", 0) == 0 || std::string(name) == "ButtonFemale")
                engine::GameObject::create("select", button);
        }
        // Both start hidden, as on a plain opening; the entry effect is what switches the mask on.
        engine::GameObject::create("MaskCollider", root)->setActive(false);
        engine::GameObject::create("EffectNode", root)->setActive(false);
        engine::GameObject* field = engine::GameObject::create("RoleName", bottom);
        input = field->addComponent<gui::UIInput>();
        input->setLabel(engine::GameObject::create("Label", field)->addComponent<gui::UILabel>());
        auto* screen = root->addComponent<ChooseDefaultHeroPanel>();
        // Draws take the first entry, so that local names are predictable.
        screen->pick = [](std::size_t) { return std::size_t{0}; };
        return screen;
    }
    // Opens without the entry effect: with no bundle there is no "ani" flag, so the female lead
    // and a first name are in place as soon as this returns.
    ChooseDefaultHeroPanel* openScreen() {
        ChooseDefaultHeroPanel* screen = makeScreen();
        screen->start();
        screen->setBundle(nullptr);
        return screen;
    }
    // The empty script expects nothing in particular; frames are just collected for framesOf() and
    // waitForFrames().
    void connected() {
        server.awaitConnection();
        connect();
    }
    // Copies the matching frames in the order the server lists them, so index 1 is the second
    // request of that kind whatever was sent in between.
    std::vector<testserver::ClientFrame> framesOf(protocol::MessageId id) {
        std::vector<testserver::ClientFrame> out;
        for (const auto& f : server.frames())
            if (f.id == id) out.push_back(f);
        return out;
    }
    // Set by makeScreen() and null before it. The component belongs to the field's game object, so
    // the pointer is good only while the screen exists.
    gui::UIInput* input = nullptr;
};

TEST_F(RoleScreenTest, OpensOnTheFemaleLeadWithALocalNameAndAsksForProposals) {
    connected();
    ChooseDefaultHeroPanel* screen = openScreen();
    EXPECT_FALSE(screen->m_isMale);
    EXPECT_EQ(screen->m_Gender, 2);
    EXPECT_EQ(screen->roleName(), "Su~Yan") << "characteristic, connector, first name";
    EXPECT_TRUE(screen->submitEnabled());
    // Sending is asynchronous, so the frame has to be waited for before the list is read.
    ASSERT_TRUE(server.waitForFrames(1));
    auto requests = framesOf(module_core::ID_C2S_GET_ROLE_NAME_REQ);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].as<module_core::PBMsgCreateRoleNameReq>()->gender(), 2);

    // The two codes are swipe directions: 4 leaves the female lead in place, while 8 moves on to
    // the male lead, which changes the gender, draws a name and asks for proposals again.
    screen->onIconRootSlide(4);
    EXPECT_FALSE(screen->m_isMale) << "a left swipe on the female lead does nothing";
    screen->onIconRootSlide(8);
    EXPECT_TRUE(screen->m_isMale);
    EXPECT_EQ(screen->m_Gender, 1);
    EXPECT_EQ(screen->roleName(), "Xu~Han") << "switching the lead draws a new name";
    ASSERT_TRUE(server.waitForFrames(2));
    EXPECT_EQ(framesOf(module_core::ID_C2S_GET_ROLE_NAME_REQ)[1]
                  .as<module_core::PBMsgCreateRoleNameReq>()->gender(), 1);
}

TEST_F(RoleScreenTest, ProposalsAreDrawnOnceEachAndFiledUnderTheLeadChosenOnArrival) {
    ChooseDefaultHeroPanel* screen = openScreen();
    auto reply = std::make_shared<module_core::PBMsgCreateRoleNameRes>();
    for (const char* name : {"A", "B", "C"}) reply->add_name(name);
    reply->set_gender(1);  // asked for the male lead, but the female lead is chosen now
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", reply);
    // The bus delivers within the call, so the lists can be checked on the next line without an
    // update.
    core::MsgManager::Instance().SendMsg(core::MsgID::CREATE_ROLE_NAME_REFRESH, bundle);
    EXPECT_TRUE(screen->NameDictValid(2));
    EXPECT_FALSE(screen->NameDictValid(1));

    std::vector<std::string> drawn;
    // Since pick returns index 0, the names come out in reply order, and each draw removes its
    // entry: A leaves B and C, and the third draw leaves nothing.
    for (int i = 0; i < 3; ++i) {
        screen->onRandom();
        drawn.push_back(screen->roleName());
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(screen->NameDictValid(2)) << "the last draw emptied the list";
    screen->onRandom();
    EXPECT_EQ(screen->roleName(), "Su~Yan") << "then local names again";

    // A bundle without "res" must be logged and dropped, not dereferenced.
    core::MsgManager::Instance().SendMsg(core::MsgID::CREATE_ROLE_NAME_REFRESH,
                                         core::Bundle::create());
    EXPECT_TRUE(log.contains("Bundle param error : 1100"));
}

TEST_F(RoleScreenTest, TheEntryEffectBlocksInputUntilTheLeadsHaveFadedIn) {
    ChooseDefaultHeroPanel* screen = makeScreen();
    engine::GameObject* root = screen->gameObject();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("ani", true);
    // The bundle is set before the first step, because that step starts the screen and the "ani"
    // flag has to be known by then to hold back the name and the lower widgets.
    screen->setBundle(bundle);
    world.step(0.1);  // starts the screen
    EXPECT_TRUE(screen->isFadeInAniPlay);
    EXPECT_FALSE(root->findPath("AnchorBottom")->activeSelf());
    EXPECT_TRUE(root->findPath("MaskCollider")->activeSelf());
    EXPECT_TRUE(screen->roleName().empty()) << "no name before the reveal";
    // Time passes in steps of 0.1 s; together with the first step these 14 make 1.5 s. The 20
    // below reach 3.5 s and the last 5 reach 4 s.
    for (int i = 0; i < 14; ++i) world.step(0.1);  // 1.5 s
    EXPECT_TRUE(root->findPath("AnchorBottom")->activeSelf()) << "revealed";
    EXPECT_EQ(root->findPath("EffectNode"), nullptr) << "the effect holder went";
    // The flag is true from the start, so true here means only that selection has not run; its
    // change to false below is the sign that the female lead was chosen.
    EXPECT_TRUE(screen->m_isMale) << "no lead chosen yet";
    for (int i = 0; i < 20; ++i) world.step(0.1);  // 3.5 s
    EXPECT_FALSE(screen->m_isMale) << "the female lead is chosen after the cross-fade";
    EXPECT_EQ(screen->roleName(), "Su~Yan");
    EXPECT_TRUE(root->findPath("MaskCollider")->activeSelf()) << "still blocked";
    for (int i = 0; i < 5; ++i) world.step(0.1);  // 4 s
    EXPECT_FALSE(root->findPath("MaskCollider")->activeSelf());
}

// The portraits: both leads breathe (a slow ping-pong scale from the feet), the chosen one fades
// in, and in the entry effect the grey heroine breathes too until the leads cross-fade in.
TEST_F(RoleScreenTest, ThePortraitsBreatheAndTheChosenLeadFadesIn) {
    // The portraits are added between makeScreen() and the first step, so they are present when
    // the screen starts.
    ChooseDefaultHeroPanel* screen = makeScreen();
    engine::GameObject* root = screen->gameObject();
    engine::GameObject* icons =
        engine::GameObject::create("IconRoot", engine::GameObject::create("Center", root));
    auto* male = engine::GameObject::create("Male", icons)->addComponent<gui::UITexture>();
    auto* female = engine::GameObject::create("Female", icons)->addComponent<gui::UITexture>();
    // The previous test finds EffectNode gone at 1.5 s, yet this pointer is still read at 4.6 s,
    // so the grey portrait has to outlive the holder it is created under.
    auto* grey = engine::GameObject::create("DefaultRole", root->findPath("EffectNode"))
                     ->addComponent<gui::UITexture>();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("ani", true);
    screen->setBundle(bundle);
    world.step(0.1);
    // Both leads get the breathing tween, not just the one to be chosen. It widens x by 3 percent
    // over 2 s and back, and the bottom pivot keeps the feet still while the figure grows.
    for (gui::UITexture* portrait : {male, female}) {
        auto* breath = portrait->gameObject()->getComponent<gui::TweenScale>();
        ASSERT_NE(breath, nullptr);
        EXPECT_EQ(portrait->pivot(), gui::Pivot::Bottom);
        EXPECT_EQ(breath->style(), gui::TweenStyle::PingPong);
        EXPECT_EQ(breath->method(), gui::TweenMethod::Linear);
        EXPECT_DOUBLE_EQ(breath->duration(), 2.0);
        EXPECT_FLOAT_EQ(breath->to().x, 1.03f);
        EXPECT_FLOAT_EQ(breath->to().z, 1.0f);
    }
    // This reaches 1.6 s, between the reveal and the cross-fade: the grey portrait shows without
    // colour, and the female lead is still fully transparent.
    for (int i = 0; i < 15; ++i) world.step(0.1);  // revealed: the grey heroine breathes
    EXPECT_FLOAT_EQ(grey->saturation(), 0);
    EXPECT_TRUE(grey->gameObject()->activeSelf());
    EXPECT_NE(grey->gameObject()->getComponent<gui::TweenScale>(), nullptr);
    EXPECT_FLOAT_EQ(female->alpha(), 0);
    // At 3.6 s the two fades run against each other, the female lead towards 1 and the grey
    // portrait towards 0.
    for (int i = 0; i < 20; ++i) world.step(0.1);  // the cross-fade has begun
    auto* fade = female->gameObject()->getComponent<gui::TweenAlpha>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->to(), 1);
    EXPECT_DOUBLE_EQ(fade->duration(), ChooseDefaultHeroPanel::kChosenFadeSeconds);
    EXPECT_FLOAT_EQ(grey->gameObject()->getComponent<gui::TweenAlpha>()->to(), 0);
    // One more second, to 4.6 s, lets both fades finish, so the end values can be compared
    // exactly.
    for (int i = 0; i < 10; ++i) world.step(0.1);
    EXPECT_FLOAT_EQ(female->alpha(), 1);
    EXPECT_FLOAT_EQ(grey->alpha(), 0);
    EXPECT_FALSE(male->gameObject()->activeSelf()) << "only the chosen lead shows";
}

TEST_F(RoleScreenTest, TheNameFieldRefusesTheSevenCharacters) {
    openScreen();
    input->setValue("");
    input->setSelected(true);
    input->insert("a%b/c\\d*e.f+g-h");
    EXPECT_EQ(input->value(), "abcdefgh");
}

// One row of the submit table. The typed text goes in raw, and the sent text is what must reach
// the server after trimming. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits.
struct SubmitCase {
    const char* name;
    const char* typed;
    const char* sent;  // null: nothing is sent
};

class RoleNameSubmitTest : public RoleScreenTest,
                           public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(RoleNameSubmitTest, TrimsAndLimitsTheName) {
    const SubmitCase& c = GetParam();
    connected();
    ChooseDefaultHeroPanel* screen = openScreen();
    // Waiting here fixes the count: the proposal request is frame 1, so a second frame can only
    // come from the submit.
    ASSERT_TRUE(server.waitForFrames(1));  // the proposal request
    screen->setRoleName(c.typed);
    // The button looks at the untrimmed text, so three spaces enable it although the submit then
    // refuses them.
    EXPECT_EQ(screen->submitEnabled(), std::string(c.typed) != "") << "raw text decides";
    screen->onSubmit();
    EXPECT_EQ(screen->submitPending(), c.sent != nullptr);
    if (c.sent) {
        ASSERT_TRUE(server.waitForFrames(2));
        auto req = framesOf(module_core::ID_CREATE_ROLE_REQ).at(0)
                       .as<module_core::PBMsgCreateRoleReq>();
        EXPECT_EQ(req->rolename(), c.sent);
        EXPECT_EQ(req->leader(), 0) << "female lead";
        EXPECT_FALSE(platform::PlatFormInterface::Instance().roleInited);
    } else {
        // Absence can be checked only for a limited time; 100 ms without a second frame counts as
        // nothing sent.
        EXPECT_FALSE(server.waitForFrames(2, testserver::TestServer::Millis(100)));
    }
}

// The limit is six UTF-16 units, counted after trimming. "  Lan Xi \t" is ten units as typed but
// six when trimmed, so it passes; "Su Yun1" has seven and is refused. Six Chinese characters pass
// even though they fill 18 bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, RoleNameSubmitTest,
    ::testing::Values(SubmitCase{"SixUnits", "Su Yun", "Su Yun"},
                      SubmitCase{"Trimmed", "  Lan Xi \t", "Lan Xi"},
                      SubmitCase{"SixChinese", "苏云苏云苏云", "苏云苏云苏云"},
                      SubmitCase{"SevenRefused", "Su Yun1", nullptr},
                      SubmitCase{"SpacesOnly", "   ", nullptr}),
    [](const ::testing::TestParamInfo<SubmitCase>& info) { return std::string(info.param.name); });

TEST_F(RoleScreenTest, OneRequestPerConfirmationAndARefusalAllowsAnotherTry) {
    std::atomic<int> creates{0};
    // The refusal comes as the general error notice and not as a create-role reply, so the screen
    // must release its pending state on that message too. The counter rises before the notice is
    // returned, so it already reads 1 when the client sees the refusal.
    server.answer(module_core::ID_CREATE_ROLE_REQ, [&creates](const testserver::ClientFrame&) {
        module_core::PBMsgCommonErrorCode refusal;
        refusal.set_err_code(-2001);
        ++creates;
        return std::vector<std::string>{
            testserver::TestServer::frame(module_core::ID_ERR_CODE_NOTICE, refusal)};
    });
    connected();
    ChooseDefaultHeroPanel* screen = openScreen();
    screen->setRoleName("Su Yun");
    screen->onSubmit();
    // No update runs between the two presses, so the answer cannot be handled in between and the
    // second press always meets a pending request.
    screen->onSubmit();
    EXPECT_FALSE(screen->submitEnabled()) << "off until an answer";
    ASSERT_TRUE(updateUntil([&] { return !screen->submitPending(); }));
    EXPECT_TRUE(screen->submitEnabled()) << "the refusal gives the button back";
    EXPECT_EQ(creates.load(), 1) << "the second press sent nothing";

    screen->setRoleName("Lan Xi");
    screen->onSubmit();
    ASSERT_TRUE(server.waitUntil([&] { return creates.load() == 2; }));
    EXPECT_EQ(framesOf(module_core::ID_CREATE_ROLE_REQ).back()
                  .as<module_core::PBMsgCreateRoleReq>()->rolename(), "Lan Xi");
}

// Both cases use the same opening time and differ only in the role list. The time is formatted
// with OpenServerTime and the result fills {0} in VieRoleNameLabelNotice. An empty list must leave
// roleInfo null and the name label blank.
TEST_F(RoleScreenTest, TheCompetitionScreenShowsTheClaimedRoleAndTheOpeningTime) {
    struct Case {
        int begin;
        bool withRole;
        const char* tip;
        const char* name;
    };
    // begin 0 gives the zero date (the formatter writes year 1 without padding).
    for (const Case& c : {Case{0, true, "opens 1-01-01 00:00", "Lan Ruo"},
                          Case{0, false, "opens 1-01-01 00:00", ""}}) {
        auto notice = std::make_shared<module_core::PBMsgRoleListNotify>();
        notice->set_begin(c.begin);
        if (c.withRole) {
            module_core::PBRoleInfo* role = notice->add_rolelist();
            role->set_rolename("Lan Ruo");
            role->set_face(300201);
        }
        engine::GameObject* root = engine::GameObject::create("VieRolePanel");
        engine::GameObject* center = engine::GameObject::create("Center", root);
        auto* tip = engine::GameObject::create("Tip", center)->addComponent<gui::UILabel>();
        auto* name = engine::GameObject::create("RoleName", center)->addComponent<gui::UILabel>();
        auto* screen = root->addComponent<app::VieRolePanel>();
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("VieRoleRes", notice);
        bundle->setValue("IsAlert", false);
        screen->start();
        screen->setBundle(bundle);
        EXPECT_EQ(tip->text(), c.tip);
        EXPECT_EQ(name->text(), c.name);
        EXPECT_EQ(screen->roleInfo != nullptr, c.withRole);
        // Each pass builds its own screen under the same object name, so the old one is removed
        // before the next is made.
        engine::destroy(root);
    }
    module_core::PBMsgRoleListNotify later;
    // 365 days of 86400 s lead from the epoch to 1 January 1971, since 1970 had no leap day; the
    // extra 43200 s are the twelve hours to noon.
    later.set_begin(86400 * 365 + 43200);  // noon, so that any time zone keeps the day
    // Searching backwards from position 0 can match only at the start, so this compares the date
    // and ignores the hour, which depends on the local time zone.
    EXPECT_EQ(app::VieRolePanel::openTimeText(later).rfind("1971-01-01", 0), 0u)
        << app::VieRolePanel::openTimeText(later);
}

TEST_F(RoleScreenTest, TheRoleListNoticeOpensTheCompetitionScreenWithItsAlert) {
    std::vector<std::pair<std::string, core::BundlePtr>> switches;
    // Records the path and the bundle in place of a real scene change, so the test can inspect
    // what the competition screen would be given.
    app::VieRolePanel::changeScene() = [&](const std::string& path, core::BundlePtr bundle) {
        switches.emplace_back(path, std::move(bundle));
    };
    module_core::PBMsgPlayerSessionIDNotify session;
    session.set_session_id(5);
    session.set_msg_sequence(1);
    module_core::PBMsgRoleListNotify notice;
    notice.set_begin(1'800'000'000);
    module_core::PBRoleInfo* role = notice.add_rolelist();
    role->set_roleid(77);
    role->set_rolename("Lan Ruo");
    role->set_face(300201);
    // The role list arrives where a create-role reply could have come, straight after the session
    // notice, so it has to close the login wait by itself.
    server.awaitConnection()
        .expect(module_core::ID_LOGIN_INFO_REQ)
        .send(module_core::ID_PLAYER_SESSION_NOTIFY, session)
        .send(module_core::ID_S2C_ROLE_LIST_NOTIFY, notice);
    // This test goes through the real login, which reads the server id and address from here;
    // connected() is not used.
    platform::PlatFormInterface::Instance().setServerId(3001);
    net().chooseIP = "127.0.0.1";
    net().choosePort = server.port();
    ASSERT_TRUE(app::LoginRequest::Login("u-1", "t", 0));
    ASSERT_TRUE(net().socket().waitForConnect(3000));
    ASSERT_TRUE(updateUntil([&] { return !switches.empty(); }));
    EXPECT_EQ(switches[0].first, app::VieRolePanel::kPath);
    // The reference points into the switches vector, so it holds only while no further scene
    // change is recorded.
    const core::BundlePtr& bundle = switches[0].second;
    EXPECT_TRUE(bundle->getValue<bool>("IsAlert")) << "not on the login screen";
    auto got = bundle->getValue<app::RoleListNotice>("VieRoleRes");
    ASSERT_TRUE(got);
    ASSERT_EQ(got->rolelist_size(), 1);
    EXPECT_EQ(got->rolelist(0).rolename(), "Lan Ruo");
    EXPECT_EQ(got->begin(), 1'800'000'000);
    // The notice answered the login: no spinner, no login status and no time-out left behind.
    EXPECT_EQ(app::appState().g_isLogin, app::EMLoginStatus::Logout);
    EXPECT_EQ(net().waitorFlag() & net::NetManager::kLoginWaiter, 0);
    EXPECT_EQ(core::QMTime::GetTimeMeter(app::LoginRequest::kTimerName), nullptr);
}

// Walks the popup through its states in order: price unknown, price known, name checks, request
// pending, answer received. The later frame counts build on the earlier ones, so steps cannot be
// swapped freely.
TEST_F(RoleScreenTest, RenameNeedsThePriceAndANewNameAndSendsOnceUntilTheAnswer) {
    std::vector<std::string> toasts;
    net::netServices().showToast = [&](const std::string& text, net::ToastLength) {
        toasts.push_back(text);
    };
    // The name is set before the popup opens, because it fills the current-name label and is also
    // what the same-name check compares with.
    app::PlayerData::Instance().roleName = "Lan Ruo";
    connected();
    engine::GameObject* root = engine::GameObject::create("RoleRenamePopup");
    engine::GameObject* offset = engine::GameObject::create("offset", root);
    auto* current = engine::GameObject::create("CurrentName", offset)->addComponent<gui::UILabel>();
    auto* price = engine::GameObject::create("Consume", offset)->addComponent<gui::UILabel>();
    engine::GameObject::create("NewName", offset)->addComponent<gui::UIInput>();
    auto* popup = root->addComponent<app::RoleRenamePopup>();
    popup->start();
    popup->setBundle(nullptr);
    EXPECT_EQ(current->text(), "Lan Ruo");
    // Opening the popup asks for the price by itself, which makes that request frame 0 and the
    // rename frame 1.
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].id, module_core::ID_C2S_ROLE_RENAME_CONSUME_REQ);

    popup->setNewNameText(" Su Yun");
    popup->onRename();
    EXPECT_TRUE(toasts.empty()) << "nothing happens before the price is known";
    EXPECT_FALSE(popup->priceKnown());

    // The price is put on the bus directly, without a server reply, so the moment it becomes known
    // is under the test's control.
    auto consume = std::make_shared<module_core::PBMsgRoleRenameConsumeRes>();
    consume->mutable_consume()->add_props_list()->set_props_num(200);
    core::BundlePtr priceBundle = core::Bundle::create();
    priceBundle->setValue("res", consume);
    core::MsgManager::Instance().SendMsg(core::MsgID::ROLE_RENAME_CONSUME, priceBundle);
    EXPECT_TRUE(popup->priceKnown());
    EXPECT_EQ(popup->consum, 200);
    EXPECT_EQ(price->text(), "Common_Num") << "the text table of this test has no such key";

    // Each refused name gives its own toast: the empty text the first, the unchanged name the
    // second. The vector below checks the order and also that no other toast appeared.
    for (const char* typed : {"", "Lan Ruo"}) {
        popup->setNewNameText(typed);
        EXPECT_FALSE(popup->checkName()) << typed;
    }
    EXPECT_EQ(toasts, (std::vector<std::string>{"Role_Rename_Toast_Null", "Role_Rename_Toast_Same"}));

    popup->setNewNameText(" Su Yun");
    ASSERT_TRUE(popup->checkName());
    popup->RenameReq();
    // The second call falls while the first is unanswered and must send nothing, so the server's
    // total stays at two frames: price and rename.
    popup->RenameReq();
    EXPECT_TRUE(popup->renamePending());
    ASSERT_TRUE(server.waitForFrames(2));
    EXPECT_FALSE(server.waitForFrames(3, testserver::TestServer::Millis(100))) << "sent once";
    EXPECT_EQ(server.frames()[1].as<module_core::PBMsgRoleRenameReq>()->name(), " Su Yun")
        << "sent as typed, spaces kept";

    // A successful answer without a new name keeps the old one.
    auto result = std::make_shared<module_core::PBMsgRoleRenameRes>();
    result->set_success(true);
    core::BundlePtr resultBundle = core::Bundle::create();
    resultBundle->setValue("res", result);
    core::MsgManager::Instance().SendMsg(core::MsgID::ROLE_RENAME_RESULT, resultBundle);
    EXPECT_FALSE(popup->renamePending());
    EXPECT_EQ(app::PlayerData::Instance().roleName, "Lan Ruo");
    // The bundle holds the same shared message, so changing it here changes what the second send
    // delivers. The new name is taken over even though no rename is pending any more.
    result->set_new_role_name("Su Yun");
    core::MsgManager::Instance().SendMsg(core::MsgID::ROLE_RENAME_RESULT, resultBundle);
    EXPECT_EQ(app::PlayerData::Instance().roleName, "Su Yun");
    engine::destroy(root);
}

}  // namespace
}  // namespace apptest
