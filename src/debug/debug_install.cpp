/*
 * Connects the debug tools to the running client. Registration makes the component types known by
 * name, and a listener on VIP_CONTROL then calls ensureConsole(), which creates the console at
 * most once and finds it by its object name afterwards.
 */
#include "debug/debug_install.h"

#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "debug/debug_console.h"
#include "debug/effect_test.h"
#include "debug/log_trace.h"
#include "debug/skill_test_bench.h"
#include "debug/test_tools.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "ui/framework/panel_manager.h"

namespace debug {

void registerDebugComponents() {
    engine::ComponentTypes::add<DebugUI>("DebugUI");
    engine::ComponentTypes::add<DebugCommands>("DebugCommands");
    engine::ComponentTypes::add<LogTrace>("LogTrace");
    engine::ComponentTypes::add<GravityCenterTool>("GravityCenterTool");
    engine::ComponentTypes::add<DynamicAtlasTester>("DynamicAtlasTester");
    engine::ComponentTypes::add<EffectTest>("EffectTest");
    registerSkillTestBench();
}

engine::GameObject* ensureConsole() {
    engine::Transform* root = ui::PanelManager::Instance().alertRoot();
    if (root == nullptr) return nullptr;
    // Looked up before the switch is read, so a console that already exists is returned even when
    // debugging has since been turned off.
    if (engine::Transform* existing = root->find("DebugConsole")) return existing->gameObject();
    if (!app::PlayerData::Instance().isDebugOpen) return nullptr;
    engine::GameObject* console = engine::Templates::instantiate(kConsoleTemplate, root->gameObject());
    if (console == nullptr) {
        engine::Log::error(std::string("debug console: no template ") + kConsoleTemplate);
        return nullptr;
    }
    // This name is what the find() above searches for; without it each notice would add another
    // console.
    console->setName("DebugConsole");
    engine::Log::info("debug console ready");
    return console;
}

// The services own the subscription, so the listener outlives this function. Repeated notices are
// harmless because ensureConsole() returns the existing console.
void installDebugTools() {
    // The module status notice posts this after every change of the switches.
    engine::services().own<engine::Subscription>("debug::console listener") =
        core::MsgManager::Instance().subscribe(
            core::MsgID::VIP_CONTROL, [](int32_t, const core::BundlePtr&) { ensureConsole(); }, nullptr,
            "debug console");
}

}  // namespace debug
