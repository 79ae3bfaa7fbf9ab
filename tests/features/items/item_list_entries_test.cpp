// The hero entry of the paged grid (the leader's role name, the evolution digits, the cut
// names, the marks), the gift row's states and its reused controls, the draggable item card and
// its drop target, and the hero bubble.
#include <gtest/gtest.h>

#include "config/npc_hero_config.h"
#include "core/const_define.h"
#include "engine/physics.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/hero_data/soul_config.h"
#include "features/items/item_card_entries.h"
#include "features/items/item_controls.h"
#include "features/items/item_list_entries.h"
#include "features/items/item_toast.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::ItemListHero;

// The fixture provides two heroes, one non-player hero and one soul, and a holder under the popup
// root in which the tests assemble their entries by hand. Cards come from a fake maker by default;
// the tests about items install the real item card maker over it.
class ItemListEntriesTest : public ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        ui::CardCreater::install(std::make_shared<FakeHeroCardMaker>());
        db_configs::hero_config hero;
        hero.set_heroid(6001);
        hero.set_heroname("Mei");
        hero.set_color(4);
        hero.set_evolution(12);
        builder.add(config::ConfigFile::hero_config, hero);
        // The same message is changed and added again, so 6002 keeps the name "Mei" and colour 4
        // and differs by its id and an evolution of 0.
        hero.set_heroid(6002);
        hero.set_evolution(0);
        builder.add(config::ConfigFile::hero_config, hero);
        db_configs::npc_hero_config npc;
        npc.set_npcheroid(900);
        builder.add(config::ConfigFile::npc_hero_config, npc);
        // Soul 7001 leads to hero 6002 and needs 20 pieces, the two facts the soul entry's name
        // and count are built from.
        db_configs::soul_config soul;
        soul.set_soulid(7001);
        soul.set_heroid(6002);
        soul.set_combinecount(20);
        builder.add(config::ConfigFile::soul_config, soul);
        loadConfig();
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::SoulConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(std::make_shared<config::NPCHeroConfig>(), true);
        holder = engine::GameObject::create("Holder", manager().popupRoot()->gameObject());
    }

    // Assembles a hero entry without a template. The name and level are objects with a "Label"
    // child, the marks are bare objects that get switched on and off.
    ItemListHero* heroEntry() {
        engine::GameObject* go = engine::GameObject::create("Hero", holder);
        auto* entry = go->addComponent<ItemListHero>();
        auto labelled = [go](const char* name) {
            engine::GameObject* o = engine::GameObject::create(name, go);
            engine::GameObject::create("Label", o)->addComponent<gui::UILabel>();
            return o;
        };
        entry->heroName = labelled("Name");
        entry->heroLevel = labelled("Level");
        entry->isLock = engine::GameObject::create("Lock", go);
        entry->isFight = engine::GameObject::create("Fight", go);
        entry->isNew = engine::GameObject::create("New", go);
        entry->evolution = engine::GameObject::create("Evolution", go);
        // Four slots, one more than evolution 12 needs, so the test can see that the spare one is
        // hidden.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject::create("Digit", entry->evolution.get())->addComponent<gui::UISprite>();
        }
        return entry;
    }
    // Reads the text below an object made by `labelled`. It relies on a child called "Label" with
    // a UILabel and does not check for either.
    static std::string labelOf(engine::GameObject* holderObject) {
        return holderObject->transform().find("Label")->gameObject()->getComponent<gui::UILabel>()->text();
    }

    // Created in SetUp() once the screens exist; it is the parent of the entries built in the
    // tests.
    engine::GameObject* holder = nullptr;
};

TEST_F(ItemListEntriesTest, TheHeroEntryNamesTheLeaderAfterTheRoleAndShowsTheEvolution) {
    app::PlayerData& player = app::PlayerData::Instance();
    player.roleName = "Lin";
    module_hero::PBHeroTeamList team;
    auto* leader = team.add_hero_team();
    // Team position 0 is the leader's. The pack position 4 links the team to the entry, whose
    // heroPos is also 4, and that match is what replaces the card's name by the role name.
    leader->set_team_pos(0);
    leader->set_pack_pos(4);
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team);

    ItemListHero* entry = heroEntry();
    int started = 0;
    features::items::ItemListHeroData data;
    data.heroId = 6001;
    data.heroPos = 4;
    data.heroLevel = 33;
    data.isLock = true;
    data.isFight = true;
    // Counts the callbacks. The check follows setData() directly, so the callback has to come from
    // within that call.
    data.onStarted = [&started](ItemListHero&, engine::Vec2) { ++started; };
    entry->setData(data);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(labelOf(entry->heroName.get()), "Lin");
    EXPECT_EQ(labelOf(entry->heroLevel.get()), "33");
    EXPECT_TRUE(entry->isFight->activeSelf());
    // The hero is both locked and in the fight, and the fight mark wins: the lock stays hidden.
    // Further down the fight flag is cleared and the lock appears.
    EXPECT_FALSE(entry->isLock->activeSelf());
    std::vector<std::string> shown;
    // With false, inactive children are left out, so the list holds just the sprites a player
    // would see.
    for (auto* sprite : entry->evolution->getComponentsInChildren<gui::UISprite>(false)) {
        shown.push_back(sprite->spriteName());
    }
    // Evolution 12 is split into a plus sign and its digits, which fills three of the four slots.
    EXPECT_EQ(shown, (std::vector<std::string>{"txt_+", "txt_1", "txt_2"}));
    EXPECT_EQ(entry->heroId(), 6001);

    // Another hero in the same entry: the card's name, no evolution row change.
    data.heroId = 6002;
    // Pack position 5 does not belong to the leader, so the name comes from the card this time.
    data.heroPos = 5;
    data.isFight = false;
    entry->setData(data);
    EXPECT_EQ(labelOf(entry->heroName.get()), "Her..");  // "Hero 6002", cut
    EXPECT_TRUE(entry->isLock->activeSelf());
}

TEST_F(ItemListEntriesTest, LongNamesAreCut) {
    struct Case {
        std::string name;
        bool isEvo;
        std::string shown;
    };
    // With the evolution flag set a name may have three characters, without it four. Longer names
    // keep three and get two dots. The last case has five characters of three bytes each in UTF-8;
    // counting bytes would cut it after the first character.
    for (const Case& c : {Case{"Mei", true, "Mei"}, Case{"Meili", true, "Mei.."},
                          Case{"Meil", false, "Meil"}, Case{"Meili", false, "Mei.."},
                          Case{"宁贵妃娘娘", false, "宁贵妃.."}}) {
        EXPECT_EQ(ItemListHero::CheckNameLength(c.name, c.isEvo), c.shown) << c.name;
    }
}

TEST_F(ItemListEntriesTest, TheGiftRowStatesAndItsReusedControls) {
    ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
    engine::GameObject* go = engine::GameObject::create("Gift", holder);
    auto* gift = go->addComponent<features::items::ItemListGiftItem>();
    engine::GameObject* button = engine::GameObject::create("Obtain", go);
    // The button gets a collider like a clickable button in a template.
    button->addComponent<engine::BoxCollider>();
    gift->_buttonObtain = button->addComponent<gui::UIButton>();
    gift->_spriteObtainFlag = engine::GameObject::create("Taken", go);
    gift->_labelNumber = engine::GameObject::create("Number", go)->addComponent<gui::UILabel>();
    engine::GameObject* proto = engine::GameObject::create("Control", go);
    gift->_itemTemplate = proto->addComponent<features::items::ItemCtrlBase>();
    // The template control is hidden when the row starts, which takes a frame. Until then the
    // prototype would be visible beside its copies.
    world.runFrames(1, 0.01);
    EXPECT_FALSE(proto->activeSelf());

    gift->setStatus(features::items::ItemListGiftItem::GiftStatus::NotTake);
    EXPECT_TRUE(button->activeSelf());
    // NotTake shows the button but blocks it: the gift exists and cannot be collected yet. Take
    // then swaps the button and the number for the taken flag.
    EXPECT_FALSE(gift->_buttonObtain->isEnabled());
    EXPECT_TRUE(gift->_labelNumber->gameObject()->activeSelf());
    gift->setStatus(features::items::ItemListGiftItem::GiftStatus::Take);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(gift->_spriteObtainFlag->activeSelf());
    EXPECT_FALSE(gift->_labelNumber->gameObject()->activeSelf());

    features::items::ItemCtrlBase* first = gift->AddItem(0, 20001, 2, 2, 0, nullptr);
    features::items::ItemCtrlBase* second = gift->AddItem(1, 20002, 1, 2, 0, nullptr);
    ASSERT_TRUE(first && second);
    // The first argument is the place in the row, and places are 110 apart, so index 1 lies at x =
    // 110.
    EXPECT_FLOAT_EQ(second->gameObject()->transform().localPosition().x, 110);
    // A second call for index 0 returns the control made before and fills it again. The row can
    // thus be refreshed without piling up controls, and the size stays 2.
    EXPECT_EQ(gift->AddItem(0, 20001, 2, 2, 0, nullptr), first);
    EXPECT_EQ(first->itemId(), 20001);
    EXPECT_EQ(gift->items().size(), 2u);
}

TEST_F(ItemListEntriesTest, TheDraggedItemAndItsDropTarget) {
    ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
    engine::GameObject* go = engine::GameObject::create("Drag", holder);
    auto* drag = go->addComponent<features::items::ItemDragComponent>();
    // -1 means that no item was set yet.
    EXPECT_EQ(drag->itemId(), -1);
    drag->setItemId(20001);
    EXPECT_EQ(drag->itemId(), 20001);

    engine::GameObject* slot = engine::GameObject::create("Slot", holder);
    auto* box = slot->addComponent<engine::BoxCollider>();
    auto* target = slot->addComponent<features::items::ItemCollision>();
    // The drop target turns itself off when it starts, so after one frame it is disabled until
    // setEnable(true) is called.
    world.runFrames(1, 0.01);
    EXPECT_FALSE(target->enabled());
    target->setEnable(true);
    EXPECT_TRUE(target->enabled());
    // setEnable() switches the collider along with the component. A collider left on would still
    // take part in hit tests for a target that is off.
    EXPECT_TRUE(box->enabled());
    target->setEnable(false);
    EXPECT_FALSE(box->enabled());
}

TEST_F(ItemListEntriesTest, TheHeroBubbleNeedsANonPlayerRecord) {
    engine::GameObject* go = engine::GameObject::create("Bubble", holder);
    auto* bubble = go->addComponent<features::items::ChooseBattleNpcInfo>();
    bubble->_cardRoot = engine::GameObject::create("CardRoot", go);
    bubble->_textName = engine::GameObject::create("Name", go)->addComponent<gui::UILabel>();
    bubble->_textDesc = engine::GameObject::create("Desc", go)->addComponent<gui::UILabel>();
    // No row exists for 901: setNpc() reports false and leaves the name empty, so a caller can
    // tell that there is nothing to show.
    EXPECT_FALSE(bubble->setNpc(901));
    EXPECT_EQ(bubble->_textName->text(), "");
    ASSERT_TRUE(bubble->setNpc(900));
    // The colour is part of the text as a prefix, here the one for colour 3, and not a property of
    // the label.
    EXPECT_EQ(bubble->_textName->text(),
              std::string(core::ConstDefine::GetColorString(3)) + "Npc 900");
    EXPECT_EQ(bubble->_textDesc->text(), "Npc 900 detail");
    ASSERT_TRUE(bubble->setNpc(900, "Guards the east gate."));
    // A description passed in takes the place of the record's own, while the call without one
    // falls back to the record.
    EXPECT_EQ(bubble->_textDesc->text(), "Guards the east gate.");
}

TEST_F(ItemListEntriesTest, TheHeroListEntryShowsItsMarks) {
    core::LanguageUtil::clearInstance();
    app::PlayerData& player = app::PlayerData::Instance();
    // Three copies of one hero that differ in one trait each: position 4 is in the team, 5 is
    // protected and 6 is new. The level is 20 plus the position, so 24, 25 and 26 show which copy
    // an entry has read.
    for (int pos : {4, 5, 6}) {
        module_hero::PBHero hero;
        hero.set_pack_pos(pos);
        hero.mutable_base_info()->set_hero_id(6001);
        hero.mutable_base_info()->set_hero_level(20 + pos);
        hero.mutable_base_info()->set_is_protect(pos == 5);
        player.heroPackage[pos] = hero;
    }
    player.newHeroPos = {6};
    module_hero::PBHeroTeamList team;
    auto* member = team.add_hero_team();
    member->set_team_pos(0);
    member->set_pack_pos(4);
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team);
    struct Case {
        int pos;
        bool arm, protect, fresh;
    };
    // Each position must show its own mark and hide the other two, which also catches marks that
    // are mixed up.
    for (const Case& c : {Case{4, true, false, false}, Case{5, false, true, false},
                          Case{6, false, false, true}}) {
        SCOPED_TRACE(c.pos);
        engine::GameObject* go = engine::GameObject::create("HeroEntry", holder);
        auto* entry = go->addComponent<features::items::ItemCardHero>();
        entry->heroLevel = engine::GameObject::create("Level", go)->addComponent<gui::UILabel>();
        entry->mIconArm = engine::GameObject::create("Arm", go);
        entry->mIconProtect = engine::GameObject::create("Protect", go);
        entry->mIconNew = engine::GameObject::create("New", go);
        entry->mIconArm->setActive(false);
        entry->mIconProtect->setActive(false);
        int clicks = 0;
        // The callback is set before setData(), and the counter is local to the pass, so it must
        // be at 1 after the single click below.
        entry->mClick = [&clicks](features::items::ItemCardHero&) { ++clicks; };
        // The entry gets a pack position, not a hero id, and looks the hero up in the player's
        // package. The last argument comes back as ListNum().
        entry->setData(c.pos, false, 2);
        EXPECT_EQ(entry->HeroId(), 6001);
        EXPECT_EQ(entry->ListNum(), 2);
        EXPECT_EQ(entry->heroLevel->text(), std::to_string(20 + c.pos));
        EXPECT_EQ(entry->mIconArm->activeSelf(), c.arm);
        EXPECT_EQ(entry->mIconProtect->activeSelf(), c.protect);
        EXPECT_EQ(entry->mIconNew->activeSelf(), c.fresh);
        // The mark is moved from the entry to the card object, so it follows the card when that
        // moves or changes size.
        EXPECT_EQ(entry->mIconArm->parent(), entry->card()->gameObject());
        // Fires the click through the listener on the entry's own object, which shows that the
        // entry has registered itself there.
        gui::UIEventListener::Get(*go)->onClick();
        EXPECT_EQ(clicks, 1);
    }
    // Four characters are too many with the evolution flag and fit without it, the same limits as
    // for the paged grid's entry.
    EXPECT_EQ(features::items::ItemCardHero::CheckNameLength("Meil", true), "Mei..");
    EXPECT_EQ(features::items::ItemCardHero::CheckNameLength("Meil", false), "Meil");
}

TEST_F(ItemListEntriesTest, TheSoulEntryCountsItsSoulsAndGrowsWhenSelected) {
    core::LanguageUtil::clearInstance();
    core::LanguageUtil::Init("Common_Num1OfNum2 = {0}/{1}\n");
    engine::GameObject* go = engine::GameObject::create("SoulEntry", holder);
    auto* entry = go->addComponent<features::items::ItemCardSoul>();
    entry->isOk = engine::GameObject::create("Ok", go);
    entry->heroName = engine::GameObject::create("Name", go)->addComponent<gui::UILabel>();
    entry->soulCount = engine::GameObject::create("Count", go)->addComponent<gui::UILabel>();
    // 12 is below the 20 needed and 20 is exactly enough. Both go through the same entry, so the
    // second pass also shows that old marks and texts are replaced.
    for (int held : {12, 20}) {
        SCOPED_TRACE(held);
        entry->setData(grid(3, 7001, held, 5), false, 1);
        EXPECT_EQ(entry->SoulId(), 7001);
        EXPECT_EQ(entry->HeroId(), 6002);
        // The name is found in two steps, from soul 7001 to hero 6002 and from there to the hero's
        // row.
        EXPECT_EQ(entry->heroName->text(), "Mei");
        // From the needed count on, the text starts with a green colour mark: "12/20" becomes
        // "[00fc00]20/20".
        EXPECT_EQ(entry->soulCount->text(),
                  (held >= 20 ? "[00fc00]" : "") + std::to_string(held) + "/20");
        EXPECT_EQ(entry->isOk->activeSelf(), held >= 20);
    }
    entry->setSelected(true);
    // Forty frames of 0.01 give the growth 0.4 seconds, after which the card must rest at its
    // final scale and position.
    world.runFrames(40, 0.01);
    EXPECT_FLOAT_EQ(entry->card()->gameObject()->transform().localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(entry->card()->gameObject()->transform().localPosition().y, -45);
    // This version has no evolution flag; five characters are cut to three and two dots.
    EXPECT_EQ(features::items::ItemCardSoul::CheckNameLength("Meili"), "Mei..");
}

}  // namespace
}  // namespace itemstest
