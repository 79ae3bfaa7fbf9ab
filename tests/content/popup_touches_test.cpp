// Every shipped popup takes the touches that land on it, through hit testing as a finger would:
// opened by the panel manager over a screen that counts every touch reaching it, no point of the
// screen gets through to that screen (unless the popup is one of the few that are meant to let
// touches through), and no control of the popup lies under a frame's touch box or mask, so each
// takes a touch at its centre.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content_files.h"
#include "shipped_ui_fixture.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/panel.h"
#include "gui/slider.h"
#include "gui/toggle.h"
#include "gui/ui_camera.h"
#include "gui/widget.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640, kHeight = 960;
// The grid of touches over the screen, in pixels.
constexpr int kStep = 40;

// Screens under panels/ that the panel manager never opens as popups: the scene screens, the
// HUD and its bars, the banners, the toast and the alert (their own layers).
constexpr std::string_view kNotPopups[] = {
    "panels/ActiveBattlePanel", "panels/AlertCommon", "panels/ArenaPanel", "panels/BaseUIPanel",
    "panels/BroadcastTransparent", "panels/ChangeFacePanel", "panels/ChooseDefaultHeroPanel",
    "panels/DefineJoinPanel", "panels/DrawCardOnePanel", "panels/DrawCardSpecilPanel",
    "panels/DrawCardTenPanel", "panels/FashionPanel", "panels/GMBroadcastTransparent",
    "panels/GameMasks", "panels/HeDengPanel", "panels/LoginPanel",
    "panels/LoudSpeakerBroadcastTransparent", "panels/LuckyCatPanel", "panels/MainMenuPanel",
    "panels/MilitaryPanel", "panels/NewMoneyBar", "panels/OnLineGiftPanel", "panels/PvePanel",
    "panels/PvpPanel", "panels/QinpuPanel", "panels/SmithyPanel", "panels/ToastCommon",
    "panels/UIRoot", "panels/VieRolePanel", "panels/WorldBossPanel",
    "panels/christmas/ChristmasPanel", "panels/global_single_arena/GSAScorePanel",
    "panels/global_single_arena/GSASignUpPanel", "panels/global_single_arena/GSATop32Panel",
    "panels/global_single_arena/GSATop8Panel", "panels/guild/GuildPanel",
};

// Popups that let touches through on purpose: the value banner stays open shrunk to nothing
// when it is not closed by itself, so a blocker would take every touch of the screen under it
// until the next banner; the level-up glow lies over the level-up result, whose background
// tap closes the result; the gained-items notice closes by itself after a moment and leaves
// the screen under it taking touches meanwhile; the battle HUD is drawn, and so touched, only
// while its battle shows it, and the battle hides every screen under it.
constexpr std::string_view kPassThrough[] = {"panels/ValueUpEffectPopup", "panels/Effect_LevelUp_Popup",
                                             "panels/GainPropPopup", "panels/FightUIPopup"};

template <size_t N>
bool listed(const std::string_view (&list)[N], const std::string& path) {
    return std::find(std::begin(list), std::end(list), path) != std::end(list);
}

struct Probe {
    bool popup = false;   // a screen the manager kept open
    bool opened = false;  // its gates opened within the frames given
    std::vector<std::string> leaks;
    std::vector<std::string> covered;
};

class PopupTouchesTest : public contenttest::ShippedUiTest {
protected:
    static constexpr int kOpenFrames = 30;
    // The enter animations of the popups (a scale from small, a fade) run under a second.
    static constexpr int kSettleFrames = 40;

    PopupTouchesTest() {
        // The screen below: a touch area over the whole scene layer that every touch reaching
        // the scene would hit.
        engine::Transform* scene = ui::PanelManager::Instance().sceneRoot();
        engine::GameObject* below = engine::GameObject::create("Below", scene->gameObject());
        below->setLayer(scene->gameObject()->layer());
        below->addComponent<gui::UIPanel>()->setDepth(0);
        below->addComponent<gui::UIWidget>()->setDimensions(4 * kWidth, 4 * kHeight);
        below->addComponent<engine::BoxCollider>()->setSize({4.0f * kWidth, 4.0f * kHeight, 0});
        m_below = engine::Ref<engine::GameObject>(below);
    }

    // Opens the template as a popup with an empty bundle, lets it settle, and probes it.
    Probe probe(const std::string& path) {
        Probe out;
        ui::PanelManager& manager = ui::PanelManager::Instance();
        engine::GameObject* go = manager.ShowPopup(path, core::Bundle::create());
        if (go == nullptr) return out;
        engine::Ref<engine::GameObject> object(go);
        engine::Ref<ui::PanelBase> panel(go->getComponent<ui::PanelBase>());
        for (int frame = 0; frame < kOpenFrames && panel && !out.opened; ++frame) {
            world.step(1.0 / 30);
            out.opened = panel && panel->initCount() == 0;
        }
        for (int frame = 0; frame < kSettleFrames && object; ++frame) world.step(1.0 / 30);
        out.popup = object && object->activeInHierarchy();
        if (out.popup) {
            out.leaks = leaks();
            out.covered = coveredControls(*object);
        }
        manager.CloseAllPopups();
        for (int frame = 0; frame < 40; ++frame) world.step(1.0 / 30);
        if (object) engine::destroyNow(object.get());
        world.step(1.0 / 30);
        return out;
    }

    // The screen points whose touch reaches the screen below.
    std::vector<std::string> leaks() const {
        std::vector<std::string> out;
        for (int y = kStep / 2; y < kHeight; y += kStep) {
            for (int x = kStep / 2; x < kWidth; x += kStep) {
                gui::UICamera::Hit hit;
                if (gui::UICamera::raycast({static_cast<float>(x), static_cast<float>(y)}, hit) &&
                    hit.object == m_below.get())
                    out.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
            }
        }
        return out;
    }

    // Whether the object is a frame's touch box or mask.
    static bool isFrameBlocker(const engine::GameObject& go) {
        if (go.getComponent<ui::FrameTPL>()) return true;
        const engine::Transform* parent = go.transform().parent();
        const auto* frame = parent ? parent->gameObject()->getComponent<ui::FrameTPL>() : nullptr;
        return frame && frame->m_mask.get() == &go;
    }

    // Whether the object is a frame's touch box or mask, or a touch area of the popup that
    // covers the screen.
    static bool isBlocker(const engine::GameObject& go, const engine::BoxCollider& collider) {
        if (isFrameBlocker(go)) return true;
        const engine::Vec3 size = collider.size();
        return size.x >= kWidth && size.y >= kHeight && !isControl(go);
    }

    static bool isControl(const engine::GameObject& go) {
        return go.getComponent<gui::UIButton>() || go.getComponent<gui::UIToggle>() ||
               go.getComponent<gui::UISlider>() || go.getComponent<gui::UIEventListener>();
    }

    // The controls of the popup that a touch at their centre can reach (on screen, not clipped
    // out, shown) but that a blocker of the popup takes instead.
    std::vector<std::string> coveredControls(engine::GameObject& popup) const {
        std::vector<std::string> out;
        for (engine::BoxCollider* collider : popup.getComponentsInChildren<engine::BoxCollider>()) {
            engine::GameObject& control = *collider->gameObject();
            if (!collider->enabled() || !isControl(control) || isBlocker(control, *collider)) continue;
            engine::Vec2 p;
            if (!engine::screenPointOf(control, p)) continue;
            if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) continue;
            const std::vector<gui::UICamera::Hit> hits = gui::UICamera::raycastAll(p);
            const bool reachable = std::any_of(hits.begin(), hits.end(),
                                               [&](const gui::UICamera::Hit& h) { return h.object == &control; });
            if (!reachable || hits.front().object == &control) continue;
            const gui::UICamera::Hit& top = hits.front();
            if (top.object->transform().isChildOf(popup.transform()) && isBlocker(*top.object, *top.collider))
                out.push_back(control.path() + " under " + hits.front().object->path());
        }
        return out;
    }

private:
    engine::Ref<engine::GameObject> m_below;
};

std::string joined(const std::vector<std::string>& lines, size_t most = 6) {
    std::string all;
    for (size_t i = 0; i < lines.size() && i < most; ++i) all += "  " + lines[i] + "\n";
    if (lines.size() > most) all += "  ... " + std::to_string(lines.size() - most) + " more\n";
    return all;
}

// A popup of a veil without a touch area, a button and a frame over the button's panel: the
// veil lets touches through, and the button is found under the frame's touch box when that box
// stands in front of it; the popup's own touch area, behind the button, covers nothing.
nlohmann::json testPopup(bool blocker, float buttonZ) {
    const nlohmann::json veil = {{"name", "Mask"},
                                 {"components",
                                  {{{"type", "UISprite"}, {"atlas", "atlases/Common"}, {"spriteName", "white"},
                                    {"width", kWidth}, {"height", kHeight}, {"color", {0, 0, 0, 0.6}}}}}};
    const nlohmann::json button = {{"name", "Button"},
                                   {"position", {0, 0, buttonZ}},
                                   {"components",
                                    {{{"type", "UIWidget"}, {"width", 100}, {"height", 60}, {"depth", 3}},
                                     {{"type", "BoxCollider"}, {"size", {100, 60, 0}}},
                                     {{"type", "UIButton"}}}}};
    nlohmann::json children = nlohmann::json::array({veil, {{"name", "Center"}}, button});
    if (blocker)
        children.push_back({{"name", "Blocker"},
                            {"position", {0, 0, 2}},
                            {"components",
                             {{{"type", "UIWidget"}, {"width", 2048}, {"height", 2048}, {"depth", -100}},
                              {{"type", "BoxCollider"}, {"size", {2048, 2048, 0}}}}}});
    return {{"name", "TestPopup"},
            {"layer", 5},
            {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}},
            {"children", children}};
}

TEST_F(PopupTouchesTest, TheCheckFindsAVeilWithoutATouchAreaAndAControlUnderItsFrame) {
    engine::Templates::registerTemplate("panels/test/Leaky", testPopup(false, 0));
    const Probe leaky = probe("panels/test/Leaky");
    ASSERT_TRUE(leaky.popup);
    // Every point but those on the button reaches the screen below.
    EXPECT_GT(leaky.leaks.size(), static_cast<size_t>((kWidth / kStep) * (kHeight / kStep) - 10));

    engine::Templates::registerTemplate("panels/test/Blocked", testPopup(true, 0));
    const Probe blocked = probe("panels/test/Blocked");
    EXPECT_TRUE(blocked.leaks.empty()) << joined(blocked.leaks);
    EXPECT_TRUE(blocked.covered.empty()) << joined(blocked.covered);

    // A frame made in the button's panel, its touch box a quarter unit in front of the button
    // (the old frame layout), takes the button's touches; the frame as shipped does not.
    ui::PanelManager& manager = ui::PanelManager::Instance();
    auto frameOver = [&](std::optional<float> boxCentreZ) {
        engine::GameObject* go = manager.ShowPopup("panels/test/Blocked", core::Bundle::create());
        for (int frame = 0; frame < kOpenFrames + kSettleFrames; ++frame) world.step(1.0 / 30);
        ui::RectFrame* frame = ui::RectFrame::Create(&go->findChild("Center")->transform());
        EXPECT_NE(frame, nullptr);
        if (frame && boxCentreZ) {
            engine::Vec3 c = frame->FrameBoxCollider->center();
            frame->FrameBoxCollider->setCenter({c.x, c.y, *boxCentreZ});
        }
        world.step(1.0 / 30);
        std::vector<std::string> covered = coveredControls(*go);
        manager.CloseAllPopups();
        for (int step = 0; step < 40; ++step) world.step(1.0 / 30);
        return covered;
    };
    const std::vector<std::string> inFront = frameOver(0.0f);
    ASSERT_EQ(inFront.size(), 1u) << joined(inFront);
    EXPECT_NE(inFront[0].find("TestPopup(Clone)/Button under "), std::string::npos) << inFront[0];
    EXPECT_TRUE(frameOver(std::nullopt).empty()) << "the shipped frame's touch box stands behind its popup's controls";
}

TEST_F(PopupTouchesTest, EveryPopupTakesTheTouchesOnItAndNoFrameCoversItsControls) {
    int probed = 0;
    for (const std::string& path : contenttest::shippedPanels()) {
        if (listed(kNotPopups, path) || listed(kPassThrough, path)) continue;
        const Probe p = probe(path);
        if (!p.popup) continue;
        ++probed;
        EXPECT_TRUE(p.leaks.empty()) << path << " lets touches through to the screen below at\n"
                                     << joined(p.leaks);
        EXPECT_TRUE(p.covered.empty()) << path << " has controls under its frame or its blocker:\n" << joined(p.covered);
    }
    EXPECT_GT(probed, 100) << "the popups were not found";
}

}  // namespace
