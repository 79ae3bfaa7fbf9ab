// Invite codes: the signed request addresses and what refuses to send them, the redeem field's
// restriction, the answers' toasts and call-backs, and the invite page with its redeem dialog
// and award rows against the test server's invite peer, which refuses replayed, stale and
// re-split requests. Also the invite share button and its picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "config/address_config.h"
#include "core/md5.h"
#include "engine/filesystem.h"
#include "engine/preferences.h"
#include "engine/web_request.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "features/social/friend_invite.h"
#include "features/social/friend_invite_award_config.h"
#include "features/social/share_config.h"
#include "features/social/friend_invite_page.h"
#include "features/social/friend_share.h"
#include "features/social/friends_popup.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "platform/service_url.h"
#include "social_fixture.h"
#include "testing/http/loopback_server.h"
#include "testing/server/invite_service.h"

namespace socialtest {
namespace {

using features::social::FriendGeneralize;
using features::social::FriendInviteHelper;
using features::social::InviteOperation;
using features::social::InviteServiceValues;

// The client's settings and the invite peer are given this same value, since a signature is
// accepted only when both sides sign with it.
constexpr const char* kKey = "signing-value-of-the-test";

InviteServiceValues sampleValues() {
    InviteServiceValues v;
    v.generateUrl = "https://invite.test/gen";
    v.useUrl = "https://invite.test/use";
    v.amountUrl = "https://invite.test/amount";
    v.signingKey = kKey;
    // The blank and the three characters that have a meaning in a query show whether the name is
    // encoded: left raw, they would break the address into other parameters.
    v.userName = "mei li&=?";
    v.gameId = "100";
    v.gatewayId = "7";
    return v;
}

// Works out the expected signature apart from the code under test. Each field is written as its
// length in bytes, a colon and the field, and the MD5 of the joined text is taken: "use" and "ab"
// become "3:use2:ab".
std::string lengthPrefixed(std::initializer_list<std::string> fields) {
    std::string s;
    for (const auto& f : fields) s += std::to_string(f.size()) + ":" + f;
    return core::md5LowerHex(s);
}

TEST(InviteRequest, AddressesCarryEncodedValuesAndASignatureOverTheRawFields) {
    const InviteServiceValues v = sampleValues();
    // The percent sign reveals missing or double encoding: it must appear in the address as %25
    // exactly once. The signature takes the code raw, with a length of 6 because 梅 counts three
    // bytes.
    const std::string code = "梅A%1";
    struct Case {
        InviteOperation op;
        std::string expectedQuery;
        std::string sign;
    };
    // The signed fields follow the order of the query, with the operation's name in front and the
    // signing value at the end. Those two are signed but never put into the address. Each
    // operation has its own set: Generate adds a type of 1, Use adds the code, and Amount has
    // neither.
    const Case cases[] = {
        {InviteOperation::Generate,
         "https://invite.test/gen?userName=mei%20li%26%3D%3F&type=1&gameId=100&gatewayId=7&ts=1700000000&nonce=n1",
         lengthPrefixed({"generate", v.userName, "1", "100", "7", "1700000000", "n1", kKey})},
        {InviteOperation::Use,
         "https://invite.test/use?userName=mei%20li%26%3D%3F&inviteCode=%E6%A2%85A%251&gameId=100&gatewayId=7&ts=1700000000&nonce=n1",
         lengthPrefixed({"use", v.userName, code, "100", "7", "1700000000", "n1", kKey})},
        {InviteOperation::Amount,
         "https://invite.test/amount?userName=mei%20li%26%3D%3F&gameId=100&gatewayId=7&ts=1700000000&nonce=n1",
         lengthPrefixed({"amount", v.userName, "100", "7", "1700000000", "n1", kKey})},
    };
    for (const Case& c : cases) {
        // The time and the one-time value are passed in and not made inside, which is what allows
        // a fixed expected address.
        auto url = features::social::inviteRequestUrl(c.op, v, code, 1700000000, "n1");
        ASSERT_TRUE(url);
        EXPECT_EQ(*url, c.expectedQuery + "&sign=" + c.sign);
    }
    // The same characters split differently between the fields sign differently.
    EXPECT_NE(features::social::inviteSignature({"use", "ab", "c"}),
              features::social::inviteSignature({"use", "a", "bc"}));
}

TEST(InviteRequest, AMissingValueGivesNoAddress) {
    struct Case {
        // A pointer to the member lets one loop blank a different field in each case.
        std::string InviteServiceValues::*field;
        const char* named;
    };
    const Case cases[] = {{&InviteServiceValues::generateUrl, "service address"},
                          {&InviteServiceValues::signingKey, "signing value"},
                          {&InviteServiceValues::userName, "user name"},
                          {&InviteServiceValues::gameId, "game id"},
                          {&InviteServiceValues::gatewayId, "server id"}};
    for (const Case& c : cases) {
        // Starts from a full set each time, so exactly one value is missing and the name reported
        // has to be that one.
        InviteServiceValues v = sampleValues();
        v.*c.field = "";
        std::string missing;
        EXPECT_FALSE(
            features::social::inviteRequestUrl(InviteOperation::Generate, v, "", 1, "n", &missing));
        EXPECT_EQ(missing, c.named);
    }
    // The search address is never used, so it is not needed.
    InviteServiceValues v = sampleValues();
    v.searchUrl.clear();
    EXPECT_TRUE(features::social::inviteRequestUrl(InviteOperation::Amount, v, "", 1, "n"));
    std::string missing;
    // The code is needed for Use alone: the Amount request just above was built with the same
    // empty code.
    EXPECT_FALSE(features::social::inviteRequestUrl(InviteOperation::Use, v, "", 1, "n", &missing));
    EXPECT_EQ(missing, "invite code");
}

TEST(InviteRequest, OnlyHttpsToAnAllowedHostOrLoopbackHttpCarriesAccountData) {
    engine::resetAllServices();
    // Written in mixed case on purpose: the addresses below use other spellings of the same host,
    // and the comparison must ignore case.
    platform::platformServices().settings.serviceHosts = {"Invite.Test"};
    const std::pair<const char*, bool> cases[] = {
        {"https://invite.test/gen?x=1", true},
        {"HTTPS://INVITE.TEST:8443/gen", true},
        {"https://invite.test.evil.example/gen", false},
        {"https://evil.example/gen", false},
        {"https://user@invite.test/gen", false},
        {"http://invite.test/gen", false},
        {"http://127.0.0.1:8080/invite", true},
        {"http://127.0.0.1.evil.example/invite", false},
        {"http://localhost/invite", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(platform::isAllowedServiceUrl(url), allowed) << url;
    // This is the value without any setting. The time-out test further down lowers it so as not to
    // wait ten seconds.
    EXPECT_EQ(platform::serviceTimeoutSeconds(), 10.0);
    // Takes the allowed host away again, so the tests that follow do not inherit it.
    engine::resetAllServices();
}

TEST(InviteCodeField, RefusesTheReservedCharactersAndStopsAtSixteen) {
    // The check returns the character to insert, or 0 to refuse it. The field holds just two
    // characters here, so a refusal is due to the character and not to the length.
    for (char32_t refused : std::u32string(U"%/\\*.+- "))
        EXPECT_EQ(features::social::inviteCodeValidate("AB", refused), 0u)
            << static_cast<int>(refused);
    EXPECT_EQ(features::social::inviteCodeValidate("AB", U'C'), U'C');
    // With 15 filled, one more makes 16 and fits. With 16 filled, the next is refused.
    EXPECT_EQ(features::social::inviteCodeValidate(std::string(15, 'a'), U'b'), U'b');
    EXPECT_EQ(features::social::inviteCodeValidate(std::string(16, 'a'), U'b'), 0u);
    // Characters of 256 and above count two: eight of them fill the field.
    std::string wide;
    for (int i = 0; i < 7; ++i) wide += "梅";
    // Seven wide characters count 14, so b brings the field to 15 and fits. With the eighth the
    // count is 16 and there is no room left.
    EXPECT_EQ(features::social::inviteCodeValidate(wide, U'b'), U'b');
    EXPECT_EQ(features::social::inviteCodeValidate(wide + "梅", U'b'), 0u);
    // é (233) counts one.
    EXPECT_EQ(features::social::inviteCodeValidate(std::string(15, 'a'), U'é'), U'é');
}

// ---- against the peer and with canned answers ----

class InviteTest : public SocialTest {
protected:
    // Points the data files and the stored preferences at a folder of this test alone, so a code
    // saved by one test is not found by the next.
    InviteTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-invite-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(m_folder);
        engine::FileSystem::setDataFolder(m_folder);
        engine::Preferences::setFolder(m_folder);
        platform::platformServices().settings.friendInviteSigningKey = kKey;
        // The role id becomes part of the preference names, which is why the code is later looked
        // up as InviteKey_777.
        app::PlayerData::Instance().roleId = 777;
    }
    ~InviteTest() override {
        // The invite page keeps its code and the number of redeemed invites in static members,
        // which would otherwise carry over into the next test.
        FriendGeneralize::resetShared();
        engine::Preferences::setFolder(std::nullopt);
        engine::FileSystem::resetFolders();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Reads the channel settings with the invite addresses under `base`.
    void useSettings(const std::string& base, const std::string& extra = {}) {
        // The text is registered under the settings file's address before Init, which is what
        // reads it. `extra` goes after the invite lines, so a test can add settings of its own.
        engine::WebRequests::registerFakeText(
            config::AddressConfig::GetResPath(platform::PlatFormInterface::kSettingsFile, true),
            "GameID=100\nFriendInviteKeyGenerateURL=" + base + testserver::kInviteGeneratePath +
                "\nFriendInviteKeyUseURL=" + base + testserver::kInviteUsePath +
                "\nFriendInviteKeyAmount=" + base + testserver::kInviteAmountPath + "\n" + extra);
        platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
        pf.Init(nullptr);
        frames(3);
        // Account and server are set once the settings are in. They become the userName and
        // gatewayId of the requests, and the peer files the code under "mei" and "7".
        pf.getUser().uname = "mei";
        pf.setServerId(7);
    }
    features::social::FriendsPopup* openFriends() {
        ui::PanelManager::Instance().ShowPopup(features::social::FriendsPopup::kPath);
        frames(3);
        return engine::World::current().findObjectOfType<features::social::FriendsPopup>();
    }
    // The shipped tables (awards, share targets) with the loaders the screens read.
    void loadTables() {
        // A fatal assertion in a helper leaves only the helper, so after a failure here the test
        // itself goes on and is likely to fail again further down.
        ASSERT_TRUE(testclient::loadShippedConfig(world, m_folder / "config"));
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::social::FriendInviteAwardConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<features::social::ShareConfig>(),
                                                  true);
    }
    // Changes the account name and nothing else, which lets one process act as two players in
    // turn. Role id, stored code and open screens stay as they were.
    void as(const std::string& user) { platform::PlatFormInterface::Instance().getUser().uname = user; }

    // Steps frames until `done` or a few seconds of real time (loopback answers come from
    // another thread), collecting the toasts shown.
    bool settle(const std::function<bool()>& done, int minFrames = 2) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int i = 0;; ++i) {
            frames(1);
            collectToasts();
            if (i + 1 >= minFrames && done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
    }
    // Until no request is pending, then two frames more so that queued toasts show.
    bool settleRequests() {
        // At least three frames run before an empty queue is believed. The result is taken before
        // the two extra frames, so it speaks of the requests and not of the toasts.
        const bool done = settle([] { return engine::WebRequests::pendingCount() == 0; }, 3);
        frames(2);
        collectToasts();
        return done;
    }
    static std::string T(const std::string& key) { return core::LanguageUtil::Get(key); }
    // Gives the same helper for the whole test, made on first use, so state kept in it passes from
    // one call to the next.
    FriendInviteHelper* helper() {
        if (!m_host) m_host = engine::GameObject::create("InviteHost");
        auto* h = m_host->getComponent<FriendInviteHelper>();
        return h ? h : m_host->addComponent<FriendInviteHelper>();
    }

    std::filesystem::path m_folder;
    engine::GameObject* m_host = nullptr;
};

TEST_F(InviteTest, ThePageMakesACodeAnotherPlayerRedeemsItAndTheAwardRowsFollow) {
    testserver::TestServer server;
    // The peer is attached to the server, so the server is declared first and destroyed last.
    testserver::InviteService peer(server, {.signingKey = kKey, .gameId = "100"});
    loadTables();
    // The base is a loopback address, for which plain http is allowed, so no host has to be
    // listed.
    useSettings(server.http().url(""));

    auto* friends = openFriends();
    ASSERT_NE(friends, nullptr);
    friends->SetTabIndex(features::social::FriendsPopup::FTabIndex::Invite);
    auto* page = engine::World::current().findObjectOfType<FriendGeneralize>();
    ASSERT_NE(page, nullptr);
    frames(1);
    // Switching to this tab asks the service for the number of redeemed invites and fills the
    // award rows, so the request has to be settled before either is read.
    page->onChangeTab(1);
    ASSERT_TRUE(settleRequests()) << log.text();
    EXPECT_EQ(FriendGeneralize::activeNum, 0);
    ASSERT_TRUE(page->m_awardPage);
    ASSERT_FALSE(page->m_awardPage->mItems.empty()) << log.text();
    auto* row = page->m_awardPage->mItems[0].get();
    // The first award needs one redeemed invite and there is none yet, so the row reads 0 of 1 and
    // is not marked as reached.
    EXPECT_EQ(row->m_count->text(), core::LanguageUtil::Get("Friend_Invite_Num", {"0", "1"}));
    EXPECT_FALSE(row->m_reached->activeSelf());

    page->onGenerate();
    ASSERT_TRUE(settleRequests()) << log.text();
    // The code is taken from the peer's own record, so the label, the static member and the stored
    // preference are compared with what the service issued and not just with one another.
    const std::string code = peer.codeOf("mei", "7");
    ASSERT_FALSE(code.empty()) << log.text();
    EXPECT_EQ(page->m_codeLabel->text(), code);
    EXPECT_EQ(FriendGeneralize::mInviteKey, code);
    EXPECT_EQ(engine::Preferences::getString("InviteKey_777"), code);
    EXPECT_EQ(engine::Preferences::getString("InviteKeyEndTime_777"), "2027-01-31 00:00:00");
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), T("Friend_Invite_Generate_Result_0")), toasts.end());

    // Another player redeems the code in the dialog: an empty field keeps accept disabled.
    as("lan");
    // On the page this only opens the dialog. The dialog's method of the same name is the one that
    // sends the request.
    page->onUse();
    frames(3);
    auto* dialog =
        engine::World::current().findObjectOfType<features::social::FriendInviteAcceptPopup>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->m_btnAccept->isEnabled());
    // The method checks for itself as well: calling it past the disabled button still sends
    // nothing while the field is empty.
    EXPECT_FALSE(dialog->onUse());
    // The text goes through the field's character check, so the refused signs around the code are
    // left out while the code itself gets in.
    dialog->m_input->insert("-" + code + "+");
    EXPECT_EQ(dialog->m_input->value(), code) << "the refused characters are dropped";
    EXPECT_TRUE(dialog->m_btnAccept->isEnabled());
    // A successful redeem destroys the dialog, after which the plain pointer must not be touched.
    // The reference turns false at that point and can still be asked.
    engine::Ref<features::social::FriendInviteAcceptPopup> kept(dialog);
    ASSERT_TRUE(dialog->onUse());
    ASSERT_TRUE(settleRequests());
    EXPECT_FALSE(kept) << "a used code closes the dialog\n" << log.text();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), T("Friend_Invite_Use_Result_0")), toasts.end());

    // Reopened by its owner, the page shows the stored code and the award row is reached.
    as("mei");
    // Destroying the popup forces a new page to be built, so the code it shows must come from what
    // was kept and not from the old label. The earlier page and row pointers are dead from here on
    // and are fetched again below.
    engine::destroyNow(friends->gameObject());
    frames(1);
    friends = openFriends();
    ASSERT_NE(friends, nullptr);
    friends->SetTabIndex(features::social::FriendsPopup::FTabIndex::Invite);
    frames(2);
    page = engine::World::current().findObjectOfType<FriendGeneralize>();
    ASSERT_NE(page, nullptr);
    page->onChangeTab(1);
    // Waits for the number itself: one player has redeemed the code by now, so the count moves
    // from 0 to 1.
    ASSERT_TRUE(settle([] { return FriendGeneralize::activeNum == 1; })) << log.text();
    EXPECT_EQ(page->m_codeLabel->text(), code);
    EXPECT_EQ(page->m_endTimeLabel->text(), "2027-01-31 00:00:00") << "shown as stored";
    row = page->m_awardPage->mItems[0].get();
    // Once the award is reached its mark takes the place of the count, so just one of the two is
    // visible.
    EXPECT_TRUE(row->m_reached->activeSelf());
    EXPECT_FALSE(row->m_count->gameObject()->activeSelf());
    // Confirms that each request the screens sent passed the peer's checks, and that no refusal
    // was hidden by a later success.
    EXPECT_EQ(peer.log()->refused, 0);

    // No log line carries the signed query, the user name or the code.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("sign="), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("userName"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(code), std::string::npos) << line.text;
    }
}

TEST_F(InviteTest, ThePeerRefusesReplayedStaleAndResplitRequests) {
    testserver::TestServer server;
    std::int64_t now = 1700000000;
    // The peer reads the test's clock by reference, so the times signed below can be placed
    // exactly inside or outside its window.
    testserver::InviteService peer(server, {.signingKey = kKey, .gameId = "100", .now = [&] { return now; }});
    InviteServiceValues v = sampleValues();
    v.useUrl = server.http().url(testserver::kInviteUsePath);
    v.userName = "ab";
    // Sends one request and drives it to its end without stepping frames, then gives the HTTP
    // status, which is all these checks need.
    auto get = [](const std::string& url) {
        auto r = engine::WebRequest::get(url, 5);
        EXPECT_TRUE(engine::WebRequests::pollUntil(*r, 5000));
        return r->responseCode();
    };
    const std::string url =
        *features::social::inviteRequestUrl(InviteOperation::Use, v, "c", now, "nonce-1");
    EXPECT_EQ(get(url), 200);
    // Signature and time are still good, so what gives the repeat away is the one-time value the
    // peer has already seen.
    EXPECT_EQ(get(url), 403) << "the same request again";
    EXPECT_EQ(peer.log()->replays, 1);
    // The signature of ("ab", "c") moved to ("a", "bc").
    std::string resplit = url;
    // The name and the code joined are "abc" before and after, but the border between them has
    // moved, while the signature stays that of the first request. Each number is the length of the
    // text searched for: "userName=ab" has 11 characters. The one-time value is changed so that
    // the request does not count as a replay.
    resplit.replace(resplit.find("userName=ab"), 11, "userName=a");
    resplit.replace(resplit.find("inviteCode=c"), 12, "inviteCode=bc");
    resplit.replace(resplit.find("nonce-1"), 7, "nonce-2");
    EXPECT_EQ(get(resplit), 403);
    // Signed correctly and with a new one-time value, so its age of 301 seconds is the sole reason
    // to refuse it.
    EXPECT_EQ(get(*features::social::inviteRequestUrl(InviteOperation::Use, v, "c", now - 301,
                                                      "nonce-3")),
              403)
        << "outside the time window";
    // The time is current and the one-time value new, which leaves the signature made with a
    // different value as the reason.
    v.signingKey = "another value";
    EXPECT_EQ(
        get(*features::social::inviteRequestUrl(InviteOperation::Use, v, "c", now, "nonce-4")),
        403);
    // Five requests were sent and only the first was answered.
    EXPECT_EQ(peer.log()->answered, 1);
}

TEST_F(InviteTest, AnswersShowOneToastAndCallBackOnlyAsTheCodeSays) {
    // The address is https to a host that is not this machine, so it must be listed or the helper
    // would refuse before asking.
    platform::platformServices().settings.serviceHosts = {"invite.test"};
    useSettings("https://invite.test");
    std::string answer;
    // The fetcher holds the body by reference, so each case changes the reply by assigning
    // `answer` and the fetcher is set just once.
    engine::WebRequests::setFakeFetcher([&](std::string_view) {
        engine::FakeWebAnswer a;
        a.bytes.assign(answer.begin(), answer.end());
        return std::optional<engine::FakeWebAnswer>(a);
    });
    // The call-back's argument is kept as text so that a code, a yes or no and a number fit one
    // field. No value means that it was not called, which is different from being called with
    // "false" or "0".
    struct Case {
        InviteOperation op;
        std::string body;
        std::string toast;  // empty: none
        std::optional<std::string> callback;
    };
    // The code may be a number or a quoted number, but "00" does not count as "0" and gets the
    // default toast. In the Use cases any whole number calls back, with true for 0, while "abc"
    // does not call back at all. Amount stays silent even on failure: an unreadable amount becomes
    // 0, and a failing code or an empty reply brings no call.
    const Case cases[] = {
        {InviteOperation::Generate, R"({"code":"102","inviteCode":"X"})", "Friend_Invite_Generate_Result_102", std::nullopt},
        {InviteOperation::Generate, R"({"code":"0","inviteCode":"X9","expireTime":"soon"})", "Friend_Invite_Generate_Result_0", "X9"},
        {InviteOperation::Generate, R"({"code":"00"})", "Friend_Invite_Generate_Result_Default", std::nullopt},
        {InviteOperation::Use, R"({"code":"205"})", "Friend_Invite_Use_Result_205", "false"},
        {InviteOperation::Use, R"({"code":"0","errorMsg":null})", "Friend_Invite_Use_Result_0", "true"},
        {InviteOperation::Use, R"({"code":300})", "Friend_Invite_Use_Result_Default", "false"},
        {InviteOperation::Use, R"({"code":"abc"})", "Friend_Invite_Use_Result_Default", std::nullopt},
        {InviteOperation::Use, "<html>busy</html>", "Friend_Invite_Default", std::nullopt},
        {InviteOperation::Amount, R"({"code":0,"amount":"4"})", "", "4"},
        {InviteOperation::Amount, R"({"code":0,"amount":"many"})", "", "0"},
        {InviteOperation::Amount, R"({"code":"103","amount":"4"})", "", std::nullopt},
        {InviteOperation::Amount, "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        answer = c.body;
        // Cleared for each case, since the comparison below is with the exact list and an earlier
        // toast would break it.
        toasts.clear();
        std::optional<std::string> called;
        if (c.op == InviteOperation::Generate)
            helper()->getInviteKey(
                [&](const features::social::InviteGernerateResult& r) { called = r.inviteCode; });
        else if (c.op == InviteOperation::Use)
            helper()->tryUseKey("CODE1", [&](bool ok) { called = ok ? "true" : "false"; });
        else
            helper()->tryGetAmount([&](int n) { called = std::to_string(n); });
        ASSERT_TRUE(settleRequests());
        EXPECT_EQ(called, c.callback);
        if (c.toast.empty()) {
            EXPECT_TRUE(toasts.empty());
        } else {
            EXPECT_EQ(toasts, std::vector<std::string>{T(c.toast)});
        }
    }
}

TEST_F(InviteTest, NothingIsSentWithoutTheSigningValueOrToAnAddressNotAllowed) {
    // Switched on before the first pass, so the history read at the end covers all three.
    engine::WebRequests::setRecording(true);
    platform::platformServices().settings.serviceHosts = {"invite.test"};
    struct Case {
        const char* base;
        const char* key;
        const char* logged;
    };
    // Each case breaks one condition: no signing value, a host that is not listed, and the listed
    // host over plain http.
    const Case cases[] = {{"https://invite.test", "", "no signing value"},
                          {"https://elsewhere.example", kKey, "not an allowed https address"},
                          {"http://invite.test", kKey, "not an allowed https address"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        useSettings(c.base);
        platform::platformServices().settings.friendInviteSigningKey = c.key;
        toasts.clear();
        auto* h = helper();
        // The helper is the same object in each pass, so its mark is taken back to make it prepare
        // itself again with the settings of this pass.
        h->Isinit = false;
        bool called = false;
        h->getInviteKey([&](const features::social::InviteGernerateResult&) { called = true; });
        frames(2);
        collectToasts();
        EXPECT_FALSE(called);
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_FALSE(toasts.empty());
        // The expectation above does not stop the test, and reading the last element of an empty
        // vector is undefined, so the check is guarded.
        if (!toasts.empty()) {
            EXPECT_EQ(toasts.back(), T("Friend_Invite_GameConfig_error"));
        }
    }
    for (const auto& r : engine::WebRequests::history())
        EXPECT_EQ(r.url.find("invite"), std::string::npos) << "sent: " << engine::redactUrl(r.url);
}

TEST_F(InviteTest, AServiceThatDoesNotAnswerTimesOut) {
    httptest::LoopbackServer hung;
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    hung.server().Get(testserver::kInviteAmountPath, [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        // The handler holds the answer back for up to ten seconds. That is longer than the five
        // that settle allows, so a client without a working time-out fails the test.
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
        res.set_content("{}", "application/json");
    });
    // Far below the five seconds of settle, so the request has ended by itself well before the
    // wait gives up.
    platform::platformServices().settings.serviceTimeoutSeconds = 0.3;
    useSettings(hung.url(""));
    bool called = false;
    helper()->tryGetAmount([&](int) { called = true; });
    const bool finished = settleRequests();
    {
        // The handler is let go before any assertion, because a failed ASSERT returns at once and
        // the server's thread would otherwise stay in its wait.
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(finished);
    // A time-out must not be reported as an amount of 0, which would look like a real answer, so
    // there is no call at all.
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.contains("url connect error : amount")) << log.text();
}

// ---- sharing the code ----

TEST_F(InviteTest, TheShareButtonOffersTheKnownTargetsAndTheLinkNeedsItsSettings) {
    loadTables();
    auto* root = engine::GameObject::create("InviteRoot");
    struct Case {
        const char* setting;
        int rows;  // -1: no button
    };
    // The setting lists share target ids separated by #. Of 1, 9 and 3 the table lacks 9, which
    // leaves two rows. In "1#x" the second part is not a number and no button is made, although 1
    // is a known target.
    const Case cases[] = {{"0", -1}, {"1#x", -1}, {"1#9#3", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The platform object keeps the settings it has read. It is destroyed and the facade
        // cleared, so that useSettings starts a new one with the settings of this pass.
        if (auto* old = platform::PlatFormInterface::existing()) engine::destroyNow(old->gameObject());
        platform::platformServices().facade = nullptr;
        useSettings("https://invite.test", std::string("showShareButton=") + c.setting +
                                               "\nShareTitle=Join me\nShareLinkUrl=https://x.test/\n"
                                               "ShareImageUrl=https://x.test/i.png\nShareContent=Use my code\n");
        auto* button =
            features::social::FriendShareButton::Create(root->transform(), root->transform());
        if (c.rows < 0) {
            // Create answers with null when there is nothing to offer, so callers have to expect
            // that.
            EXPECT_EQ(button, nullptr);
            continue;
        }
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(static_cast<int>(button->fan().items().size()), c.rows) << "id 9 has no table row";
        button->onShareClick();
        // The items slide to their places, so the position is read after enough frames for the fan
        // to finish opening. The second item then rests two item heights from the button.
        frames(20);
        EXPECT_TRUE(button->fan().open());
        EXPECT_EQ(button->fan().items()[1]->transform().localPosition().y, 2 * button->fan().itemHeight());

        toasts.clear();
        // Without a code there is nothing to share, and the click ends in a toast.
        FriendGeneralize::mInviteKey.clear();
        button->onShareItemClick(*button->fan().items()[1]);
        frames(2);
        collectToasts();
        EXPECT_EQ(toasts, std::vector<std::string>{T("Friend_Invite_Share_NOKey")});
        // With a code the same click gets as far as the content text. "Use my code" has no place
        // for the code, so it is refused there.
        FriendGeneralize::mInviteKey = "VM000001";
        button->onShareItemClick(*button->fan().items()[1]);
        EXPECT_TRUE(log.contains("getShareContent is null or not legal!")) << "a format without {0}";
    }
}

TEST_F(InviteTest, ThePictureIsDrawnTwoFramesAfterLoadingAndAFailedWriteOffersNoShare) {
    FriendGeneralize::mInviteKey = "VM000001";
    // Opens the screen for share target 1 and runs a single frame, so the state before the picture
    // is drawn can still be seen.
    auto open = [&] {
        auto bundle = core::Bundle::create();
        bundle->setValue("ShareId", 1);
        ui::PanelManager::Instance().ShowPopup(features::social::FriendShareShowPopup::kPath,
                                               bundle);
        frames(1);
        return engine::World::current().findObjectOfType<features::social::FriendShareShowPopup>();
    };
    auto* popup = open();
    ASSERT_NE(popup, nullptr);
    // The share button is hidden by a scale of 0, not by deactivating it, and comes back at 1 once
    // the file is written.
    EXPECT_EQ(popup->m_btnShare->transform().localScale().x, 0);
    // The path stays empty until the picture has been saved. The limit of ten frames turns a
    // picture that never comes into a failure.
    for (int i = 0; i < 10 && popup->mPath.empty(); ++i) frames(1);
    ASSERT_TRUE(popup->written()) << log.text();
    EXPECT_TRUE(
        std::filesystem::exists(features::social::FriendShareShowPopup::getTextureSavePath()));
    EXPECT_EQ(popup->m_btnShare->transform().localScale().x, 1);
    popup->Close();
    // These frames let the closed screen go, so the next lookup finds the new one.
    frames(2);

    // The data folder cannot take the file: the stale picture goes and nothing is offered.
    const auto blocked = m_folder / "blocked";
    // A directory with the picture's name stands where the file should go, so opening the file for
    // writing must fail whatever rights the test runs with.
    std::filesystem::create_directories(blocked /
                                        features::social::FriendShareShowPopup::kFileName);
    engine::FileSystem::setDataFolder(blocked);
    toasts.clear();
    popup = open();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 10 && popup->mPath.empty(); ++i) frames(1);
    frames(2);
    collectToasts();
    EXPECT_FALSE(popup->written());
    EXPECT_EQ(popup->m_btnShare->transform().localScale().x, 0);
    // The cancel button does come back after the failure, so the player can still leave the
    // screen, while the share button stays hidden.
    EXPECT_EQ(popup->m_btnCancel->transform().localScale().x, 1);
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), T("Friend_Invite_Share_Failed")), toasts.end())
        << log.text();
}

}  // namespace
}  // namespace socialtest
