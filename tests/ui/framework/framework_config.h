// A small configuration package for the framework tests: the rows are written into a fresh
// data folder, loaded through the configuration store's routine, and dropped again with the
// fixture.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "config/config_loaders.h"
#include "config/config_package_builder.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "engine/component.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/services.h"
#include "engine/world.h"

namespace uitest {

class FrameworkConfig {
public:
    FrameworkConfig() {
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-ui-config-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        engine::FileSystem::setDataFolder(m_folder);
        config::ConfigLoaders::Instance().setOrder({});
    }
    ~FrameworkConfig() {
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    config::ConfigPackageBuilder builder;

    // Writes the package and steps the world until the store has read it.
    void load(engine::World& world) {
        ASSERT_TRUE(builder.build().writeTo(m_folder / "assets" / "extraconfig"));
        auto* host = engine::GameObject::create("ConfigHost")->addComponent<Host>();
        config::DBProtoManager& store = config::DBProtoManager::Instance();
        host->startRoutine(store.StartReadKeyFile(), "config");
        for (int frame = 0; frame < 1000 && store.loadState() == config::ConfigLoadState::Loading;
             ++frame) {
            world.step(1.0 / 30);
        }
        ASSERT_TRUE(store.isLoaded()) << store.failureReason();
    }

private:
    class Host : public engine::Behaviour {};
    std::filesystem::path m_folder;
};

}  // namespace uitest
