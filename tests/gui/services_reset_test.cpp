// The toolkit's process-wide settings go back to their defaults with the one reset call.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/services.h"
#include "engine/world.h"
#include "gui/anchor.h"
#include "gui/popup_list.h"
#include "gui/ui_camera.h"

namespace {

TEST(GuiServicesTest, MultiTouchAndThePopupListsLocalizerAreBackToTheirDefaults) {
    // The default's answer is taken before anything changes, so the comparison after the reset
    // does not depend on what the default localizer returns.
    const std::string plain = gui::UIPopupList::localize("key");
    gui::UICamera::setAllowMultiTouch(false);
    gui::UIPopupList::setLocalize([](const std::string& key) { return "[" + key + "]"; });
    ASSERT_EQ(gui::UIPopupList::localize("key"), "[key]");

    engine::resetAllServices();

    EXPECT_TRUE(gui::UICamera::allowMultiTouch());
    EXPECT_EQ(gui::UIPopupList::localize("key"), plain);
}

TEST(GuiServicesTest, TheAnchorsEnableHookIsGoneAfterTheOneCall) {
    engine::World world;
    int told = 0;
    // The hook holds a reference to the local count, so it must not outlive this test; the reset
    // below drops it.
    gui::UIAnchor::setEnableHook([&told](gui::UIAnchor&) { ++told; });
    engine::GameObject::create("Tagged")->addComponent<gui::UIAnchor>();
    // The first anchor proves that the hook fires; without it, the unchanged count at the end
    // would prove nothing.
    ASSERT_EQ(told, 1);

    engine::resetAllServices();
    engine::GameObject::create("Plain")->addComponent<gui::UIAnchor>();
    EXPECT_EQ(told, 1);
}

}  // namespace
