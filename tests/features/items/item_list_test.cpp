// The paged card grid and its entries: placement in rows of five, the slide delays, the clear
// times, a draw made while a page is still sliding out; the entry gestures (slide, drag, drop,
// click) with the hold delay and the slide threshold; the item slot entry; the smithy entry's
// tick, pack types and tips.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/physics.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/soul_config.h"
#include "features/items/item_card.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_list.h"
#include "features/items/selectable_item.h"
#include "gui/tweens.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::ItemResolve;
using features::items::ItemResolveData;
using List = features::items::ItemList<ItemResolve, ItemResolveData>;

// Fixture with a single slot template under a plain root. The tests build their lists from the
// template and compare positions in the root's local space.
class ItemListTest : public ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        loadConfig();
        // The root hangs under the popup root so that a search through its parents finds the
        // UIConfig, which the slide threshold test reads for its scale.
        root = engine::GameObject::create("ListRoot", manager().popupRoot()->gameObject());
        engine::GameObject* go = engine::GameObject::create("Slot", root);
        go->addComponent<engine::BoxCollider>();
        tpl = go->addComponent<ItemResolve>();
        tpl->mask = engine::GameObject::create("Mask", go);
        // The template is switched off once it is complete, so it does not stand in the scene as
        // an entry of its own.
        go->setActive(false);
    }

    // Gives n slots of the same item with counts from 1 to n. The count must not start at 0,
    // because a slot with a count of 0 holds no item. Both callbacks stay null.
    static std::vector<ItemResolveData> datas(int n) {
        std::vector<ItemResolveData> out;
        for (int i = 0; i < n; ++i) out.push_back({20001, i + 1, 0, 0, nullptr, nullptr});
        return out;
    }
    // Returns -1 for an entry without a position tween. The expected delays are all 0.3 or more,
    // so a missing tween fails the comparison instead of crashing the test.
    static double delayOf(ItemResolve& entry) {
        auto* tween = entry.gameObject()->getComponent<gui::TweenPosition>();
        return tween ? tween->delay() : -1;
    }
    // Puts the last touch at a screen position (no object is hit there).
    void touchAt(engine::Vec2 screen) {
        // Press and release each get a frame of their own, 0.02 s together. That is shorter than
        // the 0.1 s after which a held slot starts a drag, so the helper can also be called
        // between onPress(true) and onPress(false).
        engine::Input::of(world).touchDown(9, screen);
        world.runFrames(1, 0.01);
        engine::Input::of(world).touchUp(9, screen);
        world.runFrames(1, 0.01);
    }

    engine::GameObject* root = nullptr;
    ItemResolve* tpl = nullptr;
};

TEST_F(ItemListTest, PagesAreLaidOutInRowsOfFive) {
    // The first cell lies at (10, 20), columns are 100 apart and rows 120 apart. Seven entries
    // fill one row and put two in the next.
    List list(*tpl, &root->transform(), {10, 20, 0}, 100, 120, 4);
    auto entries = list.draw(datas(7));
    ASSERT_EQ(entries.size(), 7u);
    // Index 5 is the sixth entry: 5 / 5 gives row 1 and 5 % 5 gives column 0.
    EXPECT_EQ(entries[5]->row, 1);
    EXPECT_EQ(entries[5]->column, 0);
    // Rows grow downwards: y = 20 - 1 * 120 = -100, and x stays at 10 for column 0.
    EXPECT_EQ(entries[5]->gameObject()->transform().localPosition(), (engine::Vec3{10, -100, 0}));
    // The last entry of the first row: x = 10 + 4 * 100 = 410, with y still 20.
    EXPECT_EQ(entries[4]->targetPos, (engine::Vec3{410, 20, 0}));
}

TEST_F(ItemListTest, SlideDelaysAndClearTimes) {
    struct Case {
        const char* name;
        bool fromRight;
        std::vector<double> delays;  // after t0
    };
    // Neighbours start 0.05 s apart. From the left the last of the three entries starts first, at
    // 0.05, and the first one last, at 0.15. From the right the order turns round and the first
    // entry starts without a delay of its own.
    for (const Case& c : {Case{"from the left", false, {0.15, 0.10, 0.05}},
                          Case{"from the right", true, {0.0, 0.05, 0.10}}}) {
        SCOPED_TRACE(c.name);
        // A new list for each case has no page to slide out, so the common start time t0 is the
        // 0.3 s of an empty list. A list reused from the case before would still hold its page.
        List list(*tpl, &root->transform(), {0, 0, 0}, 100, 120, 4);
        auto entries = list.draw(datas(3), c.fromRight);
        ASSERT_EQ(entries.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(delayOf(*entries[i]), 0.3 + c.delays[i], 1e-6);  // t0 of an empty list
        }
        list.clear();
    }
    List empty(*tpl, &root->transform(), {0, 0, 0}, 100, 120, 4);
    // clear(true) returns the time in seconds before the next page may start: 0.3 with no entries,
    // and 0.5 with five, which matches 0.3 plus four steps of 0.05.
    EXPECT_FLOAT_EQ(empty.clear(true), 0.3f);
    List five(*tpl, &root->transform(), {0, 0, 0}, 100, 120, 4);
    auto page = five.draw(datas(5));
    EXPECT_NEAR(five.clear(true), 0.5f, 1e-6);
    EXPECT_TRUE(five.clearing());
    // 60 frames of 0.01 s make 0.6 s, which is past the 0.5 s returned above.
    world.runFrames(60, 0.01);
    EXPECT_FALSE(five.clearing());
    // The returned handles do not keep the entries alive: they read null once the objects are
    // gone, so callers must check them after a clear.
    for (const auto& entry : page) EXPECT_EQ(entry.get(), nullptr);  // destroyed after the slide
}

// Only one page can be sliding out at a time. The second page is replaced while the first is still
// on its way, so it gets no slide of its own.
TEST_F(ItemListTest, ADrawWhileAPageSlidesOutDestroysTheNextPageAtOnce) {
    List list(*tpl, &root->transform(), {0, 0, 0}, 100, 120, 4);
    auto first = list.draw(datas(2), true);
    // 0.8 s covers the latest start, 0.3 + 0.05 = 0.35 s, and the slide after it. Without this
    // wait the second draw would meet a page that is still coming in.
    world.runFrames(80, 0.01);  // the first page rests
    auto second = list.draw(datas(2), true);  // slides the first page out
    EXPECT_TRUE(list.clearing());
    auto third = list.draw(datas(2), true);   // the second page goes at once
    // One frame is run before the handles are read, so that the destruction has taken effect.
    world.runFrames(1, 0.01);
    EXPECT_EQ(second[0].get(), nullptr);
    EXPECT_EQ(second[1].get(), nullptr);
    // The third page starts at 0.3 s, the same as on an empty list: the page destroyed at once
    // adds nothing to the wait.
    EXPECT_NEAR(delayOf(*third[0]), 0.3, 1e-6);
    // Drawing no data is allowed and returns no entries.
    EXPECT_TRUE(list.draw(std::vector<ItemResolveData>{}, true).empty());
}

TEST_F(ItemListTest, PressesBecomeSlidesDragsAndDrops) {
    List list(*tpl, &root->transform(), {0, 0, 0}, 100, 120, 4);
    std::vector<std::string> seen;
    // Both callbacks write to one list, so the comparisons below check the order of the reports as
    // well as their number.
    ItemResolveData data{20001, 3, 0, 0,
                         [&](ItemResolve&, engine::Vec2) { seen.push_back("drag"); },
                         [&](ItemResolve&, engine::Vec2) { seen.push_back("drop"); }};
    // The second slot has item id 0, which disables it. It gets the same callbacks as the first,
    // so its silence later comes from being disabled and not from having nothing to call.
    auto entries = list.draw({data, ItemResolveData{0, 0, 0, 0, data.onDrag, data.onDragOver}});
    ItemResolve& enabled = *entries[0];
    ItemResolve& disabled = *entries[1];
    EXPECT_FALSE(disabled.isEnabled());
    EXPECT_TRUE(disabled.mask->activeSelf());
    EXPECT_FALSE(enabled.mask->activeSelf());

    // Held past the entry's 0.1 s: one drag from the frame check, then the drop on release.
    touchAt({100, 100});
    enabled.onPress(true);
    // 0.15 s, past the 0.1 s hold. The finger does not move, so the drag must come from the hold
    // alone.
    world.runFrames(15, 0.01);
    EXPECT_EQ(seen, (std::vector<std::string>{"drag"}));
    enabled.onPress(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"drag", "drop"}));

    // A disabled entry reports no drags or drops.
    seen.clear();
    disabled.onPress(true);
    world.runFrames(15, 0.01);
    disabled.onPress(false);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ItemListTest, ShortPressesSlideOnlyPastTheThreshold) {
    // The slot entry reports no slides; a hero-style entry with a slide callback stands in.
    struct Slider : features::items::ItemListItemBase<Slider, int> {
        std::vector<engine::Vec2> slides;
        int clicks = 0;
        void setData(const int&) override {}
        // The getters are const, but the delegates record into the entry, hence the const_cast. It
        // is valid because the Slider itself is not a const object.
        HeroGridItemDelegate mOnSlide() const override {
            return [this](Slider&, engine::Vec2 move) {
                const_cast<Slider*>(this)->slides.push_back(move);
            };
        }
        HeroGridItemDelegate mOnClick() const override {
            return [this](Slider&, engine::Vec2) { ++const_cast<Slider*>(this)->clicks; };
        }
        Slider& mType() override { return *this; }
    };
    auto* slider = engine::GameObject::create("Slider", root)->addComponent<Slider>();
    // Screen units per pixel on the test screen.
    const float unit = root->getComponentInParent<ui::UIConfig>()->FixedScreenHeight() / 960.0f;
    // The pixel distances are divided by the scale, so the finger moves 15 and then 5 units
    // whatever the screen height. The threshold of 10 units lies between them. With a fixed height
    // of 1920, for example, unit is 2 and the moves are 7.5 and 2.5 pixels.
    for (float pixels : {15.0f / unit, 5.0f / unit}) {
        SCOPED_TRACE(pixels);
        slider->slides.clear();
        touchAt({100, 100});
        slider->onPress(true);
        // The last touch is moved before onDrag reports the same distance, so that the two agree
        // when the release is handled.
        touchAt({100 + pixels, 100});
        slider->onDrag({pixels, 0});
        slider->onPress(false);
        if (pixels * unit > 10) {
            ASSERT_EQ(slider->slides.size(), 1u);
            EXPECT_NEAR(slider->slides[0].x, 15, 0.1);
        } else {
            EXPECT_TRUE(slider->slides.empty());
        }
    }
    // A disabled entry still reports clicks. The total of 1 also shows that the two short presses
    // above were not counted as clicks.
    slider->setIsEnabled(false);
    slider->onClick();
    EXPECT_EQ(slider->clicks, 1);
}

TEST_F(ItemListTest, TheItemSlot) {
    ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
    useWidgets();
    List list(*tpl, &root->transform(), {0, 0, 0}, 100, 120, 4);
    // Three ways to fill a slot: a count without an item, an item with a count of 0, and both.
    // Only the last one holds an item.
    auto entries = list.draw({ItemResolveData{0, 3}, ItemResolveData{20001, 0},
                              ItemResolveData{20001, 4}});
    EXPECT_FALSE(entries[0]->isEnabled());
    EXPECT_EQ(entries[0]->ItemColor(), 0);
    EXPECT_FALSE(entries[0]->HasItem());
    EXPECT_FALSE(entries[1]->HasItem());
    EXPECT_TRUE(entries[2]->HasItem());
    // The colour comes from the record of item 20001, while the slot with id 0 above reports 0.
    EXPECT_EQ(entries[2]->ItemColor(), 3);
    entries[2]->ClearItem();
    EXPECT_FALSE(entries[2]->HasItem());
    // Clearing a slot hides its card but keeps the object, so card() can still be followed
    // afterwards.
    EXPECT_FALSE(entries[2]->card()->gameObject()->activeSelf());
}

// Fixture for one smithy entry built by hand. Soul 7001 leads to hero 6001, whose aptitude of 14
// fills the {0} of the text set here, and registered tips are recorded instead of shown.
class SelectableItemTest : public ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init("PartnerPopup_SmithZiZhi = Aptitude {0}\n");
        db_configs::hero_config hero;
        hero.set_heroid(6001);
        hero.set_heroname("Consort Mei");
        hero.set_aptitude(14);
        builder.add(config::ConfigFile::hero_config, hero);
        db_configs::soul_config soul;
        soul.set_soulid(7001);
        soul.set_heroid(6001);
        builder.add(config::ConfigFile::soul_config, soul);
        // The soul needs an item record under the same id as well, besides its row in the soul
        // table.
        builder.add(config::ConfigFile::item_config, itemRecord(7001, 5, 4, "Mei's soul"));
        loadConfig();
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::SoulConfig>(),
                                                  true);
        // The id function is called at registration, so a test sees the id without touching the
        // entry. Each record holds the kind first and then the id.
        features::items::itemsServices().registerTipEvent =
            [this](engine::GameObject*, std::function<int()> id, int kind) {
                tips.emplace_back(kind, id());
            };
        engine::GameObject* go = engine::GameObject::create("Entry", manager().popupRoot()->gameObject());
        entry = go->addComponent<features::items::SelectableItem>();
        entry->_selectIcon = engine::GameObject::create("Tick", go);
        entry->_equipName = engine::GameObject::create("Name", go)->addComponent<gui::UILabel>();
        entry->_Num = engine::GameObject::create("Num", go)->addComponent<gui::UILabel>();
        entry->_aptitude = engine::GameObject::create("Aptitude", go)->addComponent<gui::UILabel>();
        entry->_parentRoot = engine::GameObject::create("Card", go);
    }
    features::items::SelectableItem* entry = nullptr;
    std::vector<std::pair<int, int>> tips;
};

TEST_F(SelectableItemTest, TheTickPopsInAndShrinksAway) {
    // InitState sets the tick without animation: it is hidden before a frame has run.
    entry->InitState(false);
    EXPECT_FALSE(entry->_selectIcon->activeSelf());
    entry->setSelected(true);
    EXPECT_TRUE(entry->_selectIcon->activeSelf());
    // After 0.05 s the tick is still growing, and after 0.15 s it must rest at exactly full size.
    world.runFrames(5, 0.01);
    EXPECT_LT(entry->_selectIcon->transform().localScale().x, 1.0f);
    world.runFrames(10, 0.01);
    EXPECT_FLOAT_EQ(entry->_selectIcon->transform().localScale().x, 1.0f);
    entry->setSelected(false);
    world.runFrames(5, 0.01);
    // The tick stays active while it shrinks and is switched off only at the end. Switching it off
    // at once would cut the animation short.
    EXPECT_TRUE(entry->_selectIcon->activeSelf());
    world.runFrames(10, 0.01);
    EXPECT_FALSE(entry->_selectIcon->activeSelf());
}

TEST_F(SelectableItemTest, PackTypesAndTipsBySmithyOperation) {
    struct Case {
        const char* name;
        int type;
        features::items::SmithType packType;
        int tipKind;
    };
    // The operation number picks the pack type and the kind of tip. A tip kind of -1 means that
    // the entry has none, as for a rebirth.
    const std::vector<Case> heroes = {
        {"melting a hero", 2, features::items::SmithType::MeltHero,
         features::items::SelectableItem::kHeroTip},
        {"a rebirth", 3, features::items::SmithType::Rebirth, -1},
        {"melting a pet", 5, features::items::SmithType::MeltPet,
         features::items::SelectableItem::kPetTip},
    };
    module_hero::PBHero hero;
    hero.set_pack_pos(8);
    hero.mutable_base_info()->set_hero_id(6001);
    hero.mutable_base_info()->set_hero_level(30);
    for (const Case& c : heroes) {
        SCOPED_TRACE(c.name);
        tips.clear();
        // The same entry takes all three cases in turn, so SetHeroData must replace what the case
        // before left behind, including the tip kind.
        entry->SetHeroData(hero, c.type);
        EXPECT_EQ(entry->packType(), c.packType);
        EXPECT_EQ(entry->tipKind(), c.tipKind);
        EXPECT_EQ(entry->_Num->text(), "30");
        EXPECT_EQ(entry->_aptitude->text(), "Aptitude 14");
        if (c.tipKind == features::items::SelectableItem::kPetTip) {
            // The id is the pack position 8 and not the hero id 6001: a pet tip finds its pet by
            // position.
            ASSERT_EQ(tips.size(), 1u);
            EXPECT_EQ(tips[0].second, 8);  // the pet tip of the position
        }
    }
    // A soul melted: the hero tip of the soul's heroine and her aptitude.
    tips.clear();
    module_props::PBPropsGrid2 soul = grid(5, 7001, 12, 5);
    entry->InitSoulData(&soul, 1);
    EXPECT_EQ(entry->packType(), features::items::SmithType::MeltSoul);
    // The entry answers with the heroine's id, 6001, and not with the soul's item id, 7001. The
    // position is still that of the soul in the bag.
    EXPECT_EQ(entry->getItemId(), 6001);
    EXPECT_EQ(entry->getPropPos(), 5);
    // For a soul this label shows the number owned, where it shows the level for a hero.
    EXPECT_EQ(entry->_Num->text(), "12");
    EXPECT_EQ(
        tips,
        (std::vector<std::pair<int, int>>{{features::items::SelectableItem::kHeroTip, 6001}}));
    // Starts at None, so the check below fails if the click never reaches the callback.
    features::items::SmithType clicked = features::items::SmithType::None;
    entry->SetClickCallback(
        [&](features::items::SmithType type, features::items::SelectableItem&) { clicked = type; });
    entry->onClick();
    EXPECT_EQ(clicked, features::items::SmithType::MeltSoul);
}

}  // namespace
}  // namespace itemstest
