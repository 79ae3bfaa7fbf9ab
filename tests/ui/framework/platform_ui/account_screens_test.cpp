// The SDK-less login's screens from the shipped templates, driven by real taps against a fake
// account service answering through the HTTP client.
#include "../framework_fixture.h"
#include "engine/services.h"

#include <filesystem>
#include <map>

#include <unistd.h>

#include "assets/textures/texture_loader.h"
#include "config/address_config.h"
#include "core/language_util.h"
#include "engine/preferences.h"
#include "engine/web_request.h"
#include "gui/drag_forwarder.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "net/http_client.h"
#include "net/net_services.h"
#include "platform/desktop_android_side.h"
#include "platform/plat_form_interface.h"
#include "platform/plugin_tool.h"
#include "platform/platform_services.h"
#include "platform/secure_credentials.h"
#include "platform/wp8_account_screens.h"
#include "platform/wp8_platform_state.h"
#include "ui/framework/dialogs/alert_common.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/platform_ui/wp8_user_login_popup.h"
#include "ui/framework/platform_ui/wp8_user_protocol_popup.h"

namespace {

using platform::WP8UserControl;
using ui::WP8UserLoginPopup;
using ui::WP8UserProtocolPopup;

// Ends in a slash because install() appends the endpoint names directly. The same text goes into
// the settings, so the screens' requests and the interceptions meet at the same address.
constexpr const char* kService = "https://passport.test/";

// The account service: accounts by name, tokens for a right password, generated guests.
class FakeAccountService {
public:
    // The handlers capture this, so the object must live as long as a request can reach them; the
    // fixture keeps it as a member. They answer at once through done, with result code 1 for
    // success and 2, 3 or 4 for a refusal. The fixture's WP8PlatformError texts end in those same
    // numbers.
    void install() {
        net::HttpClient::RegisterPostInterception(
            std::string(kService) + "userLogin", 0, [this](auto&, auto& p, auto& done) {
                auto [name, password] = form(p);
                // Counts requests that arrive, refused ones too, so a test can show that an
                // incomplete form was stopped before it was sent.
                ++logins;
                // The name is looked up with count first, because accounts[name] would create an
                // empty account for an unknown name.
                if (!accounts.count(name)) return done(std::string(R"({"resultCode":"2"})"));
                if (accounts[name] != password) return done(std::string(R"({"resultCode":"3"})"));
                done(R"({"resultCode":"1","token":"tok-)" + name + "\"}");
            });
        net::HttpClient::RegisterPostInterception(
            std::string(kService) + "userRegister", 0, [this](auto&, auto& p, auto& done) {
                auto [name, password] = form(p);
                if (accounts.count(name)) return done(std::string(R"({"resultCode":"4"})"));
                accounts[name] = password;
                done(std::string(R"({"resultCode":"1"})"));
            });
        net::HttpClient::RegisterGetInterception(
            std::string(kService) + "randomUser", 0, [this](auto&, auto&, auto& done) {
                // Hands out a numbered name and password, guest1 with gpw1, but stores nothing.
                // The account exists after the client has registered it through userRegister.
                ++guests;
                done(R"({"resultCode":"1","passportName":"guest)" + std::to_string(guests) +
                     R"(","passportPwd":"gpw)" + std::to_string(guests) + "\"}");
            });
    }
    // A request without parameters, or without one of the two keys, gives empty strings instead of
    // failing.
    static std::pair<std::string, std::string> form(const std::optional<net::HttpClient::Parameters>& p) {
        std::string name, password;
        for (const auto& [k, v] : p.value_or(net::HttpClient::Parameters{})) {
            if (k == "passportName") name = v;
            if (k == "password") password = v;
        }
        return {name, password};
    }
    std::map<std::string, std::string> accounts;
    int logins = 0;
    int guests = 0;
};

// Each test gets its own preferences folder and fake service. The login state is held in the
// static WP8UserControl, so it is cleared both before and after a test.
class AccountScreensTest : public uitest::FrameworkTest {
public:
    AccountScreensTest() {
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        uiConfig->uiCamera = camera->gameObject()->getComponent<gui::UICamera>();
        reset();
        // The process id and the test name keep the folder apart from those of other tests, also
        // when several test processes run side by side.
        folder = std::filesystem::temp_directory_path() /
                 ("vermilion_accounts_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        engine::Preferences::setFolder(folder);
        platform::platformServices().android = std::make_shared<platform::DesktopAndroidSide>();
        platform::installPlatformBridge();
        platform::platformServices().settings.wp8AccountUrl = kService;
        core::LanguageUtil::Init(
            "WP8PlatformError_2=No such account\nWP8PlatformError_3=Wrong password\n"
            "WP8PlatformError_4=Name taken\nWP8Login_NoUserName=Enter a name\n"
            "WP8Login_NoPassword=Enter a password\n"
            "WP8Login_TwoPasswordsDonotMatch=Passwords differ\n"
            "WP8FastRegister_Title=New account\nWP8FastRegister_Content=Name {0} password {1}\n");
        service.install();
    }
    ~AccountScreensTest() override {
        // The popups are closed and given a frame while the service, the preferences and the
        // folder still exist. The folder goes after that, and the error code overload keeps a
        // failed removal from throwing out of the destructor.
        manager().CloseAllPopups();
        frame();
        engine::Preferences::deleteAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        reset();
    }
    // The rest of the process state is reset by the framework fixture.
    static void reset() { WP8UserControl::DeInit(); }
    // Holds only while the installed credential store is the in-memory one; for another type the
    // cast gives null. The reference stays valid after the temporary pointer goes, since the
    // platform services keep their own share.
    platform::InMemoryCredentialStore& store() {
        return *std::dynamic_pointer_cast<platform::InMemoryCredentialStore>(
            platform::platformServices().credentials);
    }

    // Opens the login popup the way the platform code does, with the finish callback in the
    // bundle. The explicit type argument stores it as LoginFinish and not as the lambda's own
    // type. A finished login is noted as "name:token", and a refused popup gives null.
    WP8UserLoginPopup* open() {
        auto bundle = core::Bundle::create();
        bundle->setValue<WP8UserLoginPopup::LoginFinish>(
            platform::WP8PlatformState::kOnFinish,
            [this](const std::string& name, const std::string& token) {
                finished.push_back(name + ":" + token);
            });
        engine::GameObject* go = manager().ShowPopup(WP8UserLoginPopup::kPath, bundle);
        frames(3);
        return go ? go->getComponent<WP8UserLoginPopup>() : nullptr;
    }
    // A failed ASSERT leaves this helper but not the calling test, which runs on. The frames after
    // the tap let the press, the release and the screen's answer go through.
    void tapOn(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(engine::tap(*go));
        frames(3);
    }
    // Sets the field's value directly instead of sending key strokes, and replaces what was there.
    static void type(const engine::Ref<gui::UIInput>& field, const std::string& text) {
        ASSERT_TRUE(field);
        field->setValue(text);
    }
    // The list runs from the newest toast to the oldest, so expected texts are written in reverse
    // order of the steps that caused them.
    std::vector<std::string> toastTexts() {
        std::vector<std::string> out;
        for (engine::GameObject* t : ui::ToastManager::Instance().toasts())
            out.push_back(t->getComponent<ui::ToastTemplate>()->mTextContent->text());
        return out;
    }
    bool isOpen(const char* path) { return manager().CheckPanelBase(path) != nullptr; }

    std::filesystem::path folder;
    FakeAccountService service;
    std::vector<std::string> finished;
};

TEST_F(AccountScreensTest, ARememberedAccountLogsInWithOneTapAndThePasswordIsNeverShown) {
    service.accounts["mei"] = "s3cret";
    // A saved entry is the name, two hash signs and the remember mark, 1 or 0; several entries are
    // joined with semicolons. The password is not part of it and comes from the credential store.
    engine::Preferences::setString("wp8_users", "mei##1");
    engine::Preferences::setString("wp8_default_user", "mei");
    store().write("mei", "s3cret");
    WP8UserLoginPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->_LoginModule->activeSelf());
    EXPECT_FALSE(popup->_registerModule->activeSelf());
    EXPECT_EQ(popup->_userName->value(), "mei");
    EXPECT_EQ(popup->_password->value(), "s3cret");
    // The field holds the real password while its label draws one star per character, six for this
    // one.
    EXPECT_EQ(popup->_password->label()->text(), "******");
    EXPECT_TRUE(popup->_rememberPwdCheck->activeSelf());

    tapOn(popup->_btnLogin.get());
    EXPECT_EQ(finished, (std::vector<std::string>{"mei:tok-mei"}));
    EXPECT_FALSE(isOpen(WP8UserLoginPopup::kPath));
    // The control object exists for the length of a login and is released when it finishes.
    EXPECT_EQ(WP8UserControl::Instance(), nullptr);
    EXPECT_EQ(engine::Preferences::getString("wp8_users"), "mei##1");
    EXPECT_FALSE(log.contains("s3cret"));
}

TEST_F(AccountScreensTest, LoginRefusalsShowTheirToastAndKeepThePopupOpen) {
    service.accounts["mei"] = "right";
    WP8UserLoginPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    tapOn(popup->_btnLogin.get());
    type(popup->_userName, "mei");
    tapOn(popup->_btnLogin.get());
    type(popup->_password, "wrong");
    tapOn(popup->_btnLogin.get());
    // Three taps but one request: the empty name and the empty password were caught in the popup,
    // and just the wrong password reached the service.
    EXPECT_EQ(service.logins, 1);
    EXPECT_EQ(toastTexts(),
              (std::vector<std::string>{"Wrong password", "Enter a password", "Enter a name"}));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(isOpen(WP8UserLoginPopup::kPath));

    // Closing without a login marks the platform user as not connected.
    platform::PlatFormInterface::Instance().getUser()._pfstatus =
        platform::PlatformUser::pf_connecting;
    tapOn(popup->_btnClose.get());
    EXPECT_FALSE(isOpen(WP8UserLoginPopup::kPath));
    EXPECT_EQ(platform::PlatFormInterface::Instance().getUser()._pfstatus,
              platform::PlatformUser::pf_unconnect);
    EXPECT_EQ(WP8UserControl::Instance(), nullptr);
}

TEST_F(AccountScreensTest, WithTheMarkOffNoPasswordIsKeptAndTheNextOpenAsksForIt) {
    service.accounts["bo"] = "pw-bo";
    WP8UserLoginPopup* popup = open();
    type(popup->_userName, "bo");
    type(popup->_password, "pw-bo");
    // With no saved account the mark starts off, so the first tap turns it on and the second off
    // again. The login then runs with a mark the user has cleared, not one left untouched.
    tapOn(popup->_btnRememberPwd.get());
    EXPECT_TRUE(popup->_rememberPwdCheck->activeSelf());
    tapOn(popup->_btnRememberPwd.get());
    EXPECT_FALSE(popup->_rememberPwdCheck->activeSelf());
    tapOn(popup->_btnLogin.get());
    ASSERT_EQ(finished.size(), 1u);
    // The name is still saved, with mark 0, so that the next open can fill it in. The password is
    // not written to the store.
    EXPECT_EQ(engine::Preferences::getString("wp8_users"), "bo##0");
    EXPECT_FALSE(store().read("bo"));

    popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_userName->value(), "bo");
    EXPECT_EQ(popup->_password->value(), "");
    EXPECT_FALSE(popup->_rememberPwdCheck->activeSelf());
}

TEST_F(AccountScreensTest, RegisteringGoesThroughTheAgreementAndChecksTheFormInOrder) {
    WP8UserLoginPopup* popup = open();
    EXPECT_EQ(popup->bindMisses(), std::vector<std::string>{}) << "the shipped template holds every node";
    // Declined with the back key: the login form stays.
    tapOn(popup->_btnGoToRegister.get());
    ASSERT_TRUE(isOpen(WP8UserProtocolPopup::kPath));
    EXPECT_EQ(manager().CheckPanelBase(WP8UserProtocolPopup::kPath)->bindMisses(),
              std::vector<std::string>{});
    // The back key goes to the agreement, which lies on top of the login popup, and counts as
    // declining. The login form below neither closes nor switches.
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    frames(2);
    EXPECT_FALSE(isOpen(WP8UserProtocolPopup::kPath));
    EXPECT_TRUE(popup->_LoginModule->activeSelf());
    // Accepted: the register form.
    tapOn(popup->_btnGoToRegister.get());
    auto* agreement = manager().CheckPanelBase(WP8UserProtocolPopup::kPath);
    ASSERT_NE(agreement, nullptr);
    tapOn(static_cast<WP8UserProtocolPopup*>(agreement)->_buttonAccept.get());
    EXPECT_FALSE(isOpen(WP8UserProtocolPopup::kPath));
    EXPECT_TRUE(popup->_registerModule->activeSelf());
    EXPECT_FALSE(popup->_LoginModule->activeSelf());

    struct Step {
        const char* name;
        const char* password;
        const char* confirm;
    };
    // Each step breaks one rule: no name, then no password, then two passwords that differ. In the
    // second both password fields are empty and therefore equal, so its toast must come from the
    // check for an empty password.
    for (Step s : {Step{"", "a", "a"}, Step{"ann", "", ""}, Step{"ann", "a", "b"}}) {
        type(popup->_newUserName, s.name);
        type(popup->_newPassword, s.password);
        type(popup->_newPasswordConfirm, s.confirm);
        tapOn(popup->_btnRegister.get());
    }
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Passwords differ", "Enter a password",
                                                      "Enter a name"}));
    // No account was made, so the three refusals happened before anything reached the service.
    EXPECT_TRUE(service.accounts.empty());
    EXPECT_EQ(popup->_newPasswordConfirm->label()->text(), "*");

    // The last step left "ann" and "a" in the other fields, so correcting the confirmation is
    // enough to make the form valid.
    type(popup->_newPasswordConfirm, "a");
    tapOn(popup->_btnRegister.get());
    EXPECT_EQ(service.accounts, (std::map<std::string, std::string>{{"ann", "a"}}));
    EXPECT_TRUE(popup->_LoginModule->activeSelf());
    // A successful registration returns to the login form with name and password filled in, ready
    // for a tap on login, and saves the password in the store.
    EXPECT_EQ(popup->_userName->value(), "ann");
    EXPECT_EQ(popup->_password->value(), "a");
    EXPECT_EQ(store().read("ann"), std::optional<std::string>("a"));
    // A name already taken is the service's error.
    tapOn(popup->_btnGoToRegister.get());
    tapOn(static_cast<WP8UserProtocolPopup*>(manager().CheckPanelBase(WP8UserProtocolPopup::kPath))
              ->_buttonAccept.get());
    // The form still holds the details of the account just made, so sending it again asks for a
    // name that exists. The service answers with code 4, whose text is "Name taken".
    tapOn(popup->_btnRegister.get());
    EXPECT_EQ(toastTexts().front(), "Name taken");
}

TEST_F(AccountScreensTest, AQuickRegistrationNamesTheAccountAndHidesItsPassword) {
    WP8UserLoginPopup* popup = open();
    // Calls the handlers directly instead of tapping, as the way through the agreement is not what
    // is tested here.
    popup->onGoToRegister();
    frames(3);
    static_cast<WP8UserProtocolPopup*>(manager().CheckPanelBase(WP8UserProtocolPopup::kPath))
        ->onAccept();
    frames(2);
    tapOn(popup->_btnFastRegister.get());
    frames(2);
    // The service's guest handler stores no account, so this entry proves that the screen took the
    // generated name and password and registered them itself.
    EXPECT_EQ(service.accounts, (std::map<std::string, std::string>{{"guest1", "gpw1"}}));
    ASSERT_TRUE(manager().AlertExist());
    auto* alert = manager().currentAlert()->getComponent<ui::AlertBase>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->data()->title, "New account");
    // The alert text is the template with {0} and {1} filled in, and the password is replaced by
    // stars. The plain one must not turn up in the log either.
    EXPECT_EQ(alert->data()->content, "Name guest1 password ****");
    EXPECT_EQ(popup->_userName->value(), "guest1");
    EXPECT_FALSE(log.contains("gpw1"));
    EXPECT_EQ(engine::Preferences::getString("wp8_users"), "guest1##1");
}

TEST_F(AccountScreensTest, TheSavedNameListDropsDownClipsAndPicksAName) {
    // Five names, of which a1 alone has its mark set and a password in the store. The default is
    // a3, so the row marked as current is neither the first nor the last.
    engine::Preferences::setString("wp8_users", "a1##1;a2##0;a3##0;a4##0;a5##0");
    engine::Preferences::setString("wp8_default_user", "a3");
    store().write("a1", "p1");
    WP8UserLoginPopup* popup = open();
    ui::WP8UserNameSelector* list = popup->_userNameSelector.get();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->gameObject()->activeSelf());
    tapOn(popup->_btnUserNameMore.get());
    ASSERT_TRUE(list->gameObject()->activeSelf());
    // Stops the test on a wrong count, because the loop below indexes five items.
    ASSERT_EQ(list->mCurItems.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ui::WP8UserNameItem& item = *list->mCurItems[i];
        EXPECT_EQ(item._UserName->text(), "a" + std::to_string(i + 1));
        EXPECT_EQ(item._IsCurrent->activeSelf(), i == 2);
        EXPECT_EQ(item._SeperaterTop->activeSelf(), i != 0);
        // Rows are 40 apart and start at 2, so the last of the five lies at 2 - 160 = -158.
        EXPECT_FLOAT_EQ(item.transform().localPosition().y, 2.0f - 40.0f * static_cast<float>(i));
        // The row's collider takes the touch, so it needs a forwarder for a drag begun on a row to
        // move the list.
        EXPECT_NE(item.gameObject()->getComponent<gui::UIDragScrollView>(), nullptr);
    }
    // Five rows of 40 are clipped to 150.
    EXPECT_EQ(list->_Background->height(), 150);
    EXPECT_FLOAT_EQ(list->_ScrollPanel->baseClipRegion().w, 142.0f);
    EXPECT_FLOAT_EQ(list->_ScrollCollider->size().y, 150.0f);

    // Picking a1 does more than fill in the name: its stored password and its remember mark
    // follow, and both the list and the mask behind it go away.
    tapOn(list->mCurItems[0]->gameObject());
    EXPECT_FALSE(list->gameObject()->activeSelf());
    EXPECT_FALSE(popup->_userNameSelectorMask->activeSelf());
    EXPECT_EQ(popup->_userName->value(), "a1");
    EXPECT_EQ(popup->_password->value(), "p1");
    EXPECT_TRUE(popup->_rememberPwdCheck->activeSelf());
    // A tap beside the open list closes it.
    tapOn(popup->_btnUserNameMore.get());
    ASSERT_TRUE(list->gameObject()->activeSelf());
    // The mask lies around the open list and catches the tap, so the list closes without a name
    // being picked.
    tapOn(popup->_userNameSelectorMask.get());
    EXPECT_FALSE(list->gameObject()->activeSelf());
}

TEST_F(AccountScreensTest, TheAgreementShowsItsFileAndCanBeAcceptedWithoutOne) {
    // The fake answer must be registered under exactly the address the popup asks for, so it is
    // built with the same helper and file name constant.
    const std::string url = config::AddressConfig::GetResPath(platform::UserProtocol::kFile, true);
    const std::string text = "Terms\nFirst rule\nSecond rule";
    engine::WebRequests::registerFake(url, std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<bool> answers;
    auto bundle = core::Bundle::create();
    bundle->setValue<WP8UserProtocolPopup::Finish>("on_finish",
                                                   [&](bool accepted) { answers.push_back(accepted); });
    manager().ShowPopup(WP8UserProtocolPopup::kPath, bundle);
    frames(3);
    auto* popup = static_cast<WP8UserProtocolPopup*>(manager().CheckPanelBase(WP8UserProtocolPopup::kPath));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_ScrollFrame->m_textTitle->text(), "Terms");
    // The file's first line becomes the title. The remaining lines form the content, with an empty
    // line put between them.
    EXPECT_EQ(popup->_content->text(), "First rule\n\nSecond rule\n");
    tapOn(popup->m_ScrollFrame->m_btnClose.get());
    // The frame's close button reports true, just like the accept button; declining is done with
    // the back key.
    EXPECT_EQ(answers, std::vector<bool>{true});

    // Takes the answer away again, so the second popup finds no file. Its content stays empty, but
    // the accept button works and the player is not stuck.
    engine::WebRequests::reset();
    manager().ShowPopup(WP8UserProtocolPopup::kPath, bundle);
    frames(3);
    // The first popup was closed by its answer, so the pointer has to be fetched anew for the
    // second one.
    popup = static_cast<WP8UserProtocolPopup*>(manager().CheckPanelBase(WP8UserProtocolPopup::kPath));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_content->text(), "");
    tapOn(popup->_buttonAccept.get());
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

}  // namespace
