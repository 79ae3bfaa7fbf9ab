// What the growth roads on the shipped tables share: the packaged tables copied into the test's
// data folder and loaded, and the network updates pumped with the frames until a condition holds.
#pragma once

#include <filesystem>
#include <functional>

#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "net/net_manager.h"

#include "../heroes/popup_fixture.h"

namespace growthroad {

class ShippedRoad : public herowidgetstest::PopupTest {
protected:
    // Fresh configuration registries over the shipped package's tables.
    void loadShippedTables() {
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        namespace fs = std::filesystem;
        const fs::path from = fs::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
        fs::create_directories(extraconfig());
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(entry.path(), extraconfig() / entry.path().filename(), fs::copy_options::overwrite_existing);
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    }
    // Network updates and frames until pred holds (bounded).
    bool pumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 120 && !pred(); ++i) {
            net::NetManager::Instance().socket().waitReadable(25);
            net::NetManager::Instance().Update(0.05);
            frames(1);
        }
        return pred();
    }
};

}  // namespace growthroad
