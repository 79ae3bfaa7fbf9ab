// The seven-day list widgets: rows reused from one fill to the next (surplus rows hidden and
// brought back later), dragging on once four rows were ever made, the one-row-a-frame fill
// replaced by a newer fill, the buttons and the claimed mark by status, award slots hidden
// past a record's awards.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/matrix_list.h"
#include "features/items/item_controls.h"
#include "features/items/register_items.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/ui_dragable_object.h"

namespace {

using features::activities::MatrixItemListItem;
using features::activities::MatrixItemTemplate;
using features::activities::UIMatrixListItemData;
using RowStatus = UIMatrixListItemData::Status;

// Loads a small template made for these tests in place of a shipped one, so the layout numbers
// checked below come from the JSON in the constructor: the row starts at y 10 and its award slot
// at x 5.
class MatrixList : public ::testing::Test {
protected:
    // The component types are registered before the template is instantiated, because the JSON
    // names them by their type strings. The world member already exists here, since members are
    // constructed before this body runs.
    MatrixList() {
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerControlComponents();
        features::items::registerItemsComponents();
        features::activities::registerMatrixListComponents();
        engine::Templates::registerTemplate("test/MatrixList", nlohmann::json::parse(R"({
          "name": "MatrixList", "layer": 5,
          "components": [{"type": "BoxCollider", "size": [100, 100, 0]}, {"type": "UIDragableObject", "target": "@Rows"}],
          "children": [{"name": "Rows", "layer": 5,
            "components": [{"type": "MatrixItemTemplate", "_itemTemplate": "@Rows/Row", "_drag": "@"}],
            "children": [{"name": "Row", "layer": 5, "position": [0, 10, 0],
              "components": [{"type": "MatrixItemListItem", "_buttonTake": "@Rows/Row/Take", "_buttonGoto": "@Rows/Row/Go",
                "_spriteFinished": "@Rows/Row/Done", "_itemTemplate": "@Rows/Row/Items/Item", "_labelTitle": "@Rows/Row/Title",
                "_labelNotify": "@Rows/Row/Notify", "_labelTake": "@Rows/Row/Take/Label", "_labelGo": "@Rows/Row/Go/Label",
                "_dragRoot": "@"}],
              "children": [
                {"name": "Take", "layer": 5, "components": [{"type": "BoxCollider", "size": [50, 20, 0]}, {"type": "UIButton"}],
                 "children": [{"name": "Label", "layer": 5, "components": [{"type": "UILabel", "width": 100, "height": 20}]}]},
                {"name": "Go", "layer": 5, "components": [{"type": "BoxCollider", "size": [50, 20, 0]}, {"type": "UIButton"}],
                 "children": [{"name": "Label", "layer": 5, "components": [{"type": "UILabel", "width": 100, "height": 20}]}]},
                {"name": "Title", "layer": 5, "components": [{"type": "UILabel", "width": 100, "height": 20}]},
                {"name": "Notify", "layer": 5, "components": [{"type": "UILabel", "width": 100, "height": 20}]},
                {"name": "Done", "layer": 5},
                {"name": "Items", "layer": 5, "children": [
                  {"name": "Item", "layer": 5, "position": [5, 0, 0], "components": [{"type": "ItemCtrlBase"}]}]}]}]}]})"));
        engine::GameObject* go = engine::Templates::instantiate("test/MatrixList");
        // Stays null when the template cannot be instantiated, which is why the first test asserts
        // on it before using the list.
        list = go ? go->transform().find("Rows")->gameObject()->getComponent<MatrixItemTemplate>() : nullptr;
        // One frame runs before a test body starts, and the first test then expects the row
        // template to be hidden already.
        world.step(1.0 / 30);
    }
    ~MatrixList() override { engine::resetAllServices(); }

    // Builds n records that can be told apart: record i has useData 100 + i and the title "Task
    // i", and its awards have the ids 10001, 10002 and so on, five of each. Zero awards gives an
    // empty itemList.
    static std::vector<UIMatrixListItemData> records(int n, RowStatus status = RowStatus::CanTake, int awards = 1) {
        std::vector<UIMatrixListItemData> out;
        for (int i = 0; i < n; ++i) {
            UIMatrixListItemData d;
            d.index = i;
            d.useData = 100 + i;
            d.status = status;
            d.titleName = "Task " + std::to_string(i);
            for (int a = 0; a < awards; ++a) {
                module_props::PBPropsInfo p;
                p.set_props_type(1);
                p.set_props_info_id(10001 + a);
                p.set_props_num(5);
                d.itemList.push_back(p);
            }
            out.push_back(d);
        }
        return out;
    }
    // Counts the visible rows, which differs from the size of _comItemArray because surplus rows
    // stay in the array while hidden. After fills of five and then two records the size is 5 and
    // this returns 2.
    int shownRows() const {
        int n = 0;
        for (const auto& row : list->_comItemArray)
            if (row && row->gameObject()->activeSelf()) ++n;
        return n;
    }

    engine::World world;
    MatrixItemTemplate* list = nullptr;
};

// The fills build on one another, so their order matters: 5 rows, then 2, 0 and 4 on the same
// objects, and a fresh start with 3 after the rows are destroyed.
TEST_F(MatrixList, RowsAreReusedSurplusRowsHiddenAndDraggingStaysOnOnceFourWereMade) {
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->_itemTemplate->gameObject()->activeSelf()) << "the template is hidden";
    // The data travels as std::any, so the caller must pass exactly a vector of
    // UIMatrixListItemData. The string passed further down has another type and leaves the rows as
    // they are.
    list->refreshData(std::any(records(5)));
    ASSERT_EQ(list->_comItemArray.size(), 5u);
    EXPECT_EQ(shownRows(), 5);
    // Rows step down by 178 from the template's own y of 10, so row 4 lies at 10 - 712 = -702.
    EXPECT_FLOAT_EQ(list->_comItemArray[4]->transform().localPosition().y, 10 - 4 * 178.f);
    EXPECT_TRUE(list->_drag->enabled());
    // The address is kept to show after the next fill that row 0 is the same object with new data
    // and not a rebuilt one.
    MatrixItemListItem* first = list->_comItemArray[0].get();

    list->refreshData(std::any(records(2)));
    EXPECT_EQ(list->_comItemArray.size(), 5u) << "surplus rows are kept";
    EXPECT_EQ(shownRows(), 2);
    EXPECT_EQ(list->_comItemArray[0].get(), first);
    EXPECT_TRUE(list->_drag->enabled()) << "five rows were made once";

    list->refreshData(std::any(std::vector<UIMatrixListItemData>{}));
    EXPECT_EQ(shownRows(), 0) << "no records: no rows";
    list->refreshData(std::any(records(4)));
    // Four records fit into the five rows already made: hidden rows are shown again and none is
    // added.
    EXPECT_EQ(list->_comItemArray.size(), 5u);
    EXPECT_EQ(shownRows(), 4);
    list->refreshData(std::any(std::string("not rows")));
    EXPECT_EQ(shownRows(), 4) << "other data is ignored";

    // Emptying the array is needed before the three-row check. With the five old rows still kept,
    // dragging would stay enabled whatever the next fill's size.
    list->destoryItem();
    EXPECT_TRUE(list->_comItemArray.empty());
    list->refreshData(std::any(records(3)));
    EXPECT_FALSE(list->_drag->enabled()) << "three rows do not drag";
}

// Steps the world by hand, because initData adds its rows over later frames, where refreshData has
// them ready on return.
TEST_F(MatrixList, TheFillOfOneRowAFrameGivesWayToANewerFill) {
    list->initData(std::any(records(4)));
    EXPECT_TRUE(list->_comItemArray.empty()) << "nothing before the first frame";
    world.step(1.0 / 30);
    EXPECT_EQ(list->_comItemArray.size(), 1u);
    world.step(1.0 / 30);
    EXPECT_EQ(list->_comItemArray.size(), 2u);
    // A newer fill of one row replaces the running one.
    list->initData(std::any(records(1, RowStatus::Goto)));
    // Five frames would be enough for the first fill to add its two remaining rows. The size
    // staying at 2 therefore shows that it stopped, and the one visible row shows that the new
    // fill hid the second.
    for (int i = 0; i < 5; ++i) world.step(1.0 / 30);
    EXPECT_EQ(list->_comItemArray.size(), 2u);
    EXPECT_EQ(shownRows(), 1);
    EXPECT_EQ(list->_comItemArray[0]->_data.status, RowStatus::Goto);
}

// One row object passes through all the statuses in turn, so each case must also undo the one
// before. NotTake comes right after BeTaked, for instance, and has to hide the claimed mark again.
TEST_F(MatrixList, ButtonsAndTheMarkFollowTheStatusAndClicksReportTheRecord) {
    std::vector<int> clicked;
    list->_callback = [&](const UIMatrixListItemData& d) { clicked.push_back(d.useData); };
    struct Case {
        RowStatus status;
        // The expected state of the row: whether each button is shown, whether the goto button
        // reacts, and whether the claimed mark is shown. goEnabled is compared just where go is
        // true, as it says nothing about a hidden button.
        bool take, go, goEnabled, done;
    };
    for (const Case& c : {Case{RowStatus::CanTake, true, false, true, false}, Case{RowStatus::Goto, false, true, true, false},
                          Case{RowStatus::BeTaked, false, false, true, true}, Case{RowStatus::NotTake, false, true, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        list->refreshData(std::any(records(1, c.status)));
        MatrixItemListItem* row = list->_comItemArray[0].get();
        EXPECT_EQ(row->_buttonTake->gameObject()->activeSelf(), c.take);
        EXPECT_EQ(row->_buttonGoto->gameObject()->activeSelf(), c.go);
        if (c.go) {
            EXPECT_EQ(row->_buttonGoto->isEnabled(), c.goEnabled);
        }
        EXPECT_EQ(row->_spriteFinished->activeSelf(), c.done);
    }
    list->refreshData(std::any(records(1, RowStatus::CanTake)));
    // Invokes the button's event directly, without input or colliders. The callback gets the row's
    // whole record, and record 0 carries useData 100.
    list->_comItemArray[0]->_buttonTake->onClicked.invoke();
    EXPECT_EQ(clicked, (std::vector<int>{100}));
}

TEST_F(MatrixList, AwardSlotsStepAlongAndHidePastTheRecordsAwards) {
    auto rows = records(1, RowStatus::CanTake, 3);
    rows[0].buttonName = "Fetch";
    list->refreshData(std::any(rows));
    MatrixItemListItem* row = list->_comItemArray[0].get();
    ASSERT_EQ(row->_itemComList.size(), 3u);
    // Slots step right by 110 from the template slot's x of 5, so the third one lies at 5 + 220 =
    // 225.
    EXPECT_FLOAT_EQ(row->_itemComList[2]->transform().localPosition().x, 5 + 2 * 110.f);
    EXPECT_EQ(row->_itemComList[1]->itemId(), 10002);
    EXPECT_EQ(row->_itemComList[1]->itemNum(), 5);
    // One buttonName fills the labels of both buttons, including the one that is hidden at this
    // status.
    EXPECT_EQ(row->_labelTake->text(), "Fetch");
    EXPECT_EQ(row->_labelGo->text(), "Fetch");
    // The row is reused for this fill, so the pointer taken above stays valid and its three slots
    // are still in the list, now hidden.
    list->refreshData(std::any(records(1, RowStatus::CanTake, 0)));
    for (const auto& slot : row->_itemComList) EXPECT_FALSE(slot->gameObject()->activeSelf());
}

}  // namespace
