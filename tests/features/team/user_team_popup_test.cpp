// Another player's team in the shipped popup, from a role-information reply: the series list
// that colours the bond members, the role summary (VIP digits, month card, title power, a name
// holding colour tags), the strip of six, hero selection by strip and slides (wrapping, and a
// reply longer than six cut at six), a reply without a role display, the views of the selected
// hero (the information view's scroll, the awakening slots, stars and rows) and the reply's
// handler opening the popup.
#include <memory>
#include <string>
#include <vector>

#include "app/session_handlers.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "features/heroes/hero_join_lists.h"
#include "features/items/item_card_maker.h"
#include "features/team/user_team_popup.h"
#include "features/team/user_views.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "features/jewels/tp_jewel.h"
#include "gui/panel.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_gesture.h"
#include "ui/widgets/ui_radio_button.h"

#include "team_popup_fixture.h"

namespace {

using features::team::UserAdvanceItem;
using features::team::UserAdvances;
using features::team::UserInfos;
using features::team::UserTeamPopup;
using Reply = module_core::PBMsgHeroDetailInfoRes;

// The tests build a reply by hand, open the popup with it through show() and compare the labels
// and views with the reply's values. The viewer's own team is filled too, with other data, so a
// popup that read the player instead of the reply would show up in the comparisons.
class UserTeamPopupTest : public teamtest::TeamPopupTest {
protected:
    UserTeamPopupTest() {
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init(
            "HeroTeamPopup_RoleLevel = (Lv.{0})\nHeroTeamPopup_HeroLevel = (Lv.{0}/{1})\n"
            "HeroTeamPopup_Info_ChPower = {0} (+{1})\nHeroTeamPopup_Advance_EquipNone = not worn\n"
            "UserTeamPopup_EmptyPos = Empty\n");
        makeFullTeam();  // the viewer's own team, which the popup must not read
        // The card maker is installed for the whole process, so the destructor takes it out again
        // and later tests do not inherit it.
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
    }
    ~UserTeamPopupTest() override { ui::CardCreater::install(nullptr); }

    // A reply with the heroes given (hero id, level, power) and a role display.
    static std::shared_ptr<Reply> reply(const std::vector<int>& heroes, const std::vector<int>& support = {}) {
        // Level and power grow with the position, so a label tells which entry is shown even when
        // a hero id repeats: the third hero has level 22 and power 1002. Support heroes get an id
        // and nothing else. Tests change single fields afterwards, before they call show().
        auto res = std::make_shared<Reply>();
        auto* list = res->mutable_hero_detail();
        for (size_t i = 0; i < heroes.size(); ++i) {
            auto* d = list->add_detail_info();
            d->mutable_simple_info()->set_hero_id(heroes[i]);
            d->mutable_simple_info()->set_hero_level(20 + static_cast<int>(i));
            d->mutable_fight_info()->set_power(1000 + static_cast<int>(i));
        }
        for (int id : support) list->add_support_info()->set_hero_id(id);
        auto* role = res->mutable_role_display();
        role->set_role_id(77);
        role->set_role_lvl(33);
        role->set_role_name("Mei");
        role->set_main_hero_id(300101);
        // Too large for 32 bits, so a label that narrowed the power on its way would show another
        // number.
        role->set_power(123456789012LL);
        role->set_vip_lvl(12);
        role->set_is_month_active(1);
        return res;
    }
    // The parameter is a pointer to a const reply, so that exact type goes into the bundle under
    // "res"; the handler test at the end reads the value back with the same type. The popup
    // belongs to the panel manager, and the pointer returned must not be used after ClosePopup().
    UserTeamPopup* show(std::shared_ptr<const Reply> res) {
        auto bundle = core::Bundle::create();
        bundle->setValue("res", std::move(res));
        manager().ShowPopup(UserTeamPopup::kPath, bundle);
        frames(3);
        engine::GameObject* go = manager().currentPopup();
        return go ? go->getComponent<UserTeamPopup>() : nullptr;
    }
    // A label that does not exist gives "?" and one that is there but blank gives "", so a test
    // can tell a card without gain labels from one whose gain was cleared.
    static std::string text(const engine::Ref<gui::UILabel>& label) { return label ? label->text() : "?"; }
    // The parts are indexed by tab: 0 is the information view and 4 the awakening view. The cast
    // gives null if another type sits there.
    static UserInfos* infos(UserTeamPopup& p) { return dynamic_cast<UserInfos*>(p.mBaseParts[0].get()); }
    static UserAdvances* advances(UserTeamPopup& p) { return dynamic_cast<UserAdvances*>(p.mBaseParts[4].get()); }
};

// Heroes 1001, 1002 and 1003 are of series 11, 12 and 13.
TEST_F(UserTeamPopupTest, SeriesListTakesSupportHeroesFirstThenTheTeamEachSeriesOnce) {
    // Worked through: support hero 1003 gives 13, then 1001 gives 11 and 1002 gives 12. The second
    // 1001 adds nothing new, and 999999 has no record to take a series from.
    UserTeamPopup* p = show(reply({1001, 1002, 1001, 999999}, {1003}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->UserSeries(), (std::vector<int>{13, 11, 12})) << "a hero without a record is skipped";
}

TEST_F(UserTeamPopupTest, RoleSummaryVipDigitsAndMonthCard) {
    struct Case {
        int vip;
        bool month;
        std::vector<std::string> sprites;
        float shift;
    };
    // Two digits leave the holder at 150 and a single digit moves it 30 left, to 120. VIP 0 hides
    // the holder without moving it. The last case keeps the month card lit at VIP 0, so the two
    // must not depend on each other.
    for (const Case& c : {Case{12, true, {"txt_vip_1", "txt_vip_2"}, 0}, Case{7, false, {"txt_vip_7"}, -30},
                          Case{0, false, {}, 0}, Case{0, true, {}, 0}}) {
        SCOPED_TRACE(c.vip);
        auto res = reply({1001});
        res->mutable_role_display()->set_vip_lvl(c.vip);
        res->mutable_role_display()->set_is_month_active(c.month ? 1 : 0);
        UserTeamPopup* p = show(res);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->vipSprites(), c.sprites);
        EXPECT_EQ(p->mVipHolder->activeSelf(), c.vip != 0);
        EXPECT_EQ(p->mGoMonthCard->activeSelf(), c.month);
        EXPECT_FLOAT_EQ(p->mVipHolder->transform().localPosition().x, 150 + c.shift);
        EXPECT_EQ(text(p->mLabelRoleId), "77");
        EXPECT_EQ(text(p->mLabelTotlePower), "123456789012");
        // The popup is closed and given two frames before the next pass, so each case is checked
        // on a newly shown popup and not on what the last one left.
        manager().ClosePopup(p->gameObject());
        frames(2);
    }
}

TEST_F(UserTeamPopupTest, NameWithColourTagsIsPlainTextAndLevelsAreTheShownRoles) {
    auto res = reply({1001, 1002});
    res->mutable_role_display()->set_role_name("[ff0000]Mei[-]");
    UserTeamPopup* p = show(res);
    ASSERT_NE(p, nullptr);
    // The expected text is made with the toolkit's own escape function, so the test does not
    // depend on how the escaping is written. The tags must reach the label as characters and
    // colour nothing.
    const std::string escaped = gui::escapeMarkup("[ff0000]Mei[-]");
    EXPECT_EQ(text(p->mLabelRoleName), escaped);
    // Hero 1001 has evolution 2: name, "+2", then the role's level text.
    EXPECT_EQ(text(p->mLabelName), escaped + "+2(Lv.20)");
    // The first hero is shown under the role's name with one level in the brackets. The second has
    // its own name and both numbers: 21 is its level, 20 plus its position, and 33 is the role's.
    p->onSelectHero(1);
    EXPECT_EQ(text(p->mLabelName), "hero1002(Lv.21/33)") << "the second value is the shown role's level";
}

TEST_F(UserTeamPopupTest, TitlePowerOnlyOnTheRolesOwnHero) {
    struct Case {
        int titleId, titlePower;
        std::string power;
        bool titleShown;
    };
    // The title and its bonus are separate: title 5 with power 0 still shows its sprite but adds
    // no brackets, and title 0 hides the sprite.
    for (const Case& c : {Case{5, 50, "1000 (+50)", true}, Case{5, 0, "1000", true}, Case{0, 0, "1000", false}}) {
        SCOPED_TRACE(c.titlePower);
        auto res = reply({1001, 1002});
        auto* title = res->mutable_role_display()->mutable_title_display();
        title->set_title_id(c.titleId);
        title->set_title_power(c.titlePower);
        std::vector<bool> selfTips;
        // The hook is set before show(), since the tip is registered while the popup opens. One
        // call is expected in every case, even for title id 0.
        features::team::teamServices().registerTitleTip =
            [&](engine::GameObject&, const module_define::PBTitleDisplay&, bool self) {
                selfTips.push_back(self);
            };
        UserTeamPopup* p = show(res);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(selfTips, std::vector<bool>{false}) << "another player's title";
        EXPECT_EQ(text(p->mLabelPower), c.power);
        EXPECT_EQ(p->mSpriteCh->gameObject()->activeSelf(), c.titleShown);
        // The second hero's power is 1000 + 1. The bonus of 50 and the title sprite belong to the
        // first hero, so both must go when the selection moves.
        p->onSelectHero(1);
        EXPECT_EQ(text(p->mLabelPower), "1001");
        EXPECT_FALSE(p->mSpriteCh->gameObject()->activeSelf());
        manager().ClosePopup(p->gameObject());
        frames(2);
    }
}

TEST_F(UserTeamPopupTest, StripHasSixItemsAndEmptyOnesIgnoreTaps) {
    UserTeamPopup* p = show(reply({1001, 1002, 1003}));
    ASSERT_NE(p, nullptr);
    const auto& items = p->mUserHeros->items();
    ASSERT_EQ(items.size(), 6u);
    // Three heroes fill positions 0 to 2, and 3 to 5 are empty; the strip has six items whatever
    // the reply holds.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(items[i]->posEmpty(), i >= 3) << i;
    // An empty position says so in words from the frame the strip is built in.
    for (int i = 0; i < 6; ++i) {
        // The check is on the hierarchy, because the word's own flag would stay on under a hidden
        // parent.
        engine::GameObject* word = items[i]->gameObject()->findPath("Empty/Label");
        ASSERT_NE(word, nullptr) << i;
        EXPECT_EQ(word->activeInHierarchy(), i >= 3) << i;
        if (i >= 3) {
            EXPECT_EQ(word->getComponent<gui::UILabel>()->text(), "Empty") << i;
        }
    }
    EXPECT_TRUE(items[0]->StateSelect());
    // The sixth item sits at 380, four pitches of 95 and not five, so with an even pitch the first
    // one stands at -95.
    EXPECT_FLOAT_EQ(items[5]->transform().localPosition().x, 95 * 4);
    // A tap on an empty position must leave the index alone, as there is no hero behind it to
    // show.
    items[4]->onClick();
    EXPECT_EQ(p->heroIndex(), 0);
    // A tap on a filled position moves both the index and the highlight, so the old item has to
    // drop its mark.
    items[2]->onClick();
    EXPECT_EQ(p->heroIndex(), 2);
    EXPECT_TRUE(items[2]->StateSelect());
    EXPECT_FALSE(items[0]->StateSelect());
}

TEST_F(UserTeamPopupTest, SlidesWrapBothWaysAndTheStripFollows) {
    using D = ui::UIGesture::Directions;
    UserTeamPopup* p = show(reply({1001, 1002, 1003}));
    ASSERT_NE(p, nullptr);
    // A slide to the right goes back and one to the left goes on. With three heroes, back from 0
    // gives 2 and on from 2 gives 0. The strip keeps its own index, so it is compared after each
    // step.
    p->onCardsRootSlide(static_cast<int>(D::Right));
    EXPECT_EQ(p->heroIndex(), 2) << "previous from hero 0 is the last";
    EXPECT_EQ(p->mUserHeros->curIndex(), 2);
    p->onCardsRootSlide(static_cast<int>(D::Left));
    EXPECT_EQ(p->heroIndex(), 0) << "next from the last is hero 0";
    EXPECT_EQ(p->mUserHeros->curIndex(), 0);

    // The first popup is closed before p is set again, since the old pointer is of no use after
    // that.
    manager().ClosePopup(p->gameObject());
    frames(2);
    p = show(reply({1001}));
    ASSERT_NE(p, nullptr);
    // With one hero both directions would wrap onto the same hero; the index stays at 0.
    p->onNext();
    p->onPreview();
    EXPECT_EQ(p->heroIndex(), 0) << "one hero: slides do nothing";
}

TEST_F(UserTeamPopupTest, LongerReplyIsCutAtSixSoSlidesStayOnTheStrip) {
    // Eight heroes come in and six are kept. Were the count left at eight, the sixth onNext()
    // would reach index 6, for which the strip has no item, instead of wrapping to 0.
    UserTeamPopup* p = show(reply({1001, 1002, 1003, 1004, 1001, 1002, 1003, 1004}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->heroCount(), 6);
    for (int k = 0; k < 5; ++k) p->onNext();
    EXPECT_EQ(p->heroIndex(), 5);
    EXPECT_EQ(p->mUserHeros->curIndex(), 5);
    p->onNext();
    EXPECT_EQ(p->heroIndex(), 0);
    EXPECT_EQ(p->mUserHeros->curIndex(), 0);
}

TEST_F(UserTeamPopupTest, MissingRoleDisplayLeavesTheRoleLabelsEmpty) {
    auto res = reply({1001, 1002});
    // Clearing the field makes it absent, so the popup has no role to read, while the two heroes
    // are still there.
    res->clear_role_display();
    UserTeamPopup* p = show(res);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text(p->mLabelRoleName), "");
    EXPECT_EQ(text(p->mLabelRoleId), "");
    EXPECT_EQ(text(p->mLabelTotlePower), "");
    EXPECT_FALSE(p->mVipHolder->activeSelf());
    EXPECT_EQ(p->heroCount(), 2);
    // The name part is empty, and the evolution and the hero's level still follow it, as these
    // come from the hero and not from the role.
    EXPECT_EQ(text(p->mLabelName), "+2(Lv.20)");
}

TEST_F(UserTeamPopupTest, BadBundlesAreLoggedAndShowNothing) {
    // The capture must exist before show(), because the message is logged while the popup opens.
    engine::LogCapture log;
    // The reply is there but has no hero list. The popup still opens, so the pointer is valid, yet
    // it has no heroes and no current view; code that uses curBase() has to allow for null.
    auto res = std::make_shared<Reply>();
    UserTeamPopup* p = show(res);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(log.contains("  PBHeroDetailInfoList is null"));
    EXPECT_EQ(p->heroCount(), 0);
    EXPECT_EQ(p->curBase(), nullptr);
}

TEST_F(UserTeamPopupTest, TabsShowOneViewAtATimeFedWithTheSelectedHero) {
    UserTeamPopup* p = show(reply({1001, 1002}));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->mBaseParts.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(p->mBaseParts[i]) << i;
        // The position in the list equals the view's type, which is what lets a tab's number pick
        // its view.
        EXPECT_EQ(static_cast<int>(p->mBaseParts[i]->mType), static_cast<int>(i));
    }
    EXPECT_EQ(p->curBase(), p->mBaseParts[0].get());
    EXPECT_TRUE(p->mTabs[0]->isChecked());
    // Changing tabs has to switch the old view off as well as the new one on, and move the check
    // mark with them, or two views would be drawn over each other.
    p->onSelectTab(4);
    EXPECT_EQ(p->curBase(), p->mBaseParts[4].get());
    EXPECT_FALSE(p->mBaseParts[0]->gameObject()->activeSelf());
    EXPECT_TRUE(p->mBaseParts[4]->gameObject()->activeSelf());
    EXPECT_TRUE(p->mTabs[4]->isChecked());
    EXPECT_FALSE(p->mTabs[0]->isChecked());
}

TEST_F(UserTeamPopupTest, TheJewelViewShowsEachInlaidJewelInItsSlot) {
    auto res = reply({1001});
    auto* jewel = res->mutable_hero_detail()->mutable_detail_info(0)->mutable_jewel_list()->add_props_info();
    // Type 2 is the second slot, so index 1 of the labels; the parameter 3 is the level and ends
    // the text as " +3".
    jewel->set_type(2);
    jewel->mutable_props_info()->set_props_info_id(70001);
    jewel->mutable_props_info()->set_props_param1(3);
    UserTeamPopup* p = show(res);
    ASSERT_NE(p, nullptr);
    p->onSelectTab(2);
    auto* view = dynamic_cast<features::jewels::UserJewels*>(p->curBase());
    ASSERT_NE(view, nullptr);
    // One label a slot in the shipped template: the second names the jewel with its level.
    ASSERT_EQ(view->mShows.size(), 4u);
    ASSERT_TRUE(view->mShows[1]);
    EXPECT_TRUE(view->mShows[1]->gameObject()->activeInHierarchy());
    // The ending alone is compared, so the test does not depend on the jewel's name. The first
    // slot got no jewel, and its label must be blank, not missing.
    EXPECT_TRUE(view->mShows[1]->text().ends_with(" +3")) << view->mShows[1]->text();
    EXPECT_EQ(view->mShows[0]->text(), "");
    EXPECT_TRUE(view->mLabelResonateTip);
}

TEST_F(UserTeamPopupTest, InformationViewKeepsItsScrollForTheSameHeroAndColoursBondsByTheShownTeam) {
    // Positions 0 and 2 hold the same hero id. Going from one to the other keeps the list where it
    // was, so the view must compare ids and not positions.
    UserTeamPopup* p = show(reply({1001, 1002, 1001}, {1003}));
    ASSERT_NE(p, nullptr);
    UserInfos* v = infos(*p);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->heroId(), 1001);
    EXPECT_EQ(text(v->mLabelBlood), "0");
    const engine::Vec3 moved{-220, 600, 0};
    v->mTransDragRoot->setLocalPosition(moved);
    p->onSelectHero(2);  // the same hero again
    EXPECT_FLOAT_EQ(v->mTransDragRoot->localPosition().y, moved.y);
    // A different hero puts the list back at its top, 410, from the 600 set above.
    p->onSelectHero(1);
    EXPECT_EQ(v->heroId(), 1002);
    EXPECT_FLOAT_EQ(v->mTransDragRoot->localPosition().y, 410);
}

// Li (1001, series 11) at awakening star 2, level 1 takes pieces 7001 to 7004.
TEST_F(UserTeamPopupTest, AwakeningViewSlotsStarsAndRows) {
    auto res = reply({1001, 1002});
    auto* w = res->mutable_hero_detail()->mutable_detail_info(0)->mutable_waken_info();
    w->set_is_can_waken(true);
    w->set_waken_star(2);
    w->set_waken_level(1);
    // The indices count from 1 and the third entry names 9, which no slot has. The slot for index
    // 3 is therefore never given a piece and stays at -1.
    for (auto [index, worn] : std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {9, 1}, {4, 1}}) {
        auto* pos = w->mutable_waken_pos_list()->add_waken_pos();
        pos->set_index(index);
        pos->set_is_wear(worn);
    }
    res->mutable_hero_detail()->mutable_detail_info(1)->mutable_waken_info()->set_is_can_waken(false);
    // Every piece but 7004 gets a first gain of 30 and a second of 0, and 7004 gets no recipe at
    // all, so one pass covers a shown gain, a cleared one and the logged miss.
    features::team::teamServices().awakeRecipe =
        [](int itemId) -> std::optional<features::team::AwakeRecipeGain> {
        if (itemId == 7004) return std::nullopt;
        return features::team::AwakeRecipeGain{1, 30, 0, 0};
    };
    engine::LogCapture log;
    UserTeamPopup* p = show(res);
    ASSERT_NE(p, nullptr);
    p->onSelectTab(4);
    UserAdvances* v = advances(*p);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->_UserItems.size(), 4u);
    ASSERT_EQ(v->mDragItems.size(), 4u);
    // A star is 40 wide here: the frame holds five, 200, and the fill two, 80.
    EXPECT_EQ(v->_spriteFrame->width(), 200);
    EXPECT_EQ(v->_spriteFill->width(), 80);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(v->mDragItems[i]->transform().localPosition().y, -105.0f * static_cast<float>(i));
    // Index 1 is worn, so its slot is unlocked and shows the card of 7001, the first piece of star
    // 2 at level 1.
    UserAdvanceItem& worn = *v->_UserItems[0];
    EXPECT_FALSE(worn.locked());
    EXPECT_EQ(worn.itemId(), 7001);
    ASSERT_NE(worn.card(), nullptr);
    EXPECT_TRUE(worn.card()->gameObject()->activeSelf());
    // Index 2 came with the worn flag at 0, and the slot and its row both have to say so.
    EXPECT_EQ(text(v->_UserItems[1]->_labelHaveNone), "not worn");
    EXPECT_EQ(text(v->mDragItems[1]->_labelHaveNone), "not worn");
    EXPECT_EQ(v->_UserItems[2]->itemId(), -1) << "index 9 lies outside the slots";
    EXPECT_EQ(text(v->mDragItems[0]->_labelValue1), "+30");
    EXPECT_EQ(text(v->mDragItems[0]->_labelValue2), "") << "a second gain of 0 is cleared";
    EXPECT_EQ(text(v->_UserItems[0]->_labelValue1), "?") << "a slot card has no gain labels";
    EXPECT_TRUE(log.contains(" data is  null : 7004"));
    EXPECT_EQ(text(v->mDragItems[3]->_labelValue1), "");

    // The second hero follows one whose slots and rows were filled, so this also checks that
    // nothing of the first stays unlocked. The lock graphic is checked beside the flag, as one
    // could change without the other.
    p->onSelectHero(1);  // cannot awaken
    // Width 0, which the toolkit shows as its least width.
    EXPECT_EQ(v->_spriteFrame->width(), v->_spriteFrame->minWidth());
    EXPECT_EQ(v->_spriteFill->width(), v->_spriteFill->minWidth());
    for (const auto& item : v->_UserItems) EXPECT_TRUE(item->locked());
    for (const auto& item : v->mDragItems) {
        EXPECT_TRUE(item->locked());
        EXPECT_TRUE(item->_goLock->activeSelf());
    }
}

TEST(UserAdvanceItemValue, PercentagesInHundredthsWithTheirDecimals) {
    struct Case {
        int value;
        bool percentage;
        std::string text;
    };
    // The value is divided by 100 and zeros at the end are dropped: 1250 gives 12.5 and 1200 gives
    // 12. Zeros after the point stay where they count, so 5 gives 0.05. A plain value is written
    // as it is.
    for (const Case& c : {Case{1250, true, "12.5%"}, Case{1200, true, "12%"}, Case{1234, true, "12.34%"},
                          Case{5, true, "0.05%"}, Case{37, false, "37"}}) {
        EXPECT_EQ(UserAdvanceItem::valueText(c.value, c.percentage), c.text) << c.value;
    }
}

TEST_F(UserTeamPopupTest, TheRoleInformationReplyOpensThePopupWithTheReply) {
    auto res = reply({1001});
    // Order matters here: the reply opens the popup after onRoleInfo() has asked for the details,
    // and the same reply before that call is ignored.
    features::team::onRankRoleInfo(1073, res);
    EXPECT_TRUE(opened.empty()) << "details nobody asked for open nothing";
    app::onRoleInfo(0, 910003);
    features::team::onRankRoleInfo(1073, res);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, UserTeamPopup::kPath);
    // The addresses are compared, not the contents: the popup must get the very reply that
    // arrived. The role type in the bundle is the 0 passed to onRoleInfo().
    EXPECT_EQ(opened[0].bundle->getValue<std::shared_ptr<const Reply>>("res").get(), res.get());
    EXPECT_EQ(opened[0].bundle->getValue<int>("roleType"), 0);
    features::team::onRankRoleInfo(1073, nullptr);
    EXPECT_EQ(opened.size(), 1u) << "an empty reply opens nothing";
}

// Heroes 1001 and 1003 share picture 12; 1002 has picture 13.
TEST_F(UserTeamPopupTest, BattlePictureReloadsForEveryHeroTheBackgroundOnlyWhenItChanges) {
    UserTeamPopup* p = show(reply({1001, 1003, 1002}));
    ASSERT_NE(p, nullptr);
    // The frames give the picture time to load and the cross-fade time to end, so that the
    // pointers read next are those of the widgets that stay.
    frames(5);
    // The widgets' addresses serve as identity. A picture that loads again ends up in another
    // widget even under the same name, while a background left alone keeps its widget.
    const gui::UITexture* picture = p->mTexRoleCard.get();
    const gui::UITexture* background = p->mTexBg.get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(p->texName(), "textures/heros/g12");
    p->onSelectHero(1);
    frames(5);
    EXPECT_NE(p->mTexRoleCard.get(), picture) << "the same picture loads again, cross-faded";
    EXPECT_EQ(p->mTexBg.get(), background) << "the same background stays";
    // Hero 1002 is the one with another picture, 13, so here the background has to change too.
    p->onSelectHero(2);
    frames(5);
    EXPECT_NE(p->mTexBg.get(), background);
    EXPECT_EQ(p->texName(), "textures/heros/g13");
}

}  // namespace


namespace {

// Presses, drags and holds through `target`'s own handlers, as a finger on it would.
void pressAndDrag(engine::GameObject& target, engine::Vec2 delta) {
    // The press is not released here, so the caller sends press(false) when the drag should end.
    // The drag needs the press before it, as it would with a real finger.
    engine::deliver(target, engine::Message::press(true));
    engine::deliver(target, engine::Message::drag(delta));
}

TEST_F(UserTeamPopupTest, DragsOnRowsAndTheBottomAreaScrollTheShownList) {
    UserTeamPopup* p = show(reply({1001, 1002}));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->mDragBottom, nullptr);

    // The information view: the tab strip's drags reach the bottom area and scroll this view.
    UserInfos* info = infos(*p);
    ASSERT_NE(info, nullptr);
    gui::UIPanel& infoPanel = *info->mTpDragPanel;
    ASSERT_NE(infoPanel.gameObject()->getComponent<gui::UIScrollView>(), nullptr);
    // The resting height is read before the first drag; the later checks for the top and for the
    // hidden view compare with it.
    const float infoTop = infoPanel.transform().localPosition().y;
    pressAndDrag(*p->mTabs[1]->gameObject(), {0, 120});
    EXPECT_GT(infoPanel.transform().localPosition().y, infoTop) << "a drag on the tabs moves the list";
    // The clip offset moves against the panel by the same amount: a panel 50 higher has an offset
    // of -50. That keeps the visible window in place while the content slides under it.
    EXPECT_FLOAT_EQ(infoPanel.clipOffset().y, infoTop - infoPanel.transform().localPosition().y);
    // The release comes before the check, because a tab would be chosen at the end of a touch; the
    // drag in between must stop that.
    engine::deliver(*p->mTabs[1]->gameObject(), engine::Message::press(false));
    EXPECT_EQ(p->curBase(), p->mBaseParts[0].get()) << "a drag is no tab choice";
    // Another hero puts the list back at its top.
    p->onSelectHero(1);
    EXPECT_FLOAT_EQ(infoPanel.transform().localPosition().y, infoTop);
    EXPECT_FLOAT_EQ(infoPanel.clipOffset().y, 0);

    // The awakening view: a drag on one of its rows moves its list, and the bottom area now
    // scrolls this view, not the hidden one.
    p->onSelectTab(4);
    UserAdvances* adv = advances(*p);
    ASSERT_NE(adv, nullptr);
    // The rows must exist, as the second one is the target of the drag below.
    ASSERT_FALSE(adv->mDragItems.empty());
    gui::UIPanel& advPanel = *adv->mTpDragPanel;
    const float advTop = advPanel.transform().localPosition().y;
    pressAndDrag(*adv->mDragItems[1]->gameObject(), {0, 150});
    EXPECT_GT(advPanel.transform().localPosition().y, advTop) << "a drag on a row moves the list";
    engine::deliver(*adv->mDragItems[1]->gameObject(), engine::Message::press(false));
    frames(30);  // let it settle
    // This height is taken after the list has come to rest. Read earlier, the remaining movement
    // of the first drag could pass for the effect of the second.
    const float settled = advPanel.transform().localPosition().y;
    // The bottom area is shared by the views, so its target has to change with the tab. If it
    // still pointed at the information view, that panel would leave infoTop and this one would
    // stay.
    pressAndDrag(*p->mDragBottom, {0, 80});
    EXPECT_NE(advPanel.transform().localPosition().y, settled) << "the bottom area scrolls the shown view";
    EXPECT_FLOAT_EQ(infoPanel.transform().localPosition().y, infoTop) << "the hidden view stays";
    engine::deliver(*p->mDragBottom, engine::Message::press(false));
}

}  // namespace
