// The bag screen from its shipped template: the first tab at opening, the sell button per tab,
// entries made 12 at once and 5 per frame two to a row, a tab switch during creation, the
// count line, red dots and tip labels, the pages following the bag's change notices, and a full
// page scrolled inside the frame with real touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/input.h"
#include "features/items/item_card_maker.h"
#include "features/items/pack_detail_popup.h"
#include "features/items/pack_popup.h"
#include "features/items/pack_tab_config.h"
#include "gui/button.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "items_fixture.h"
#include "testing/client/label_layout.h"

namespace itemstest {
namespace {

using features::items::PackItem;
using features::items::PackPopup;

// Drives the bag screen against a table of two tabs: types 2 and 102 on tab 1, which has no
// selling, and type 3 on tab 2, which has it. A test first puts grids into the bag, then shows the
// popup and steps the world, because entries are built over frames. After that it reads the
// popup's pages, labels and buttons directly. Later changes reach the screen through bag notices,
// messages or simulated touches, and mostly need another step before they are checked.
class PackScreenTest : public ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        // Each tuple holds the tab index, its item types, its sell flag and its tip format. The
        // {0} in the tip receives the number of entries on that tab, so three entries on tab 1
        // read "3 items".
        for (auto [index, types, sell, tip] :
             {std::tuple{1, std::vector<int>{2, 102}, 0, "{0} items"},
              std::tuple{2, std::vector<int>{3}, 1, "{0} pieces"}}) {
            db_configs::pack_tab_config tab;
            tab.set_packtabindex(index);
            tab.set_packtabname(index == 1 ? "Items" : "Equipment");
            for (int t : types) tab.add_packcontentitemtype(t);
            tab.set_containsell(sell);
            tab.set_tip(tip);
            builder.add(config::ConfigFile::pack_tab_config, tab);
        }
        db_configs::other_config consume;
        consume.set_otherid(20001);
        consume.set_othertype(1);
        builder.add(config::ConfigFile::other_config, consume);
        // The tab and item rows must be in the builder before this call, and the tab table is
        // installed after it. A test that wants other rows has to load again and install a fresh
        // PackTabConfig.
        loadConfig();
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::items::PackTabConfig>(), true);
        core::LanguageUtil::clearInstance();
        // The count line nests two of these formats: 4 and 80 give "4/80" through
        // Common_Num1OfNum2, and Common_Number_1 wraps that as "[4/80]".
        core::LanguageUtil::Init(
            "Common_Number_1 = [{0}]\nCommon_Num1OfNum2 = {0}/{1}\nPack_Empty_Count = empty {0}\n"
            "Pack_Consume = use\nPack_Box = open\nPack_Look_Up = look\nPack_Equip = wear\n");
        app::PlayerData::Instance().bagLimit = 80;
    }
    PackPopup* open(core::BundlePtr bundle = nullptr) {
        engine::GameObject* go = manager().ShowPopup(PackPopup::kPath, std::move(bundle));
        EXPECT_NE(go, nullptr);
        // Two frames let the popup start and build its first entries. A large tab is still
        // incomplete at this point, so tests with many grids must run more frames.
        world.step(0.01);
        world.step(0.01);
        return go ? go->getComponent<PackPopup>() : nullptr;
    }
    // Returns 0 for a missing page, for a page whose data was never built and for an empty one. A
    // test that must tell these apart has to look at PropsData itself.
    static size_t entries(PackPopup* popup, int tab) {
        auto* page = popup->page(tab);
        return page && page->PropsData ? page->PropsData->size() : 0;
    }
};

TEST_F(PackScreenTest, OpensOnTheFirstTabWithItsButtonsAndCount) {
    // Three grids belong to tab 1 and one, the equipment 30001, to tab 2. The two totals differ on
    // purpose: the count line covers all four occupied grids whatever their quantities, while the
    // tip counts the three on the open tab.
    fill({grid(1, 20001, 5), grid(2, 20002, 1), grid(3, 30001, 1, 3), grid(4, 40001, 12345)});
    PackPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentTab(), 1);
    EXPECT_FALSE(popup->_btnSell->gameObject()->activeSelf());
    ASSERT_EQ(entries(popup, 1), 3u);
    // A page's data stays unset until its tab is first chosen, which is different from being set
    // and empty.
    EXPECT_FALSE(popup->page(2)->PropsData.has_value());
    EXPECT_EQ(popup->_itemNum->text(), "[4/80]");
    EXPECT_EQ(popup->_tip->text(), "3 items");

    // Sorted: 20002 (colour 4), 20001 (3), 40001 (2); two to a row.
    const auto& list = *popup->page(1)->PropsData;
    EXPECT_EQ(list[0]->ItemId(), 20002);
    EXPECT_EQ(list[2]->ItemId(), 40001);
    // The signs of the local position give the layout: the left column has negative x, the right
    // column positive x, and the third entry starts a second row below the origin.
    EXPECT_LT(list[0]->gameObject()->transform().localPosition().x, 0);
    EXPECT_GT(list[1]->gameObject()->transform().localPosition().x, 0);
    EXPECT_LT(list[2]->gameObject()->transform().localPosition().y, 0);
    // Red dots: the box's key is not held; the tea (no key) has one; tips by kind.
    EXPECT_FALSE(list[0]->_redDot->activeSelf());
    EXPECT_TRUE(list[1]->_redDot->activeSelf());
    EXPECT_EQ(list[0]->_tip->text(), "open");
    EXPECT_EQ(list[1]->_tip->text(), "use");
    EXPECT_EQ(list[2]->_tip->text(), "look");
    EXPECT_FALSE(list[0]->_itemNum->gameObject()->parent()->activeSelf());  // a count of 1
    EXPECT_TRUE(list[1]->_itemNum->gameObject()->parent()->activeSelf());
    EXPECT_EQ(list[2]->_itemNum->text(), "×12345");

    popup->SetE_PACK_TYPE(2);
    EXPECT_TRUE(popup->_btnSell->gameObject()->activeSelf());
    EXPECT_EQ(entries(popup, 2), 1u);
    // The page that was left is kept, not destroyed: the parent of its content root is scaled to
    // zero and its entries remain in PropsData with their cards inactive.
    EXPECT_EQ(popup->page(1)->_contentRoot->parent()->transform().localScale(),
              engine::Vec3::zero());
    EXPECT_FALSE((*popup->page(1)->PropsData)[0]->cardActive());
}

// The contrast ratio of two colours by their relative luminance (1 to 21).
double contrast(const engine::Color& a, const engine::Color& b) {
    // Undoes the sRGB curve of each channel before weighting it, since luminance adds up only in
    // linear light. Alpha is ignored, so the result holds for opaque colours.
    auto luminance = [](const engine::Color& c) {
        auto lin = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    // Putting the lighter colour on top makes the argument order irrelevant. White on black gives
    // 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(PackScreenTest, EveryEntrysNameReadsOnItsOwnDarkCellBesideItsCard) {
    // The three items have different quality colours (3, 4 and 2), so the contrast check below
    // runs on three name colours.
    fill({grid(1, 20001, 5), grid(2, 20002, 1), grid(4, 40001, 12345)});
    PackPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(entries(popup, 1), 3u);
    world.step(0.01);
    // Text bounds and widget corners are both converted to the popup's local units, otherwise the
    // comparisons below would mix two scales.
    const engine::Transform& space = popup->transform();
    for (const auto& entry : *popup->page(1)->PropsData) {
        SCOPED_TRACE(entry->ItemId());
        const auto name = testclient::drawnText(*entry->_itemName, space);
        ASSERT_TRUE(name);
        // The cell's backdrop lies under the whole name, in front of the screen's background.
        engine::GameObject* cell = entry->gameObject()->findPath("Bg");
        ASSERT_NE(cell, nullptr);
        auto* backdrop = cell->getComponent<gui::UISprite>();
        const gui::Corners c = backdrop->worldCorners();
        // Corner 0 is the bottom left and corner 2 the top right, which is enough to describe an
        // unrotated rectangle.
        const engine::Vec3 low = space.inverseTransformPoint(c[0]), high = space.inverseTransformPoint(c[2]);
        EXPECT_TRUE(low.x <= name->left && name->right <= high.x && low.y <= name->bottom && name->top <= high.y);
        // Within a panel the higher depth is drawn later, so the backdrop needs the lower one to
        // stay behind the name.
        EXPECT_LT(backdrop->depth(), entry->_itemName->depth());
        EXPECT_GE(contrast(entry->_itemName->color(), backdrop->color()), 3.0)
            << "the quality colour must read on the cell";
        // The name stands beside the card, not over it.
        for (const gui::UIWidget* w : entry->_iconRoot->getComponentsInChildren<gui::UIWidget>()) {
            // The right edge of every widget in the card is tested, not just the icon's, so a
            // frame or badge that reaches into the name fails too.
            const gui::Corners wc = w->worldCorners();
            EXPECT_LE(space.inverseTransformPoint(wc[2]).x, name->left) << w->gameObject()->path();
        }
    }
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // texts that overlap.
    EXPECT_EQ(testclient::overlappingTexts(*popup->gameObject()), std::vector<std::string>{});
}

TEST_F(PackScreenTest, ALargeTabIsSpreadOverFramesAndLateBatchesKeepTheirPage) {
    std::vector<module_props::PBPropsGrid2> grids;
    // Thirty entries need 12 at once and then 5, 5, 5 and 3 over four more frames. The equipment
    // at position 40 gives tab 2 exactly one entry of its own.
    for (int i = 0; i < 30; ++i) grids.push_back(grid(i + 1, 20001, 1));
    grids.push_back(grid(40, 30001, 1, 3));
    fill(grids);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Index", 1);
    engine::GameObject* go = manager().ShowPopup(PackPopup::kPath, bundle);
    ASSERT_NE(go, nullptr);
    auto* popup = go->getComponent<PackPopup>();
    world.step(0.01);
    world.step(0.01);
    const size_t first = entries(popup, 1);
    // A range is checked because the exact number depends on how many batches the two frames have
    // run. What matters is that the first batch is there and the tab is still unfinished.
    EXPECT_GE(first, 12u);
    EXPECT_LT(first, 30u);
    popup->SetE_PACK_TYPE(2);  // while tab 1 is still being filled
    for (int i = 0; i < 10; ++i) world.step(0.01);
    // Batches still due for tab 1 must land on its page although tab 2 is now current. Had they
    // followed the current tab, page 1 would stop short of 30 and page 2 would hold more than its
    // one entry.
    EXPECT_EQ(entries(popup, 1), 30u);
    EXPECT_EQ(entries(popup, 2), 1u);
}

TEST_F(PackScreenTest, PagesFollowTheBagsChanges) {
    fill({grid(1, 20001, 5), grid(2, 20002, 1), grid(3, 30001, 1, 3)});
    PackPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // Visiting tab 2 and returning builds both pages, so the notice below has to update the hidden
    // page as well as the visible one.
    popup->SetE_PACK_TYPE(2);
    popup->SetE_PACK_TYPE(1);
    google::protobuf::RepeatedPtrField<module_props::PBMsgPropsNotifyInfo> notice;
    auto add = [&notice](module_define::E_NOTIFY_TYPE type, const module_props::PBPropsGrid2& g) {
        auto* e = notice.Add();
        e->set_type(type);
        *e->mutable_props() = g;
    };
    // The deleted grid carries item id 0, so nothing but its position tells which entry has to go.
    add(module_define::E_NOTIFY_DELETE, grid(1, 0, 0));
    add(module_define::E_NOTIFY_ADD, grid(7, 20003, 1));      // colour 5: first on tab 1
    add(module_define::E_NOTIFY_MODIFY, grid(3, 30001, 4, 3)); // replaced on tab 2
    bag().RefreshData(notice);
    world.step(0.01);
    const auto& items = *popup->page(1)->PropsData;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Pos(), 7);
    EXPECT_EQ(items[1]->Pos(), 2);
    ASSERT_EQ(entries(popup, 2), 1u);
    // The count went from 1 to 4 while the page still has one entry, so the modified grid took the
    // old one's place and was not added beside it.
    EXPECT_EQ((*popup->page(2)->PropsData)[0]->ItemNum(), 4);

    // Everything gone: the empty line replaces the tab's own.
    notice.Clear();
    // Positions 2, 3 and 7 are all that the first notice left in the bag. The notice was cleared
    // beforehand, since its earlier addition at position 7 would otherwise be applied again.
    for (int pos : {2, 3, 7}) add(module_define::E_NOTIFY_DELETE, grid(pos, 0, 0));
    bag().RefreshData(notice);
    EXPECT_EQ(entries(popup, 1), 0u);
    EXPECT_EQ(popup->_tip->text(), "empty 0");
}

// Where a widget lies, in the popup's units: (left, bottom, right, top).
engine::Vec4 areaOf(const gui::UIWidget& widget, const engine::Transform& space) {
    // The result packs the rectangle as x = left, y = bottom, z = right and w = top; the
    // comparisons in the next test rely on that order.
    const gui::Corners c = widget.worldCorners();
    const engine::Vec3 low = space.inverseTransformPoint(c[0]),
                       high = space.inverseTransformPoint(c[2]);
    return {low.x, low.y, high.x, high.y};
}

// A full bag on the shipped template: the page is a clipped list inside the frame, so the rows
// past its edge are neither drawn over the buttons nor take their touches, and a drag that
// starts on an entry scrolls the list until its last entry can be tapped.
TEST_F(PackScreenTest, AFullBagScrollsInsideTheFrameAndEveryEntryCanBeTapped) {
    RecordingNavigation nav;
    nav.install();
    app::PlayerData::Instance().bagLimit = 40;
    std::vector<module_props::PBPropsGrid2> grids;
    // Forty equal pieces fill the bag to its limit and make 20 rows, far more than the window
    // shows. Being the same item, they can be told apart only by position.
    for (int pos = 1; pos <= 40; ++pos) grids.push_back(grid(pos, 30001, 1, 3));
    fill(grids);
    core::BundlePtr index = core::Bundle::create();
    index->setValue("Index", 2);
    PackPopup* popup = open(index);
    ASSERT_NE(popup, nullptr);
    // After the first 12 entries the other 28 need six frames at 5 each, so ten frames are enough
    // to complete the page.
    world.runFrames(10, 0.01);
    ASSERT_EQ(entries(popup, 2), 40u);
    const engine::Transform& space = popup->transform();
    PackItem* last = popup->page(2)->PropsData->back().get();
    ASSERT_NE(last, nullptr);
    auto* window = popup->page(2)->_contentRoot->parent()->getComponent<gui::UIPanel>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->hasClipping());
    auto* frame = popup->gameObject()->findPath("offset/Background")->getComponent<gui::UIWidget>();
    const engine::Vec4 frameArea = areaOf(*frame, space);
    // The window lies inside the frame, between the tabs and the count lines.
    const gui::Corners windowCorners = window->worldCorners();
    const engine::Vec3 windowLow = space.inverseTransformPoint(windowCorners[0]);
    const engine::Vec3 windowHigh = space.inverseTransformPoint(windowCorners[2]);
    EXPECT_TRUE(frameArea.x <= windowLow.x && windowHigh.x <= frameArea.z &&
                frameArea.y <= windowLow.y && windowHigh.y <= frameArea.w);

    // The buttons below the list take their own touches, and the count line stands clear of them.
    gui::UIButton* buttons[] = {popup->_btnSell.get(), popup->_btnShop.get(),
                                popup->_btnAddBag.get()};
    for (gui::UIButton* button : buttons) {
        SCOPED_TRACE(button->gameObject()->name());
        engine::Vec2 at;
        ASSERT_TRUE(engine::screenPointOf(*button->gameObject(), at));
        gui::UICamera::Hit hit;
        ASSERT_TRUE(gui::UICamera::raycast(at, hit));
        // Rows continue below the window, and an entry that still took touches there would be hit
        // here in place of the button.
        EXPECT_EQ(hit.object, button->gameObject()) << hit.object->path();
        const engine::Vec4 area =
            areaOf(*button->gameObject()->getComponent<gui::UIWidget>(), space);
        for (const gui::UILabel* line : {popup->_itemNum.get(), popup->_tip.get()}) {
            const auto text = testclient::drawnText(*line, space);
            ASSERT_TRUE(text);
            // Two rectangles overlap when each starts before the other ends on both axes. The
            // negation therefore accepts a line that is clear of the button on at least one axis.
            EXPECT_FALSE(text->left < area.z && area.x < text->right && text->bottom < area.w &&
                         area.y < text->top)
                << text->text;
        }
    }
    int sells = 0;
    engine::Subscription sellSub = popup->_btnSell->onClicked.subscribe([&sells] { ++sells; });
    ASSERT_TRUE(engine::tap(*popup->_btnSell->gameObject()));
    world.runFrames(2, 0.01);
    EXPECT_EQ(sells, 1);
    // The tap on the sell button must not also reach an entry lying beneath it, which would have
    // opened the detail popup.
    EXPECT_TRUE(std::find(nav.calls.begin(), nav.calls.end(),
                          std::string("popup ") + features::items::PackDetailPopup::kPath) ==
                nav.calls.end());
    // Whatever the sell button opened is dropped here so that it can't be mistaken for the result
    // of a later drag or tap.
    nav.calls.clear();
    nav.bundles.clear();

    // Drags from the entry nearest the window's middle, until the last entry lies wholly inside.
    auto inside = [&](const PackItem& entry) {
        const gui::Corners c =
            entry.gameObject()->findPath("Bg")->getComponent<gui::UIWidget>()->worldCorners();
        return window->isVisible(c[0]) && window->isVisible(c[2]);
    };
    // The first two values of the clip region are its centre in the window's own space. It is
    // converted to world space because the entries' positions are compared there.
    const float middle =
        window->transform()
            .transformPoint({window->finalClipRegion().x, window->finalClipRegion().y, 0})
            .y;
    // Without this the loop below could end before its first drag and the test would pass without
    // any scrolling.
    EXPECT_FALSE(inside(*last));
    // The limit of 20 keeps a list that doesn't move from looping forever; the assertion after the
    // loop then reports it.
    for (int attempt = 0; attempt < 20 && !inside(*last); ++attempt) {
        PackItem* from = nullptr;
        float nearest = 1e9f;
        // The starting entry is chosen anew each time because the previous drag moved the list.
        // The one nearest the middle is inside the window, so the touch can actually land on it.
        for (const auto& entry : *popup->page(2)->PropsData) {
            const float d = std::fabs(entry->transform().position().y - middle);
            if (d < nearest) {
                nearest = d;
                from = entry.get();
            }
        }
        ASSERT_NE(from, nullptr);
        ASSERT_TRUE(engine::drag(*from->gameObject(), {0, 300}, 6));
        // Forty frames of 0.05 give the list two simulated seconds to finish moving before
        // positions are read again.
        world.runFrames(40, 0.05);
    }
    ASSERT_TRUE(inside(*last)) << "the last entry was scrolled into the window";
    EXPECT_TRUE(std::find(nav.calls.begin(), nav.calls.end(),
                          std::string("popup ") + features::items::PackDetailPopup::kPath) ==
                nav.calls.end())
        << "a drag opens no detail";
    nav.calls.clear();
    nav.bundles.clear();
    ASSERT_TRUE(engine::tap(*last->gameObject()));
    world.runFrames(2, 0.01);
    ASSERT_EQ(nav.calls, (std::vector<std::string>{std::string("popup ") +
                                                   features::items::PackDetailPopup::kPath}));
    // The position in the bundle proves that the tap reached the last entry, as the item id is the
    // same for all forty.
    EXPECT_EQ(nav.bundles.back()
                  ->getValue<features::items::PackDetailPopup::DetailData>("DetailData")
                  .pos,
              last->Pos());
}

TEST_F(PackScreenTest, ATabTableThatDisagreesWithTheTemplateLeavesTheScreenInert) {
    db_configs::pack_tab_config extra;
    extra.set_packtabindex(3);
    // The third row goes into a copy, so the fixture's own builder keeps its two tabs.
    config::ConfigPackageBuilder three = builder;
    three.add(config::ConfigFile::pack_tab_config, extra);
    // The loaded tables are discarded first, and PackTabConfig is installed again below so that it
    // is built from the three rows.
    config::DBProtoManager::clearInstance();
    loadConfig(three);
    config::ProtoManager::Instance().setProto(std::make_shared<features::items::PackTabConfig>(),
                                              true);
    fill({grid(1, 20001, 5)});
    PackPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // Three configured tabs don't match the template, so the popup still opens but selects no tab
    // and creates no page.
    EXPECT_EQ(popup->currentTab(), 0);
    EXPECT_EQ(popup->page(1), nullptr);
}

TEST_F(PackScreenTest, TheEquipmentTabFollowsWhatIsWornAndTheMoneyCellsTheRoleBase) {
    std::set<int> worn;
    // Captures the set by reference, so assigning to worn later changes the answers without
    // installing the hook again. A worn piece yields 0 and an unworn one -1, so 0 must be read as
    // a real team position.
    features::items::itemsServices().equipTeamPosAtPackPos = [&worn](int pos) {
        return worn.count(pos) ? 0 : -1;
    };
    std::vector<std::pair<std::string, int>> cells;
    // Installed before the popup opens because opening already refreshes both money cells, and the
    // first check expects exactly those two calls in order.
    features::items::itemsServices().refreshMoneyCell =
        [&cells](engine::GameObject& cell, int type) { cells.emplace_back(cell.name(), type); };
    fill({grid(3, 30001, 1, 3), grid(4, 30001, 1, 3), grid(5, 30001, 1, 3)});
    worn = {4};
    PackPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(cells, (std::vector<std::pair<std::string, int>>{{"Jinbi", 2}, {"Gold", 3}}));
    popup->SetE_PACK_TYPE(2);
    world.runFrames(3, 0.01);
    // Of positions 3, 4 and 5 the worn 4 is left out, which leaves two entries.
    ASSERT_EQ(entries(popup, 2), 2u);

    // Position 3 is put on, position 4 taken off.
    worn = {3};
    // The message carries no data, so the page has to ask the hook again: 3 disappears, 4 comes
    // back and 5 stays.
    core::MsgManager::Instance().SendMsg(core::MsgID::EQUIP_CHANGE_REFRESH, nullptr);
    world.step(0.01);
    std::vector<int> shown;
    for (const auto& entry : *popup->page(2)->PropsData) shown.push_back(entry->Pos());
    // Sorted because the test is about which pieces are shown, not about where the returning one
    // is placed.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{4, 5}));

    // Emptied so that the two calls counted next come from the role message and not from the
    // opening.
    cells.clear();
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO, nullptr);
    EXPECT_EQ(cells.size(), 2u);
}

}  // namespace
}  // namespace itemstest
