// Every shipped template whose root carries a screen binds every widget the screen asks for by
// path: each is opened as the panel manager opens it (made under the UI root, its bundle handed
// over, frames run so that its start and its order run), and any bind miss it recorded fails
// the check, named with the template. A renamed node in a template is caught the same way.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content_files.h"
#include "shipped_ui_fixture.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "main/install/client_install.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/ui_root_factory.h"

namespace fs = std::filesystem;

namespace {

// What opening one template gave: whether its root is a screen, whether its gates opened, and
// the misses it recorded.
struct Opened {
    bool screen = false;
    bool ordered = false;
    std::vector<std::string> misses;
};

// Screens are made under the popup layer of the UI root the executable makes.
class ScreenBindingsTest : public contenttest::ShippedUiTest {
protected:
    // Enough for a screen that loads its 3D scene before it opens its gate.
    static constexpr int kFrames = 30;

    ScreenBindingsTest() {
        engine::Transform* popups = ui::PanelManager::Instance().popupRoot();
        m_parent = popups ? popups->gameObject() : m_root.get();
    }

    // Opens the template with an empty bundle and runs a few frames; the misses are read while
    // the screen lives, since a screen may close itself.
    Opened open(const std::string& path) {
        Opened out;
        engine::GameObject* go = engine::Templates::instantiate(path, m_parent.get());
        if (go == nullptr) return out;
        engine::Ref<engine::GameObject> object(go);
        engine::Ref<ui::PanelBase> panel(go->getComponent<ui::PanelBase>());
        out.screen = static_cast<bool>(panel);
        if (panel && !panel->bundleInited()) panel->setBundle(core::Bundle::create());
        for (int frame = 0; frame < kFrames && panel && !out.ordered; ++frame) {
            world.step(1.0 / 30);
            if (!panel) break;
            out.ordered = panel->initCount() == 0;
            out.misses = panel->bindMisses();
        }
        // A frame more for what the first refresh started.
        world.step(1.0 / 30);
        if (panel) out.misses = panel->bindMisses();
        if (object) engine::destroyNow(object.get());
        world.step(1.0 / 30);
        return out;
    }

    static std::string joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += "  " + line + "\n";
        return all;
    }

private:
    engine::Ref<engine::GameObject> m_parent;
};

TEST_F(ScreenBindingsTest, EveryShippedScreenFindsEveryWidgetItBindsByPath) {
    std::vector<std::string> screens;
    for (const std::string& path : contenttest::shippedPanels()) {
        const Opened opened = open(path);
        if (!opened.screen) continue;
        screens.push_back(path);
        // A screen whose gates stay shut here binds nothing, so its binds would go unseen.
        EXPECT_TRUE(opened.ordered) << path << " did not run its order in " << kFrames << " frames";
        EXPECT_TRUE(opened.misses.empty()) << path << " binds what its template lacks:\n"
                                           << joined(opened.misses);
    }
    // Screens that bind by path, the home screen behind its 3D scene and the HUD among them.
    for (const char* screen : {"panels/MainMenuPanel", "panels/BaseUIPanel", "panels/PackPopup",
                               "panels/GainPropPopup", "panels/ItemCollectPopup"})
        EXPECT_NE(std::find(screens.begin(), screens.end(), screen), screens.end()) << screen;
    EXPECT_GT(screens.size(), 20u);
}

// The gained-items popup binds its three anchors by path: one renamed is one miss, logged once
// with the template's name and kept for the check.
TEST_F(ScreenBindingsTest, ARenamedNodeIsCaughtAndNamed) {
    std::ifstream file(fs::path(VERMILION_CONTENT_DIR) / "resources" / "panels" / "GainPropPopup.json");
    nlohmann::json tree = nlohmann::json::parse(file);
    bool renamed = false;
    for (auto& child : tree["children"]) {
        if (child["name"] == "Bottom") {
            child["name"] = "BottomAnchor";
            renamed = true;
        }
    }
    ASSERT_TRUE(renamed);
    engine::Templates::registerTemplate("tests/RenamedGainPropPopup", tree);

    const Opened opened = open("tests/RenamedGainPropPopup");
    ASSERT_TRUE(opened.screen);
    EXPECT_TRUE(opened.ordered);
    EXPECT_EQ(opened.misses, (std::vector<std::string>{"engine::GameObject at Bottom"}));
    EXPECT_EQ(log.count("GainPropPopup: no engine::GameObject at Bottom"), 1) << log.text();

    // The shipped template, opened the same way, records nothing.
    EXPECT_TRUE(open("panels/GainPropPopup").misses.empty());
}

}  // namespace
