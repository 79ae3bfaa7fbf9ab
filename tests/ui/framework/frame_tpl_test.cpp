// The shared popup frames from the shipped templates: resizing, the close button and the mask
// through real taps.
#include "framework_fixture.h"

#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

#include <filesystem>

using uitest::FrameworkTest;

namespace {

// Each test starts with a popup already showing, and the frames are created under it as they would
// be in a real screen.
class FrameTest : public FrameworkTest {
public:
    FrameTest() {
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        screen("panels/Host");
        host = manager().ShowPopup("panels/Host");
    }
    void tapAt(engine::Vec2 p) {
        engine::Input& input = engine::Input::of(world);
        input.touchDown(0, p);
        input.frameBreak();
        input.touchUp(0, p);
        input.frameBreak();
        frames(2);
    }
    engine::GameObject* host;
};

}  // namespace

TEST_F(FrameTest, ARectFrameResizesItsPartsTogether) {
    ui::RectFrame* frame = ui::RectFrame::Create(&host->transform());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->transform().parent(), &host->transform());
    // The starting values come from the template, so they are read before resizing and the later
    // check needs only the difference.
    const float closeX = frame->m_btnClose->transform().localPosition().x;
    const int borderW = frame->_frameSpt->width();
    frame->ResizeHeight(334);
    frame->ResizeWidth(512);
    EXPECT_EQ(frame->_backGroundSpt->width(), 512);
    EXPECT_EQ(frame->_backGroundSpt->height(), 334);
    // The border is 14 larger than the background both ways: 512 + 14 = 526 and 334 + 14 = 348.
    EXPECT_EQ(frame->_frameSpt->width(), 526);
    EXPECT_EQ(frame->_frameSpt->height(), 348);
    EXPECT_EQ(frame->_top->localPosition().y, 135);
    // Set to (512, 334, -0.5); the engine keeps collider sizes positive.
    EXPECT_EQ(frame->FrameBoxCollider->size(), (engine::Vec3{512, 334, 0.5f}));
    // The frame grows evenly to both sides, so the button at its edge moves by half the growth: a
    // border going from 500 to 526 would shift it by 13.
    EXPECT_FLOAT_EQ(frame->m_btnClose->transform().localPosition().x,
                    closeX + (526 - borderW) / 2.0f);
    frame->SetTitleActive(false);
    EXPECT_FALSE(frame->_top->gameObject()->activeSelf());
}

TEST_F(FrameTest, AScrollFrameMovesItsTopAndBottomGroups) {
    ui::ScrollFrame* frame = ui::ScrollFrame::Create(&host->transform());
    ASSERT_NE(frame, nullptr);
    frame->ResizeHeight(800);
    // The groups sit at half the height above and below the middle, so 800 gives 400 and -400.
    EXPECT_EQ(frame->_top->localPosition().y, 400);
    EXPECT_EQ(frame->_bottom->localPosition().y, -400);
    EXPECT_EQ(frame->_backGroundSpt->height(), 800);
}

TEST_F(FrameTest, TheCloseButtonAndTheMaskCloseThePopupOnlyWhenAsked) {
    ui::RectFrame* frame = ui::RectFrame::Create(&host->transform());
    int closes = 0;
    frame->OnButtonCloseClick([&](engine::GameObject&) { ++closes; });
    frame->SetTitleText("Title");
    EXPECT_EQ(frame->m_textTitle->text(), "Title");
    frame->isUseFrameBoxCollider(false);
    EXPECT_FALSE(frame->FrameBoxCollider->enabled());
    // The close button stands in front of the frame's touch box, which takes the touches on the
    // background only.
    frame->isUseFrameBoxCollider(true);
    frame->AdjustButtonCloseZAxis(-1);
    EXPECT_EQ(frame->m_btnClose->getComponent<engine::BoxCollider>()->center().z, -1);
    frame->AdjustButtonCloseZAxis(0);
    // The local variable named frame hides the fixture's method, which is why the call is
    // qualified.
    FrameworkTest::frame();
    ASSERT_TRUE(engine::tap(*frame->m_btnClose));
    frames(2);
    EXPECT_EQ(closes, 1);
    tapAt({10, 10});  // the mask swallows the click
    EXPECT_EQ(closes, 1);
    // Closing by the mask has to be asked for; until then a tap outside is taken but calls
    // nothing.
    frame->IsUseMaskClosePopup(true);
    tapAt({10, 10});
    EXPECT_EQ(closes, 2);
    // Binding again resets the mask.
    frame->OnButtonCloseClick([&](engine::GameObject&) { closes += 10; });
    tapAt({10, 10});
    EXPECT_EQ(closes, 2);
}

TEST_F(FrameTest, WithoutACloseButtonBindingWarnsAndTheMaskStillSwallows) {
    ui::ScrollFrame* frame = ui::ScrollFrame::Create(&host->transform());
    frame->m_btnClose = nullptr;
    // The handler fails the test if it ever runs, so the tap below also proves that the mask does
    // not call it.
    EXPECT_EQ(frame->OnButtonCloseClick([](engine::GameObject&) { FAIL(); }), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "ScrollFrame : m_btnClose is null."));
    FrameworkTest::frame();
    tapAt({10, 10});
}

TEST_F(FrameTest, AKeyedCloseButtonIsFoundByTheGuideUnderItsKey) {
    ui::registerRichTextAndGeometryComponents();
    ui::RectFrame* frame = ui::RectFrame::Create(&host->transform());
    ASSERT_NE(frame, nullptr);
    // The key is set on the frame's own close button, and the lookup by key must give that same
    // object.
    EXPECT_EQ(frame->SetButtonCloseKey("frame_close"), frame->m_btnClose.get());
    EXPECT_EQ(ui::ButtonBase::GetBtn("frame_close"), frame->m_btnClose.get());
    // The object is destroyed at once, so the lookup can be checked without stepping a frame.
    engine::destroyNow(frame->gameObject());
    EXPECT_EQ(ui::ButtonBase::GetBtn("frame_close"), nullptr) << "a destroyed button reads as absent";
    // The registry is static and outlives the fixture, so it is emptied for the tests that follow.
    ui::ButtonBase::resetRegistry();
}
