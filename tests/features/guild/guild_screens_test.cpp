// The guild screens from their shipped templates: the seek popup's join list (a guild whose
// leader wears a VIP face stays listed, one without members goes and the next moves up), the
// founding checks with one confirmation that cannot queue twice and one request for it, the
// info card's buttons for a player in a guild, with and without an application, and the guild
// panel drawing players' text escaped and going home when the player is removed; the rows' member
// limit and leader card with its tap, the log rows' pictures, and the info card's leader.
#include <gtest/gtest.h>

#include "gui/slider.h"
#include "gui/sprite.h"

#include "guild_popup_fixture.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "assets/atlas/icon_atlas.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_face_tex.h"
#include "features/guild/guild_log_config.h"
#include "features/heroes/hero_widgets_install.h"
#include "ui/widgets/card_base.h"
#include "gui/texture_widget.h"
#include "features/guild/guild_screens.h"
#include "features/guild/guild_services.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "ui/framework/dialogs/alert_common.h"
#include "ui/framework/dialogs/alert_data.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guild.pb.h"

namespace {

namespace mg = module_guild;

// Feeds the guild popups and the panel hand-made server replies and checks what they draw and
// which requests they send. A reply goes into a bundle under "res" as a shared pointer to const,
// and reaches the screen through MsgManager or as the argument that opens it. Frames then run so
// the screen can react, and the tests read labels, sprites and sent message ids. PlayerData and
// CachedGuildData are singletons, so each test sets the gold, guild or cache it depends on before
// it acts.
class GuildScreensTest : public guildtest::GuildPopupTest {
protected:
    GuildScreensTest() {
        // Expected strings in the tests are these templates with the numbers filled in, so both
        // must change together. Alert_Gold_Not_Enough reads "wrong text" on purpose: an alert that
        // took that key instead of DrawCard_NotEnough_Diamond would fail the founding test.
        core::LanguageUtil::Init("Server_Name = S{0}.\nGuild_Level = Lv.{0}\nGuildd_Member_Num = Members {0}/{1}\n"
                                 "Common_Num1OfNum2 = {0}/{1}\nGuild_Join_CD_Time_Left = {mm}:{ss} left\n"
                                 "DrawCard_NotEnough_Diamond = Not enough gold\nAlert_Gold_Not_Enough = wrong text\n"
                                 "Guild_Seek_CD = Wait, or end it for {0} gold\nGuild_Seek_Clear_CD = End the wait\n"
                                 "Guild_Seek_Member_Num = {0}/{1} members\nGuildd_Card_Leader_Power = Leader {0}\n");
        // The player's own role id. The removal notice and the first pass of the leader test use
        // 5001 to mean the player, and other leaders get different ids.
        app::PlayerData::Instance().roleId = 5001;
    }
    // The log kinds the log popup tests use, beside the guild levels.
    void addTables(config::ConfigPackageBuilder& b) override {
        // The base tables, with the guild levels, go in first; dropping this call would leave the
        // member limits and level texts without data.
        guildtest::GuildPopupTest::addTables(b);
        // Placeholder {1} is the role the line is about. For kind 3 that is the removed member, so
        // the log test expects a line starting with "Wen", the second role, and not with "Mei".
        for (auto [type, contents] : {std::pair{2, "{1} joined"}, {3, "{1} removed by {3}"}, {5, "{1} reached {2}"}}) {
            db_configs::guild_log_config row;
            row.set_logtype(type);
            row.set_contents(contents);
            EXPECT_TRUE(b.add(config::ConfigFile::guild_log_config, row));
        }
    }
    // The base set-up runs first, then the log table's reader and the hero card services are
    // added. The log rows need the former for their texts, and the tests that look for a leader's
    // or member's card need the latter.
    void SetUp() override {
        guildtest::GuildPopupTest::SetUp();
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::guild::GuildLogConfig>(), true);
        features::heroes::installHeroCardServices();  // the rows' small hero cards
    }
    // Every role gets the same face, level and power, and the info card test expects exactly these
    // as "33" and "Leader 87654". Face 1001 belongs to a hero in the tables, which lets a card be
    // built for it.
    static module_define::PBRoleDisplay role(int32_t id, const char* name) {
        module_define::PBRoleDisplay r;
        r.set_role_id(id);
        r.set_role_name(name);
        r.set_face_id(1001);
        r.set_role_lvl(33);
        r.set_power(87654);
        return r;
    }
    // A missing node or a node without a label gives "(none)", so an expectation of "" proves that
    // the label exists and is blank, not that the path was mistyped.
    static std::string text(engine::GameObject& root, const char* path) {
        engine::Transform* t = root.transform().find(path);
        auto* label = t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(none)";
    }
};

// Covers the whole life of the wait: shown, ticking, hidden, tapped. One frame is a tenth of a
// second, so the 3 second wait is over after the 2 + 12 + 30 frames, or 4.4 seconds, run here.
TEST_F(GuildScreensTest, TheJoinCooldownTicksDownInRedAndHidesAtTheEnd) {
    auto* seek = open<features::guild::GuildSeekPopup>(features::guild::GuildSeekPopup::kPath);
    ASSERT_NE(seek, nullptr);
    auto res = std::make_shared<mg::PBMsgGetJoinGuildListRes>();
    // The reply carries a wait and no guilds, which shows that the label depends on the wait alone
    // and not on there being rows.
    res->mutable_clear_cd_info()->set_join_guild_cd(3);
    core::BundlePtr b = core::Bundle::create();
    b->setValue("res", std::shared_ptr<const mg::PBMsgGetJoinGuildListRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_SEEK_JOIN_LIST, b);
    frames(2);
    engine::GameObject* cd = seek->transform().find("PageJoin/CoolDown")->gameObject();
    ASSERT_TRUE(cd->activeSelf());
    auto* label = cd->getComponent<gui::UILabel>();
    EXPECT_EQ(label->color(), (engine::Color{1, 0, 0, 1}));
    // Copied by value, because the label's text changes while the frames run and the old one is
    // needed for the comparison.
    const std::string first = label->text();
    EXPECT_NE(first.find("left"), std::string::npos) << first;
    frames(12);  // 1.2 s
    EXPECT_NE(label->text(), first) << "the label ticks";
    frames(30);
    EXPECT_FALSE(cd->activeSelf()) << "hidden once the cooldown is over";
    // Tapping the label asks for the cooldown's price again.
    cd->setActive(true);
    // The label has just hidden itself at the end of the wait, so it is switched on by hand before
    // the tap can land on it.
    ASSERT_TRUE(tapAt(*seek->gameObject(), "PageJoin/CoolDown"));
    EXPECT_EQ(sent(14141), 1);
}

// Three guilds go in and two rows must come out, in a different order from the reply: guild 1 has
// no members and is dropped, and guild 3 moves above guild 2 because the player has applied to it.
TEST_F(GuildScreensTest, TheJoinListKeepsVipFacedGuildsAndDropsEmptyOnes) {
    auto* seek = open<features::guild::GuildSeekPopup>(features::guild::GuildSeekPopup::kPath);
    ASSERT_NE(seek, nullptr);
    // Opening the popup asks for the join list by itself, before any tap, and does so once.
    EXPECT_EQ(sent(14083), 1);
    auto res = std::make_shared<mg::PBMsgGetJoinGuildListRes>();
    // Each tuple is guild id, member count and whether the player has applied. The applied guild
    // comes last in the reply, so a list drawn in reply order would fail.
    for (auto [id, members, applied] : {std::tuple{1u, 0, false}, {2u, 4, false}, {3u, 5, true}}) {
        mg::PBGuildBriefInfo* g = res->mutable_brief_list()->add_guild_list();
        g->set_guild_id(id);
        g->set_guild_name(id == 2 ? "[ff0000]Plum" : "Orchid");
        g->set_member_num(members);
        g->set_is_applied(applied);
        g->mutable_role_display()->set_face_id(390001);  // no hero has it
    }
    core::BundlePtr b = core::Bundle::create();
    b->setValue("res", std::shared_ptr<const mg::PBMsgGetJoinGuildListRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_SEEK_JOIN_LIST, b);
    frames(2);
    EXPECT_EQ(seek->rowCount(), 2u);
    engine::Transform* rows = seek->transform().find("PageJoin/Rows");
    ASSERT_NE(rows, nullptr);
    std::vector<std::pair<float, std::string>> shown;
    // The container may hold switched-off children, so rows are counted by their active state and
    // not by childCount.
    for (int i = 0; i < rows->childCount(); ++i)
        if (engine::Transform* child = rows->child(i); child)
        if (child->gameObject()->activeSelf())
            shown.emplace_back(child->localPosition().y, text(*child->gameObject(), "Name"));
    ASSERT_EQ(shown.size(), 2u);
    // The applied guild first, the next one row below; the typed name drawn as typed.
    EXPECT_EQ(shown[0], (std::pair<float, std::string>{0.0f, "S0.Orchid"}));
    // Rows go downwards in steps of 135, so the second sits at -135. The name holds a colour tag,
    // which must be escaped or the label would treat it as markup instead of drawing the brackets.
    EXPECT_EQ(shown[1], (std::pair<float, std::string>{-135.0f, "S0." + gui::escapeMarkup("[ff0000]Plum")}));
}

// Two separate protections are checked in turn: while the confirmation is up a second tap adds no
// other, and once the request is out the guard stops a second request until the reply comes.
TEST_F(GuildScreensTest, FoundingAsksOnceAndSendsOnce) {
    auto* seek = open<features::guild::GuildSeekPopup>(features::guild::GuildSeekPopup::kPath);
    ASSERT_NE(seek, nullptr);
    seek->ShowTab(features::guild::GuildSeekPopup::Create);
    // 1500 covers the price, which keeps this test on the confirmation path; the next test uses
    // 999 to fall short of it.
    app::PlayerData::Instance().gold = 1500;
    engine::Transform* input = seek->transform().find("PageCreate/Name");
    ASSERT_NE(input, nullptr);
    input->gameObject()->getComponent<gui::UIInput>()->setValue("Lotus");
    seek->onCreate();
    seek->onCreate();  // a second tap while the confirmation is up
    frames(2);
    ASSERT_TRUE(manager().AlertExist());
    engine::GameObject* alert = manager().currentAlert();
    // The two paths allow for either layout of the alert. The || stops at the first tap that
    // lands, so OK is pressed once.
    ASSERT_TRUE(tapAt(*alert, "offset/ButtonOK") || tapAt(*alert, "ButtonOK"));
    frames(2);
    // Had the second tap queued a confirmation, it would have come up during the two frames after
    // the first one closed.
    EXPECT_FALSE(manager().AlertExist()) << "the second confirmation was dropped, not queued";
    EXPECT_EQ(sent(14081), 1);
    EXPECT_TRUE(seek->createGuard().pending());
    seek->onCreate();
    frames(2);
    // The third attempt may or may not bring up a confirmation. If it does, it is accepted, so the
    // count below tests the guard itself and not just a missing alert.
    if (manager().AlertExist()) tapAt(*manager().currentAlert(), "offset/ButtonOK");
    EXPECT_EQ(sent(14081), 1) << "the guard holds until the reply";
}

// The founding without the gold asks to charge with the charge text; the join wait's alert names
// its price and offers to end the wait.
TEST_F(GuildScreensTest, TheFoundingWithoutGoldAndTheJoinWaitAlertsSayWhatTheyOffer) {
    // Looks the alert up afresh at each call, since the test closes one and raises another. No
    // alert, or one without an AlertBase, gives null, which the ASSERT lines catch before the
    // content is read.
    auto shown = []() -> std::shared_ptr<ui::AlertData> {
        engine::GameObject* alert = manager().currentAlert();
        auto* base = alert ? alert->getComponent<ui::AlertBase>() : nullptr;
        return base ? base->data() : nullptr;
    };
    auto* seek = open<features::guild::GuildSeekPopup>(features::guild::GuildSeekPopup::kPath);
    ASSERT_NE(seek, nullptr);
    seek->ShowTab(features::guild::GuildSeekPopup::Create);
    // One short of 1000, so the confirmation gives way to the offer to charge.
    app::PlayerData::Instance().gold = 999;
    seek->transform().find("PageCreate/Name")->gameObject()->getComponent<gui::UIInput>()->setValue("Lotus");
    seek->onCreate();
    frames(2);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->content, "Not enough gold");
    // The first alert is closed and given two frames to go, so that the next lookup finds the
    // wait's alert and not this one.
    manager().CloseAlert(manager().currentAlert());
    frames(2);

    seek->JoinCDAlert(50);
    frames(2);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->content, "Wait, or end it for 50 gold");
    // The button text is optional in the alert data; comparing with a filled optional also fails
    // when no text was set at all.
    EXPECT_EQ(shown()->labelOK, std::optional<std::string>("End the wait")) << "the OK button offers to end the wait";
}

// Opens the card once for each state of the player. The two buttons exclude each other, and
// membership of a guild hides both whatever the application flag says.
TEST_F(GuildScreensTest, TheInfoCardShowsApplyOrWithdrawOnlyOutsideAGuild) {
    struct Case {
        bool inGuild, applied, apply, withdraw;
    };
    // The values are inGuild, applied, then the expected apply and withdraw buttons. The second
    // case, for example, is an applicant without a guild, who sees withdraw and not apply.
    for (const Case& c : {Case{false, false, true, false}, Case{false, true, false, true},
                          Case{true, false, false, false}}) {
        // Player data outlives each pass, so membership is cleared first and set again just for
        // the case that needs it. It has to be in place before the card opens.
        app::PlayerData::Instance().guildBase.reset();
        if (c.inGuild) {
            module_core::PBRoleGuildBase base;
            base.set_guild_id(9);
            app::PlayerData::Instance().guildBase = base;
        }
        auto res = std::make_shared<mg::PBMsgGuildBriefInfoCardRes>();
        res->mutable_guild_card()->set_guild_id(7);
        res->mutable_guild_card()->set_is_applied(c.applied);
        res->mutable_guild_card()->set_guild_brief("[-]");
        core::BundlePtr b = core::Bundle::create();
        b->setValue("res", std::shared_ptr<const mg::PBMsgGuildBriefInfoCardRes>(res));
        auto* card = open<features::guild::GuildInfoCardPopup>(
            features::guild::GuildInfoCardPopup::kPath, b);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->applyShown(), c.apply) << c.inGuild << c.applied;
        EXPECT_EQ(card->withdrawShown(), c.withdraw) << c.inGuild << c.applied;
        // "[-]" closes a colour tag in label markup, so unescaped it would vanish from the notice.
        EXPECT_EQ(text(*card->gameObject(), "Notice"), gui::escapeMarkup("[-]"));
        // The card is closed and gets two frames to go, so the next pass opens one for its own
        // reply.
        manager().CloseAllPopups();
        frames(2);
    }
}

// Follows one panel through three states: a level missing from the table, the top level, and the
// player's removal from the guild. The panel takes its guild from the cache, so the cache is
// filled before the panel is opened.
TEST_F(GuildScreensTest, ThePanelDrawsTheCacheAndGoesHomeWhenThePlayerIsRemoved) {
    auto detail = std::make_shared<mg::PBGuildDetailInfo>();
    detail->mutable_brief_info()->set_guild_name("Plum");
    detail->mutable_brief_info()->set_erating_id(2003);
    detail->mutable_brief_info()->set_guild_brief("[ff0000]red");
    detail->mutable_brief_info()->set_guild_level(12);  // no such level yet
    mg::PBGuildMember* me = detail->mutable_member_list()->add_memeber_list();
    me->mutable_role_display()->set_role_id(5001);
    // The player is put in the member list under the same role id as PlayerData, which ties the
    // later removal notice to this member.
    me->set_guild_position(3);
    features::guild::CachedGuildData::Instance().InitGuildData(detail);
    manager().ChangePanel(features::guild::GuildPanel::kPath);
    frames(4);
    engine::GameObject* scene = manager().currentScene();
    ASSERT_NE(scene, nullptr);
    auto* panel = scene->getComponent<features::guild::GuildPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->inited());
    EXPECT_EQ(text(*scene, "Header/Name"), "") << "a level the table lacks leaves the header";
    // The top level: the bar is full and shows the same number twice; digits one a sprite.
    features::guild::CachedGuildData::Instance().BriefInfo()->set_guild_level(3);
    // The stored 3400 appears as 400 on both sides of the bar, so the header does not print the
    // stored total.
    features::guild::CachedGuildData::Instance().BriefInfo()->set_cur_guild_exp(3400);
    // Level 3 allows 35 members, hence "7/35"; the join rows get 30 from level 2. The limit comes
    // from the level table and not from the guild's own data.
    features::guild::CachedGuildData::Instance().BriefInfo()->set_member_num(7);
    // The cached record was changed in place, without a message to the panel, so it has to be told
    // to draw again before the header is read.
    panel->ShowPage(features::guild::GuildPanel::Page::None);  // redraws
    EXPECT_EQ(text(*scene, "Header/Name"), "S3.Plum");
    EXPECT_EQ(text(*scene, "Header/Exp"), "400/400");
    EXPECT_EQ(text(*scene, "Header/Members"), "Members 7/35");
    // A level of one digit uses D0 and switches D1 off; a leftover D1 would make level 3 read as
    // two digits.
    auto* digit = scene->transform().find("Header/LevelDigits/D0")->gameObject()->getComponent<gui::UISprite>();
    EXPECT_EQ(digit->spriteName(), "txt_vip_3");
    EXPECT_FALSE(scene->transform().find("Header/LevelDigits/D1")->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(scene->transform().find("Header/Bar")->gameObject()->getComponent<gui::UIProgressBar>()->value(), 1.0f);
    EXPECT_EQ(text(*scene, "Notice/Text"), gui::escapeMarkup("[ff0000]red"));
    // Icons are centred on zero: icon i of n sits at (i - (n - 1) / 2) * spacing. Five at 100
    // start at -200 with the third on 0, and four start at -150 with no icon in the middle.
    EXPECT_EQ(features::guild::GuildPanel::iconRowX(5, 100),
              (std::vector<float>{-200, -100, 0, 100, 200}));
    EXPECT_EQ(features::guild::GuildPanel::iconRowX(4, 100),
              (std::vector<float>{-150, -50, 50, 150}));

    auto kick = std::make_shared<mg::PBMsgGuildBroadcastNotify>();
    // Kind 3 together with the player's own role id is what makes this a removal that sends the
    // player home.
    kick->set_modify_type(3);
    mg::PBGuildMemberModify* e = kick->add_member_modify();
    e->set_role_id(5001);
    e->mutable_newest_guild_memeber()->mutable_role_display()->set_role_id(5001);
    core::BundlePtr b = core::Bundle::create();
    b->setValue("res", std::shared_ptr<const mg::PBMsgGuildBroadcastNotify>(kick));
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MEMBER_MODIFY_NOTIFY, b);
    frames(2);
    // The change of scene may still be waiting or may already be done after two frames, so either
    // state passes.
    EXPECT_EQ(manager().pendingChangeCount() > 0 || manager().GetCurrentScenePath() == "panels/MainMenuPanel", true);
    // Leaving keeps the cache; only the way back home clears it.
    EXPECT_NE(features::guild::CachedGuildData::Instance().BriefInfo(), nullptr);
}

// Checks the reference count kept on the atlas picture: setting the same face twice must not count
// twice, and leaving it must give the reference back, or the picture could not be released.
TEST_F(GuildScreensTest, AFaceHoldsOneAvatarAndNoneForAFaceWithoutAHero) {
    assets::IconAtlas::resetForTests(128);
    // The lookup turns a picture number into an atlas key. Face 1001 leads to picture 12 and so to
    // "heroes/face12", the key searched for below.
    assets::IconAtlas::installHeroIconLookup([](int resId) -> std::optional<std::string> {
        return "heroes/face" + std::to_string(resId);
    });
    engine::GameObject* go = engine::GameObject::create("Face");
    go->addComponent<gui::UITexture>();
    auto* face = go->addComponent<features::guild::GuildFaceTex>();
    face->SetFaceId(1001);
    // The repeated call is the point: if each call took a reference, the count below would be 2.
    face->SetFaceId(1001);
    ASSERT_EQ(face->mResId, 12);  // hero 1001 draws picture 12
    const auto* held = assets::IconAtlas::Instance().find("heroes/face12");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->refCount(), 1);
    face->SetFaceId(390001);  // a VIP face: no hero record
    EXPECT_TRUE(log.contains("Can not find the HeroConfigData, faceId : 390001"));
    EXPECT_EQ(face->mResId, -1);
    // The entry is still in the atlas with a count of 0, so giving up the reference does not
    // remove the picture at once.
    EXPECT_EQ(assets::IconAtlas::Instance().find("heroes/face12")->refCount(), 0);
    // The old picture must go from the texture too, or the previous hero would stay on screen
    // without a reference to hold it.
    EXPECT_EQ(face->cachedUITexture()->material(), nullptr);
}

// A row names its guild's members against the level's limit, and shows the leader's card, whose
// tap asks for the leader's role card; a level the table lacks leaves both labels empty.
TEST_F(GuildScreensTest, JoinRowsShowTheMemberLimitAndTheLeadersCard) {
    auto* seek = open<features::guild::GuildSeekPopup>(features::guild::GuildSeekPopup::kPath);
    ASSERT_NE(seek, nullptr);
    auto res = std::make_shared<mg::PBMsgGetJoinGuildListRes>();
    // Guild 1 has level 2, which the table knows, and guild 2 has level 12, which it lacks. The
    // leaders become 771 and 772, so the id in the request tells which row was tapped.
    for (auto [id, level] : {std::pair{1u, 2}, {2u, 12}}) {
        mg::PBGuildBriefInfo* g = res->mutable_brief_list()->add_guild_list();
        g->set_guild_id(id);
        g->set_guild_level(level);
        g->set_member_num(4);
        *g->mutable_role_display() = role(770 + static_cast<int32_t>(id), "Lead");
    }
    core::BundlePtr b = core::Bundle::create();
    b->setValue("res", std::shared_ptr<const mg::PBMsgGetJoinGuildListRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_SEEK_JOIN_LIST, b);
    frames(2);
    ASSERT_EQ(seek->rowCount(), 2u);
    std::vector<features::guild::GuildBriefItem*> items;
    engine::Transform* rows = seek->transform().find("PageJoin/Rows");
    for (int i = 0; i < rows->childCount(); ++i)
        if (rows->child(i)->gameObject()->activeSelf())
            items.push_back(
                rows->child(i)->gameObject()->getComponent<features::guild::GuildBriefItem>());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(text(*items[0]->gameObject(), "Members"), "4/30 members");
    EXPECT_EQ(text(*items[0]->gameObject(), "Level"), "Lv.2");
    EXPECT_EQ(text(*items[1]->gameObject(), "Members"), "");
    EXPECT_EQ(text(*items[1]->gameObject(), "Level"), "");
    // Level, name and members read as one line: each starts where the one before ends.
    auto edges = [&](const char* path) {
        // Returns left edge, right edge and height, taking the position as the label's centre: a
        // label 100 wide at x 50 runs from 0 to 100.
        auto* l = items[0]->transform().find(path)->gameObject()->getComponent<gui::UILabel>();
        const float x = l->transform().localPosition().x;
        return std::tuple{x - l->width() / 2.0f, x + l->width() / 2.0f, l->transform().localPosition().y};
    };
    EXPECT_FLOAT_EQ(std::get<0>(edges("Name")), std::get<1>(edges("Level")));
    EXPECT_FLOAT_EQ(std::get<0>(edges("Members")), std::get<1>(edges("Name")));
    EXPECT_FLOAT_EQ(std::get<2>(edges("Members")), std::get<2>(edges("Level")));
    ui::CardBase* card = items[0]->leaderCard();
    ASSERT_NE(card, nullptr);
    // The card has to hang under Face, since that is the node tapped next.
    EXPECT_EQ(card->transform().parent(), items[0]->transform().find("Face"));
    ASSERT_TRUE(tapAt(*items[0]->gameObject(), "Face"));
    ASSERT_EQ(sent(11524), 1);
    EXPECT_EQ((sentOf<module_chat::PBMsgChatRoleInfoReq>(11524)[0]->role_id()), 771);
    // The same row refilled keeps its one card.
    EXPECT_TRUE(items[0]->SetGuildBriefInfo(items[1]->GuildBriefInfo()));
    EXPECT_EQ(items[0]->leaderCard(), card);
}

// Each log row shows the picture of its kind: the guild's icon, or the card of the role the line
// is about (the removed member for a removal), at seven tenths of its size.
TEST_F(GuildScreensTest, LogRowsShowTheGuildIconOrTheCardOfTheRoleNamed) {
    auto res = std::make_shared<mg::PBMsgGetGuildLogRes>();
    struct Entry {
        int type;
        int64_t time;
        bool role2;
    };
    // Each entry has its kind, time and whether it has a second role. Only the removal has one:
    // Mei is the first role and Wen the member removed.
    for (const Entry& e : {Entry{5, 3000, false}, Entry{3, 2000, true}, Entry{2, 1000, false}}) {
        mg::PBGuildLog* l = res->mutable_log_list()->add_log_list();
        l->set_log_type(e.type);
        l->set_log_time(e.time);
        l->set_param(4);
        *l->mutable_role1() = role(801, "Mei");
        if (e.role2) *l->mutable_role2() = role(802, "Wen");
    }
    core::BundlePtr b = core::Bundle::create();
    b->setValue("res", std::shared_ptr<const mg::PBMsgGetGuildLogRes>(res));
    auto* popup = open<features::guild::GuildLogPopup>(features::guild::GuildLogPopup::kPath, b);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->rowCount(), 3u);
    std::vector<engine::GameObject*> rows;
    engine::Transform* root = popup->transform().find("Rows");
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->gameObject()->activeSelf()) rows.push_back(root->child(i)->gameObject());
    ASSERT_EQ(rows.size(), 3u);
    // A missing, hidden or empty Face gives null, so a row with the guild icon can be asked in the
    // same way as a row with a card.
    auto cardOf = [](engine::GameObject* row) -> ui::CardBase* {
        engine::Transform* face = row->transform().find("Face");
        if (!face || !face->gameObject()->activeSelf() || face->childCount() == 0) return nullptr;
        return face->child(0)->gameObject()->getComponent<ui::CardBase>();
    };
    // Newest first: the level-up with the guild icon, the removal with Wen's card, the join with Mei's.
    EXPECT_TRUE(rows[0]->transform().find("Icon")->gameObject()->activeSelf());
    EXPECT_EQ(cardOf(rows[0]), nullptr);
    for (auto [row, name] : {std::pair{rows[1], "Wen"}, {rows[2], "Mei"}}) {
        EXPECT_FALSE(row->transform().find("Icon")->gameObject()->activeSelf());
        ui::CardBase* card = cardOf(row);
        ASSERT_NE(card, nullptr) << name;
        EXPECT_FLOAT_EQ(card->transform().localScale().x, 0.7f);
        // rfind with position 0 can match only at the start, so a result of 0 means the line
        // begins with the name.
        EXPECT_EQ(text(*row, "Text").rfind(name, 0), 0u) << text(*row, "Text");
    }
}

// The card names the leader's power and level beside the leader's card; the card's tap opens the
// player's own team for the player's guild, and asks for the leader's role card otherwise.
TEST_F(GuildScreensTest, TheInfoCardShowsTheLeadersPowerLevelAndCard) {
    // The player's own id comes first. The count of sent requests carries over between passes, so
    // it must be 0 after the first and 1 after the second; swapping the ids would break that.
    for (int32_t leader : {5001, 812}) {
        auto res = std::make_shared<mg::PBMsgGuildBriefInfoCardRes>();
        res->mutable_guild_card()->set_guild_id(7);
        // The level table has no 12, yet the digits are still expected as 1 and 2: the card draws
        // them from the number itself.
        res->mutable_guild_card()->set_guild_level(12);
        *res->mutable_guild_card()->mutable_role_display() = role(leader, "Mei");
        core::BundlePtr b = core::Bundle::create();
        b->setValue("res", std::shared_ptr<const mg::PBMsgGuildBriefInfoCardRes>(res));
        auto* card = open<features::guild::GuildInfoCardPopup>(
            features::guild::GuildInfoCardPopup::kPath, b);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(text(*card->gameObject(), "LeaderPower"), "Leader 87654");
        EXPECT_EQ(text(*card->gameObject(), "LeaderLevel"), "33");
        auto digit = [&](const char* path) {
            return card->transform().find(path)->gameObject()->getComponent<gui::UISprite>();
        };
        EXPECT_EQ(digit("LevelDigits/D0")->spriteName(), "txt_vip_1");
        EXPECT_EQ(digit("LevelDigits/D1")->spriteName(), "txt_vip_2");
        // Two digits fill D0 and D1, and the unused third place must be hidden.
        EXPECT_FALSE(digit("LevelDigits/D2")->gameObject()->activeSelf());
        ASSERT_NE(card->leaderCard(), nullptr);
        EXPECT_EQ(card->leaderCard()->transform().parent(), card->transform().find("Face"));
        ASSERT_TRUE(tapAt(*card->gameObject(), "Face"));
        frames(2);
        if (leader == 5001) {
            EXPECT_EQ(sent(11524), 0);
            // The log is searched for the popup's path, so the test depends on the request to open
            // it and not on the popup being there.
            EXPECT_TRUE(log.contains("panels/HeroTeamPopup")) << "the team popup was asked for";
        } else {
            ASSERT_EQ(sent(11524), 1);
            EXPECT_EQ((sentOf<module_chat::PBMsgChatRoleInfoReq>(11524)[0]->role_id()), 812);
        }
        manager().CloseAllPopups();
        frames(2);
    }
}

}  // namespace
