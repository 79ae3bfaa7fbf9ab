// Every item the sandbox worlds hand out is an item of the shipped item table: a role of `--world
// all` logs in and asks every request a world answers, and each item of every frame the worlds
// send (the role base, the login notices, the pages, the shops' goods, the drops and rewards)
// names a row of content/tables/item_config.json, so no card shows a stand-in and no bag takes
// an unknown item.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "protocol/catalogue.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace gpb = google::protobuf;

std::set<std::int32_t> shippedItems() {
    std::ifstream file(std::filesystem::path(VERMILION_SOURCE_DIR) / "content/tables/item_config.json");
    std::set<std::int32_t> ids;
    if (!file) return ids;
    for (const nlohmann::json& row : nlohmann::json::parse(file)) ids.insert(row.at("ItemId").get<std::int32_t>());
    return ids;
}

// Where an item was seen first: the request it answered, the frame and the field path.
struct Sighting {
    std::string request, frame, path;
};

// Calls `visit` on the message and each of its sub-messages, with the path of fields to it.
void forEachMessage(const gpb::Message& message, const std::string& path,
                    const std::function<void(const gpb::Message&, const std::string&)>& visit) {
    visit(message, path);
    const gpb::Reflection* r = message.GetReflection();
    std::vector<const gpb::FieldDescriptor*> fields;
    r->ListFields(message, &fields);
    for (const gpb::FieldDescriptor* field : fields) {
        if (field->cpp_type() != gpb::FieldDescriptor::CPPTYPE_MESSAGE) continue;
        const std::string at = path + "." + field->name();
        if (field->is_repeated()) {
            for (int i = 0; i < r->FieldSize(message, field); ++i)
                forEachMessage(r->GetRepeatedMessage(message, field, i), at, visit);
        } else {
            forEachMessage(r->GetMessage(message, field), at, visit);
        }
    }
}

// The body of a server frame decoded as its id's class; nothing when it has none or does not parse.
std::unique_ptr<gpb::Message> decoded(const testserver::ServerFrame& frame) {
    const gpb::Descriptor* type = protocol::bodyType(frame.id, protocol::Direction::ToClient);
    if (type == nullptr) return nullptr;
    const gpb::Message* prototype = gpb::MessageFactory::generated_factory()->GetPrototype(type);
    if (prototype == nullptr) return nullptr;
    std::unique_ptr<gpb::Message> body(prototype->New());
    if (!body->ParseFromString(frame.body)) return nullptr;
    return body;
}

TEST(WorldItems, EveryItemAWorldHandsOutIsInTheShippedItemTable) {
    const std::set<std::int32_t> shipped = shippedItems();
    ASSERT_GT(shipped.size(), 50u) << "content/tables/item_config.json";

    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_EQ(testserver::installWorlds(*world, "all"), "");
    testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
    testserver::openEveryFeature(me);
    world->addAccount(me);

    std::map<std::int32_t, Sighting> items;
    std::unique_ptr<testserver::WorldClient> client;
    size_t read = 0;
    // Reads what came since the last look, as the answers to `request`.
    auto take = [&](const std::string& request) {
        const auto& frames = client->received();
        for (; read < frames.size(); ++read) {
            const std::unique_ptr<gpb::Message> body = decoded(frames[read]);
            if (!body) continue;
            const std::string frame = protocol::describeId(frames[read].id);
            forEachMessage(*body, body->GetDescriptor()->name(), [&](const gpb::Message& m, const std::string& path) {
                const auto* item = dynamic_cast<const module_props::PBPropsInfo*>(&m);
                if (item == nullptr || item->props_type() != module_props::DROP_TYPE_PROPS) return;
                const std::int32_t id = item->props_info_id() != 0 ? item->props_info_id() : item->props_id();
                items.try_emplace(id, Sighting{request, frame, path});
            });
        }
    };
    auto logIn = [&] {
        client = std::make_unique<testserver::WorldClient>(server.port());
        read = 0;
        ASSERT_TRUE(client->login("me"));
        ASSERT_TRUE(client->waitFor(module_core::ID_ROLE_BASE_RES));
        // The login notices come before the answer to the first request.
        client->send(module_charge::ID_CHARGE_ENTER_REQ, module_charge::PBChargeEnterReq{});
        ASSERT_TRUE(client->waitFor(module_charge::ID_CHARGE_ENTER_RES));
        take("the login");
    };
    ASSERT_NO_FATAL_FAILURE(logIn());

    // The login's activity list: the ids the event pages are asked with.
    std::set<std::int64_t> activities;
    for (const testserver::ServerFrame& frame : client->received()) {
        const std::unique_ptr<gpb::Message> body = decoded(frame);
        if (!body) continue;
        forEachMessage(*body, {}, [&](const gpb::Message& m, const std::string&) {
            if (const auto* active = dynamic_cast<const module_core::PBActiveOpen*>(&m)) activities.insert(active->active_id());
        });
    }
    ASSERT_FALSE(activities.empty()) << "no activity is listed at login";

    // Asks one request with that body, then one whose answer says every answer to it has come.
    auto ask = [&](protocol::MessageId id, const std::string& body) {
        client->sendBody(id, body);
        client->send(module_charge::ID_CHARGE_ENTER_REQ, module_charge::PBChargeEnterReq{});
        const bool fenced = client->waitFor(module_charge::ID_CHARGE_ENTER_RES).has_value();
        take(protocol::describeId(id));
        if (!fenced) {
            ASSERT_NO_FATAL_FAILURE(logIn()) << "after " << protocol::describeId(id);
        }
    };
    // The request's body with its top-level whole-number fields set: those named for an
    // activity to `activity`, the others to `other`.
    auto bodyWith = [](const gpb::Descriptor* type, std::int64_t activity, std::int64_t other) {
        const gpb::Message* prototype = gpb::MessageFactory::generated_factory()->GetPrototype(type);
        std::unique_ptr<gpb::Message> body(prototype->New());
        const gpb::Reflection* r = body->GetReflection();
        for (int i = 0; i < type->field_count(); ++i) {
            const gpb::FieldDescriptor* field = type->field(i);
            if (field->is_repeated()) continue;
            const std::int64_t v = field->name().find("active") != std::string::npos ? activity : other;
            switch (field->cpp_type()) {
                case gpb::FieldDescriptor::CPPTYPE_INT32: r->SetInt32(body.get(), field, static_cast<std::int32_t>(v)); break;
                case gpb::FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(body.get(), field, static_cast<std::uint32_t>(v)); break;
                case gpb::FieldDescriptor::CPPTYPE_INT64: r->SetInt64(body.get(), field, v); break;
                case gpb::FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(body.get(), field, static_cast<std::uint64_t>(v)); break;
                default: break;
            }
        }
        return body->SerializeAsString();
    };
    auto namesAnActivity = [](const gpb::Descriptor* type) {
        for (int i = 0; i < type->field_count(); ++i)
            if (type->field(i)->name().find("active") != std::string::npos) return true;
        return false;
    };

    // Every request a world answers, with an empty body (the page requests have no fields), with
    // its numbers at 1 (the first entry of a list: a box, a lantern, a goods), and a request that
    // names an activity once for each activity listed.
    size_t asked = 0;
    for (const protocol::IdInfo& info : protocol::messageIds()) {
        if (info.direction != protocol::Direction::ToServer || !server.answers(info.id) ||
            info.id == module_charge::ID_CHARGE_ENTER_REQ)
            continue;
        ++asked;
        ASSERT_NO_FATAL_FAILURE(ask(info.id, {}));
        if (info.body == nullptr) continue;
        ASSERT_NO_FATAL_FAILURE(ask(info.id, bodyWith(info.body, 1, 1)));
        if (!namesAnActivity(info.body)) continue;
        for (std::int64_t activity : activities) {
            ASSERT_NO_FATAL_FAILURE(ask(info.id, bodyWith(info.body, activity, 1)));
        }
    }
    ASSERT_GT(asked, 300u);
    ASSERT_GT(items.size(), 10u) << "the worlds hand out items";

    std::ostringstream unknown;
    for (const auto& [id, where] : items)
        if (!shipped.count(id))
            unknown << "\n  item " << id << " in " << where.path << " of " << where.frame << ", answering "
                    << where.request;
    EXPECT_EQ(unknown.str(), "") << "items the shipped item table does not have";
}

}  // namespace
