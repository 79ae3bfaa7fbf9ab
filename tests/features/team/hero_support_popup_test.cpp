// The support team popup from its shipped template: the rows and sections a five-entry team
// gives, the scroll to a tapped team slot's section, locked support slots that show their level
// and ignore taps, the chooser opened for an open slot, and the server's new support team
// refilling the slots, a filled slot without its add sign.
#include <string>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_join_lists.h"
#include "features/team/hero_support_popup.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "ui/framework/dialogs/frame_tpl.h"

#include "team_popup_fixture.h"

namespace {

using features::team::HeroSupportPopup;
using features::team::MyTeamProto;

class HeroSupportPopupTest : public teamtest::TeamPopupTest {
protected:
    HeroSupportPopupTest() {
        ui::registerFrameComponents();
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init("HeroSupPos_UnLock = opens at {0}\nHeroSupPopup_Title = Support\n"
                                 "HeroSupPopup_Heros_Join = Bonds of {0}\n");
        makeFullTeam();
        p().heroSupportTeam = std::make_unique<app::hero_data::HeroSupportTeam>(
            module_hero::PBHeroSupportTeamList(), &p().heroPackage);
    }
    static app::PlayerData& p() { return app::PlayerData::Instance(); }
    HeroSupportPopup* openSupport() {
        manager().ShowPopup(HeroSupportPopup::kPath, nullptr);
        frames(3);
        engine::GameObject* go = manager().currentPopup();
        return go ? go->getComponent<HeroSupportPopup>() : nullptr;
    }
    void support(int slot, int packPos) {
        module_hero::PBHeroSupportTeamList list;
        auto* m = list.add_support_team();
        m->set_team_pos(slot);
        m->set_pack_pos(packPos);
        p().heroSupportTeam =
            std::make_unique<app::hero_data::HeroSupportTeam>(list, &p().heroPackage);
    }
};

TEST_F(HeroSupportPopupTest, AFiveEntryTeamGivesItsRowsAndSectionsAndScrollsToATappedSlot) {
    HeroSupportPopup* s = openSupport();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->mTeams.size(), 5u);
    EXPECT_EQ(s->mTeams[0]->transform().localPosition().x, 0);
    EXPECT_EQ(s->mTeams[4]->transform().localPosition().x, 340);
    EXPECT_EQ(s->mSupports.size(), 6u);
    EXPECT_EQ(s->mJoinInfos.size(), 5u);
    EXPECT_EQ(s->mTeams[0]->mLabelName->text(), gui::escapeMarkup("Lan [b]Ruo")) << "the heroine";
    EXPECT_EQ(s->mTeams[1]->mLabelName->text(), "hero1001");
    // These tables give the heroes no series: every section is empty and the frame 30 high.
    EXPECT_EQ(s->mWidgetFrame->height(), 30);
    ASSERT_TRUE(tapAt(*s->mTeams[2]->gameObject(), ""));
    frames(4);
    EXPECT_EQ(s->mTransRoot->localPosition().y, 92 - s->mDicIndexPosese.at(3));
    EXPECT_EQ(s->mGoSelect->transform().localPosition().x, 170);
}

TEST_F(HeroSupportPopupTest, ALockedSupportSlotShowsItsLevelAndIgnoresTaps) {
    p().level = 65;  // slot 1 opens at 60 ("TeamPos_Pos7"); slots 2 to 6 have no record: 100
    support(1, 4);   // a hero in slot 2 is never locked
    HeroSupportPopup* s = openSupport();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->mSupports[0]->mLock);
    EXPECT_TRUE(s->mSupports[0]->mGOIconAdd->activeSelf());
    EXPECT_FALSE(s->mSupports[1]->mLock);
    EXPECT_EQ(s->mSupports[1]->mLabelName->text(), "hero1003");
    EXPECT_TRUE(s->mSupports[2]->mLock);
    EXPECT_EQ(s->mSupports[2]->mLabelLimitLevel->text(), "opens at 100");
    opened.clear();
    ASSERT_TRUE(tapAt(*s->mSupports[2]->gameObject(), ""));
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(tapAt(*s->mSupports[0]->gameObject(), ""));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "panels/partner/PartnerChangePopup");
    EXPECT_EQ(opened[0].bundle->getValue<int>("hero"), 2);
    EXPECT_EQ(opened[0].bundle->getValue<int>("teamIndex"), 0);
}

TEST_F(HeroSupportPopupTest, TheNewSupportTeamRefillsTheSlots) {
    p().level = 65;
    HeroSupportPopup* s = openSupport();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->mSupports[0]->mGoFrame->activeSelf());
    support(0, 5);
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_HERO_SUPPORTTEAM);
    EXPECT_EQ(s->mSupports[0]->mLabelName->text(), "hero1004");
    EXPECT_FALSE(s->mSupports[0]->mGoFrame->activeSelf());
    // The add sign it showed while empty gives way to the hero's card; her name has its band.
    EXPECT_FALSE(s->mSupports[0]->mGOIconAdd->activeSelf());
    EXPECT_TRUE(s->mSupports[0]->mGoLabelBg->activeSelf());
    EXPECT_TRUE(s->mTeams[1]->mGoLabelBg->activeSelf()) << "a team slot's name too";
    // Emptied again: the frame and the add sign come back.
    support(3, 5);
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_HERO_SUPPORTTEAM);
    EXPECT_TRUE(s->mSupports[0]->mGoFrame->activeSelf());
    EXPECT_TRUE(s->mSupports[0]->mGOIconAdd->activeSelf());
    EXPECT_EQ(s->mSupports[0]->mLabelName->text(), "");
}

}  // namespace
