// The main plunder screen and the target list from their shipped templates, fed by replies: the
// avoid-war line and the token line, the compound button that stays pressable with a fragment
// missing (its glow only a hint), and the target rows (level, names and colours from the records,
// marks, cards, buttons) with the list's one request at a time.
#include <gtest/gtest.h>

#include "assets/audio_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/resources.h"
#include "core/const_define.h"
#include "core/msg_manager.h"
#include "features/items/pack_data.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_screens.h"
#include "features/pvp/plunder/plunder_target_item.h"
#include "net_fixture.h"
#include "protocol/module_plunder.pb.h"
#include "pvp_test_kit.h"
#include "testing/client/label_layout.h"
#include "testing/server/world/player_state.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/ui_effect_config.h"

namespace pvptest {
namespace {

namespace mp = module_plunder;

// Here the test plays the server itself: a helper makes the client's own request, then pushes a
// hand-built reply, and requestsOf shows what the screens sent in return. A test that cares about
// tokens or fragments fills the bag before it opens a screen, since the replies built here carry
// no token count.
class PlunderScreensTest : public NetPvpTest {
protected:
    void SetUp() override {
        start();
        config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
        // The two popups are stubbed because these tests need at most to see that one opened,
        // never what it shows.
        stubScreen("panels/GainPropPopup");
        stubScreen("panels/HeroTeamPopup");
    }
    // The bag: `tokens` plunder tokens and one of each fragment named.
    void bag(int tokens, std::vector<int> fragments = {}) {
        std::vector<testserver::BagItem> grids;
        // With no tokens the bag gets no token entry at all, rather than an entry with a count of
        // 0.
        if (tokens > 0) grids.push_back({1, module_props::DROP_TYPE_PROPS, 21706, tokens});
        // The entry's first number follows on from those already there: with tokens present the
        // first fragment gets 2, without them 1. An id named twice would make two entries of one
        // each.
        for (int id : fragments)
            grids.push_back({static_cast<int>(grids.size()) + 1, module_props::DROP_TYPE_PROPS, id, 1});
        testserver::PlayerState state;
        state.bag = grids;
        const auto base = state.roleBase(0);
        // A second call stands for the whole new bag, not an addition: after bag(3), bag(1) leaves
        // one token. An open screen is told separately, by PACK_UPDATE.
        features::items::PackData::Instance().InitPackData(
            &base.props_pack().player_pack_().grid_list());
    }
    // Builds an entry reply with one treasure, 60101, whose fragments are numbered upwards from
    // 50101 in the order of the counts. So {1, 0, 1, 1} means one each of 50101, 50103 and 50104,
    // and none of 50102.
    static mp::PBPlunderEnterRes entry(int avoidSeconds, std::vector<int> counts) {
        mp::PBPlunderEnterRes res;
        res.set_props_id(60101);
        res.set_avoid_war_remain_time(avoidSeconds);
        mp::PBPlunderFragListInfo* t = res.mutable_props_list()->add_props_list();
        t->set_props_id(60101);
        t->set_compound_props_id(60101);
        int id = 50101;
        for (int n : counts) {
            mp::PBPlunderFragInfo* f = t->add_frag_list();
            f->set_plunder_frag_id(id++);
            f->set_plunder_frag_num(n);
        }
        return res;
    }
    // A path that is not found counts as not shown, and so does an object under a hidden parent. A
    // false result therefore doesn't prove that the object exists.
    static bool shown(const std::string& path) {
        engine::GameObject* go = find(path);
        return go && go->activeInHierarchy();
    }
    // Looks the popup up afresh on each call, so no pointer is kept past its closing; null when
    // the panel is absent or of another type.
    features::pvp::PlunderPopup* main() {
        return dynamic_cast<features::pvp::PlunderPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderPopup));
    }
    void open(const mp::PBPlunderEnterRes& res) {
        // The request has to come before the reply: an entry reply with no pending entry is only
        // logged and opens nothing.
        features::pvp::PlunderRequest::PlunderEnter(0);
        push(mp::ID_PLUNDER_ENTER_RES, res);
        ASSERT_NE(main(), nullptr);
    }

    // Two targets in a fixed order the tests rely on: row 0 is a team, row 1 a player. The team is
    // sent without a name or heroes, so whatever its row shows of those must come from the
    // records. `continuous` decides whether five at once is offered.
    static mp::PBPlunderGetChallengeListRes targets(bool continuous) {
        mp::PBPlunderGetChallengeListRes res;
        res.set_plunder_frag_id(50102);
        res.set_continuous(continuous ? 1 : 0);
        mp::PBPlunderRoleInfo* npc = res.add_roles_info();
        npc->set_target_type(mp::EM_NPC);
        npc->set_probability(mp::EM_HIGH);
        npc->mutable_role_display()->set_role_id(102);
        npc->mutable_role_display()->set_face_id(102);
        npc->mutable_role_display()->set_role_lvl(20);
        mp::PBPlunderRoleInfo* player = res.add_roles_info();
        player->set_target_type(mp::EM_ROLE);
        player->set_probability(mp::EM_LOW);
        // Five cards from only two heroes, so repeated ids must each get a card of their own.
        for (int id : {1001, 1002, 1001, 1002, 1001}) player->add_heros_info()->set_hero_id(id);
        module_define::PBRoleDisplay* d = player->mutable_role_display();
        d->set_role_id(4242);
        // The blanks around the name are deliberate: the row test expects them to be trimmed.
        d->set_role_name("  Lady Ying ");
        d->set_role_lvl(38);
        d->set_main_hero_id(1002);  // colour 3
        d->set_vip_lvl(12);
        d->set_is_month_active(1);
        return res;
    }
    features::pvp::PlunderTargetSelectPopup* list() {
        return dynamic_cast<features::pvp::PlunderTargetSelectPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderTargetSelectPopup));
    }
    void openList(const mp::PBPlunderGetChallengeListRes& res) {
        // Asks for the same fragment, 50102, that the reply from targets() names, so request and
        // answer belong together.
        features::pvp::PlunderRequest::PlunderGetTarget(50102,
                                                        mp::ID_PLUNDER_GET_CHALLENGE_LIST_REQ);
        push(mp::ID_PLUNDER_GET_CHALLENGE_LIST_RES, res);
        ASSERT_NE(list(), nullptr);
        // The rows slide in from the right: wait until every row has reached its place.
        ASSERT_TRUE(frameUntil([&] {
            for (int i = 0; i < res.roles_info_size(); ++i) {
                engine::GameObject* row =
                    find(kPlunderTargets + "Offset/List/Row" + std::to_string(i));
                // A row not yet created counts as not arrived. The comparison is exact because the
                // slide ends on 0 itself; stopping earlier would let later taps and position
                // checks meet moving rows. A reply without targets passes at once.
                if (!row || row->transform().localPosition().x != 0.0f) return false;
            }
            return true;
        }));
    }
};

TEST_F(PlunderScreensTest, TheAvoidWarLineAndTheTokenLine) {
    bag(3);
    open(entry(0, {1, 0}));
    // No protection: the countdown is hidden and the line says the player can be plundered.
    EXPECT_FALSE(shown(kPlunderMain + "Offset/TimeParent"));
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Avoiding"), "Open to plunder");
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Token"), "Plunder token: 3");

    // Protection started from the avoid-war popup: the countdown runs.
    core::BundlePtr started = core::Bundle::create();
    // Two seconds: long enough to read as 00:00:02, and used up exactly by the 2,000 ms the clock
    // is moved below.
    started->setValue("avoidTime", 2);
    core::MsgManager::Instance().SendMsg(core::MsgID::PLUNDER_AVOIDWAR, started);
    frames(1);
    EXPECT_TRUE(shown(kPlunderMain + "Offset/TimeParent"));
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Avoiding"), "Safe from plunder for");
    EXPECT_EQ(labelText(kPlunderMain + "Offset/TimeParent/AvoidTime"), "00:00:02");
    // When it runs out, the line is back to open.
    clock.advanceMs(2'000);
    frames(1);
    EXPECT_FALSE(shown(kPlunderMain + "Offset/TimeParent"));
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Avoiding"), "Open to plunder");

    // A bag change shows the new count.
    bag(1);
    // The bag was filled directly, so this message is what tells the open screen to read the count
    // again.
    core::MsgManager::Instance().SendMsg(core::MsgID::PACK_UPDATE);
    frames(1);
    EXPECT_EQ(labelText(kPlunderMain + "Offset/Token"), "Plunder token: 1");
}

TEST_F(PlunderScreensTest, TheCompoundButtonTakesAPressWithAFragmentMissing) {
    // The bag and the entry reply agree that only 50102 is missing, so it makes no difference to
    // the test which of the two the screen goes by.
    bag(0, {50101, 50103, 50104});
    open(entry(0, {1, 0, 1, 1}));
    ASSERT_TRUE(frameUntil([&] { return shown(kPlunderMain + "Offset/BtnCompound"); }));
    EXPECT_FALSE(main()->glowShown());
    // A real touch: the button is not switched off, the server decides.
    ASSERT_TRUE(runScript("tap " + kPlunderMain + "Offset/BtnCompound\n"));
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_COMPOUND_REQ), 1);
    // The missing 50102 is added before the reply arrives, so that bag and reply again tell the
    // same story when the screen refreshes.
    bag(0, {50101, 50102, 50103, 50104});
    mp::PBPlunderCompoundRes failed;
    // The result is a failure on purpose: the counts sent along with it must still be taken over.
    failed.set_result(mp::EM_FAILED);
    *failed.mutable_props_list() = entry(0, {1, 1, 1, 1}).props_list();
    push(mp::ID_PLUNDER_COMPOUND_RES, failed);
    // The refreshed counts make the set complete: the glow comes on, and the guide hears of it.
    watch({core::MsgID::GUIDE_TRIGGER});
    // Watching began only after the push, so the trigger counted here is one posted in a later
    // frame, not during the handling of the reply.
    ASSERT_TRUE(frameUntil([&] { return posted[core::MsgID::GUIDE_TRIGGER] > 0; }));
    EXPECT_TRUE(main()->glowShown());
    // The wait ends at the first trigger; this makes sure that the same refresh did not post it
    // twice.
    ASSERT_EQ(posted[core::MsgID::GUIDE_TRIGGER], 1);
    EXPECT_EQ(lastBundle[core::MsgID::GUIDE_TRIGGER]->getValue<int>("trigger"), 33);
    EXPECT_EQ(lastBundle[core::MsgID::GUIDE_TRIGGER]->getValue<int>("propId"), 60101);
    EXPECT_TRUE(shown(kPlunderMain + "Offset/StripView/Strip/Item0/Dot"));
}

TEST_F(PlunderScreensTest, TheScreensMusicPlaysUntilTheBackKeyAndTheEquipmentButtonOpensTheTeam) {
    // Both tracks are registered as ten-second clips under the names the audio manager asks for,
    // so the test needs no real sound files.
    for (const char* name : {"audio/music/home", "audio/music/ui"})
        engine::Resources::registerAsset(name, std::make_shared<engine::AudioClip>(name, 10.0));
    assets::AudioManager* audio = assets::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // The home music must be playing before the screen opens, because that is the track the back
    // key is expected to bring back.
    audio->PlayMusic("audio/music/home");
    frames(2);
    ASSERT_EQ(audio->CurrentMusic(), "audio/music/home");
    open(entry(0, {1}));
    // The music fades over to the screen's own.
    frameUntil([&] { return audio->CurrentMusic() == "audio/music/ui"; });
    // The wait's own result is not checked; if the fade never happens, this comparison fails and
    // prints the track that is still playing.
    EXPECT_EQ(audio->CurrentMusic(), "audio/music/ui");
    ASSERT_TRUE(runScript("tap " + kPlunderMain + "Offset/BtnEquip\n"));
    ASSERT_TRUE(popupOpen("panels/HeroTeamPopup"));
    // The key is handed straight to the plunder screen, although the team popup was opened after
    // it. True means the screen took the key.
    EXPECT_TRUE(main()->onBackKey());
    frameUntil([&] { return audio->CurrentMusic() == "audio/music/home"; });
    EXPECT_EQ(audio->CurrentMusic(), "audio/music/home");
    EXPECT_FALSE(popupOpen(features::pvp::kPlunderPopup));
}

TEST_F(PlunderScreensTest, TargetRowsFromTheRecords) {
    bag(2);
    openList(targets(true));
    auto* l = list();
    ASSERT_EQ(l->rows(), 2);
    // The team: its name from its record in its leader's colour, its heroes as cards.
    auto* npc = l->row(0);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(labelText(kPlunderTargets + "Offset/List/Row0/TargetName"), core::ConstDefine::GetColoredString("Gate watch", 1));
    EXPECT_EQ(labelText(kPlunderTargets + "Offset/List/Row0/TargetLevel"), "Lv.20");
    EXPECT_EQ(labelText(kPlunderTargets + "Offset/List/Row0/TargetProbability"), "High chance");
    // The reply listed no heroes for the team, so these three ids can only come from its record.
    EXPECT_EQ(npc->heroes(), (std::vector<int>{1002002, 1002001, 1002004}));
    EXPECT_FALSE(npc->cardsDrag());
    // Five at once offered: the single button moves down beside it; the player's button hides.
    EXPECT_TRUE(shown(kPlunderTargets + "Offset/List/Row0/Bot/BtnMulti"));
    EXPECT_EQ(find(kPlunderTargets + "Offset/List/Row0/Bot/BtnOk")->transform().localPosition().y,
              -45.0f);
    // Each row has two single buttons: Bot/BtnOk in the team's group and BtnOk directly under the
    // row for a player. Only the one that fits the target may show, and row 1 is checked for the
    // opposite case.
    EXPECT_FALSE(shown(kPlunderTargets + "Offset/List/Row0/BtnOk"));
    // The player: the trimmed name in its main hero's colour, the marks, five draggable cards.
    auto* player = l->row(1);
    ASSERT_NE(player, nullptr);
    // The colour is that of main hero 1002, which is 3; the blanks sent around the name are gone.
    EXPECT_EQ(labelText(kPlunderTargets + "Offset/List/Row1/TargetName"), core::ConstDefine::GetColoredString("Lady Ying", 3));
    EXPECT_EQ(labelText(kPlunderTargets + "Offset/List/Row1/TargetLevel"), "Lv.38");
    EXPECT_TRUE(shown(kPlunderTargets + "Offset/List/Row1/Month"));
    // VIP 12 needs three sprites: the label at 0, the digit 1 at 1 and the digit 2 at 2. Sprite2
    // showing proves that the second digit was placed.
    EXPECT_TRUE(shown(kPlunderTargets + "Offset/List/Row1/Vip/Sprite2"));
    EXPECT_TRUE(player->cardsDrag());
    EXPECT_FALSE(shown(kPlunderTargets + "Offset/List/Row1/Bot"));
    EXPECT_TRUE(shown(kPlunderTargets + "Offset/List/Row1/BtnOk"));
    // The rows slid in to x = 0, and the team's challenge button is the guide's.
    EXPECT_EQ(find(kPlunderTargets + "Offset/List/Row1")->transform().localPosition().x, 0.0f);
    EXPECT_NE(find(kPlunderTargets + "Offset/List/Row0/Bot/BtnOk")->getComponent<ui::ButtonBase>(), nullptr);

    // Each row's name, level and chance line are drawn clear of its cards, and the rows stand
    // between the token line and the Refresh button.
    const engine::Transform& space = find(kPlunderTargets + "Offset")->transform();
    auto area = [&](const gui::UIWidget& w) {
        // Corners 0 and 2 lie diagonally opposite, so they are enough to span the rectangle. The
        // result borrows DrawnText, with its text left empty, to use the same overlap test as the
        // labels.
        const gui::Corners c = w.worldCorners();
        const engine::Vec3 low = space.inverseTransformPoint(c[0]), high = space.inverseTransformPoint(c[2]);
        return testclient::DrawnText{w.gameObject()->path(), "", low.x, low.y, high.x, high.y};
    };
    auto widgetAt = [&](const std::string& path) -> const gui::UIWidget& {
        return *find(path)->getComponent<gui::UIWidget>();
    };
    const auto token = area(widgetAt(kPlunderTargets + "Offset/Token"));
    const auto refresh = area(widgetAt(kPlunderTargets + "Offset/BtnRefresh"));
    for (const std::string row : {"Row0", "Row1"}) {
        const std::string at = kPlunderTargets + "Offset/List/" + row + "/";
        const auto frame = area(widgetAt(kPlunderTargets + "Offset/List/" + row));
        EXPECT_FALSE(frame.intersects(token)) << row;
        EXPECT_FALSE(frame.intersects(refresh)) << row;
        std::vector<testclient::DrawnText> cards;
        for (const gui::UIWidget* w : find(at + "CardView/Cards")->getComponentsInChildren<gui::UIWidget>())
            cards.push_back(area(*w));
        // Without any cards the overlap loop would have nothing to compare and would pass
        // silently.
        ASSERT_FALSE(cards.empty()) << row;
        for (const char* line : {"TargetName", "TargetLevel", "TargetProbability"}) {
            // Measures the text as drawn rather than the label's widget box, which may be larger
            // or smaller than its letters.
            const auto text = testclient::drawnText(*find(at + line)->getComponent<gui::UILabel>(), space);
            ASSERT_TRUE(text.has_value()) << at + line;
            for (const auto& card : cards) EXPECT_FALSE(text->intersects(card)) << text->text << " / " << card.path;
        }
    }
}

TEST_F(PlunderScreensTest, WithoutFiveAtOnceTheSingleButtonIsCentred) {
    openList(targets(false));
    EXPECT_FALSE(shown(kPlunderTargets + "Offset/List/Row0/Bot/BtnMulti"));
    // The counterpart of the -45 in the test above: with BtnMulti hidden, the button stays at
    // height 0.
    EXPECT_EQ(find(kPlunderTargets + "Offset/List/Row0/Bot/BtnOk")->transform().localPosition().y,
              0.0f);
}

TEST_F(PlunderScreensTest, TheRefreshSendsOnceUntilTheNewListCame) {
    openList(targets(true));
    // Both taps run before any reply is pushed, so the second one meets a list that is still
    // waiting.
    ASSERT_TRUE(runScript("tap " + kPlunderTargets + "Offset/BtnRefresh\ntap " + kPlunderTargets + "Offset/BtnRefresh\n"));
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ), 1);
    // A challenge waits for the list too.
    ASSERT_TRUE(runScript("tap " + kPlunderTargets + "Offset/List/Row0/Bot/BtnOk\n"));
    // A challenge would send one of these two requests, depending on the tokens in the bag. The
    // bag is not set here, so the sum must be 0 to rule out both.
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_CHALLENG_INFO_REQ) + requestsOf(mp::ID_PLUNDER_TOKEN_GOODS_INFO_REQ), 0);
    push(mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_RES, targets(true));
    EXPECT_FALSE(list()->pending());
    // The new list has to come to rest before the tap. The count of 2 then shows that the reply
    // unlocked the button, not merely that the flag was cleared.
    ASSERT_TRUE(runScript("waitidle UIRoot\ntap " + kPlunderTargets + "Offset/BtnRefresh\n"));
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ), 2);
}

TEST_F(PlunderScreensTest, WithoutATokenAChallengeAsksForTheTokenGoods) {
    bag(0);
    openList(targets(true));
    ASSERT_TRUE(runScript("tap " + kPlunderTargets + "Offset/List/Row0/Bot/BtnOk\n"));
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_TOKEN_GOODS_INFO_REQ), 1);
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_CHALLENG_INFO_REQ), 0);
    // Asking for the token goods must not leave the list waiting, or its buttons would stay
    // blocked with no list reply on the way.
    EXPECT_FALSE(list()->pending());
}

TEST_F(PlunderScreensTest, AFiveAtOnceRunThatMissedBringsAFreshListAndOneThatTookClosesIt) {
    bag(5);
    openList(targets(true));
    ASSERT_TRUE(runScript("tap " + kPlunderTargets + "Offset/List/Row0/Bot/BtnMulti\n"));
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_CHALLENG_X_5_REQ), 1);
    // The test sends the finish message itself, in place of the results popup, so the list's
    // reaction is checked on its own.
    core::BundlePtr missed = core::Bundle::create();
    missed->setValue("got", false);
    core::MsgManager::Instance().SendMsg(core::MsgID::PLUNDER_MULTI_FINISH, missed);
    frames(2);
    // A miss keeps the list open and asks for new targets exactly once, without a tap on Refresh.
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ), 1);
    EXPECT_TRUE(popupOpen(features::pvp::kPlunderTargetSelectPopup));
    // Answers that refresh first, so the second finish message finds a list that is no longer
    // waiting.
    push(mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_RES, targets(true));
    core::BundlePtr took = core::Bundle::create();
    took->setValue("got", true);
    core::MsgManager::Instance().SendMsg(core::MsgID::PLUNDER_MULTI_FINISH, took);
    // The panel need not be gone in the same frame as the message, so its closing is waited for.
    EXPECT_TRUE(frameUntil([] { return !popupOpen(features::pvp::kPlunderTargetSelectPopup); }));
}

// These rules are static functions of their input, so they are tested without the fixture, a
// server or any panel.
TEST(PlunderTargetItemRules, VipSpritesAndChances) {
    using features::pvp::PlunderTargetItem;
    EXPECT_TRUE(PlunderTargetItem::vipSprites(0).empty());
    // Only 0 gives no sprites. A negative level keeps the label but has no digits, while 7 adds
    // one digit sprite and 12 adds one for each digit, left to right.
    EXPECT_EQ(PlunderTargetItem::vipSprites(-3), (std::vector<std::string>{"txt_vip_label"}));
    EXPECT_EQ(PlunderTargetItem::vipSprites(7), (std::vector<std::string>{"txt_vip_label", "txt_vip_7"}));
    EXPECT_EQ(PlunderTargetItem::vipSprites(12), (std::vector<std::string>{"txt_vip_label", "txt_vip_1", "txt_vip_2"}));
    EXPECT_EQ(PlunderTargetItem::probabilityKey(mp::EM_RELATIVELY_HIGH), "Plunder_Probability_RELATIVELY_HIGH");
    // A value without a known chance gives an empty key instead of a made-up one.
    EXPECT_EQ(PlunderTargetItem::probabilityKey(9), "");
}

}  // namespace
}  // namespace pvptest
