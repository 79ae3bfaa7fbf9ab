// The placeable talent variant and support card from their shipped templates: talent rows with
// their lock markup, running placement and sizes, new bars on every fill, no rows for a series
// without a record; the support card locked, open and empty, holding a hero or the heroine,
// and emptied again.
#include <filesystem>
#include <string>
#include <string_view>

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "features/team/team_card_widgets.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/widget.h"
#include "features/team/define_join_panel.h"
#include "ui/widgets/ui_effect_config.h"

#include "team_popup_fixture.h"

namespace {

using features::team::SupportCard;
using features::team::TpDetailInfoTalent;

// Places the talent list and the support card from their templates under a host object, fills them
// through SetTalentDetails and Index, and reads the labels, sizes and child objects that result.
// The talent test first swaps the fixture's tables for its own, while the support card test keeps
// them and changes the player's support team between fills. The last test loads the shipped tables
// instead and follows one effect record to its template. A table swap has a fixed order: clear
// both config singletons, write the files, load, then install the readers again.
class TeamCardWidgetsTest : public teamtest::TeamPopupTest {
protected:
    TeamCardWidgetsTest() {
        // The base constructor has already set its own texts. Starting from a new instance drops
        // them, which is why TeamPos_UnlockLevel is given again here.
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init("HeroDetail_Talent_Lock = {0} at {1}\nTeamPos_UnlockLevel = Opens at {0}\n");
    }
    static app::PlayerData& p() { return app::PlayerData::Instance(); }

    // Series 7: forms 1701..1704 with talents at evolutions 0, 2 and 4 (the form of 3 has none);
    // series 8 has no hero ids. Support slot 1 opens at level 60, the others have no record.
    void loadTalentTables() {
        config::ConfigPackageBuilder b;
        // Hero id, evolution and talent id; a talent id of 0 stands for a form without a talent.
        const std::tuple<int, int, int> forms[] = {{1701, 0, 81}, {1702, 2, 82}, {1703, 3, 0}, {1704, 4, 84}};
        db_configs::hero_series_config seven;
        seven.set_heroseriesid(7);
        for (auto [id, evo, talent] : forms) {
            db_configs::hero_config hero;
            hero.set_heroid(id);
            hero.set_seriesid(7);
            hero.set_evolution(evo);
            hero.set_talentid(talent);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_config, hero));
            seven.add_heroids(id);
            // Skips just the talent record. The form's hero row and its id in the series are
            // already added, so the list under test meets a form with nothing to show.
            if (talent == 0) continue;
            db_configs::talent_config t;
            t.set_talentid(talent);
            t.set_talentname("talent " + std::to_string(talent));
            t.set_desc("does " + std::to_string(talent));
            ASSERT_TRUE(b.add(config::ConfigFile::talent_config, t));
        }
        ASSERT_TRUE(b.add(config::ConfigFile::hero_series_config, seven));
        db_configs::hero_series_config eight;
        eight.set_heroseriesid(8);
        ASSERT_TRUE(b.add(config::ConfigFile::hero_series_config, eight));
        // Both singletons still hold what the fixture loaded from its own package, so they go
        // before the new one is written and read.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        writePackage(b.build());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        // The cleared ProtoManager has lost the fixture's readers, so those the talent list looks
        // up are installed anew.
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroSeriesConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroTalentConfig>(), true);
    }

    template <class T>
    T* place(const char* path) {
        // Null means either that the template could not be placed or that its root lacks a T;
        // callers assert before using the result.
        engine::GameObject* go = engine::Templates::instantiate(path, engine::GameObject::create("Host"));
        return go ? go->getComponent<T>() : nullptr;
    }
    void support(int slot, int packPos) {
        module_hero::PBHeroSupportTeamList list;
        auto* m = list.add_support_team();
        m->set_team_pos(slot);
        m->set_pack_pos(packPos);
        // Replaces the whole support team with one member. The team refers to the player's hero
        // package, so packPos has to name a hero already put there by makeFullTeam.
        p().heroSupportTeam =
            std::make_unique<app::hero_data::HeroSupportTeam>(list, &p().heroPackage);
    }
};

TEST_F(TeamCardWidgetsTest, TalentVariantMarksLocksInItsTextAndStacksBarsBelowEachOther) {
    loadTalentTables();
    auto* list = place<TpDetailInfoTalent>("panels/joins/TpDetailInfoTalent");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->mTpTalentBar, nullptr);

    // Three talent rows (the form without one closes up), each bar's text label 20 high.
    const float height = list->SetTalentDetails(7, 2);
    ASSERT_EQ(list->bars().size(), 3u);
    const auto& bars = list->bars();
    EXPECT_EQ(bars[0]->mLabelTitle->text(), "[talent 81]");
    // The form's evolution is compared with the shown one, here 2: evolutions 0 and 2 get the
    // unlocked tag 00800f, 4 gets 140500. The number after "at" is the form's evolution.
    EXPECT_EQ(bars[0]->mLabelDes->text(), "[00800f]does 81 at 0");
    EXPECT_EQ(bars[1]->mLabelDes->text(), "[00800f]does 82 at 2") << "the shown evolution unlocks";
    EXPECT_EQ(bars[2]->mLabelTitle->text(), "[talent 84]");
    EXPECT_EQ(bars[2]->mLabelDes->text(), "[140500]does 84 at 4");
    // Each bar takes its 20 of text plus a gap of 10, giving -10, -40 and -70.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bars[i]->transform().localPosition().y, -10 - 30 * i);
    // Offset after three rows: -10 - 3 x (20 + 10) = -100.
    EXPECT_EQ(list->mWidget->height(), 120);
    EXPECT_EQ(list->mFramWidget->height(), 190);
    // The returned height equals neither widget's height, so callers cannot swap one for another.
    EXPECT_EQ(height, 135);
    EXPECT_FALSE(list->mTpTalentBar->gameObject()->activeSelf());

    // A later form unlocks everything; the bars are new and the earlier ones gone.
    engine::Ref<features::team::TpDetailInfosBar> first = bars[0];
    // Evolution 5 lies above the highest form, 4. The old bar was put in a Ref beforehand because
    // bars refers to the list's own container, which this call refills.
    list->SetTalentDetails(7, 5);
    ASSERT_EQ(list->bars().size(), 3u);
    EXPECT_FALSE(first) << "the previous fill's bars are destroyed";
    // rfind with position 0 matches at the start only, which makes this a prefix test.
    for (const auto& bar : list->bars()) EXPECT_EQ(bar->mLabelDes->text().rfind("[00800f]", 0), 0u);
    int children = 0;
    // Counts hidden children as well. Bars left over from the first fill would make it 7 instead
    // of 4.
    for (int i = 0; i < list->transform().childCount(); ++i)
        if (list->transform()
                .child(i)
                ->gameObject()
                ->getComponent<features::team::TpDetailInfosBar>())
            ++children;
    EXPECT_EQ(children, 4) << "three bars and the template";

    // A series without hero ids and an unknown series give no rows.
    for (int series : {8, 66}) {
        // Series 8 has a record without heroes and 66 has no record; both still return a height of
        // 70, not 0, and remove the rows of the fill before.
        EXPECT_EQ(list->SetTalentDetails(series, 2), 70) << series;
        EXPECT_TRUE(list->bars().empty()) << series;
    }
}

TEST_F(TeamCardWidgetsTest, SupportCardFillsFromItsSlotIndex) {
    // Comes first because the support team built below points into the hero package this fills.
    makeFullTeam();
    p().level = 65;  // support slot 0 opens at 60 ("TeamPos_Pos7"); slots 1 to 5 at 100
    p().heroSupportTeam = std::make_unique<app::hero_data::HeroSupportTeam>(
        module_hero::PBHeroSupportTeamList(), &p().heroPackage);
    auto* card = place<SupportCard>("panels/joins/SupportCard");
    ASSERT_NE(card, nullptr);
    // A newly placed card has no slot until Index is set.
    EXPECT_EQ(card->Index(), -1);

    struct Case {
        const char* what;
        // slot and packPos describe the support team, with slot -1 for an empty one; index is the
        // slot the card is told to show.
        int slot, packPos, index;
        bool lock, unlock;
        std::string tip, name;
        int heroId;  // 0: no card shown
    };
    // The rows run in order on one card. The last three share index 1, so setting an unchanged
    // index must still refill the card. Slot 1 is locked at level 65, yet the hero rows expect no
    // lock: an occupied slot shows its hero whatever the level.
    const Case cases[] = {
        {"open and empty", -1, 0, 0, false, true, "", "", 0},
        {"locked", -1, 0, 2, true, false, "Opens at 100", "", 0},
        {"a hero", 1, 3, 1, false, false, "", "hero1002", 1002},
        {"the heroine by role name", 1, 1, 1, false, false, "", gui::escapeMarkup("Lan [b]Ruo"), 300101},
        {"emptied again", -1, 0, 1, true, false, "Opens at 100", "", 0},
    };
    for (const Case& c : cases) {
        if (c.slot >= 0) {
            support(c.slot, c.packPos);
        } else {
            p().heroSupportTeam = std::make_unique<app::hero_data::HeroSupportTeam>(
                module_hero::PBHeroSupportTeamList(), &p().heroPackage);
        }
        // Rows with a hero are left out on purpose: "a hero" follows "locked", so the card itself
        // has to hide the lock there.
        if (c.lock || c.unlock) {  // a fresh card per empty state: nothing carried over
            card->mLock->setActive(false);
            card->mUnlock->setActive(false);
        }
        card->Index(c.index);
        EXPECT_EQ(card->Index(), c.index) << c.what;
        EXPECT_EQ(card->mLock->activeSelf(), c.lock) << c.what;
        EXPECT_EQ(card->mUnlock->activeSelf(), c.unlock) << c.what;
        if (c.lock) {
            EXPECT_EQ(card->mLabelTip->text(), c.tip) << c.what;
        }
        EXPECT_EQ(card->mHeroName->text(), c.name) << c.what;
        features::heroes::HeroCard* hero = card->heroCard();
        if (c.heroId == 0) {
            // Before the first hero there may be no card at all; afterwards it stays under its
            // root, hidden, ready for the next fill.
            EXPECT_TRUE(hero == nullptr || !hero->gameObject()->activeSelf()) << c.what;
        } else {
            ASSERT_NE(hero, nullptr) << c.what;
            EXPECT_TRUE(hero->gameObject()->activeSelf()) << c.what;
            EXPECT_EQ(hero->heroId(), c.heroId) << c.what;
            EXPECT_EQ(hero->transform().parent(), card->mCardRoot.get()) << c.what;
        }
    }
    int cards = 0;
    for (int i = 0; i < card->mCardRoot->childCount(); ++i)
        if (card->mCardRoot->child(i)->gameObject()->getComponent<features::heroes::HeroCard>())
            ++cards;
    EXPECT_EQ(cards, 1) << "refills reuse the one card";

    // A negative index clears the name and shows neither state.
    card->mLock->setActive(false);
    card->mUnlock->setActive(false);
    // With both marks switched off by hand, the checks below show that -1 turns neither of them
    // on.
    card->Index(-1);
    EXPECT_EQ(card->mHeroPos, -1);
    EXPECT_FALSE(card->mLock->activeSelf());
    EXPECT_FALSE(card->mUnlock->activeSelf());
}

// The own-bond screen's swap effect ships: the shipped tables name a template for it and that
// template places.
TEST_F(TeamCardWidgetsTest, TheShippedSwapEffectHasItsTemplate) {
    const std::filesystem::path shipped = std::filesystem::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
    // Copies the shipped package files over the fixture's small ones, so that load() reads the
    // real tables from the test's own folder.
    for (std::string_view file :
         {config::DBProtoManager::kIndexFile, config::DBProtoManager::kDataFile, config::DBProtoManager::kFightFile}) {
        auto text = engine::FileSystem::readText(shipped / file);
        ASSERT_TRUE(text) << file;
        writeFile(file, *text);
    }
    config::DBProtoManager::clearInstance();
    config::ProtoManager::clearInstance();
    load();
    ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
    auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
    auto record = effects->getEffect(features::team::DefineJoinPanel::kSwapEffect);
    // Stops here on a missing record, since the following lines read its template path.
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(engine::Templates::exists(record->effecturl())) << record->effecturl();
    // Goes beyond exists(): the template must also build into an object.
    EXPECT_NE(engine::Templates::instantiate(record->effecturl(), engine::GameObject::create("Card")), nullptr);
}

}  // namespace
