// The guild screen tests' world: the popup fixture with the guild's components, a popup opened
// by path with its component returned, and the requests the network client queued.
#pragma once

#include <memory>
#include <vector>

#include "../heroes/popup_fixture.h"
#include "features/guild/guild_services.h"
#include "net/net_manager.h"
#include "net/wire_frame.h"
#include "protocol/wire.h"

namespace guildtest {

class GuildPopupTest : public herowidgetstest::PopupTest {
protected:
    GuildPopupTest() { features::registerGuildComponents(); }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(loadTables()); }
    template <typename T>
    T* open(const char* path, core::BundlePtr bundle = nullptr) {
        manager().ShowPopup(path, bundle);
        frames(2);
        engine::GameObject* go = manager().currentPopup();
        return go ? go->getComponent<T>() : nullptr;
    }
    static int sent(int id) {
        int n = 0;
        for (const auto& t : net::NetManager::Instance().queue()) n += t->GetProtocolId() == id;
        return n;
    }
    // The bodies of the queued requests with `id`, in order.
    template <typename Req>
    static std::vector<std::shared_ptr<const Req>> sentOf(int id) {
        std::vector<std::shared_ptr<const Req>> out;
        for (const auto& t : net::NetManager::Instance().queue()) {
            const std::string& bytes = t->GetProtocolBytes();
            if (t->GetProtocolId() != id || bytes.size() < net::kRequestHeaderSize) continue;
            auto req = std::make_shared<Req>();
            if (protocol::decodeInto(*req, std::string_view(bytes).substr(net::kRequestHeaderSize))) out.push_back(req);
        }
        return out;
    }
};

}  // namespace guildtest
