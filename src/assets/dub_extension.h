// Where downloaded voice-over lines come from and where they are cached: the download address
// is the "DubPath" setting (its {0} standing for the platform name) followed by the line's file
// name; the cache file is that name directly in the persistent-data folder.
#pragma once

#include "config/db_configs_fwd.h"

#include <optional>
#include <string>

namespace assets {

class DubExtension {
public:
    static constexpr const char* kPlatformName = "android";

    // The download base address, computed once it is not empty.
    static std::string NetPathBase();
    // The last component of ResPath without its extension; none (with a log line) when it holds
    // characters a file name cannot.
    static std::optional<std::string> FileName(const db_configs::DBDub& row);
    static std::string NetPath(const db_configs::DBDub& row);
    static std::string LocalPath(const db_configs::DBDub& row);
    static std::string LocalLoadPath(const db_configs::DBDub& row);

    // Forgets the kept base address (test fixtures).
    static void resetForTests();
};

}  // namespace assets
