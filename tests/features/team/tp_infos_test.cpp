// The information view in the shipped team popup: the shown hero's values, talents and bonds,
// the fashion entry and change rule of the role's position, the scroll reset on a new position,
// the whole-position upgrade's check as a table with one request per double tap, the resonance
// threshold, the training level, the pet slot's states and click routes, and where the view's
// texts lie against the picture, the icons and the arrows.
#include <string>
#include <tuple>
#include <vector>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_detail_views.h"
#include "features/heroes/hero_join_lists.h"
#include "features/items/pack_data.h"
#include "features/team/team_tab_views.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/client/label_layout.h"

#include "team_popup_fixture.h"

namespace {

using features::team::TpInfos;

class TpInfosTest : public teamtest::TeamPopupTest {
protected:
    TpInfosTest() {
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init(
            "HeroTeamPopup_RoleLevel = (Lv.{0})\nHeroTeamPopup_HeroLevel = (Lv.{0}/{1})\n"
            "HeroTeamPopup_canChange = the role stays\nEquip_Have_Null = nothing worn\n"
            "Equip_Up_Top = all at the top\nEquip_Unhave_All = wear four\n"
            "HeroTrainPopup_TrainLevelTip = training opens at {0}\nHeroDetail_Fate = pets at {0}\n"
            "EM_WULI_ATC = physical\nEM_FASHU_ATC = magic\n");
        features::team::teamServices().showToast = [this](const std::string& text, double) {
            toasts.push_back(text);
        };
        features::team::teamServices().changePanel = [this](const std::string& path,
                                                            core::BundlePtr b) {
            opened.push_back({path, b});
        };
        features::team::teamServices().wornEquipment = [this](int) { return worn; };
        makeFullTeam();
    }
    TpInfos* infos() {
        features::team::HeroTeamPopup* p = popup();
        if (p == nullptr) return nullptr;
        auto it = p->mTpmanager->views().find(features::team::HeroTeamBase::tpType::tPheroInfos);
        return it == p->mTpmanager->views().end() ? nullptr : dynamic_cast<TpInfos*>(it->second.get());
    }
    // Bag grids at positions 1.. with the levels given.
    void bag(const std::vector<int>& levels) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        for (size_t i = 0; i < levels.size(); ++i) {
            auto* g = grids.Add();
            g->set_pos(static_cast<int>(i) + 1);
            g->mutable_props()->mutable_props_info()->set_props_param1(levels[i]);
        }
        features::items::PackData::Instance().InitPackData(&grids);
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const teamtest::Opened& o : opened) out.push_back(o.path);
        return out;
    }

    std::vector<int> worn;
    std::vector<std::string> toasts;
};

TEST_F(TpInfosTest, TheRolesPositionShowsTheFashionEntryAndKeepsItsHero) {
    player().heroPackage[2].mutable_fight_info()->set_hp(777);
    ASSERT_NE(open(teamPosBundle(1)), nullptr);
    TpInfos* v = infos();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->mTeamPos, 1);
    EXPECT_EQ(v->mLabelBlood->text(), "777");
    EXPECT_EQ(v->mLabelAtcType->text(), "magic");
    EXPECT_FALSE(v->mFashionRoot->activeSelf());
    v->onClickChange();
    ASSERT_EQ(paths(), std::vector<std::string>{"panels/partner/PartnerChangePopup"});
    EXPECT_EQ(opened[0].bundle->getValue<int>("teamIndex"), 1);

    // The scroll content returns to its start only for a new position.
    v->mTransDragRoot->setLocalPosition({-220, 600, 0});
    v->InitInfos(1);
    EXPECT_EQ(v->mTransDragRoot->localPosition().y, 600);
    v->InitInfos(0);
    EXPECT_EQ(v->mTransDragRoot->localPosition().y, 410);
    EXPECT_TRUE(v->mFashionRoot->activeSelf());
    opened.clear();
    v->onClickChange();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(toasts, std::vector<std::string>{"the role stays"});
    v->onClickFashion();
    EXPECT_EQ(paths(), std::vector<std::string>{"panels/FashionPanel"});
}

TEST_F(TpInfosTest, TheBondsFollowTheTalentList) {
    ASSERT_NE(open(teamPosBundle(2)), nullptr);
    TpInfos* v = infos();
    ASSERT_NE(v, nullptr);
    // No talent records in these tables: the talent list answers 0 and changes nothing, so the
    // bond list sits 45 below the talent root.
    EXPECT_EQ(v->mTeamJoins->transform().localPosition().y, v->mTransTalent->localPosition().y + 45);
}

struct UpCase {
    const char* name;
    std::vector<int> wornLevels;  // worn pieces' levels; the player is at 30
    int check;
    const char* toast;
};

class TpInfosUpTest : public TpInfosTest, public ::testing::WithParamInterface<UpCase> {};

TEST_P(TpInfosUpTest, TheUpgradeCheck) {
    const UpCase& c = GetParam();
    bag(c.wornLevels);
    for (size_t i = 0; i < c.wornLevels.size(); ++i) worn.push_back(static_cast<int>(i) + 1);
    ASSERT_NE(open(teamPosBundle(1)), nullptr);
    TpInfos* v = infos();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->onCheckCanUp(), c.check);
    if (c.toast != nullptr) {
        v->onClickUp();
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TpInfosUpTest,
    ::testing::Values(UpCase{"NothingWorn", {}, -1, "nothing worn"},
                      UpCase{"AllAtTheTop", {30, 31}, 0, "all at the top"},
                      UpCase{"OneBelow", {30, 29}, 1, nullptr}),
    [](const ::testing::TestParamInfo<UpCase>& info) { return info.param.name; });

TEST_F(TpInfosTest, ADoubleTapOnTheUpgradeSendsOneRequestUntilItsNotice) {
    testserver::TestServer server;
    connectTo(server);
    bag({10});
    worn = {1};
    ASSERT_NE(open(teamPosBundle(3)), nullptr);
    TpInfos* v = infos();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(tapAt(*v->gameObject(), "Buttons/EquipUp"));
    EXPECT_TRUE(v->upgradeGuard().pending());
    ASSERT_TRUE(tapAt(*v->gameObject(), "Buttons/EquipUp"));
    ASSERT_TRUE(server.waitForFrames(1));
    for (int i = 0; i < 5; ++i) net::NetManager::Instance().Update(0.05);
    auto frames = server.frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, module_hero::ID_UPGRADE_EQUIP_ALL_REQ);
    EXPECT_EQ(frames[0].as<module_hero::PBMsgUpgradeEquipAllReq>()->team_pos(), 3);
    core::MsgManager::Instance().SendMsg(core::MsgID::EQUIP_UPGRATE_All);
    EXPECT_FALSE(v->upgradeGuard().pending());
}

TEST_F(TpInfosTest, TheResonanceNeedsMoreThanThreeWornPieces) {
    ASSERT_NE(open(teamPosBundle(1)), nullptr);
    TpInfos* v = infos();
    ASSERT_NE(v, nullptr);
    worn = {1, 2, 3};
    v->onClickResonate();
    EXPECT_EQ(toasts, std::vector<std::string>{"wear four"});
    worn = {1, 2, 3, 4};
    v->onClickResonate();
    EXPECT_EQ(paths(), std::vector<std::string>{"panels/EquipResonatePopup"});
}

TEST_F(TpInfosTest, TrainingWaitsForItsLevel) {
    testserver::TestServer server;
    connectTo(server);
    ASSERT_NE(open(teamPosBundle(1)), nullptr);
    TpInfos* v = infos();
    ASSERT_NE(v, nullptr);
    // No record for the module key: it opens at 100.
    player().level = 99;
    v->onClickTrain();
    EXPECT_EQ(toasts, std::vector<std::string>{"training opens at 100"});
    player().level = 100;
    v->onClickTrain();
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].id, module_hero::ID_HERO_TRAINING_INFO_REQ);
    EXPECT_EQ(server.frames().size(), 1u) << "the refused tap sent nothing";
}

TEST_F(TpInfosTest, ThePetSlotBelowAndAtItsLevel) {
    ASSERT_NE(open(teamPosBundle(1)), nullptr);
    TpInfos* v = infos();
    ASSERT_NE(v, nullptr);
    frames(2);  // the card's picture step runs 0.1 s later
    features::team::TpInfoPet& pet = *v->mPetInfo;
    EXPECT_TRUE(pet.mLabelUnLockLevel->gameObject()->activeSelf());
    EXPECT_EQ(pet.mLabelUnLockLevel->text(), "pets at 100");
    EXPECT_FALSE(pet.mAdd->activeSelf());
    ASSERT_TRUE(pet.mPetCard);
    EXPECT_TRUE(pet.mPetCard->isGray());
    EXPECT_EQ(pet.mPetCard->heroId(), features::team::TpInfoPet::kPlaceholderHero);
    pet.onClickPet();
    EXPECT_TRUE(opened.empty()) << "below the level only a toast";
    ASSERT_EQ(toasts.size(), 1u);

    player().level = 100;
    pet.onRefreshPetInfo(1);
    EXPECT_TRUE(pet.mAdd->activeSelf());
    EXPECT_FALSE(pet.mLabelUnLockLevel->gameObject()->activeSelf());
    EXPECT_EQ(pet.mPetCard->transform().localScale().x, 0);
    pet.onClickPet();
    ASSERT_EQ(paths(), std::vector<std::string>{"panels/TaskPopup"}) << "no pet owned at all";
    EXPECT_EQ(opened[0].bundle->getValue<int>("tabIndex"), 1);
}

// Where a widget lies, in the popup's units: (left, bottom, right, top).
engine::Vec4 areaOf(const gui::UIWidget& widget, const engine::Transform& space) {
    const gui::Corners c = widget.worldCorners();
    const engine::Vec3 low = space.inverseTransformPoint(c[0]),
                       high = space.inverseTransformPoint(c[2]);
    return {low.x, low.y, high.x, high.y};
}

bool meets(const testclient::DrawnText& text, const engine::Vec4& area) {
    return text.left < area.z && area.x < text.right && text.bottom < area.w && area.y < text.top;
}

// The role's name and power stand above her picture, the values and skills below it in their own
// scrolled window, each skill's lines beside its icon, the pet's lines clear of the arrows, and
// nothing past the screen's sides; a drag on the window brings the bonds up into it.
TEST_F(TpInfosTest, EveryTextLiesClearOfThePictureTheIconsAndTheArrows) {
    ASSERT_NE(open(teamPosBundle(1)), nullptr);
    features::team::HeroTeamPopup* p = popup();
    TpInfos* v = infos();
    ASSERT_NE(v, nullptr);
    frames(2);
    const engine::Transform& space = p->transform();
    const engine::Vec4 picture = areaOf(*p->mTexBg, space),
                       figure = areaOf(*p->mTexRoleCard, space);
    const engine::Vec4 prev = areaOf(*p->mBtnPrev->getComponent<gui::UIWidget>(), space);
    const engine::Vec4 next = areaOf(*p->mBtnNext->getComponent<gui::UIWidget>(), space);
    const engine::Vec4 icons[] = {areaOf(*v->mTexCommon, space), areaOf(*v->mTexSpecil, space)};
    struct Line {
        const gui::UILabel* label;
        bool besideThePicture;  // the pet's lines lie on the picture, beside the figure
    };
    const features::team::TpInfoPet& pet = *v->mPetInfo;
    const Line lines[] = {
        {p->mLabelName.get(), false},        {p->mLabelPower.get(), false},
        {p->mLabelZiZhi.get(), false},       {v->mLabelBattle.get(), false},
        {v->mLabelBlood.get(), false},       {v->mLabelAtcType.get(), false},
        {v->mLabelAtc.get(), false},         {v->mLabelwDef.get(), false},
        {v->mLabelfDef.get(), false},        {v->mLabelZz.get(), false},
        {v->mLabelCommonTitle.get(), false}, {v->mLabelCommonDes.get(), false},
        {v->mLabelSpeTitle.get(), false},    {v->mLabelSpeDes.get(), false},
        {pet.mLabelUnLockLevel.get(), true}, {pet.mLabelLevel.get(), true},
    };
    size_t drawn = 0;
    for (const Line& line : lines) {
        ASSERT_NE(line.label, nullptr);
        // Texts scrolled out of the window draw nothing.
        const auto text = testclient::drawnText(*line.label, space);
        if (!text) continue;
        ++drawn;
        SCOPED_TRACE(text->path + " '" + text->text + "'");
        EXPECT_TRUE(testclient::withinX(*text, -320, 320));
        EXPECT_FALSE(meets(*text, prev) || meets(*text, next)) << "under an arrow";
        for (const engine::Vec4& icon : icons)
            EXPECT_FALSE(meets(*text, icon)) << "under a skill's icon";
        if (line.besideThePicture) {
            EXPECT_FALSE(meets(*text, figure)) << "over the figure";
        } else {
            EXPECT_FALSE(meets(*text, picture)) << "over the picture";
        }
    }
    EXPECT_GE(drawn, 10u);

    // The bonds lie below the window until a drag on it scrolls them up.
    gui::UIPanel& window = *v->mTpDragPanel;
    const gui::UIWidget& bonds =
        *v->gameObject()->findPath("Scroll/Drag/Root/Joins/Bg")->getComponent<gui::UIWidget>();
    EXPECT_FALSE(window.isVisible(bonds));
    ASSERT_TRUE(engine::drag(*v->gameObject()->findPath("Scroll"), {0, 300}, 6));
    frames(30);
    EXPECT_TRUE(window.isVisible(bonds));
}

}  // namespace
