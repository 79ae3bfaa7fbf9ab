// A PvP test connected to a bare test server: the replies a test wants are standing answers or
// frames it pushes, and what the client sent is read back from the server's record. The server
// clock is driven through the shared fake clock.
#pragma once

#include <map>
#include <vector>

#include "config/module_unlock_config.h"
#include "core/time_util.h"
#include "pvp_fixture.h"
#include "testing/clock/fake_clock.h"
#include "testing/server/test_server.h"

namespace pvptest {

class NetPvpTest : public PvpTest {
public:
    // 2026-12-29 02:00:00 UTC: Unix seconds times 1000 is far beyond 32 bits.
    static constexpr std::int64_t kNowSeconds = 1'798'509'600;

protected:

    void start() {
        buildUi();
        config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        core::TimeUtil::init(kNowSeconds * 1000);
        app::PlayerData::Instance().roleId = kRoleId;
        app::PlayerData::Instance().roleName = "Road Walker";
        app::PlayerData::Instance().level = 60;
        features::pvp::installPvp();
        server.awaitConnection();
        connect(server.port());
        frames(3);
    }

    // Pushes a reply to the client and runs frames until it is handled.
    void push(protocol::MessageId id, const google::protobuf::Message& message) {
        server.send(id, message);
        frames(30);
    }

    int requestsOf(protocol::MessageId id) {
        frames(3);
        server.waitIdle();
        int n = 0;
        for (const auto& frame : server.frames())
            if (frame.id == id) ++n;
        return n;
    }
    template <typename T>
    std::shared_ptr<T> lastRequest(protocol::MessageId id) {
        frames(3);
        server.waitIdle();
        std::shared_ptr<T> last;
        for (const auto& frame : server.frames())
            if (frame.id == id) last = frame.as<T>();
        return last;
    }

    // Counts the local messages of the ids, keeping the last bundle of each.
    void watch(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) {
            m_subs += core::MsgManager::Instance().subscribe(
                id, [this, id](int32_t, const core::BundlePtr& bundle) {
                    ++posted[id];
                    lastBundle[id] = bundle;
                });
        }
    }

    // Changes the scene panel and runs frames until it is the current one.
    void changeTo(const std::string& path) {
        ui::PanelManager::Instance().ChangePanel(path);
        frameUntil([&] { return scene() == path; });
    }
    static bool popupOpen(const std::string& path) {
        return ui::PanelManager::Instance().CheckPanelBase(path) != nullptr;
    }
    static const std::string& scene() { return ui::PanelManager::Instance().GetCurrentScenePath(); }

    static constexpr int kRoleId = 777001;
    testkit::FakeClock clock;
    testserver::TestServer server;
    std::map<int32_t, int> posted;
    std::map<int32_t, core::BundlePtr> lastBundle;
};

}  // namespace pvptest
