// The client's install list run as the executable runs it: every declared slot is installed but
// those in the one list of slots whose owner is not built yet; the declarations cover every slot
// struct of the source tree and every member of each; and the registry itself names an
// uninstalled or undeclared slot and goes back to its load-time declarations with the one reset.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/effects/scene_effects.h"
#include "app/app_state.h"
#include "app/login/server_list.h"
#include "app/main_component.h"
#include "core/slots.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "gui/label.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/world.h"
#include "main/install/client_install.h"
#include "main/install/shown_report.h"
#include "net/net_services.h"
#include "ui/framework/panel_manager.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "platform/plat_form_interface.h"
#include "protocol/catalogue.h"
#include "testing/server/coverage.h"

namespace {

namespace fs = std::filesystem;

// Slots whose owner is not built yet, each with that owner. A feature that is built removes its
// entries here; the test fails on an entry whose slot is installed, so the list never goes stale.
const std::map<std::string, std::string>& notBuiltYet() {
    static const std::map<std::string, std::string> list = {
        // The heroes' battle voices.
        {"battle::BattleHooks::playTalk", "features/battle (the heroes' battle voices)"},
        // The Android side's soft keyboard (the desktop has none).
        {"platform::PlatformServices::keyboardHeight",
         "platform (the soft keyboard of the Android side)"},
    };
    return list;
}

// Runs the executable's install list on a world with the shipped content.
class ClientInstall : public ::testing::Test {
protected:
    ClientInstall() {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(false);  // the start-up's lines: only a failure speaks
        data = fs::temp_directory_path() / ("vermilion-install-test-" + std::to_string(::getpid()));
        fs::create_directories(data);
        engine::FileSystem::setDataFolder(data);
        engine::Preferences::setFolder(data);
        engine::FileSystem::setContentFolder(VERMILION_CONTENT_DIR);
        engine::Resources::setRoot(fs::path(VERMILION_CONTENT_DIR) / "resources");
    }
    ~ClientInstall() override {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    void installAsTheExecutable() {
        client::registerClientComponents();
        client::installClient(world);
        game = client::startClient();
    }

    fs::path data;
    engine::LogCapture log;
    engine::World world;
    app::Main* game = nullptr;
};

// The start-up places the scene effect manager on a persistent object, as the scene set-up
// does; nothing else makes one, so without it no scene effect would ever show.
TEST_F(ClientInstall, TheStartUpPlacesTheEffectManagerWhereLevelLoadsSpareIt) {
    installAsTheExecutable();
    assets::EffectManager* effects = assets::EffectManager::Instance();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->gameObject()->isPersistent());
}

// A script's waitidle waits while the login screen cannot yet answer its server button: the
// platform login not yet answered, or the server list still loading; a tap then opens nothing.
TEST_F(ClientInstall, WaitIdleWaitsForThePlatformLoginAndTheServerList) {
    installAsTheExecutable();
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(*root), "");
    platform::PlatformUser& user = platform::PlatFormInterface::Instance().getUser();
    user._pfstatus = platform::PlatformUser::pf_connecting;
    EXPECT_NE(engine::InputScriptRunner::busyUnder(*root).find("the platform login is under way"),
              std::string::npos);
    user._pfstatus = platform::PlatformUser::pf_connected;
    app::ServerListLoader::status = app::ServerListLoader::em_loading;
    EXPECT_NE(engine::InputScriptRunner::busyUnder(*root).find("the server list is loading"),
              std::string::npos);
    app::ServerListLoader::status = app::ServerListLoader::em_loaded;
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(*root), "");
    app::ServerListLoader::status = app::ServerListLoader::em_unload;
}

// The executable prints what the game shows by wrapping the services that reach the UI, never
// by standing in for them: a popup, an alert or a toast asked for through the network services
// is on screen in the executable as in the game.
TEST_F(ClientInstall, WhatTheExecutablePrintsOfTheScreensStillReachesTheUi) {
    installAsTheExecutable();
    client::printWhatIsShown();
    ui::PanelManager& panels = ui::PanelManager::Instance();
    for (int frame = 0; frame < 120 && !panels.inited(); ++frame) world.step(1.0 / 30);
    ASSERT_TRUE(panels.inited());

    net::NetServices& services = net::netServices();
    const std::string popup = "panels/SevenDayNoticePopup";
    services.showPopup(popup, core::Bundle::create());
    world.step(1.0 / 30);
    ASSERT_NE(panels.currentPopup(), nullptr) << popup << " was not opened";
    EXPECT_EQ(panels.mCurPopupPath(), popup);

    services.showAlert(net::AlertRequest{.content = "The palace gates are closed."});
    world.step(1.0 / 30);
    EXPECT_TRUE(panels.AlertExist()) << "the alert did not reach the alert layer";

    services.showToast("The tea is ready.", net::ToastLength::Short);
    world.step(1.0 / 30);
    engine::GameObject* toasts = engine::GameObject::find("UIRoot/AlertCanvas");
    ASSERT_NE(toasts, nullptr);
    bool toastShown = false;
    for (gui::UILabel* label : toasts->getComponentsInChildren<gui::UILabel>(false))
        toastShown = toastShown || label->text() == "The tea is ready.";
    EXPECT_TRUE(toastShown) << "the toast did not reach the toast layer";
}

TEST_F(ClientInstall, EverySlotIsInstalledButThoseWhoseOwnerIsNotBuiltYet) {
    installAsTheExecutable();
    ASSERT_NE(game, nullptr);
    std::set<std::string> reported;
    std::ostringstream faults;
    for (const core::SlotFinding& found : core::slotRegistry().check()) {
        if (found.owner.empty()) {
            faults << found.slot << ": " << found.problem << "\n";
            continue;
        }
        reported.insert(found.slot);
        auto listed = notBuiltYet().find(found.slot);
        if (listed == notBuiltYet().end()) {
            faults << found.slot << " (owner " << found.owner << ") is at its inert default\n";
        } else if (listed->second != found.owner) {
            faults << found.slot << ": listed for " << listed->second << ", declared for "
                   << found.owner << "\n";
        }
    }
    for (const auto& [slot, owner] : notBuiltYet()) {
        if (!reported.count(slot))
            faults << slot << " is installed (or not declared): take it off the list\n";
    }
    EXPECT_TRUE(faults.str().empty()) << faults.str();
}

// Every notice and reply the executable's install path gives a handler of its own (not the least
// form that only consumes the frame) is sent by some world of the test server, or is on the
// written list with its owner and why; a listed id that a world sends, or that the client no
// longer handles, fails, so the list never goes stale.
TEST_F(ClientInstall, EveryIdTheClientHandlesIsSentByAWorldOrListed) {
    installAsTheExecutable();
    const fs::path listFile = fs::path(VERMILION_SOURCE_DIR) / "tests/main/unsent_notices.txt";
    std::string problem;
    const std::vector<testserver::GapEntry> list = testserver::readGapList(listFile, problem);
    ASSERT_EQ(problem, "");
    std::map<protocol::MessageId, const testserver::GapEntry*> listed;
    for (const auto& entry : list) listed[entry.id] = &entry;

    std::set<protocol::MessageId> handled;
    for (const auto& [id, decoder] : net::NetManager::Instance().protocolAnalyticals()) {
        if (decoder->handled() && protocol::bodyType(id, protocol::Direction::ToClient) != nullptr)
            handled.insert(id);
    }
    ASSERT_GT(handled.size(), 300u);
    const std::set<protocol::MessageId> sent = testserver::idsNamedIn(
        {fs::path(VERMILION_SOURCE_DIR) / "testing/server"}, protocol::Direction::ToClient);

    std::ostringstream faults;
    for (protocol::MessageId id : handled) {
        auto entry = listed.find(id);
        if (entry == listed.end()) {
            if (!sent.count(id))
                faults << "\n  " << protocol::describeId(id)
                       << ": no world sends it; send it from a world or list it with its owner";
        } else if (sent.count(id)) {
            faults << "\n  line " << entry->second->line << ", " << protocol::describeId(id)
                   << ": a world sends it now; take it off the list";
        }
    }
    for (const auto& entry : list) {
        if (!handled.count(entry.id))
            faults << "\n  line " << entry.line << ": the client has no handler of its own for "
                   << protocol::describeId(entry.id);
        else if (entry.section != "unsent")
            faults << "\n  line " << entry.line << ": no section [" << entry.section << "]";
    }
    EXPECT_EQ(faults.str(), "") << "in " << listFile.string();
}

// Slot structs whose unit nothing in the client links yet, so their declarations are not in this
// program either.
const std::set<std::string> kNotLinkedByTheClient = {
    "src/ui/widgets/game_string_enricher.h",  // the text enrichment has no caller yet
};

// The names of the slot structs the source defines, by their last name ("Sources" twice).
std::multiset<std::string> slotStructsInTheSource() {
    std::multiset<std::string> names;
    const std::regex declaration(R"(struct (\w*(Services|Hooks|Sources|Actions)) \{)");
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(VERMILION_SOURCE_DIR) / "src")) {
        if (entry.path().extension() != ".h") continue;
        const std::string relative =
            fs::relative(entry.path(), fs::path(VERMILION_SOURCE_DIR)).generic_string();
        if (kNotLinkedByTheClient.count(relative)) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration);
             it != std::sregex_iterator(); ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

TEST_F(ClientInstall, EverySlotStructOfTheSourceIsDeclared) {
    std::multiset<std::string> declared;
    for (const core::SlotStruct& table : core::slotRegistry().structs()) {
        const auto colon = table.name.rfind("::");
        declared.insert(colon == std::string::npos ? table.name : table.name.substr(colon + 2));
    }
    std::ostringstream missing;
    const std::multiset<std::string> source = slotStructsInTheSource();
    ASSERT_FALSE(source.empty());
    for (const std::string& name : std::set<std::string>(source.begin(), source.end())) {
        if (declared.count(name) < source.count(name))
            missing << name << ": " << source.count(name) << " in the source, "
                    << declared.count(name) << " declared\n";
    }
    EXPECT_TRUE(missing.str().empty()) << missing.str();
}

// A struct as a module would declare it.
struct ToyServices {
    std::function<void()> inertLambda = [] {};
    std::function<int()> empty;
    std::function<void()> forgotten = [] {};
    int plainData = 0;
};

ToyServices& toy() {
    static ToyServices services;
    return services;
}

TEST(SlotRegistry, NamesAnUninstalledSlotAndAStructWithAnUndeclaredMember) {
    toy() = ToyServices{};
    core::SlotRegistry registry;
    core::SlotTable<ToyServices>("test::ToyServices", &toy)
        .slot("inertLambda", "features/toy", &ToyServices::inertLambda)
        .slot("empty", "features/toy", &ToyServices::empty)
        .notSlot("plainData")
        .declareInto(registry);

    auto names = [&registry] {
        std::vector<std::string> found;
        for (const core::SlotFinding& f : registry.check())
            found.push_back(f.slot + " | " + f.owner + " | " + f.problem);
        return found;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{
                           "test::ToyServices |  | 4 members, 3 declared: declare each slot with "
                           "its owner",
                           "test::ToyServices::inertLambda | features/toy | at its inert default",
                           "test::ToyServices::empty | features/toy | at its inert default"}));

    // A copy of the default lambda is still the default; any other callable installs the slot.
    toy().inertLambda = ToyServices{}.inertLambda;
    toy().empty = [] { return 1; };
    EXPECT_EQ(names().size(), 2u) << "a copy of the default is still inert";
    toy().inertLambda = [] {};
    EXPECT_EQ(names(), (std::vector<std::string>{
                           "test::ToyServices |  | 4 members, 3 declared: declare each slot with "
                           "its owner"}));
    toy() = ToyServices{};
}

TEST(SlotRegistry, ADeclarationMadeAfterTheFirstUseIsMadeAtOnce) {
    core::slotRegistry();
    engine::resetAllServices();  // the load time's declarations are those made so far
    static bool made = false;
    made = false;
    EXPECT_TRUE(core::declareAtFirstUse([] {
        made = true;
        core::SlotTable<ToyServices>("test::LaterToyServices", &toy).declare();
    }));
    EXPECT_TRUE(made);
    EXPECT_NE(core::slotRegistry().find("test::LaterToyServices"), nullptr);
    engine::resetAllServices();
    EXPECT_EQ(core::slotRegistry().find("test::LaterToyServices"), nullptr)
        << "declared after load time, so the reset drops it";
}

TEST(SlotRegistry, TheOneResetDropsWhatWasDeclaredAfterLoadTime) {
    const size_t atLoad = core::slotRegistry().structs().size();
    ASSERT_GT(atLoad, 20u) << "the client's structs declare themselves at the registry's first use";
    engine::resetAllServices();
    EXPECT_EQ(core::slotRegistry().structs().size(), atLoad);
    core::SlotTable<ToyServices>("test::ToyServices", &toy).declare();
    EXPECT_NE(core::slotRegistry().find("test::ToyServices"), nullptr);
    engine::resetAllServices();
    EXPECT_EQ(core::slotRegistry().find("test::ToyServices"), nullptr);
    EXPECT_EQ(core::slotRegistry().structs().size(), atLoad);
}

}  // namespace
