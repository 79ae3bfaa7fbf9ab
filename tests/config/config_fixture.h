// A fresh data folder, world and log capture per test, helpers that write a configuration
// package into the data folder and run the store's load, and the process-wide state of the
// configuration module put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "config/address_config.h"
#include "config/config_loaders.h"
#include "config/config_package_builder.h"
#include "config/db_proto_manager.h"
#include "config/item_data_base.h"
#include "config/proto_manager.h"
#include "core/encrypt.h"
#include "engine/component.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"

namespace config {
inline void PrintTo(ConfigLoadState state, std::ostream* out) {
    *out << toString(state);
}
}  // namespace config

namespace configtest {

// Runs the store's routine.
class Host : public engine::Behaviour {};

class ConfigTest : public ::testing::Test {
protected:
    ConfigTest() {
        engine::resetAllServices();
        static std::atomic<int> counter{0};
        m_folder =
            std::filesystem::temp_directory_path() /
            ("vermilion-config-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        engine::FileSystem::setDataFolder(m_folder);
        // Most tests need no loaders; the sample-set tests install the standard order.
        config::ConfigLoaders::Instance().setOrder({});
    }

    ~ConfigTest() override {
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::filesystem::path extraconfig() const { return m_folder / "assets" / "extraconfig"; }

    void writePackage(const config::ConfigPackage& package) {
        ASSERT_TRUE(package.writeTo(extraconfig()));
    }
    void writeFile(std::string_view name, std::string_view text) {
        ASSERT_TRUE(engine::FileSystem::writeText(extraconfig() / name, text));
    }
    void removeFile(std::string_view name) { std::filesystem::remove(extraconfig() / name); }

    config::DBProtoManager& store() { return config::DBProtoManager::Instance(); }

    // Starts the index routine and steps frames until it has ended; returns the frames stepped.
    int load(int maxFrames = 1000) {
        host().startRoutine(store().StartReadKeyFile(), "config");
        int frames = 0;
        while (store().loadState() == config::ConfigLoadState::Loading && frames < maxFrames) {
            world.step(1.0 / 30);
            ++frames;
        }
        return frames;
    }

    Host& host() {
        if (m_host == nullptr)
            m_host = engine::GameObject::create("ConfigHost")->addComponent<Host>();
        return *m_host;
    }

    engine::LogCapture log;
    engine::World world;

private:
    std::filesystem::path m_folder;
    Host* m_host = nullptr;
};

}  // namespace configtest
