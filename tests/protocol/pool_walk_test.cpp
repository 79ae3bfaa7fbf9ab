// Walks every message type of every protocol schema: the wire rules hold for each type, and the
// schemas keep the conventions the wire layer relies on.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "engine/log.h"
#include "protocol/catalogue.h"
#include "protocol/wire.h"
#include "wire_bytes.h"

namespace {

namespace gp = google::protobuf;
using namespace wire_bytes;
using gp::FieldDescriptor;

std::vector<const gp::Descriptor*> allMessageTypes() {
    std::vector<const gp::Descriptor*> types;
    for (const gp::FileDescriptor* file : protocol::schemaFiles()) {
        for (int i = 0; i < file->message_type_count(); ++i) types.push_back(file->message_type(i));
    }
    return types;
}

const gp::Message& prototypeOf(const gp::Descriptor* type) {
    return *gp::MessageFactory::generated_factory()->GetPrototype(type);
}

bool hasRequiredFields(const gp::Descriptor* type) {
    for (int i = 0; i < type->field_count(); ++i) {
        if (type->field(i)->is_required()) return true;
    }
    return false;
}

// A value of the field's enumeration that is no member of it.
int nonMember(const gp::EnumDescriptor* enumeration) {
    int value = 0;
    while (enumeration->FindValueByNumber(value) != nullptr) ++value;
    return value;
}

// The field with a wire type that does not fit it; a list of numbers may also come packed, so
// a number is given the fixed32 wire type rather than a length-delimited one.
std::string misfit(const FieldDescriptor* field) {
    switch (field->type()) {
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES:
        case FieldDescriptor::TYPE_MESSAGE:
        case FieldDescriptor::TYPE_FLOAT:
            return number(field->number(), 1);
        default:
            return fixed32(field->number(), 1);
    }
}

TEST(PoolWalk, TheSchemasHoldTheCatalogueOfMessages) {
    // A floor against an empty or half-linked pool, not a count to keep in step.
    EXPECT_GT(allMessageTypes().size(), 1300u);
}

TEST(PoolWalk, EveryTypeFollowsTheWireRules) {
    engine::LogCapture log;
    for (const gp::Descriptor* type : allMessageTypes()) {
        SCOPED_TRACE(type->full_name());
        const gp::Message& prototype = prototypeOf(type);

        std::optional<std::string> bytes = protocol::encode(prototype);
        ASSERT_TRUE(bytes.has_value());
        // Only required fields are written for a new object.
        if (!hasRequiredFields(type)) {
            EXPECT_TRUE(bytes->empty());
        }

        std::shared_ptr<gp::Message> decoded = protocol::decode(*type, "");
        ASSERT_NE(decoded, nullptr);
        EXPECT_TRUE(gp::util::MessageDifferencer::Equals(*decoded, prototype));

        for (int i = 0; i < type->field_count(); ++i) {
            const FieldDescriptor* field = type->field(i);
            SCOPED_TRACE(field->name());
            EXPECT_EQ(protocol::decode(*type, misfit(field)), nullptr);
            if (field->cpp_type() == FieldDescriptor::CPPTYPE_ENUM) {
                const int value = nonMember(field->enum_type());
                log.clear();
                EXPECT_EQ(protocol::decode(*type, number(field->number(), value)), nullptr);
                EXPECT_TRUE(log.contains(fmt::format("holds {}, no member of {}", value,
                                                     field->enum_type()->full_name())));
            }
        }
    }
}

TEST(PoolWalk, SchemasKeepTheConventions) {
    std::set<std::string> allowedTypes = {"int32", "int64",  "uint32", "uint64",
                                          "bool",  "string", "enum",   "message"};
    for (const gp::Descriptor* type : allMessageTypes()) {
        SCOPED_TRACE(type->full_name());
        EXPECT_EQ(type->nested_type_count(), 0);
        EXPECT_EQ(type->oneof_decl_count(), 0);
        std::set<std::string> lowered;
        for (int i = 0; i < type->field_count(); ++i) {
            const FieldDescriptor* field = type->field(i);
            SCOPED_TRACE(field->name());
            EXPECT_TRUE(allowedTypes.count(field->type_name())) << field->type_name();
            EXPECT_FALSE(field->is_packed());
            if (field->cpp_type() == FieldDescriptor::CPPTYPE_ENUM) {
                EXPECT_FALSE(field->is_repeated());
                EXPECT_TRUE(field->has_default_value()) << "enumeration field without a default";
            }
            if (field->is_required()) {
                EXPECT_EQ(type->file()->package(), "module_report");
            }
            // Generated accessors are the lower-cased names; two must never meet.
            std::string name = field->name();
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            EXPECT_TRUE(lowered.insert(name).second);
        }
    }
    for (const gp::FileDescriptor* file : protocol::schemaFiles()) {
        EXPECT_EQ(file->options().optimize_for(), gp::FileOptions::CODE_SIZE) << file->name();
        EXPECT_EQ(file->syntax(), gp::FileDescriptor::SYNTAX_PROTO2) << file->name();
    }
}

TEST(PoolWalk, EverySchemaFileIsListed) {
    std::set<std::string> onDisk;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VERMILION_SOURCE_DIR) + "/src/protocol")) {
        if (entry.path().extension() == ".proto") {
            onDisk.insert("protocol/" + entry.path().filename().string());
        }
    }
    std::set<std::string> listed;
    for (const gp::FileDescriptor* file : protocol::schemaFiles()) {
        EXPECT_TRUE(listed.insert(file->name()).second) << file->name();
    }
    EXPECT_EQ(listed, onDisk);
}

}  // namespace
