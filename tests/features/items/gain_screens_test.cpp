// The gained-items popup and the amount picker opened through the panel manager from their
// shipped templates: rows, anchors and the closing after 1.5 s with its messages and guide
// triggers; the picker's steps, its use and the missing second item.
#include <gtest/gtest.h>

#include "engine/frame.h"
#include "engine/render/camera.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/select_amount_popup.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_toast.h"
#include "features/items/items_services.h"
#include "protocol/module_drop.pb.h"
#include "gui/ui_camera.h"
#include "items_fixture.h"
#include "script/register.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace itemstest {
namespace {

using features::items::GainPropPopup;
using features::items::SelectAmountPopup;

// Also the base of the amount picker's tests, which reuse this SetUp().
class GainScreensTest : public ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        loadConfig();
    }

    // The type is fixed at 2, while the item id and the info id can be set apart. The tests here
    // pass the same value for both.
    static module_props::PBPropsInfo prop(int id, int infoId, int num) {
        module_props::PBPropsInfo p;
        p.set_props_type(2);
        p.set_props_id(id);
        p.set_props_info_id(infoId);
        p.set_props_num(num);
        return p;
    }
    // Runs three frames, 0.03 s, which count towards the popup's 1.5 s on screen. Null is returned
    // if the opening failed, after a recorded failure that does not stop the test.
    GainPropPopup* openGain(core::BundlePtr bundle) {
        engine::GameObject* go = manager().ShowPopup(GainPropPopup::kPath, bundle);
        EXPECT_NE(go, nullptr);
        world.runFrames(3, 0.01);
        return go ? go->getComponent<GainPropPopup>() : nullptr;
    }
};

TEST_F(GainScreensTest, FiveRowsAtMostAndClosedAfterASecondAndAHalf) {
    std::vector<module_props::PBPropsInfo> props;
    // Seven records of the same item with amounts 1 to 7. Five rows in the result show both the
    // limit and that equal ids are not merged into one row.
    for (int i = 0; i < 7; ++i) props.push_back(prop(20001, 20001, i + 1));
    int called = 0;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("props", props);
    // Wrapped explicitly, so the value put in the bundle is a std::function and not the lambda's
    // own closure type.
    bundle->setValue("callback", std::function<void()>([&called] { ++called; }));
    BusRecorder bus({core::MsgID::GUIDE_NEXT, core::MsgID::EXIT_GAIN_POPUP,
                     core::MsgID::GUIDE_TRIGGER});
    std::vector<int> triggers;
    // The recorder above is used for counts; this subscription keeps the trigger numbers
    // themselves, in the order they arrive.
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_TRIGGER, [&](int32_t, const core::BundlePtr& b) {
            triggers.push_back(b->getValue<int>("trigger"));
        });

    GainPropPopup* popup = openGain(bundle);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->rows().size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        // Rows go downwards in steps of 52: 0, -52, -104, -156 and -208.
        EXPECT_FLOAT_EQ(popup->rows()[k]->transform().localPosition().y, -52.0f * k);
    }
    // No "adapter" was put in the bundle, so this is the default anchor: Top, 300 below it.
    EXPECT_EQ(popup->_itemParent->parent()->name(), "Top");
    EXPECT_EQ(popup->_itemParent->transform().localPosition().y, -300);
    auto* first = popup->rows()[0]->getComponent<features::items::ItemToast>();
    EXPECT_NE(first->m_content->text().find("Tea leaves"), std::string::npos);

    // With the three opening frames this makes 1.03 s, so the popup must still be open and its
    // callback not yet called.
    world.runFrames(100, 0.01);  // one second
    EXPECT_NE(manager().CheckPanelBase(GainPropPopup::kPath), nullptr);
    EXPECT_EQ(called, 0);
    // Now 1.83 s in total, past the 1.5 s limit with room to spare. The callback and both messages
    // must have come exactly once.
    world.runFrames(80, 0.01);
    EXPECT_EQ(manager().CheckPanelBase(GainPropPopup::kPath), nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(bus.count(core::MsgID::GUIDE_NEXT), 1);
    EXPECT_EQ(bus.count(core::MsgID::EXIT_GAIN_POPUP), 1);
    // The whole vector is compared, so the order of the six triggers is checked as well as their
    // values.
    EXPECT_EQ(triggers, (std::vector<int>{36, 35, 37, 40, 46, 47}));
}

TEST_F(GainScreensTest, HeroExperienceTakesNoRowAndAnchorsHaveTheirOffsets) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("props", std::vector<module_props::PBPropsInfo>{
                                  prop(20001, 20001, 1), prop(14, 14, 500), prop(20002, 20002, 1),
                                  prop(20003, 20003, 1)});
    bundle->setValue("adapter", GainPropPopup::AdapterType::Bottom);
    GainPropPopup* popup = openGain(bundle);
    ASSERT_NE(popup, nullptr);
    // Four records give three rows because id 14 is left out. That stays under the limit of five,
    // so the limit cannot be what removed a row.
    EXPECT_EQ(popup->rows().size(), 3u);
    EXPECT_EQ(popup->_itemParent->parent()->name(), "Bottom");
    // Bottom places the rows 130 above its anchor, where the default Top places them 300 below.
    EXPECT_EQ(popup->_itemParent->transform().localPosition().y, 130);
}

TEST_F(GainScreensTest, APopupWithoutRecordsStillCloses) {
    // The bundle has no "props" key at all. The popup must treat that as an empty list and still
    // run its closing timer; 200 more frames bring it to 2.03 s.
    GainPropPopup* popup = openGain(core::Bundle::create());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->rows().empty());
    world.runFrames(200, 0.01);
    EXPECT_EQ(manager().CheckPanelBase(GainPropPopup::kPath), nullptr);
}

// The campaign's chests, boxes and first clears hand over the reply's drop list; the bag's
// notice the records themselves. Each form shows the same rows.
TEST_F(GainScreensTest, TheRecordsShowInEveryFormTheGainsArriveIn) {
    module_drop::PBDropList drops;
    // Id 14 stands between two ordinary items. The second row must therefore be the third record,
    // "Jade box", which shows that the experience was skipped and not merely cut from the end.
    for (int id : {20001, 14, 20002}) *drops.add_props_list() = prop(id, id, 2);
    // Four different C++ types under the same key: a vector of records, a shared pointer to a drop
    // list, one to a const drop list, and the list by value. The popup has to recognise each by
    // its exact type, so a new way of sending gains needs a case here.
    const std::vector<std::function<void(core::Bundle&)>> forms = {
        [&](core::Bundle& b) {
            b.setValue("props", std::vector<module_props::PBPropsInfo>(
                                    drops.props_list().begin(), drops.props_list().end()));
        },
        [&](core::Bundle& b) {
            b.setValue("props", std::make_shared<module_drop::PBDropList>(drops));
        },
        [&](core::Bundle& b) {
            b.setValue("props", std::make_shared<const module_drop::PBDropList>(drops));
        },
        [&](core::Bundle& b) { b.setValue("props", drops); },
    };
    for (size_t i = 0; i < forms.size(); ++i) {
        core::BundlePtr bundle = core::Bundle::create();
        forms[i](*bundle);
        GainPropPopup* popup = openGain(bundle);
        ASSERT_NE(popup, nullptr) << "form " << i;
        ASSERT_EQ(popup->rows().size(), 2u) << "form " << i;
        auto* second = popup->rows()[1]->getComponent<features::items::ItemToast>();
        EXPECT_NE(second->m_content->text().find("Jade box"), std::string::npos)
            << "form " << i << ": " << second->m_content->text();
        // Closed by hand instead of waiting out the timer, so the next form is read by a newly
        // opened popup and not by one still on screen.
        manager().ClosePopup(popup->gameObject());
        world.runFrames(2, 0.01);
    }
}

TEST_F(GainScreensTest, PropsOfAnotherKindAreNamedAndShowNothing) {
    core::BundlePtr bundle = core::Bundle::create();
    // A plain int is none of the accepted types. It must lead to a logged error and no rows, yet
    // the popup still opens and later closes on its timer.
    bundle->setValue("props", 5);
    GainPropPopup* popup = openGain(bundle);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->rows().empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "GainPropPopup: \"props\" holds"))
        << log.text();
    world.runFrames(200, 0.01);
    EXPECT_EQ(manager().CheckPanelBase(GainPropPopup::kPath), nullptr);
}

TEST_F(GainScreensTest, EveryGainAsksForTheHeldBackLevelUpOnce) {
    std::vector<std::pair<float, float>> checks;
    // Set before the popup opens, because the request is expected within the three opening frames.
    // Returning false reports that no level-up was shown.
    features::items::itemsServices().checkLevelUp = [&](float a, float b) {
        checks.emplace_back(a, b);
        return false;
    };
    openGain(core::Bundle::create());
    // One call with two zeros, even though this popup has no records: the request does not depend
    // on there being something to show.
    EXPECT_EQ(checks, (std::vector<std::pair<float, float>>{{0.0f, 0.0f}}));
}

class AmountPickerTest : public GainScreensTest {
protected:
    // Takes the data by value and moves it into the bundle, so a test can keep using its own copy.
    SelectAmountPopup* openPicker(features::items::AmountData data) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("UseData", std::move(data));
        engine::GameObject* go = manager().ShowPopup(SelectAmountPopup::kPath, bundle);
        EXPECT_NE(go, nullptr);
        world.runFrames(3, 0.01);
        return go ? go->getComponent<SelectAmountPopup>() : nullptr;
    }
};

TEST_F(AmountPickerTest, StepsUseAndClose) {
    std::vector<int> chosen;
    features::items::AmountData data;
    // The amount available is 3 while maxMax is 10, so the tests below can tell which limit stops
    // the counter.
    data.realNum = 3;
    data.maxMax = 10;
    data.propId = 20002;
    data.propType = 2;
    data.propNum = 3;
    data.relatedId = 20003;
    data.relatedType = 2;
    data.relatedNum = 1;
    data.btnTitle = "Use";
    data.tip = "How many?";
    data.selected = [&chosen](int amount) { chosen.push_back(amount); };
    SelectAmountPopup* picker = openPicker(data);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->_selectNum->text(), "1");
    EXPECT_EQ(picker->_btnTitle->text(), "Use");
    EXPECT_EQ(picker->_item1->_name->text(), "Jade box");
    EXPECT_TRUE(picker->_item2->gameObject()->activeSelf());
    EXPECT_EQ(picker->_item2->_name->text(), "Golden key");
    // From 1, ten more would be 11, but the counter stops at 3. One more step leaves it there, and
    // one step back gives the 2 that the callback receives.
    picker->onCountPlusTen();
    EXPECT_EQ(picker->_selectNum->text(), "3");
    picker->onCountPlus();
    EXPECT_EQ(picker->count(), 3);
    picker->onCountSub();
    // Using the amount reports it once and closes the picker, with no separate close call.
    picker->onBtnClick();
    world.runFrames(3, 0.01);
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(manager().CheckPanelBase(SelectAmountPopup::kPath), nullptr);
}

TEST_F(AmountPickerTest, WithoutASecondItemTheFirstIsCentred) {
    features::items::AmountData data;
    // Nothing is available here, yet the counter starts at 1 and a step up leaves it at 1: the
    // amount shown does not fall to 0.
    data.realNum = 0;
    data.maxMax = 10;
    data.propId = 20001;
    data.propType = 2;
    SelectAmountPopup* picker = openPicker(data);
    ASSERT_NE(picker, nullptr);
    // No related item was set, so the second card is hidden and the first moves to x = 0, the
    // middle.
    EXPECT_FALSE(picker->_item2->gameObject()->activeSelf());
    EXPECT_EQ(picker->_item1->gameObject()->transform().localPosition().x, 0);
    EXPECT_EQ(picker->_selectNum->text(), "1");
    picker->onCountPlus();
    EXPECT_EQ(picker->count(), 1);
    // The back key closes the picker without choosing an amount. No selected callback was set in
    // this test, so leaving this way must not need one.
    EXPECT_TRUE(picker->onBackKey());
    world.runFrames(3, 0.01);
    EXPECT_EQ(manager().CheckPanelBase(SelectAmountPopup::kPath), nullptr);
}

}  // namespace
}  // namespace itemstest
