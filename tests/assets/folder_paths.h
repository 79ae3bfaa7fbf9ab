// Resolves resource names into a temporary folder, as the platform bridge would on a device,
// and writes files there.
#pragma once

#include "config/address_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace assetstest {

// Turns a name into a file URL below the root without checking that the file exists, so a missing
// picture shows up as a failed load and not as a failed lookup.
class FolderPaths : public config::PlatformPaths {
public:
    explicit FolderPaths(std::filesystem::path root) : m_root(std::move(root)) {}
    std::string GetFilePath(std::string_view name) override {
        return "file://" + (m_root / std::string(name)).string();
    }
    std::string getServerListUrl() override { return {}; }

private:
    std::filesystem::path m_root;
};

// A fresh folder per test, installed as where resource names resolve.
class ResourceFolder {
public:
    ResourceFolder() {
        // Null when no test is running, so this object has to be created within a test, for
        // example as a fixture member.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep the folders of parallel runs apart.
        root = std::filesystem::temp_directory_path() /
               ("vermilion_assets_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                "_" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        config::AddressConfig::installPlatformPaths(std::make_shared<FolderPaths>(root));
    }
    ~ResourceFolder() {
        config::AddressConfig::resetForTests();
        // With an error code the removal does not throw, which matters inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Bytes needs data() and size() over one-byte elements, because size() is taken as the number
    // of bytes.
    template <typename Bytes>
    void write(const std::string& name, const Bytes& bytes) const {
        // Names such as "bg/a" contain folders, and an output stream does not create them.
        std::filesystem::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path root;
};

}  // namespace assetstest
