// The heroine award popup, the task rewards confirmation and the heroine popup from their
// shipped templates: the comparison of the rolled and the given drop (a heroine already owned
// shown with her souls), the intro that holds the back key and the hand-over to the
// gained-items popup; the reward icons centred with the heroine-experience record's place left
// empty; the heroine by pack position and her detail.
#include <gtest/gtest.h>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "features/items/award_hero_popup.h"
#include "features/items/gain_hero_popup.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/props_gain_alert_popup.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_controls.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::AwardHeropopup;

// The one id goes into both props_id and props_info_id, so a lookup through either field reaches
// the same entry. In these tests type 4 carries a heroine id, type 5 her souls and type 2 an
// ordinary item.
module_props::PBPropsInfo record(int type, int id, int num) {
    module_props::PBPropsInfo p;
    p.set_props_type(type);
    p.set_props_id(id);
    p.set_props_info_id(id);
    p.set_props_num(num);
    return p;
}

// Records are copied in the order given, and that order matters: a later test reads the
// handed-over records by index.
module_drop::PBDropList dropList(std::vector<module_props::PBPropsInfo> records) {
    module_drop::PBDropList list;
    for (auto& r : records) *list.add_props_list() = r;
    return list;
}

class GainHeroScreensTest : public ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        nav.install();
        // The language table is a shared instance, so the previous one is dropped before these two
        // lines are loaded. {0} takes the heroine's name in both; {1} is her aptitude in the first
        // and the number of souls in the second.
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init(
            "AwardHero_Name = {0} ({1})\n"
            "AwardHero_ChangeSoulTip = {0} became {1} souls\n");
        // Three rows linked by id: heroine 6001 points to picture 801 and to orientation 2, which
        // supplies the text "Healer". Changing one of these ids means changing the row it points
        // to as well.
        db_configs::hero_config hero;
        hero.set_heroid(6001);
        hero.set_heroname("Consort Mei");
        hero.set_resid(801);
        hero.set_color(5);
        hero.set_aptitude(14);
        hero.set_orientationid(2);
        builder.add(config::ConfigFile::hero_config, hero);
        db_configs::hero_res_config picture;
        picture.set_resid(801);
        picture.set_imgname("mei");
        builder.add(config::ConfigFile::hero_res_config, picture);
        db_configs::hero_orientation_config orientation;
        orientation.set_orientationid(2);
        orientation.set_oritationname("Healer");
        builder.add(config::ConfigFile::hero_orientation_config, orientation);
        // The rows are in the builder before loadConfig() runs, and the three typed tables are
        // registered after it. A row added further down would miss this load.
        loadConfig();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroOrientationConfig>(), true);
    }

    // "list" holds what was rolled and "reallist" what was really given; swapping them would
    // reverse the comparison under test. EXPECT_NE does not stop the test, so a failed opening
    // comes back as null and callers must check it with ASSERT_NE. Only 0.02 s pass here, which
    // leaves the popup still inside its intro.
    AwardHeropopup* openAward(const module_drop::PBDropList& list,
                              const module_drop::PBDropList& real) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("list", list);
        bundle->setValue("reallist", real);
        engine::GameObject* go = manager().ShowPopup(AwardHeropopup::kPath, bundle);
        EXPECT_NE(go, nullptr);
        world.runFrames(2, 0.01);
        return go ? go->getComponent<AwardHeropopup>() : nullptr;
    }
    bool awardOpen() const { return manager().CheckPanelBase(AwardHeropopup::kPath) != nullptr; }

    // Records each navigation as text in calls, with its bundle at the same index in bundles, so
    // the tests can check the next popup and what it was handed.
    RecordingNavigation nav;
};

TEST_F(GainHeroScreensTest, AHeroineAlreadyOwnedShowsHerSoulsAndHandsOverAfterTheIntro) {
    // The lists differ only in their second record: heroine 6001 was rolled, but 30 souls were
    // given. The heroine id therefore has to come from the rolled list and the soul count from the
    // given one.
    const auto rolled = dropList({record(2, 20001, 1), record(4, 6001, 1)});
    const auto given = dropList({record(2, 20001, 1), record(5, 7001, 30)});
    AwardHeropopup* popup = openAward(rolled, given);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->heroId(), 6001);
    EXPECT_FALSE(popup->same());
    EXPECT_EQ(popup->soulCount(), 30);
    EXPECT_TRUE(popup->mLabelChangeTip->gameObject()->activeSelf());
    EXPECT_EQ(popup->mLabelChangeTip->text(), "Consort Mei became 30 souls");
    // Searched for rather than compared whole, so other text around the name and aptitude in the
    // label does not matter.
    EXPECT_NE(popup->mLabelHeroName->text().find("Consort Mei (14)"), std::string::npos);

    // The back key during the intro is handled but does nothing.
    EXPECT_FALSE(popup->canBack());
    // True means the popup has consumed the key, even though it stays open. The two frames that
    // follow give a wrongly started close time to show up before the checks.
    EXPECT_TRUE(popup->onBackKey());
    world.runFrames(2, 0.01);
    EXPECT_TRUE(awardOpen());
    EXPECT_TRUE(nav.calls.empty());

    world.runFrames(40, 0.01);  // the title's 0.3 s clip tween has ended
    ASSERT_TRUE(popup->canBack());
    EXPECT_TRUE(popup->onBackKey());
    world.runFrames(2, 0.01);
    EXPECT_FALSE(awardOpen());
    // Exactly one navigation is expected, so the key pressed during the intro must not have queued
    // a second one.
    ASSERT_EQ(nav.calls, std::vector<std::string>{"popup panels/GainPropPopup"});
    // The next popup receives the given list, not the rolled one: its second record is the 30
    // souls of type 5, not the heroine of type 4.
    const auto props = nav.bundles[0]->getValue<std::vector<module_props::PBPropsInfo>>("props");
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[1].props_type(), 5);
    EXPECT_EQ(props[1].props_num(), 30);
}

TEST_F(GainHeroScreensTest, TheListComparison) {
    struct Case {
        const char* name;
        module_drop::PBDropList rolled, given;
        int heroId;
        bool same;
    };
    // In the second case one record was rolled and two were given, so the heroine is found only in
    // the given list. The lists still count as different, and the change tip shows although no
    // soul record exists.
    const std::vector<Case> cases = {
        {"as rolled", dropList({record(4, 6001, 1)}), dropList({record(4, 6001, 1)}), 6001, true},
        {"different lengths take the given heroine", dropList({record(2, 20001, 1)}),
         dropList({record(2, 20001, 1), record(4, 6001, 1)}), 6001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AwardHeropopup* popup = openAward(c.rolled, c.given);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->heroId(), c.heroId);
        EXPECT_EQ(popup->same(), c.same);
        EXPECT_EQ(popup->mLabelChangeTip->gameObject()->activeSelf(), !c.same);
        // Closes the popup while its intro is still running, without going through the back key.
        // The two frames let the close finish, so the next case starts with a new popup.
        manager().CloseAllPopups();
        world.runFrames(2, 0.01);
    }
}

TEST_F(GainHeroScreensTest, AnUnknownHeroineIsLoggedAndOnlyLetsThePlayerGoBack) {
    // The lists are identical, so the only thing wrong is id 6009, which has no row in the heroine
    // table.
    AwardHeropopup* popup = openAward(dropList({record(4, 6009, 1)}), dropList({record(4, 6009, 1)}));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.contains("the Hero Id is Error : 6009"));
    // Only 0.02 s have passed, so going back is allowed at once instead of after the intro.
    // Otherwise a popup with nothing to show could hold the player.
    EXPECT_TRUE(popup->canBack());
    popup->onBack();
    world.runFrames(2, 0.01);
    EXPECT_FALSE(awardOpen());
    EXPECT_EQ(nav.calls, std::vector<std::string>{"popup panels/GainPropPopup"});
}

TEST_F(GainHeroScreensTest, TheRewardsConfirmationCentresItsIconsAndSkipsHeroineExperience) {
    int okCalls = 0;
    features::items::PropsGainAlertData data;
    // Id 14, the heroine experience, sits in the middle on purpose: its empty place then lies
    // between the two icons, where the positions reveal it.
    data.props = {record(2, 20001, 2), record(1, 14, 500), record(2, 20002, 1)};
    data._onclickOk = [&okCalls](engine::GameObject*) { ++okCalls; };
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("PropsGainAlertData", data);
    engine::GameObject* go =
        manager().ShowPopup(features::items::PropsGainAlertPopup::kPath, bundle);
    ASSERT_NE(go, nullptr);
    world.runFrames(2, 0.01);
    auto* popup = go->getComponent<features::items::PropsGainAlertPopup>();
    ASSERT_EQ(popup->icons().size(), 2u);
    // Places are laid out for all three records, 130 apart: -130, 0 and 130. The middle one stays
    // empty. Counting just the two visible icons at that spacing would give -65 and 65 instead.
    EXPECT_FLOAT_EQ(popup->icons()[0]->gameObject()->transform().localPosition().x, -130);
    EXPECT_FLOAT_EQ(popup->icons()[1]->gameObject()->transform().localPosition().x, 130);
    // Confirming must run the caller's callback once and also close the popup; neither is enough
    // alone.
    popup->onOk();
    world.runFrames(2, 0.01);
    EXPECT_EQ(okCalls, 1);
    EXPECT_EQ(manager().CheckPanelBase(features::items::PropsGainAlertPopup::kPath), nullptr);
}

TEST_F(GainHeroScreensTest, TheHeroinePopupShowsAHeroineByPackPositionAndHerDetail) {
    module_hero::PBHero hero;
    hero.set_pack_pos(3);
    hero.mutable_base_info()->set_hero_id(6001);
    // The map key, the heroine's own pack_pos and the "heroPos" sent in the bundle all have to be
    // 3 for the popup to find her.
    app::PlayerData::Instance().heroPackage[3] = hero;
    // Position 3 holds the heroine stored above; position 0 was given none and takes the error
    // path.
    for (int pos : {3, 0}) {
        SCOPED_TRACE(pos);
        // Both lists are emptied on each pass. Otherwise the detail call recorded for position 3
        // would still be there when position 0 expects no navigation.
        nav.calls.clear();
        nav.bundles.clear();
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("heroPos", pos);
        engine::GameObject* go = manager().ShowPopup(features::items::GainHeroPopup::kPath, bundle);
        ASSERT_NE(go, nullptr);
        world.runFrames(2, 0.01);
        auto* popup = go->getComponent<features::items::GainHeroPopup>();
        if (pos == 3) {
            EXPECT_NE(popup->m_heroName->text().find("Consort Mei"), std::string::npos);
            EXPECT_EQ(popup->m_heroType->text(), "Healer");
            popup->onDetail();
            ASSERT_EQ(nav.calls, std::vector<std::string>{"popup panels/HeroDetailInfoPopup"});
            // The detail popup is given the pack position, 3, and not the heroine id 6001.
            EXPECT_EQ(nav.bundles[0]->getValue<int>("packpos"), 3);
            manager().CloseAllPopups();
        } else {
            // Nothing in this branch closes the popup, so the check after the branches also shows
            // that it closes by itself when the position is wrong.
            popup->onDetail();
            EXPECT_TRUE(log.contains("GainHeroPopup : heroPos error."));
            EXPECT_TRUE(nav.calls.empty());
        }
        world.runFrames(2, 0.01);
        EXPECT_EQ(manager().CheckPanelBase(features::items::GainHeroPopup::kPath), nullptr);
    }
}

}  // namespace
}  // namespace itemstest
