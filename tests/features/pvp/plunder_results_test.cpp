// What follows a plunder fight, from fixture replies on the shipped templates: the result
// popup's two sides, title and bag-item drops; the turn-over cards turning in two halves, one
// reply at a time; and the five-at-once rows that finish when their last award lands or on a
// tap.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "features/battle/fight_data.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/combined_card_maker.h"
#include "features/items/register_items.h"
#include "features/pvp/arena/arena_fight.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_results.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "net_fixture.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_props.pb.h"
#include "pvp_test_kit.h"
#include "ui/widgets/card_base.h"

namespace pvptest {
namespace {

namespace mp = module_plunder;
namespace props = module_props;

constexpr int kFragment = 50102;  // "Phoenix pendant, right wing"

// Builds one award entry. The type says how the ids are to be read: a numerical award such as
// silver or experience, or a bag item.
props::PBPropsInfo entry(int type, int id, int infoId, int num) {
    props::PBPropsInfo e;
    e.set_props_type(type);
    e.set_props_id(id);
    e.set_props_info_id(infoId);
    e.set_props_num(num);
    return e;
}
// For silver the same number serves as id and as info id.
props::PBPropsInfo silver(int num) {
    return entry(props::DROP_TYPE_NUMERICAL, props::NUMERICAL_SILVER, props::NUMERICAL_SILVER, num);
}

class PlunderResultsTest : public NetPvpTest {
protected:
    // The components and card makers are registered before any popup opens, because the popups
    // under test contain item cards and hero cards. The target selection is stubbed, so a test can
    // reach it without its real content.
    void SetUp() override {
        start();
        features::items::registerItemsComponents();
        features::heroes::installHeroCardServices();
        features::items::installCombinedCardMaker();
        stubScreen(features::pvp::kPlunderTargetSelectPopup);
    }

    // A won challenge: the player against an NPC team, 80 silver and 30 experience.
    static mp::PBPlunderChallengeResultRes challenge(bool took) {
        mp::PBPlunderChallengeResultRes res;
        res.set_plunder_frag_id(kFragment);
        res.set_role_id(101);
        res.set_target_type(mp::EM_NPC);
        res.set_plunder_result(took ? mp::EM_SUCCESS : mp::EM_FAILED);
        *res.mutable_challenge_award()->add_props_list() = silver(80);
        *res.mutable_challenge_award()->add_props_list() =
            entry(props::DROP_TYPE_NUMERICAL, props::NUMERICAL_EXP, 1, 30);
        module_fight::PBFightEndReport* report = res.mutable_end_report();
        // Fixed at 1 whatever `took` says, so the left side stays the winner even when the
        // fragment is missed.
        report->set_fight_result(1);
        module_define::PBRoleDisplay* mine = report->mutable_role_display1();
        mine->set_role_id(kRoleId);
        mine->set_role_name("Road Walker");
        mine->set_role_lvl(60);
        mine->set_power(5400);
        module_define::PBRoleDisplay* theirs = report->mutable_role_display2();
        theirs->set_role_id(101);
        theirs->set_face_id(101);
        // The NPC side has no role name set, only ids, level and power.
        theirs->set_is_npc(true);
        theirs->set_role_lvl(20);
        theirs->set_power(2400);
        return res;
    }

    // Opens the result popup for one reply. The popup takes the awards and both sides from the
    // bundle, but the star count from the shared FightData.
    features::pvp::PlunderResultPopup* showResult(const mp::PBPlunderChallengeResultRes& res,
                                                  int star) {
        // Set before the popup opens, since the title is chosen from it. The value is shared and
        // stays until the next call.
        features::battle::FightData::Instance().Star = star;
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("FightData", std::make_shared<const mp::PBPlunderChallengeResultRes>(res));
        ui::PanelManager::Instance().ShowPopup(features::pvp::kPlunderResultPopup, bundle);
        frames(3);
        return dynamic_cast<features::pvp::PlunderResultPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderResultPopup));
    }

    // Opens the turn-over cards; `again` says whether plundering again is on offer at the start.
    features::pvp::PlunderTurnCardPopup* showCards(bool again) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("PlunderAgain", again);
        bundle->setValue("FragId", kFragment);
        ui::PanelManager::Instance().ShowPopup(features::pvp::kPlunderTurnCardPopup, bundle);
        auto* cards = dynamic_cast<features::pvp::PlunderTurnCardPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderTurnCardPopup));
        // The cards are built over several frames, so the helper waits for them instead of a fixed
        // number of frames.
        if (cards) frameUntil([&] { return cards->cardsBuilt(); });
        return cards;
    }

    // Keeps the given order, which matters: the first entry goes to the chosen card.
    static mp::PBPlunderCardTurnOverRes cardsOf(std::vector<props::PBPropsInfo> entries) {
        mp::PBPlunderCardTurnOverRes res;
        for (auto& e : entries) *res.add_cards_turn_over() = e;
        return res;
    }

    // Gives -1 when the role, its card or the frame is missing. That lies outside the 0 (grey) and
    // 1 (full colour) the tests expect, so a missing card cannot pass for either.
    static float saturationOf(const features::pvp::ResultRoleInfo* role) {
        const ui::CardBase* card = role ? role->card() : nullptr;
        return card && card->frame ? card->frame->saturation() : -1.0f;
    }
    // The path is relative to the popup, as activeAt wants it. cardFace puts the popup's own path
    // in front for labelText, which takes a full one.
    static std::string faceOf(int slot, const std::string& part) {
        return "Offset/Cards/Slot" + std::to_string(slot) + "/Card/RotateRoot/Forward/" + part;
    }
    static std::string cardFace(int slot, const std::string& part) { return kPlunderCards + faceOf(slot, part); }
    // Whether the object at `rel` under a popup (`base` ends in '/') is active itself; a missing
    // object fails the test.
    static bool activeAt(const std::string& base, const std::string& rel) {
        // The last character is cut off whatever it is, which is why `base` must end in '/'. The
        // root is found first and the rest looked up beneath it.
        engine::GameObject* root = find(base.substr(0, base.size() - 1));
        engine::GameObject* go = root ? root->findPath(rel) : nullptr;
        if (!go) ADD_FAILURE() << "no object at " << base << rel;
        return go && go->activeSelf();
    }
};

TEST_F(PlunderResultsTest, TheResultShowsBothSidesTheTitleAndTheDropsAsBagItems) {
    features::pvp::PlunderResultPopup* popup = showResult(challenge(true), 3);
    ASSERT_NE(popup, nullptr);
    // The winner in full colour on the left, the NPC team's leader greyed on the right.
    auto* winner =
        find(kPlunderResult + "Offset/RoleInfo1")->getComponent<features::pvp::ResultRoleInfo>();
    auto* loser =
        find(kPlunderResult + "Offset/RoleInfo2")->getComponent<features::pvp::ResultRoleInfo>();
    ASSERT_NE(winner, nullptr);
    ASSERT_NE(loser, nullptr);
    EXPECT_EQ(winner->shownName(), "Road Walker");
    EXPECT_TRUE(winner->winer());
    EXPECT_FALSE(loser->winer());
    EXPECT_EQ(labelText(kPlunderResult + "Offset/RoleInfo1/Level"), "Lv.60");
    EXPECT_EQ(labelText(kPlunderResult + "Offset/RoleInfo1/Power"), "5400");
    EXPECT_EQ(labelText(kPlunderResult + "Offset/RoleInfo2/Power"), "2400");
    EXPECT_FLOAT_EQ(saturationOf(winner), 1.0f);
    EXPECT_FLOAT_EQ(saturationOf(loser), 0.0f);
    // The glow behind the title turns; three stars.
    auto* spin = find(kPlunderResult + "Offset/WinTitle/Glow")->getComponent<gui::TweenRotation>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->style(), gui::TweenStyle::Loop);
    EXPECT_DOUBLE_EQ(spin->duration(), 10.0);
    EXPECT_EQ(find(kPlunderResult + "Offset/WinLabel/Sprite")->getComponent<gui::UISprite>()->spriteName(), "txt_wansheng");
    // No experience among the drops: the silver, then the fragment, 120 apart about the centre.
    ASSERT_EQ(popup->drops().size(), 2u);
    EXPECT_EQ(labelText(kPlunderResult + "Offset/Drops/Drop0/Name"), "Silver");
    EXPECT_EQ(labelText(kPlunderResult + "Offset/Drops/Drop0/NumBg/Num"), "×80");
    EXPECT_EQ(labelText(kPlunderResult + "Offset/Drops/Drop1/Name"), "Phoenix pendant, right wing");
    // With two drops 120 apart, the first lies at -60 and the second at 60. A lone drop lies at 0,
    // as the next test shows.
    EXPECT_FLOAT_EQ(find(kPlunderResult + "Offset/Drops/Drop0")->transform().localPosition().x,
                    -60.0f);
    EXPECT_FLOAT_EQ(find(kPlunderResult + "Offset/Drops/Drop1")->transform().localPosition().x,
                    60.0f);
    EXPECT_EQ(find(kPlunderResult + "Offset/Drops")->children().size(),
              3u);  // the template and two rows
    // A refresh draws the rows anew rather than adding to them.
    popup->refreshPanel(nullptr);
    // Two frames pass before counting, so rows replaced by the refresh have time to go.
    frames(2);
    EXPECT_EQ(find(kPlunderResult + "Offset/Drops")->children().size(), 3u);
    EXPECT_TRUE(activeAt(kPlunderResult, "Offset/Get"));
    EXPECT_FALSE(activeAt(kPlunderResult, "Offset/NoGet"));
    // The template is only copied for the rows and stays hidden itself.
    EXPECT_FALSE(activeAt(kPlunderResult, "Offset/Drops/DropItem"));
}

TEST_F(PlunderResultsTest, StarTitlesAndAMissedFragment) {
    struct Case {
        int star;
        const char* sprite;
    };
    // One star has its own title, while 0 shares the one for 2. Three stars are covered by the
    // test before.
    for (const Case& c : {Case{1, "txt_xiansheng"}, Case{2, "txt_shengli"}, Case{0, "txt_shengli"}}) {
        SCOPED_TRACE(c.star);
        ASSERT_NE(showResult(challenge(false), c.star), nullptr);
        EXPECT_EQ(find(kPlunderResult + "Offset/WinLabel/Sprite")->getComponent<gui::UISprite>()->spriteName(), c.sprite);
        EXPECT_FALSE(activeAt(kPlunderResult, "Offset/Get"));
        EXPECT_TRUE(activeAt(kPlunderResult, "Offset/NoGet"));
        EXPECT_TRUE(activeAt(kPlunderResult, "Offset/BtnAgain"));
        // With the fragment missed, only the silver is left, so the single drop sits in the
        // centre.
        EXPECT_FLOAT_EQ(find(kPlunderResult + "Offset/Drops/Drop0")->transform().localPosition().x,
                        0.0f);
        // Closed before the next case, so each star count is read by a newly opened popup.
        ui::PanelManager::Instance().ClosePopup(features::pvp::kPlunderResultPopup);
        frames(2);
    }
}

TEST_F(PlunderResultsTest, AFragmentWithoutItemRecordStopsBeforeTheDrops) {
    mp::PBPlunderChallengeResultRes res = challenge(true);
    // Only the fragment's id is changed, so the silver would still be a valid drop. Its absence
    // below shows that no row at all is drawn after the failed lookup.
    res.set_plunder_frag_id(59999);
    ASSERT_NE(showResult(res, 3), nullptr);
    EXPECT_TRUE(log.contains("no item record for fragment 59999"));
    EXPECT_EQ(find(kPlunderResult + "Offset/Drops/Drop0"), nullptr);
    // The sides are drawn all the same.
    EXPECT_EQ(find(kPlunderResult + "Offset/RoleInfo1")
                  ->getComponent<features::pvp::ResultRoleInfo>()
                  ->shownName(),
              "Road Walker");
}

TEST_F(PlunderResultsTest, OneCardReplyTurnsTheChosenCardInTwoHalves) {
    features::pvp::PlunderTurnCardPopup* cards = showCards(true);
    ASSERT_NE(cards, nullptr);
    EXPECT_FALSE(cards->buttonsEnabled());
    EXPECT_FALSE(activeAt(kPlunderCards, "Offset/BtnTitle"));
    // The mask's collider is what takes taps on the background, and it stays off until every card
    // is turned.
    EXPECT_FALSE(find(kPlunderCards + "Mask")->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(cards->onBackKey());  // swallowed
    EXPECT_TRUE(popupOpen(features::pvp::kPlunderTurnCardPopup));

    cards->onCardClick(0);
    cards->onCardClick(1);  // one choice at a time
    // The second click came while the first was unanswered, so it sent nothing.
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_CARD_TURN_OVER_REQ), 1);
    server.send(mp::ID_PLUNDER_CARD_TURN_OVER_RES, cardsOf({silver(120)}));
    // The card counts as turned from the moment its turn starts. The face and the name come later,
    // so each gets its own wait.
    ASSERT_TRUE(frameUntil([&] { return cards->turned(0); }));
    features::pvp::PlunderResultRotateItem* first = cards->card(0);
    engine::GameObject* root = find(kPlunderCards + "Offset/Cards/Slot0/Card/RotateRoot");
    // Half way the back gives way to the face; at the end the name shows.
    ASSERT_TRUE(frameUntil([&] { return activeAt(kPlunderCards, faceOf(0, "CardRoot")); }));
    // The swap happens at 90 degrees, when the card is seen edge on. The tolerance of 8 degrees
    // allows for the step between the swap and the frame on which the test sees it.
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90.0f, 8.0f);
    ASSERT_TRUE(frameUntil([&] { return activeAt(kPlunderCards, faceOf(0, "ItemName")); }));
    // itemName() gives the plain name, while the label wraps it in colour marks.
    EXPECT_EQ(first->itemName(), "Silver");
    EXPECT_EQ(labelText(cardFace(0, "ItemName")), "[646464]Silver[-]");  // in its quality colour
    EXPECT_EQ(labelText(cardFace(0, "NumBg/ItemNum")), "x120");
    EXPECT_TRUE(activeAt(kPlunderCards, faceOf(0, "NumBg")));
    EXPECT_EQ(labelText(kPlunderCards + "Offset/Drop"), "You got [646464]Silver[-]");
    // One entry: the others stay face down and may be chosen next.
    EXPECT_FALSE(cards->turned(1));
    // One of three cards is turned, so the buttons wait.
    EXPECT_FALSE(cards->buttonsEnabled());
    EXPECT_TRUE(cards->plunderAgain());

    // The plundered fragment on the second card: no plundering again; the last card enables
    // the buttons.
    cards->onCardClick(1);
    server.send(mp::ID_PLUNDER_CARD_TURN_OVER_RES, cardsOf({entry(props::DROP_TYPE_PROPS, kFragment, kFragment, 1)}));
    ASSERT_TRUE(frameUntil([&] { return activeAt(kPlunderCards, faceOf(1, "ItemName")); }));
    // The popup was opened with plundering again allowed; getting the fragment itself takes that
    // back.
    EXPECT_FALSE(cards->plunderAgain());
    EXPECT_FALSE(activeAt(kPlunderCards, faceOf(1, "NumBg")));  // a count of one shows no count
    cards->onCardClick(2);
    server.send(mp::ID_PLUNDER_CARD_TURN_OVER_RES, cardsOf({silver(40)}));
    ASSERT_TRUE(frameUntil([&] { return cards->buttonsEnabled(); }));
    EXPECT_TRUE(activeAt(kPlunderCards, "Offset/BtnTitle"));
    // The title and the other buttons come with the last card, but this one stays hidden because
    // the second card brought the fragment.
    EXPECT_FALSE(activeAt(kPlunderCards, "Offset/BtnAgain"));
    EXPECT_TRUE(find(kPlunderCards + "Mask")->getComponent<engine::BoxCollider>()->enabled());
}

TEST_F(PlunderResultsTest, AFullReplyRevealsEveryCardAndAnEmptyOneOpensTheChoiceAgain) {
    features::pvp::PlunderTurnCardPopup* cards = showCards(true);
    ASSERT_NE(cards, nullptr);
    cards->onCardClick(1);
    // A reply without entries has nothing to put on the chosen card. It must release the choice,
    // or the player could never pick again.
    server.send(mp::ID_PLUNDER_CARD_TURN_OVER_RES, mp::PBPlunderCardTurnOverRes{});
    // A fixed wait, since the point is that nothing happens and there is no condition to wait for.
    frames(30);
    EXPECT_FALSE(cards->turned(1));
    EXPECT_TRUE(log.contains("plunder card reply without cards"));

    cards->onCardClick(1);
    // The second request shows that the same card could be chosen again after the empty reply.
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_CARD_TURN_OVER_REQ), 2);
    server.send(mp::ID_PLUNDER_CARD_TURN_OVER_RES, cardsOf({silver(120), silver(80), silver(40)}));
    // All three cards turn from this one reply, so the buttons come without further clicks.
    ASSERT_TRUE(frameUntil([&] { return cards->buttonsEnabled(); }));
    ASSERT_TRUE(frameUntil([&] { return activeAt(kPlunderCards, faceOf(2, "ItemName")); }));
    // The chosen card takes the first entry, the others the next ones in card order.
    EXPECT_EQ(labelText(cardFace(1, "NumBg/ItemNum")), "x120");
    // Slot 1 was chosen and took 120. The remaining 80 and 40 go to slots 0 and 2 in that order.
    EXPECT_EQ(labelText(cardFace(0, "NumBg/ItemNum")), "x80");
    EXPECT_EQ(labelText(cardFace(2, "NumBg/ItemNum")), "x40");
    EXPECT_TRUE(activeAt(kPlunderCards, "Offset/BtnAgain"));
    // Nothing is left to choose.
    cards->onCardClick(0);
    // Still two: every card is turned, so the click sends no request.
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_CARD_TURN_OVER_REQ), 2);
}

class PlunderMultiTest : public PlunderResultsTest {
protected:
    // Watching starts before the popup opens, so no finish message can be missed. Only one frame
    // runs, which lets a test see the popup before its first row.
    features::pvp::PlunderMultiResultPopup* showMulti(const mp::PBPlunderChallengeX5Res& res) {
        watch({core::MsgID::PLUNDER_MULTI_FINISH});
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("Res", std::make_shared<const mp::PBPlunderChallengeX5Res>(res));
        ui::PanelManager::Instance().ShowPopup(features::pvp::kPlunderMultiResultPopup, bundle);
        frames(1);
        return dynamic_cast<features::pvp::PlunderMultiResultPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderMultiResultPopup));
    }
    // Builds `n` fights, of which at most the last gains the fragment. With `awards` false the
    // rows carry neither battle awards nor cards.
    static mp::PBPlunderChallengeX5Res fights(int n, bool lastTakes, bool awards = true) {
        mp::PBPlunderChallengeX5Res res;
        res.set_plunder_frag_id(kFragment);
        for (int i = 0; i < n; ++i) {
            mp::PBPlunderX5Result* row = res.add_results();
            // For n = 2 and lastTakes true, row 0 fails and row 1 succeeds; with lastTakes false
            // every row fails.
            row->set_plunder_result(lastTakes && i == n - 1 ? mp::EM_SUCCESS : mp::EM_FAILED);
            if (!awards) continue;
            *row->mutable_challenge_award()->add_props_list() = silver(50);
            *row->mutable_challenge_award()->add_props_list() =
                entry(props::DROP_TYPE_NUMERICAL, props::NUMERICAL_EXP, 1, 30);
            *row->add_cards_turn_over() = silver(120);
        }
        return res;
    }
};

TEST_F(PlunderMultiTest, RowsFollowEachOtherAsTheirLastAwardLands) {
    features::pvp::PlunderMultiResultPopup* popup = showMulti(fights(2, true));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->shownRows(), 0);  // the first row comes after a moment
    ASSERT_TRUE(frameUntil([&] { return popup->shownRows() == 1; }));
    features::pvp::PlunderMultiResultItem* row = popup->row(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(labelText(kPlunderMulti + "Offset/List/Row0/Title"), "Fight 1");
    // The battle's silver (no experience), then the card's; they slide in from the right.
    ASSERT_EQ(row->awardCount(), 2);
    EXPECT_EQ(labelText(kPlunderMulti + "Offset/List/Row0/Awards/Award1/NumBg/Num"), "×120");
    // 110 is the resting place of the second award. A larger x means it is still on its way in
    // from the right.
    EXPECT_GT(find(kPlunderMulti + "Offset/List/Row0/Awards/Award1")->transform().localPosition().x, 110.0f);
    EXPECT_FALSE(row->finished());
    // The row finishes when its last award has landed, so the position can be compared exactly
    // afterwards.
    ASSERT_TRUE(frameUntil([&] { return row->finished(); }));
    EXPECT_FLOAT_EQ(find(kPlunderMulti + "Offset/List/Row0/Awards/Award1")->transform().localPosition().x, 110.0f);
    // The second row follows; it took the fragment, shown last among its awards.
    ASSERT_TRUE(frameUntil([&] { return popup->shownRows() == 2 && popup->row(1)->finished(); }));
    // Battle silver, card silver and the fragment make three; the experience is left out here too.
    EXPECT_EQ(popup->row(1)->awardCount(), 3);
    EXPECT_EQ(labelText(kPlunderMulti + "Offset/List/Row1/Awards/Award2/Name"), "Phoenix pendant, right wing");
    EXPECT_TRUE(activeAt(kPlunderMulti, "Offset/List/Row1/Got"));
    EXPECT_FALSE(activeAt(kPlunderMulti, "Offset/List/Row1/NoGot"));
}

TEST_F(PlunderMultiTest, FiveRowsScrollTheLastIntoViewAndDragOnceAllHaveFinished) {
    features::pvp::PlunderMultiResultPopup* popup = showMulti(fights(5, true));
    ASSERT_NE(popup, nullptr);
    // Read before the rows come, as the base for the scroll distance below. Five rows with three
    // in view leave two to scroll, and 480 for two rows means 240 each.
    const float top = find(kPlunderMulti + "Offset/List")->transform().localPosition().y;
    // The limit is raised to 400 frames because each row waits for the one before it.
    ASSERT_TRUE(frameUntil([&] { return popup->shownRows() == 4; }, 400));
    // Four rows are shown but the fifth is still to come, so the list may not be dragged yet.
    EXPECT_FALSE(popup->listDraggable());
    ASSERT_TRUE(frameUntil([&] { return popup->shownRows() == 5 && popup->row(4)->finished(); }, 400));
    EXPECT_TRUE(popup->listDraggable());
    // Two rows beyond the three in view: the list moved up by two rows.
    EXPECT_NEAR(find(kPlunderMulti + "Offset/List")->transform().localPosition().y - top, 480.0f,
                1.0f);
}

TEST_F(PlunderMultiTest, ARowWithoutAwardsWaitsForATapAndTwoTapsClose) {
    features::pvp::PlunderMultiResultPopup* popup = showMulti(fights(3, false, false));
    ASSERT_NE(popup, nullptr);
    // The first row comes by itself even without awards; only its finish needs a landing award or
    // a tap.
    ASSERT_TRUE(frameUntil([&] { return popup->shownRows() == 1; }));
    frames(60);
    EXPECT_EQ(popup->shownRows(), 1);  // nothing lands, so the row never finishes by itself
    // The first tap finishes the row on show, which lets the next one follow.
    popup->OnBackgroundTap();
    ASSERT_TRUE(popup->row(0)->finished());
    frames(3);
    EXPECT_EQ(popup->shownRows(), 2);
    // This second tap closes the popup although only two of the three fights have been shown.
    popup->OnBackgroundTap();
    frames(10);
    EXPECT_FALSE(popupOpen(features::pvp::kPlunderMultiResultPopup));
    // An ASSERT, since the next line reads the bundle that came with the message. Exactly one
    // message is expected for the two taps.
    ASSERT_EQ(posted[core::MsgID::PLUNDER_MULTI_FINISH], 1);
    // No row took the fragment, so the message reports it as not gained.
    EXPECT_FALSE(lastBundle[core::MsgID::PLUNDER_MULTI_FINISH]->getValue<bool>("got"));
}

}  // namespace
}  // namespace pvptest
