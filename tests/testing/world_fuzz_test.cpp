// Every handler of `--world all` fed bodies a client could send but no screen would: seeded random
// values in every field (the ends of each number's range among them, lists of random length,
// nested records), and random bytes that happen to decode. No handler may end the process (the
// tests run under the address and undefined-behaviour sanitizers, which end it on an overflow or
// a bad access) or throw, and a request the world refuses leaves the account as it was. The seed
// is fixed, so a failure names its body and comes back on every run.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "engine/log.h"
#include "protocol/catalogue.h"
#include "protocol/wire.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace gp = google::protobuf;

// Structured bodies and random byte strings sent to each handler.
constexpr int kStructuredBodies = 56;
constexpr int kByteBodies = 16;
constexpr int kDepth = 3;

class BodyMaker {
public:
    explicit BodyMaker(std::uint32_t seed) : m_random(seed) {}

    void fill(gp::Message& message, int depth) {
        const gp::Descriptor* type = message.GetDescriptor();
        const gp::Reflection* reflection = message.GetReflection();
        for (int i = 0; i < type->field_count(); ++i) {
            const gp::FieldDescriptor* field = type->field(i);
            if (chance(4)) continue;  // left unset
            if (field->is_repeated()) {
                const int count = static_cast<int>(below(4));
                for (int n = 0; n < count; ++n) add(message, *reflection, *field, depth);
            } else {
                set(message, *reflection, *field, depth);
            }
        }
    }

    std::string bytes() {
        std::string out(below(24), '\0');
        for (char& c : out) c = static_cast<char>(below(256));
        return out;
    }

private:
    std::uint32_t below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(m_random); }
    bool chance(std::uint32_t oneIn) { return below(oneIn) == 0; }

    // The ends of the range, the small counts and positions a request names, and ids of the
    // sample's records' sizes.
    std::int64_t number(std::int64_t low, std::int64_t high) {
        switch (below(8)) {
            case 0: return low;
            case 1: return high;
            case 2: return high - 1;
            case 3: return low < 0 ? -1 : 0;
            case 4: return static_cast<std::int64_t>(below(4));
            case 5: return static_cast<std::int64_t>(below(100));
            case 6: return static_cast<std::int64_t>(below(100000));
            default: return static_cast<std::int64_t>(below(2000000)) - 1000000;
        }
    }
    std::string text() {
        static const char* kTexts[] = {"", "a", "Su Yun", "12345", "%s%n", "/give 1 2147483647",
                                       "../../etc/passwd"};
        if (chance(2)) return kTexts[below(sizeof kTexts / sizeof *kTexts)];
        std::string out(below(40), 'x');
        for (char& c : out) c = static_cast<char>(32 + below(95));
        return out;
    }
    const gp::EnumValueDescriptor* enumValue(const gp::FieldDescriptor& field) {
        const gp::EnumDescriptor* type = field.enum_type();
        return type->value(static_cast<int>(below(static_cast<std::uint32_t>(type->value_count()))));
    }

    void set(gp::Message& m, const gp::Reflection& r, const gp::FieldDescriptor& f, int depth) {
        using L = std::numeric_limits<std::int32_t>;
        using U = std::numeric_limits<std::uint32_t>;
        switch (f.cpp_type()) {
            case gp::FieldDescriptor::CPPTYPE_INT32:
                r.SetInt32(&m, &f, static_cast<std::int32_t>(number(L::min(), L::max())));
                break;
            case gp::FieldDescriptor::CPPTYPE_INT64:
                r.SetInt64(&m, &f, number(std::numeric_limits<std::int64_t>::min() / 2, std::numeric_limits<std::int64_t>::max()));
                break;
            case gp::FieldDescriptor::CPPTYPE_UINT32:
                r.SetUInt32(&m, &f, static_cast<std::uint32_t>(number(0, U::max())));
                break;
            case gp::FieldDescriptor::CPPTYPE_UINT64:
                r.SetUInt64(&m, &f, static_cast<std::uint64_t>(number(0, std::numeric_limits<std::int64_t>::max())));
                break;
            case gp::FieldDescriptor::CPPTYPE_DOUBLE: r.SetDouble(&m, &f, static_cast<double>(number(-1, 1000000000))); break;
            case gp::FieldDescriptor::CPPTYPE_FLOAT: r.SetFloat(&m, &f, static_cast<float>(number(-1, 1000000000))); break;
            case gp::FieldDescriptor::CPPTYPE_BOOL: r.SetBool(&m, &f, chance(2)); break;
            case gp::FieldDescriptor::CPPTYPE_ENUM: r.SetEnum(&m, &f, enumValue(f)); break;
            case gp::FieldDescriptor::CPPTYPE_STRING: r.SetString(&m, &f, text()); break;
            case gp::FieldDescriptor::CPPTYPE_MESSAGE:
                if (depth < kDepth) fill(*r.MutableMessage(&m, &f), depth + 1);
                break;
        }
    }
    void add(gp::Message& m, const gp::Reflection& r, const gp::FieldDescriptor& f, int depth) {
        using L = std::numeric_limits<std::int32_t>;
        switch (f.cpp_type()) {
            case gp::FieldDescriptor::CPPTYPE_INT32: r.AddInt32(&m, &f, static_cast<std::int32_t>(number(L::min(), L::max()))); break;
            case gp::FieldDescriptor::CPPTYPE_INT64: r.AddInt64(&m, &f, number(L::min(), L::max())); break;
            case gp::FieldDescriptor::CPPTYPE_UINT32: r.AddUInt32(&m, &f, static_cast<std::uint32_t>(number(0, L::max()))); break;
            case gp::FieldDescriptor::CPPTYPE_UINT64: r.AddUInt64(&m, &f, static_cast<std::uint64_t>(number(0, L::max()))); break;
            case gp::FieldDescriptor::CPPTYPE_DOUBLE: r.AddDouble(&m, &f, static_cast<double>(number(-1, 1000000000))); break;
            case gp::FieldDescriptor::CPPTYPE_FLOAT: r.AddFloat(&m, &f, static_cast<float>(number(-1, 1000000000))); break;
            case gp::FieldDescriptor::CPPTYPE_BOOL: r.AddBool(&m, &f, chance(2)); break;
            case gp::FieldDescriptor::CPPTYPE_ENUM: r.AddEnum(&m, &f, enumValue(f)); break;
            case gp::FieldDescriptor::CPPTYPE_STRING: r.AddString(&m, &f, text()); break;
            case gp::FieldDescriptor::CPPTYPE_MESSAGE:
                if (depth < kDepth) fill(*r.AddMessage(&m, &f), depth + 1);
                break;
        }
    }

    std::mt19937 m_random;
};

TEST(WorldFuzz, RandomBodiesEndNoProcessAndARefusalLeavesTheAccountAsItWas) {
    // Each refusal and each body that does not decode is logged: thousands of lines.
    engine::Log::setConsoleOutput(false);
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_EQ(testserver::installWorlds(*world, "all"), "");
    world->keepRefusals(16);
    testserver::PlayerState alice = testserver::sampleAccount("alice", "Su Yun", 20001);
    testserver::openEveryFeature(alice);
    world->addAccount(alice);

    nlohmann::json state = testserver::toJson(*world->account("alice"));
    std::ostringstream faults;
    int handlers = 0;
    std::set<protocol::MessageId> seen;
    for (const protocol::IdInfo& info : protocol::messageIds()) {
        if (info.direction != protocol::Direction::ToServer || !seen.insert(info.id).second) continue;
        const testserver::GameWorld::Handler handler = world->handlerOf(info.id);
        const gp::Descriptor* type = protocol::bodyType(info.id, protocol::Direction::ToServer);
        if (!handler || type == nullptr) continue;
        ++handlers;
        const gp::Message* prototype = gp::MessageFactory::generated_factory()->GetPrototype(type);
        BodyMaker maker(info.id);
        for (int n = 0; n < kStructuredBodies + kByteBodies; ++n) {
            testserver::ClientFrame frame;
            frame.id = info.id;
            if (n < kStructuredBodies) {
                std::shared_ptr<gp::Message> body(prototype->New());
                maker.fill(*body, 0);
                frame.body = body->SerializeAsString();
                frame.message = std::move(body);
            } else {
                frame.body = maker.bytes();
                frame.message = protocol::decode(*type, frame.body, info.id);
                // The world refuses a body that does not decode before any handler sees it.
                if (!frame.message) continue;
            }
            // Nothing but the handlers changes the account here, so the state after the last
            // request is the state before this one.
            world->editAccount("alice", [&](testserver::PlayerState& player) {
                testserver::Session session{*world, player, 0};
                try {
                    const testserver::Reply reply = handler(session, frame);
                    nlohmann::json after = testserver::toJson(player);
                    if (reply.refusal != 0 && after != state) {
                        faults << "\n  " << protocol::describeId(info.id) << " body " << n
                               << ": refused with " << reply.refusal << " (" << reply.why
                               << ") but the account changed";
                    }
                    state = std::move(after);
                } catch (const std::exception& e) {
                    faults << "\n  " << protocol::describeId(info.id) << " body " << n << " threw: " << e.what();
                    state = testserver::toJson(player);
                }
            });
        }
    }
    engine::Log::setConsoleOutput(true);
    EXPECT_GT(handlers, 300);
    EXPECT_EQ(faults.str(), "");
}

}  // namespace
