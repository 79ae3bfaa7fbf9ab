// The mail road, headless from an input script against the test server's mail world: a system
// mail arrives while the player is online and the unread count lights the mail button's dot; the
// box opens and lists it, the mail opens with its title and body from the text templates, its
// award is claimed (the gained items shown, the items in the server's bag), and it leaves the
// box on the server's delete notice.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/time_util.h"
#include "engine/input_script.h"
#include "features/home/red_dot_manager.h"
#include "features/social/mail_handlers.h"
#include "features/social/mail_popup.h"
#include "protocol/module_mail.pb.h"
#include "protocol/module_props.pb.h"
#include "social_fixture.h"
#include "testing/client/client_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/mail_world.h"

namespace socialtest {
namespace {

namespace mm = module_mail;
constexpr const char* kBoxOffset = "UIRoot/PopupCanvas/MailPopup(Clone)/offset/";
constexpr const char* kContentOffset = "UIRoot/PopupCanvas/MailContentPopup(Clone)/offset/";

class MailRoad : public SocialTest {
protected:
    MailRoad() {
        engine::Templates::registerTemplate(
            "panels/GainPropPopup", {{"name", "GainPropPopup"}, {"layer", 5},
                                     {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
        features::social::installMailHandlers();
        game = testserver::GameWorld::create(server);
        core::TimeUtil::init(game->settings().serverTimeMs);  // the login's server time
        game->addAccount(testserver::sampleAccount("mailer", "Lan Xi", 6161));
        game->bindNextConnection("mailer");
        auto module = std::make_unique<testserver::MailWorld>(*game);
        mailWorld = module.get();
        game->addModule(std::move(module));
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::MAIL_REFRESH_TAG, [this](int32_t, const core::BundlePtr&) {
                dotShown = features::home::MailButton::RefreshRedDotStatus() > 0;
            });
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::MailWorld* mailWorld = nullptr;
    bool dotShown = false;
};

TEST_F(MailRoad, ASystemMailArrivesOpensFromItsTemplatesIsClaimedAndLeavesTheBox) {
    testserver::Mail gift;
    gift.type = 1;
    gift.subType = 2;  // no words of its own: the texts come from the templates of sub-type 2
    gift.attachments = {{0, module_props::DROP_TYPE_PROPS, 20801, 3}};
    // A notice reaches only an account online: wait until the server has bound the connection.
    ASSERT_TRUE(server.waitUntil([&] {
        const auto online = game->onlineAccounts();
        return std::find(online.begin(), online.end(), "mailer") != online.end();
    }));
    ASSERT_TRUE(mailWorld->sendMail("mailer", gift));
    // The notice is written by the server's thread: wait for it, then frames until it is read.
    ASSERT_TRUE(server.waitIdle());
    ASSERT_TRUE(testclient::frameUntil(world, [] { return app::PlayerData::Instance().mUnreadMail == 1u; }))
        << "unread " << app::PlayerData::Instance().mUnreadMail;
    EXPECT_TRUE(dotShown) << "the unread notice lights the mail button's dot";

    ui::PanelManager::Instance().ShowPopup(
        features::social::MailPopup::kPath);  // the home's mail button
    const std::string row = std::string(kBoxOffset) + "List/DragRoot/MailItem0";
    ASSERT_TRUE(run("waitfor " + row + " 5\n"));
    EXPECT_EQ(text(row + "/Title"), "[fde700]A gift of the court");
    EXPECT_EQ(text(row + "/Sender"), "The Court");
    EXPECT_EQ(text(row + "/Time"), "[c18b6b]Today");

    const std::string content = kContentOffset;
    ASSERT_TRUE(run("tap " + row + "\nwaitfor " + content + "BtnGet 5\n"));
    EXPECT_EQ(text(content + "Title"), "A gift of the court");
    EXPECT_EQ(text(content + "ContentPanel/Content"),
              "The court thanks you for your service. Your gift is attached.");
    EXPECT_EQ(app::PlayerData::Instance().mUnreadMail, 0u) << "the server counted it read";

    // The claim closes the popup at once, so it is sent once.
    ASSERT_TRUE(run("tap " + content + "BtnGet\n"
                    "waitfor UIRoot/PopupCanvas/GainPropPopup(Clone) 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(sent(server, mm::ID_C2S_MAIL_GET_AWARD_REQ), 1);
    EXPECT_EQ(find("UIRoot/PopupCanvas/MailContentPopup(Clone)"), nullptr);
    auto* box = dynamic_cast<features::social::MailPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::social::MailPopup::kPath));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->mMailItems.empty());
    EXPECT_TRUE(box->notice->activeSelf());
    EXPECT_TRUE(app::PlayerData::Instance().MailList().empty());
    EXPECT_TRUE(app::PlayerData::Instance().delMail.empty());
    const std::optional<testserver::PlayerState> state = game->account("mailer");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->mail.empty());
    EXPECT_EQ(state->itemCount(20801), 3);
    EXPECT_TRUE(server.failures().empty());
    EXPECT_TRUE(game->refusals().empty());
}

TEST_F(MailRoad, TheWorldRefusesAClaimOfAMailItDoesNotHold) {
    testserver::Mail note;
    note.title = "Hello";
    ASSERT_TRUE(mailWorld->sendMail("mailer", note));
    // The notice is on its way unasked: the client waits once the server has written it.
    ASSERT_TRUE(server.waitIdle());
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    mm::PBMailInfo ghost;
    ghost.set_mailid(77);
    ghost.set_mailtype(1);
    net::PendingRequest guard;
    features::social::MailRequests::GetMailAwards(ghost, guard);
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    ASSERT_EQ(game->refusals().size(), 1u);
    EXPECT_EQ(game->refusals()[0].why, "no mail 77");
    EXPECT_FALSE(guard.pending()) << "the refusal opens the guard";
    EXPECT_EQ(game->account("mailer")->mail.size(), 1u);
}

}  // namespace
}  // namespace socialtest
