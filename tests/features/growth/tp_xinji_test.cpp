// The scheme views on the shipped team templates: closed and open rows of the own hero, the
// upgrade button with slot 1 closed, the reroll and row doors into the scheme popup, the dots,
// and another player's list with a missing and a duplicate slot.
#include <gtest/gtest.h>

#include "features/jewels/tp_jewel.h"

#include "core/const_define.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/templates.h"
#include "features/growth/growth_net.h"
#include "features/growth/growth_screens.h"
#include "features/growth/tp_xinji.h"
#include "features/team/register_team.h"
#include "gui/label.h"

#include "scheme_fixture.h"

namespace {

using namespace features::growth;
using namespace features::items;
using namespace features::jewels;
using namespace features::team;

template <typename Base, int N>
struct StandIn : Base {};

// The equipment's views and widgets with the fields the shipped templates set, nothing more.
using GoRef = engine::Ref<engine::GameObject>;
// The strings in describe are the field names looked up in the template, so they must stay as
// spelled there. The base is described first to keep its own fields bound; single nodes go through
// ref and lists through refs.
struct EquipViewStandIn : HeroTeamBase {
    std::vector<GoRef> mEquips, mTokens, mGoRedDots;
    GoRef mBtnUpAll, mBtnResonate, mBtnWearAll, mBtnFashion, mBtnBonds, mLabelResonate, mProtoRow, mTransRows;
    static void describe(engine::Fields& f) {
        HeroTeamBase::describe(f);
        f.ref("mProtoRow", &EquipViewStandIn::mProtoRow).ref("mTransRows", &EquipViewStandIn::mTransRows);
        f.refs("mEquips", &EquipViewStandIn::mEquips)
            .refs("mTokens", &EquipViewStandIn::mTokens)
            .refs("mGoRedDots", &EquipViewStandIn::mGoRedDots)
            .ref("mBtnUpAll", &EquipViewStandIn::mBtnUpAll)
            .ref("mBtnResonate", &EquipViewStandIn::mBtnResonate)
            .ref("mBtnWearAll", &EquipViewStandIn::mBtnWearAll)
            .ref("mBtnFashion", &EquipViewStandIn::mBtnFashion)
            .ref("mBtnBonds", &EquipViewStandIn::mBtnBonds)
            .ref("mLabelResonate", &EquipViewStandIn::mLabelResonate);
    }
};
// One slot of the equipment view. mKind is a plain number and is bound with value, while the node
// references use ref.
struct EquipSlotStandIn : core::MonoBase {
    int mKind = 0;
    GoRef mLabelLevel, mLabelLock, mGoLock, mGoPlus, mGoCard, spriteBg, canEvo, mSpriteStar, mLabelName, mGoNone;
    static void describe(engine::Fields& f) {
        f.value("mKind", &EquipSlotStandIn::mKind)
            .ref("mLabelLevel", &EquipSlotStandIn::mLabelLevel)
            .ref("mLabelLock", &EquipSlotStandIn::mLabelLock)
            .ref("mGoLock", &EquipSlotStandIn::mGoLock)
            .ref("mGoPlus", &EquipSlotStandIn::mGoPlus)
            .ref("mGoCard", &EquipSlotStandIn::mGoCard)
            .ref("spriteBg", &EquipSlotStandIn::spriteBg)
            .ref("canEvo", &EquipSlotStandIn::canEvo)
            .ref("mSpriteStar", &EquipSlotStandIn::mSpriteStar)
            .ref("mLabelName", &EquipSlotStandIn::mLabelName)
            .ref("mGoNone", &EquipSlotStandIn::mGoNone);
    }
};
// The counterpart for another player's equipment. It derives from UserBase, so that base's fields
// are described before the ones added here.
struct UserEquipsStandIn : UserBase {
    std::vector<GoRef> mShows;
    GoRef mEquipProto, mTransRoot;
    static void describe(engine::Fields& f) {
        UserBase::describe(f);
        f.ref("mEquipProto", &UserEquipsStandIn::mEquipProto).ref("mTransRoot", &UserEquipsStandIn::mTransRoot);
        f.refs("mShows", &UserEquipsStandIn::mShows);
    }
};
// Holds the kind and the labels of one shown item; nothing in these tests reads them.
struct UserEquipShowStandIn : core::MonoBase {
    int mKind = 0;
    GoRef mLabelName, mLabelLevel, mLabelStars, mLabelTip;
    static void describe(engine::Fields& f) {
        f.value("mKind", &UserEquipShowStandIn::mKind)
            .ref("mLabelName", &UserEquipShowStandIn::mLabelName)
            .ref("mLabelLevel", &UserEquipShowStandIn::mLabelLevel)
            .ref("mLabelStars", &UserEquipShowStandIn::mLabelStars)
            .ref("mLabelTip", &UserEquipShowStandIn::mLabelTip);
    }
};

// The draggable row of the same view, again only a receiver for the template's references.
struct UserEquipRowStandIn : core::MonoBase {
    GoRef mTranItem, mGoDrag, mLabelName, mLabelProty1, mLabelValue1, mLabelProty2, mLabelValue2, mLabelTip;
    static void describe(engine::Fields& f) {
        f.ref("mTranItem", &UserEquipRowStandIn::mTranItem)
            .ref("mGoDrag", &UserEquipRowStandIn::mGoDrag)
            .ref("mLabelName", &UserEquipRowStandIn::mLabelName)
            .ref("mLabelProty1", &UserEquipRowStandIn::mLabelProty1)
            .ref("mLabelValue1", &UserEquipRowStandIn::mLabelValue1)
            .ref("mLabelProty2", &UserEquipRowStandIn::mLabelProty2)
            .ref("mLabelValue2", &UserEquipRowStandIn::mLabelValue2)
            .ref("mLabelTip", &UserEquipRowStandIn::mLabelTip);
    }
};

// Registers the components the templates need, instantiates views outside the popup manager and
// destroys them again. The scheme rows under test are the real ones; only the equipment parts are
// replaced.
class TpXinjiTest : public schemetest::SchemeTest {
protected:
    // Registration happens in the constructor, so it is complete before any test body calls
    // view().
    TpXinjiTest() {
        registerTeamComponents();
        registerGrowthScreens();
        registerGrowthTeamViews();
        installGrowthHandlers();
        // The jewel views as the client has them; the equipment's live above this module, so
        // plain views stand in.
        registerJewelTeamViews();
        // The first argument type is what gets created; the string is the component name it is
        // registered under, so its spelling, as in EquiPLevelShow, must not be tidied.
        engine::ComponentTypes::add<EquipViewStandIn>("TpEquip");
        engine::ComponentTypes::add<EquipSlotStandIn>("EquiPLevelShow");
        engine::ComponentTypes::add<StandIn<HeroTeamBase, 2>>("TpXiLian");
        engine::ComponentTypes::add<UserEquipsStandIn>("UserEquips");
        engine::ComponentTypes::add<UserEquipShowStandIn>("UserEquipsShow");
        engine::ComponentTypes::add<UserEquipRowStandIn>("UserEquipDragItem");
    }
    // The view node of the shipped template, outside any popup.
    template <typename View>
    View* view(const char* templ, const char* path) {
        // Captures the log during instantiation, so that a failure can report the engine's own
        // text.
        engine::LogCapture log;
        engine::GameObject* root = engine::Templates::instantiate(templ);
        if (!root) {
            ADD_FAILURE() << log.text();
            return nullptr;
        }
        // Recorded before the path is searched, so the root is destroyed even when the view is not
        // found and null is returned.
        m_roots.push_back(root);
        engine::GameObject* go = root->findPath(path);
        return go ? go->getComponent<View>() : nullptr;
    }
    static std::string label(engine::GameObject& row, const char* path) {
        engine::GameObject* go = row.findPath(path);
        auto* l = go ? go->getComponent<gui::UILabel>() : nullptr;
        return l ? l->text() : "<none>";
    }
    // Reads the node's own active flag, not that of its parents. A missing node also reads as off,
    // so a false result does not tell the two apart.
    static bool on(engine::GameObject& row, const std::string& path) {
        engine::GameObject* go = row.findPath(path);
        return go && go->activeSelf();
    }
    // These roots belong to no popup, so the fixture destroys them itself, before the base
    // fixture's destructor runs.
    ~TpXinjiTest() override {
        for (engine::GameObject* r : m_roots) engine::World::current().destroyNow(r);
    }
    std::vector<engine::GameObject*> m_roots;
};

// Covers the hero at level 35: slot 1 is open, slot 4 opens at 40 and is still closed. Closed rows
// show their scheme all the same, with the lock text added and the name in grey.
TEST_F(TpXinjiTest, ClosedAndOpenRowsAndTheDoorsIntoThePopup) {
    TpXinji* tp = view<TpXinji>("panels/HeroTeamPopup", "Adapt/tpBottom/Views/Templates/TpXinji");
    ASSERT_NE(tp, nullptr);
    tp->InitInfos(0);
    ASSERT_EQ(tp->rows().size(), 4u);
    engine::GameObject& open = *tp->rows()[0]->gameObject();
    engine::GameObject& closed = *tp->rows()[3]->gameObject();
    EXPECT_EQ(open.transform().localPosition(), (engine::Vec3{-100, 0, 0}));
    // Rows are stacked downwards 105 apart: the fourth row is three steps below the first, 3 * 105
    // = 315.
    EXPECT_EQ(closed.transform().localPosition(), (engine::Vec3{-100, -315, 0}));
    EXPECT_EQ(label(open, "Name"), "SwordLv.1");
    EXPECT_EQ(label(open, "Des"), "Attack+100");
    EXPECT_FALSE(on(open, "Lock"));
    EXPECT_TRUE(on(open, "UpTip"));
    EXPECT_EQ(label(closed, "Name"), "MirrorLv.2(opens at 40)") << "level 35, slot 4 opens at 40";
    EXPECT_EQ(label(closed, "Des"), "Crit+0.4%");
    EXPECT_TRUE(on(closed, "Lock"));
    EXPECT_TRUE(on(closed, "Slots/Slot4/XjLock"));
    EXPECT_FALSE(on(closed, "UpTip"));
    EXPECT_EQ(closed.findPath("Name")->getComponent<gui::UILabel>()->color(), core::ConstDefine::_COLOR_GREY);

    // Dots by slot key 0 to 3; a missing key is no dot.
    TeamPosStatus status;
    // Keys count from 0 and slots from 1. Key 0 lights slot 1's dot, and key 1 is left out on
    // purpose to show that slot 2 stays dark.
    status.mDicXinjis = {{0, true}, {2, false}};
    tp->onRefreshStatus(status);
    EXPECT_TRUE(on(open, "Slots/Slot1/RedDot"));
    EXPECT_FALSE(on(*tp->rows()[1]->gameObject(), "Slots/Slot2/RedDot"));

    // A closed row's click does nothing; the upgrade button opens slot 1, the reroll button
    // the Change tab at slot 1 (which still needs slot 4: the Upgrade tab shows).
    tp->rows()[3]->onClick();
    frames(2);
    EXPECT_EQ(manager().mCurPopupPath(), "");
    tp->onClickUp();
    frames(2);
    ASSERT_EQ(manager().mCurPopupPath(), XinjiPopup::kPath);
    auto* popup = manager().currentPopup()->getComponent<XinjiPopup>();
    EXPECT_EQ(popup->xinjiIndex(), 1);
    EXPECT_EQ(popup->tab(), XinjiTab::Upgrade);
}

// At level 5 even slot 1, which opens at 10, is closed. The upgrade button then opens no popup and
// shows the lock text as a toast.
TEST_F(TpXinjiTest, UpgradeButtonWithSlotOneClosedToastsItsLevel) {
    // Changed before InitInfos, so the view is filled with the lower level from the start.
    hero().mutable_base_info()->set_hero_level(5);
    TpXinji* tp = view<TpXinji>("panels/HeroTeamPopup", "Adapt/tpBottom/Views/Templates/TpXinji");
    ASSERT_NE(tp, nullptr);
    tp->InitInfos(0);
    tp->onClickUp();
    frames(2);
    EXPECT_EQ(manager().mCurPopupPath(), "");
    // Comparing the whole list also checks that one click gives exactly one toast.
    EXPECT_EQ(toasts(), std::vector<std::string>{"(opens at 10)"});
}

TEST_F(TpXinjiTest, ChangingTheSchemeSwapsTheIconAndReleasesTheOldOne) {
    TpXinji* tp = view<TpXinji>("panels/HeroTeamPopup", "Adapt/tpBottom/Views/Templates/TpXinji");
    ASSERT_NE(tp, nullptr);
    tp->InitInfos(0);
    // A reference to the row's icon, read again after the second InitInfos; this depends on the
    // row being reused rather than rebuilt.
    const SchemeIcon& icon = tp->rows()[0]->icon();
    // A copy, since the icon's path is expected to change when the scheme does.
    const std::string before = icon.path();
    // Only the id changes, from the Sword scheme to 123, the Fan. The level stays at 1, hence
    // FanLv.1 below.
    hero().mutable_xinji()->mutable_xinji(0)->set_xinji_id(123);
    tp->InitInfos(0);
    EXPECT_NE(icon.path(), before);
    EXPECT_EQ(label(*tp->rows()[0]->gameObject(), "Name"), "FanLv.1");
}

// Fills the same view twice. The first list is complete, so anything the second fails to overwrite
// would show as the first hero's Sword.
TEST_F(TpXinjiTest, OtherPlayersListTakesTheLaterDuplicateAndClearsAMissingSlot) {
    UserXinjis* user = view<UserXinjis>("panels/UserTeamPopup", "Bottom/Views/Xinjis");
    ASSERT_NE(user, nullptr);
    // Adds one scheme the way another player's details carry it: the slot, counted from 1, is the
    // entry's type, the scheme id is the props id and the level is the first parameter. Whether
    // the slot is open comes with the entry and is not worked out from a hero level.
    auto entry = [](module_hero::PBHeroDetailInfo& info, int slot, int id, int level, bool open) {
        module_hero::PBHeroPropsInfo* e = info.mutable_xinji_list()->add_props_info();
        e->set_type(slot);
        e->mutable_props_info()->set_props_info_id(id);
        e->mutable_props_info()->set_props_param1(level);
        e->set_is_unlock(open);
    };
    module_hero::PBHeroDetailInfo first;
    for (int slot = 1; slot <= 4; ++slot) entry(first, slot, 12, 1, true);
    user->InitInfos(first);
    ASSERT_EQ(user->rows().size(), 4u);
    EXPECT_EQ(label(*user->rows()[2]->gameObject(), "Name"), "SwordLv.1");

    // Started after the first fill, so the message looked for below can only come from the second.
    engine::LogCapture log;
    module_hero::PBHeroDetailInfo second;
    // Slot 1 appears twice, slot 2 is closed and slot 3 is absent. Rows are matched by slot and
    // not by place in the list: the fourth entry added belongs to slot 4, although slot 3 has
    // none.
    entry(second, 1, 12, 1, true);
    entry(second, 1, 123, 2, true);
    entry(second, 2, 7, 1, false);
    entry(second, 4, 12, 2, true);
    user->InitInfos(second);
    EXPECT_EQ(label(*user->rows()[0]->gameObject(), "Name"), "FanLv.2") << "the later entry wins";
    EXPECT_EQ(label(*user->rows()[2]->gameObject(), "Name"), "") << "not the previous hero's scheme";
    // The index in the message is the slot number counted from 1, while the row checked above is
    // rows()[2].
    EXPECT_TRUE(log.contains(" the User Xinji Info is Null , index : 3"));
    EXPECT_TRUE(on(*user->rows()[1]->gameObject(), "Lock"));
    EXPECT_EQ(label(*user->rows()[1]->gameObject(), "Name"), "LuteLv.1") << "no lock text for others";
}

}  // namespace
