// The guild screen tests' world: the popup fixture with the guild's components, a popup opened
// by path with its component returned, and the requests the network client queued.
#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "../heroes/popup_fixture.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "features/guild/guild_config.h"
#include "features/guild/guild_services.h"
#include "features/social/social_install.h"
#include "net/net_manager.h"
#include "net/wire_frame.h"
#include "protocol/wire.h"

namespace guildtest {

class GuildPopupTest : public herowidgetstest::PopupTest {
protected:
    GuildPopupTest() {
        features::guild::registerGuildComponents();
        features::social::registerSocialComponents();  // the rows' name plates
    }
    void SetUp() override {
        // Written again with the guild's levels (the constructor's load cannot reach addTables).
        config::DBProtoManager::clearInstance();
        ASSERT_NO_FATAL_FAILURE(loadTables());
        config::ProtoManager::Instance().setProto(std::make_shared<features::guild::GuildConfig>(),
                                                  true);
    }
    // Three guild levels beside the hero tables (member limits 25, 30 and 35).
    void addTables(config::ConfigPackageBuilder& b) override {
        for (auto [level, exp, limit] : {std::tuple{1, 1000, 25}, {2, 2000, 30}, {3, 3000, 35}}) {
            db_configs::guild_config row;
            row.set_guildlevel(level);
            row.set_guildexp(exp);
            row.set_memberlimit(limit);
            EXPECT_TRUE(b.add(config::ConfigFile::guild_config, row));
        }
    }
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
