// The selection popup and the number picker from the shipped templates, with real taps.
#include "engine/services.h"
#include "framework_fixture.h"

#include "gui/label.h"
#include "gui/toggle.h"
#include "ui/framework/dialogs/dialog_widgets.h"
#include "ui/framework/dialogs/common_select_popup.h"
#include "ui/widgets/ui_radio_button.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/widgets/ui_rich_label.h"

#include <filesystem>

using ui::CommonSelectPopup;
using uitest::FrameworkTest;

namespace {

// Opens the popup through the panel manager with a bundle, as a caller would, and records every
// choice in the journal.
class SelectTest : public FrameworkTest {
public:
    SelectTest() {
        // The popup and picker layouts are read from the content directory, so a node renamed
        // there shows up in these tests.
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    }
    ~SelectTest() override {
        // Drops the shared managers, so toasts raised by a disabled row do not count in the next
        // test.
        engine::resetAllServices();
    }

    // The rows, callback and marked index travel under the keys "radio", "callback" and "index".
    // The callback writes "row:parameter", so choosing the first of threeRows gives "0:10". The
    // frames after ShowPopup let the rows be built before a test reads them.
    CommonSelectPopup* open(CommonSelectPopup::Rows rows, int index) {
        auto b = core::Bundle::create();
        b->setValue("radio", std::make_shared<CommonSelectPopup::Rows>(std::move(rows)));
        b->setValue("callback",
                    std::make_shared<CommonSelectPopup::onSelectCallBack>([this](int i, int parm) {
                        journal.push_back(std::to_string(i) + ":" + std::to_string(parm));
                    }));
        b->setValue("index", index);
        engine::GameObject* go = manager().ShowPopup("panels/CommonSelectPopup", b);
        frames(6);
        return go->getComponent<CommonSelectPopup>();
    }
    // One flag for each row, in row order, so a test can compare the whole group and catch a
    // second mark as well as a missing one.
    std::vector<bool> marks(CommonSelectPopup* p) {
        std::vector<bool> out;
        for (auto& r : p->mRadioBtns) out.push_back(ui::isRadioChecked(r.get()));
        return out;
    }
};

// Rows 0 and 1 can be chosen and carry 10 and 20; row 2 is disabled and has only a tip. The tests
// pick their rows by these positions.
CommonSelectPopup::Rows threeRows() {
    return {CommonSelectPopup::SelectData("one", true).setCallParm(10),
            CommonSelectPopup::SelectData("two", true).setCallParm(20),
            CommonSelectPopup::SelectData("vip", false).setTipDes("needs VIP 3")};
}

}  // namespace

TEST_F(SelectTest, RowsStandInAColumnWithTheGivenOneMarked) {
    CommonSelectPopup* popup = open(threeRows(), 1);
    EXPECT_EQ(popup->bindMisses(), std::vector<std::string>{});
    ASSERT_EQ(popup->mRadioBtns.size(), 3u);
    // The rows are the widget module's radio buttons, one group.
    EXPECT_NE(dynamic_cast<ui::UIRadioButton*>(popup->mRadioBtns[0].get()), nullptr);
    // The group is found by its name, and three members mean that no row of another popup has
    // joined it.
    EXPECT_EQ(ui::UIRadioButton::groupSize("CommonSelectPopup"), 3u);
    EXPECT_EQ(marks(popup), (std::vector<bool>{false, true, false}));
    for (int i = 0; i < 3; ++i) {
        // Rows go downwards in steps of 50, so the three stand at 0, -50 and -100.
        EXPECT_EQ(popup->mRadioBtns[static_cast<size_t>(i)]->transform().localPosition().y,
                  -50.0f * i);
    }
    EXPECT_EQ(popup->mRadioBtns[0]
                  ->transform()
                  .find("title")
                  ->gameObject()
                  ->getComponent<gui::UILabel>()
                  ->text(),
              "one");
}

TEST_F(SelectTest, ADisabledRowExplainsItselfAndKeepsTheMark) {
    CommonSelectPopup* popup = open(threeRows(), 1);
    ASSERT_TRUE(engine::tap(*popup->mRadioBtns[2]->gameObject()));
    frames(2);
    // The tap must not move the mark to row 2: row 1 keeps it, the tip comes as a toast, and the
    // callback stays silent.
    EXPECT_EQ(marks(popup), (std::vector<bool>{false, true, false}));
    ASSERT_EQ(ui::ToastManager::Instance().toasts().size(), 1u);
    EXPECT_DOUBLE_EQ(
        ui::ToastManager::Instance().toasts()[0]->getComponent<ui::ToastTemplate>()->mLifeTime,
        1.0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SelectTest, AnEnabledRowReportsItselfAndClosesThePopup) {
    CommonSelectPopup* popup = open(threeRows(), 1);
    // The popup is destroyed by the choice, so its end is read through the reference, which turns
    // false, and not through the raw pointer.
    engine::Ref<CommonSelectPopup> ref(popup);
    ASSERT_TRUE(engine::tap(*popup->mRadioBtns[0]->gameObject()));
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"0:10"}));
    EXPECT_FALSE(ref);
    // The close button closes without a choice.
    popup = open(threeRows(), 0);
    ASSERT_TRUE(engine::tap(*popup->_btnClose));
    frames(2);
    // The one entry is the earlier choice; closing by the button added none.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(manager().CheckPanelBase("panels/CommonSelectPopup"), nullptr);
}

// Index 0 points at no row when the list is empty, so building must cope with an index outside the
// list.
TEST_F(SelectTest, NoRowsBuildNothing) {
    CommonSelectPopup* popup = open({}, 0);
    EXPECT_TRUE(popup->mRadioBtns.empty());
}

TEST_F(SelectTest, TheNumberPickerClampsAndAlwaysReports) {
    ui::NumSelectModule* picker = ui::NumSelectModule::Create();
    ASSERT_NE(picker, nullptr);
    picker->transform().setParent(&popupRoot->transform(), false);
    std::vector<int> reported;
    // Init itself reports the starting number, which is why 95 heads the reported list.
    picker->Init([&](int n) { reported.push_back(n); }, 95);
    frame();
    ASSERT_TRUE(engine::tap(*picker->m_btnAddTen));
    frames(2);
    // 95 + 10 = 105 is cut to the upper limit of 99.
    EXPECT_EQ(picker->CurNum(), 99);
    EXPECT_EQ(picker->m_selectNum->text(), "99");
    picker->setCurNum(5);
    picker->OnBtnSubTen();
    // 5 - 10 = -5 is raised to the lower limit of 1.
    EXPECT_EQ(picker->CurNum(), 1);
    picker->setCurNum(1);  // unchanged: still reported
    EXPECT_EQ(reported, (std::vector<int>{95, 99, 5, 1, 1}));
    // A negative minimum is raised to 0, while the maximum is taken as given.
    picker->SetNumRange(-5, 10);
    EXPECT_EQ(picker->m_MinNum, 0);
    EXPECT_EQ(picker->m_MaxNum, 10);
    // Equal limits are refused too, although the message speaks of a bigger minimum, and the range
    // of 0 to 10 stays in force.
    picker->SetNumRange(10, 10);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Current min is bigger than max"));
    EXPECT_EQ(picker->m_MinNum, 0);
}

TEST_F(SelectTest, TheContentTextGoesToTheRichLabelOnlyWhenGiven) {
    CommonSelectPopup* popup = open(threeRows(), 0);
    auto* content = dynamic_cast<ui::UIRichLabel*>(popup->_labelContent.get());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(), "");
    manager().CloseAllPopups();
    frames(3);

    auto b = core::Bundle::create();
    // This bundle has no rows and no callback, so the popup must also open with the text alone.
    b->setValue("Content", std::string("How many trainings?"));
    engine::GameObject* go = manager().ShowPopup("panels/CommonSelectPopup", b);
    frames(6);
    content = dynamic_cast<ui::UIRichLabel*>(go->getComponent<CommonSelectPopup>()->_labelContent.get());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(), "How many trainings?");
}
