// The gained-item row and the item bubble: names, colours and amounts, fashions in days or for
// ever, a heroine's guide triggers, a lifetime told once, and a background that grows with the
// description.
#include <gtest/gtest.h>

#include "core/const_define.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_toast.h"
#include "gui/font.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::ItemToast;

// SetUp runs in a fixed order: the components are registered before toast() adds any, and the
// records go into the builder before loadConfig(), which writes and loads the package as it stands
// at that moment.
class ItemToastTest : public ItemsTest {
protected:
    void SetUp() override {
        useWidgets();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        builder.add(config::ConfigFile::item_config, itemRecord(21001, 21, 5, "Spring robe"));
        db_configs::item_config silver = itemRecord(2, 1, 2, "Silver", "icon_silver");
        builder.add(config::ConfigFile::item_config, silver);
        db_configs::item_config scroll = itemRecord(20010, 2, 3, "Scroll");
        // The 120 characters must wrap in the bubble test's label, 200 wide with font size 20, so
        // that the description takes up several lines and the background has a reason to grow.
        scroll.set_itemdescription(std::string(120, 'a'));
        builder.add(config::ConfigFile::item_config, scroll);
        loadConfig();
    }
    // Wires by hand the references that a row needs. Each call makes a new root, so one test can
    // hold two rows without their widgets or timers mixing.
    ItemToast* toast() {
        engine::GameObject* root = engine::GameObject::create("Toast");
        auto* row = root->addComponent<ItemToast>();
        row->m_iconSmall = engine::GameObject::create("Icon", root)->addComponent<gui::UISprite>();
        row->m_iconCardParent = engine::GameObject::create("Card", root);
        row->m_itemInfo = engine::GameObject::create("Info", root);
        row->m_content = engine::GameObject::create("Content", root)->addComponent<gui::UILabel>();
        row->m_textFirst = engine::GameObject::create("Pre", root)->addComponent<gui::UILabel>();
        row->m_textTitle = engine::GameObject::create("Title", root)->addComponent<gui::UILabel>();
        return row;
    }
    // The name and colour are looked up by infoId, not by id: in prop(1, 1, 2, 25000) the 2 finds
    // the Silver record, while the 1 before it is the props id.
    static module_props::PBPropsInfo prop(int type, int id, int infoId, int num) {
        module_props::PBPropsInfo p;
        p.set_props_type(type);
        p.set_props_id(id);
        p.set_props_info_id(infoId);
        p.set_props_num(num);
        return p;
    }
    static std::string coloured(const std::string& name, int color) {
        return core::ConstDefine::GetColoredString(name, color);
    }
};

TEST_F(ItemToastTest, AValueShowsItsSmallIconAndAnItemItsCard) {
    ItemToast* silver = toast();
    silver->SetPropsInfo(prop(1, 1, 2, 25000));
    EXPECT_TRUE(silver->m_iconSmall->gameObject()->activeSelf());
    EXPECT_EQ(silver->m_iconSmall->spriteName(), "textures/icons/item/icon_silver");
    // 25000 is shown in ten-thousands: 25000 / 10000 = 2.5, followed by the "w" of the
    // Common_Ten_Thousand text. The colour 2 comes from the Silver record.
    EXPECT_EQ(silver->m_content->text(), "got " + coloured("Silver", 2) + " 2.5w");
    EXPECT_EQ(silver->card(), nullptr);

    ItemToast* item = toast();
    // A count below ten thousand is printed as it is, here 3. The other 3, the colour, comes from
    // the tea leaves' record in standardItems().
    item->SetPropsInfo(prop(2, 20001, 20001, 3));
    ASSERT_NE(item->card(), nullptr);
    EXPECT_FALSE(item->m_iconSmall->gameObject()->activeSelf());
    EXPECT_EQ(item->m_content->text(), "got " + coloured("Tea leaves", 3) + " 3");
}

TEST_F(ItemToastTest, FashionsCountDaysOrLastForEver) {
    ItemToast* days = toast();
    // For a fashion the props number is a count of days, not an amount. The 7 goes into the name
    // through Fashion_Days, and the amount shown stays 1.
    days->SetPropsInfo(prop(21, 21001, 21001, 7));
    // The days in the client's language, from the text table.
    EXPECT_EQ(days->m_content->text(), "got " + coloured("Spring robe (7 d)", 5) + " 1");
    ItemToast* ever = toast();
    // Zero days stands for a fashion that never runs out, so the name takes the Fashion_Forever
    // text instead of "(0 d)".
    ever->SetPropsInfo(prop(21, 21001, 21001, 0));
    EXPECT_EQ(ever->m_content->text(), "got " + coloured("Spring robe forever", 5) + " 1");
}

TEST_F(ItemToastTest, AHeroineSendsHerGuideTriggers) {
    // Both vectors are declared before the subscription whose callback fills them, so they are
    // destroyed after it. One callback fills both, which keeps entry i of each from the same
    // message.
    std::vector<int> triggers;
    std::vector<int> heroes;
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_TRIGGER, [&](int32_t, const core::BundlePtr& bundle) {
            triggers.push_back(bundle->getValue<int>("trigger"));
            heroes.push_back(bundle->getValue<int>("heroId"));
        });
    toast()->SetPropsInfo(prop(4, 120001, 120001, 1));
    // One heroine sends two messages in this order: trigger 100 with her id, then trigger 50 with
    // hero id 0.
    EXPECT_EQ(triggers, (std::vector<int>{100, 50}));
    EXPECT_EQ(heroes, (std::vector<int>{120001, 0}));
}

TEST_F(ItemToastTest, TitlesHideTheItemAndTheLifetimeIsToldOnce) {
    ItemToast* row = toast();
    features::items::ItemToastData data;
    data.title = "Rewards";
    data.lifeTime = 0.1;
    row->SetItemToastData(data);
    EXPECT_EQ(row->m_textTitle->text(), "Rewards");
    EXPECT_FALSE(row->m_itemInfo->activeSelf());
    EXPECT_FALSE(row->m_textFirst->gameObject()->activeSelf());
    int told = 0;
    row->StartTimer([&](ItemToast&) { ++told; });
    // Ten steps of 1/30 s make about 0.33 s, more than three times the lifetime of 0.1 s. A timer
    // that started over would be told several times within the loop.
    for (int i = 0; i < 10; ++i) world.step(1.0 / 30);
    EXPECT_EQ(told, 1);

    ItemToast* silent = toast();
    silent->SetItemToastData(data);
    // A null callback is accepted: when the lifetime ends, the row logs a message instead of
    // calling it. The first row had a callback and adds nothing to the count of 1.
    silent->StartTimer(nullptr);
    for (int i = 0; i < 10; ++i) world.step(1.0 / 30);
    EXPECT_EQ(log.count("OnTimeLifeEnd callback is null."), 1);
}

TEST_F(ItemToastTest, TheBubbleGrowsWithTheDescription) {
    engine::GameObject* root = engine::GameObject::create("Bubble");
    auto* bubble = root->addComponent<features::items::ChooseBattleItemInfo>();
    auto* bg = engine::GameObject::create("Bg", root)->addComponent<gui::UISprite>();
    bg->setHeight(100);
    bubble->_background = bg;
    bubble->_tops = engine::GameObject::create("Tops", root);
    bubble->_cardRoot = engine::GameObject::create("CardRoot", root);
    bubble->_textName = engine::GameObject::create("Name", root)->addComponent<gui::UILabel>();
    auto* desc = engine::GameObject::create("Desc", root)->addComponent<gui::UILabel>();
    desc->setFont(gui::UIFont::load("fonts/Default"));
    desc->setFontSize(20);
    desc->setWidth(200);
    // With ResizeHeight the label's height follows its wrapped text, which gives the bubble a text
    // height that varies from item to item.
    desc->setOverflowMethod(gui::UILabel::Overflow::ResizeHeight);
    bubble->_textDesc = desc;

    ASSERT_TRUE(bubble->setItem(20001));
    // itemRecord() sets no description for the tea leaves, so this is the height for an empty
    // text, against which the scroll's is compared.
    const int plain = bg->height();
    ASSERT_TRUE(bubble->setItem(20010));
    EXPECT_GT(bg->height(), plain);
    // The tops sit exactly at the background's upper edge, so they have to be moved again whenever
    // the height changes. The height is a small integer, so comparing floats for equality is exact
    // here.
    EXPECT_EQ(bubble->_tops->transform().localPosition().y, static_cast<float>(bg->height()));
    // The bubble's name is the bare colour prefix plus the name, built with GetColorString, where
    // the toast rows use GetColoredString.
    EXPECT_EQ(bubble->_textName->text(),
              std::string(core::ConstDefine::GetColorString(3)) + "Scroll");
    // A text passed as the third argument is shown in place of the record's description, which is
    // empty for this item.
    ASSERT_TRUE(bubble->setItem(20001, false, "Given by the Empress."));
    EXPECT_EQ(desc->text(), "Given by the Empress.");
}

}  // namespace
}  // namespace itemstest
