/*
 * Drives a RollEffect inside a test world and checks which of its two slots shows a record, how
 * the shown copy moves and what is refused. The fixture registers a fake item component, puts it
 * on an inactive template and hands the effect that template and a parent for the copies. The
 * tests then call Refresh, let frames run where motion or deferred destruction matters, and read
 * the effect's items and index and the ids the fakes recorded.
 */
#include "script/roll_effect.h"

#include "engine/component_types.h"
#include "protocol/module_props.pb.h"
#include "script_fixture.h"

#include <vector>

using engine::Vec3;
using namespace script;

namespace {

// Stands in for the smithy's preview item: remembers the item ids it was shown.
class FakePreviewItem final : public engine::Behaviour, public IRollEffectItem {
public:
    std::vector<int> shown;
    void setData(const module_props::PBPropsInfo* record) override {
        // A null record is stored as -1, so a call without a record still leaves a trace to
        // compare.
        shown.push_back(record ? record->props_id() : -1);
    }
};

module_props::PBPropsInfo record(int id) {
    module_props::PBPropsInfo r;
    r.set_props_id(id);
    return r;
}

class Roll : public scripttest::WorldTest {
protected:
    Roll() {
        engine::ComponentTypes::add<FakePreviewItem>("FakePreviewItem");
        auto& tpl = make("item");
        tpl.addComponent<FakePreviewItem>();
        // The template itself stays inactive, while the rise test expects its copy to be active,
        // so Refresh has to leave the copy switched on.
        tpl.setActive(false);
        roll = make("roll").addComponent<RollEffect>();
        roll->_item = engine::Ref<engine::GameObject>(&tpl);
        roll->_itemRoot = engine::Ref<engine::GameObject>(&make("slots"));
    }

    FakePreviewItem* item(size_t i) const {
        // at() throws for a slot that has not been made yet, and the cast gives null if the entry
        // is some other item type.
        return dynamic_cast<FakePreviewItem*>(roll->items.at(i).get());
    }

    RollEffect* roll = nullptr;
};

TEST_F(Roll, TwoSlotsTakeTurnsShowingTheFirstRecord) {
    const std::vector<module_props::PBPropsInfo> first = {record(11), record(99)};
    roll->Refresh(first);
    EXPECT_EQ(roll->items.size(), 1u);
    // The index starts at 1 and moves on with each accepted refresh, so three of them give 0, 1, 0
    // and the third reuses slot 0.
    EXPECT_EQ(roll->index, 0);

    module_props::PBPropsInfoList second;
    *second.add_props_info_list() = record(12);
    roll->Refresh(second.props_info_list());
    const module_props::PBPropsInfo third = record(13);
    roll->Refresh(std::vector<const module_props::PBPropsInfo*>{&third});

    ASSERT_EQ(roll->items.size(), 2u);
    EXPECT_EQ(roll->index, 0);
    EXPECT_EQ(item(0)->shown, (std::vector<int>{11, 13}));
    EXPECT_EQ(item(1)->shown, (std::vector<int>{12}));
    // Copies of the template under the item root, at scale 1.
    for (size_t i = 0; i < 2; ++i) {
        engine::GameObject* go = item(i)->gameObject();
        EXPECT_EQ(go->parent(), roll->_itemRoot.get());
        EXPECT_EQ(go->transform().localScale(), Vec3::one());
    }
}

TEST_F(Roll, ShownItemRisesSeventyUnitsInHalfASecondAndVanishes) {
    roll->Refresh(std::vector<module_props::PBPropsInfo>{record(1)});
    engine::GameObject* go = item(0)->gameObject();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform().localPosition(), Vec3(0, 560, 0));
    frames(1, 0.25);
    // Half of the 0.5 s has passed: 560 + 70 * 0.5 = 595.
    EXPECT_TRUE(engine::approx(go->transform().localPosition(), {0, 595, 0}));
    EXPECT_TRUE(go->activeSelf());
    frames(1, 0.25);
    EXPECT_EQ(go->transform().localPosition(), Vec3(0, 630, 0));
    EXPECT_FALSE(go->activeSelf());

    // A second rise of the same slot starts from the bottom again.
    roll->Refresh(std::vector<module_props::PBPropsInfo>{record(2)});
    // Record 2 went to slot 1, so it takes this further refresh to come back to slot 0.
    roll->Refresh(std::vector<module_props::PBPropsInfo>{record(3)});
    EXPECT_EQ(item(0)->shown, (std::vector<int>{1, 3}));
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform().localPosition(), Vec3(0, 560, 0));
}

TEST_F(Roll, EmptyListIsRefusedAndChangesNothing) {
    roll->Refresh(std::vector<module_props::PBPropsInfo>{});
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "empty record list")) << log.text();
    EXPECT_TRUE(roll->items.empty());
    EXPECT_EQ(roll->index, 1);
}

TEST_F(Roll, TemplateWithoutPreviewItemMakesNoSlot) {
    auto& plain = make("plain");
    roll->_item = engine::Ref<engine::GameObject>(&plain);
    roll->Refresh(std::vector<module_props::PBPropsInfo>{record(1)});
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "has no preview item component"))
        << log.text();
    EXPECT_TRUE(roll->items.empty());
    EXPECT_EQ(roll->_itemRoot->childCount(), 1);  // the copy, destroyed at the end of the frame
    frames(1);
    EXPECT_EQ(roll->_itemRoot->childCount(), 0);
}

TEST_F(Roll, DelDestroysTheLastItem) {
    roll->Refresh(std::vector<module_props::PBPropsInfo>{record(1)});
    roll->Refresh(std::vector<module_props::PBPropsInfo>{record(2)});
    // Taken before del, because the item leaves the list there; the Ref turns false once its
    // object is destroyed.
    engine::Ref<engine::GameObject> last(item(1)->gameObject());
    RollEffect::del(roll->items);
    EXPECT_EQ(roll->items.size(), 1u);
    EXPECT_FALSE(last);
}

}  // namespace
