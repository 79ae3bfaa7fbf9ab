#include "protocol/wire.h"

#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/wire_format.h>

#include <cassert>
#include <climits>
#include <cstring>
#include <string_view>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "protocol/catalogue.h"

namespace protocol {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using google::protobuf::UnknownField;
using google::protobuf::UnknownFieldSet;

namespace {

// The library reports a few conditions itself (invalid UTF-8 in debug builds, for instance);
// those lines belong in the client's log, not on standard error.
void libraryLog(google::protobuf::LogLevel level, const char* file, int line,
                const std::string& text) {
    switch (level) {
        case google::protobuf::LOGLEVEL_INFO:
            engine::Log::infof("protobuf: {}", text);
            break;
        case google::protobuf::LOGLEVEL_WARNING:
            engine::Log::warningf("protobuf: {}", text);
            break;
        default:
            engine::Log::errorf("protobuf: {} ({}:{})", text, file, line);
            break;
    }
}

void routeLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { google::protobuf::SetLogHandler(&libraryLog); });
}

std::string childPath(const std::string& path, const FieldDescriptor& field) {
    return path.empty() ? field.name() : path + "." + field.name();
}

std::string elementPath(const std::string& path, const FieldDescriptor& field, int index) {
    return childPath(path, field) + "[" + std::to_string(index) + "]";
}

const char* wireTypeName(UnknownField::Type type) {
    switch (type) {
        case UnknownField::TYPE_VARINT:
            return "varint";
        case UnknownField::TYPE_FIXED32:
            return "fixed32";
        case UnknownField::TYPE_FIXED64:
            return "fixed64";
        case UnknownField::TYPE_LENGTH_DELIMITED:
            return "length-delimited";
        case UnknownField::TYPE_GROUP:
            return "group";
    }
    return "unknown";
}

// Why a declared field ended among the unknown fields: the library stores there an enumeration
// value that is no member, and a field whose wire type does not fit the declared type.
std::string describeStray(const std::string& path, const FieldDescriptor& field,
                          const UnknownField& stray) {
    std::string where = fmt::format("field {} ({})", childPath(path, field), field.number());
    if (field.cpp_type() == FieldDescriptor::CPPTYPE_ENUM &&
        stray.type() == UnknownField::TYPE_VARINT) {
        return fmt::format("{} holds {}, no member of {}", where,
                           static_cast<std::int64_t>(stray.varint()),
                           field.enum_type()->full_name());
    }
    std::string declared = field.type_name();
    if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
        declared = field.message_type()->full_name();
    } else if (field.cpp_type() == FieldDescriptor::CPPTYPE_ENUM) {
        declared = field.enum_type()->full_name();
    }
    return fmt::format("{} arrived as {}, which does not fit its type {}", where,
                       wireTypeName(stray.type()), declared);
}

// The first declared field of this message (not of its sub-messages) found among its unknown
// fields, described; empty when there is none.
std::string strayField(const Message& message, const std::string& path) {
    const Reflection* reflection = message.GetReflection();
    const UnknownFieldSet& unknown = reflection->GetUnknownFields(message);
    const Descriptor* type = message.GetDescriptor();
    for (int i = 0; i < unknown.field_count(); ++i) {
        const FieldDescriptor* field = type->FindFieldByNumber(unknown.field(i).number());
        if (field != nullptr) return describeStray(path, *field, unknown.field(i));
    }
    return {};
}

bool isMember(const FieldDescriptor& field, int value) {
    return field.enum_type()->FindValueByNumber(value) != nullptr;
}

bool equalsDefault(const Message& message, const Reflection& reflection,
                   const FieldDescriptor& field) {
    switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return reflection.GetInt32(message, &field) == field.default_value_int32();
        case FieldDescriptor::CPPTYPE_INT64:
            return reflection.GetInt64(message, &field) == field.default_value_int64();
        case FieldDescriptor::CPPTYPE_UINT32:
            return reflection.GetUInt32(message, &field) == field.default_value_uint32();
        case FieldDescriptor::CPPTYPE_UINT64:
            return reflection.GetUInt64(message, &field) == field.default_value_uint64();
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return reflection.GetDouble(message, &field) == field.default_value_double();
        case FieldDescriptor::CPPTYPE_FLOAT:
            return reflection.GetFloat(message, &field) == field.default_value_float();
        case FieldDescriptor::CPPTYPE_BOOL:
            return reflection.GetBool(message, &field) == field.default_value_bool();
        case FieldDescriptor::CPPTYPE_ENUM:
            return reflection.GetEnumValue(message, &field) == field.default_value_enum()->number();
        case FieldDescriptor::CPPTYPE_STRING: {
            std::string scratch;
            return reflection.GetStringReference(message, &field, &scratch) ==
                   field.default_value_string();
        }
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return false;
    }
    return false;
}

void setToDefault(Message& message, const Reflection& reflection, const FieldDescriptor& field) {
    switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            reflection.SetInt32(&message, &field, field.default_value_int32());
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            reflection.SetInt64(&message, &field, field.default_value_int64());
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            reflection.SetUInt32(&message, &field, field.default_value_uint32());
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            reflection.SetUInt64(&message, &field, field.default_value_uint64());
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            reflection.SetDouble(&message, &field, field.default_value_double());
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            reflection.SetFloat(&message, &field, field.default_value_float());
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            reflection.SetBool(&message, &field, field.default_value_bool());
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            reflection.SetEnumValue(&message, &field, field.default_value_enum()->number());
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            reflection.SetString(&message, &field, field.default_value_string());
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            break;
    }
}

// Clears every optional scalar that equals its default (setting a field to its default is the
// same as leaving it alone) and gives every unset required scalar its default so that it is
// written. Present sub-messages stay present, however empty.
void normalise(Message& message) {
    const Descriptor* type = message.GetDescriptor();
    const Reflection* reflection = message.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        const bool isMessage = field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
        if (field->is_repeated()) {
            if (isMessage) {
                const int size = reflection->FieldSize(message, field);
                for (int k = 0; k < size; ++k) {
                    normalise(*reflection->MutableRepeatedMessage(&message, field, k));
                }
            }
            continue;
        }
        const bool present = reflection->HasField(message, field);
        if (isMessage) {
            if (present) normalise(*reflection->MutableMessage(&message, field));
            continue;
        }
        if (field->is_required()) {
            if (!present) setToDefault(message, *reflection, *field);
        } else if (present && equalsDefault(message, *reflection, *field)) {
            reflection->ClearField(&message, field);
        }
    }
}

// One step from a decoded message down to a sub-message: the field, and the element for a
// repeated one (-1 otherwise).
struct PathStep {
    const FieldDescriptor* field;
    int index;
};

// The first declared field among this message's own unknown fields, or null. Most messages
// have no unknown fields at all, which this tells from one look.
const UnknownField* firstStray(const Message& message, const Reflection& reflection,
                               const FieldDescriptor*& field) {
    const UnknownFieldSet& unknown = reflection.GetUnknownFields(message);
    if (unknown.empty()) return nullptr;
    const Descriptor* type = message.GetDescriptor();
    for (int i = 0; i < unknown.field_count(); ++i) {
        field = type->FindFieldByNumber(unknown.field(i).number());
        if (field != nullptr) return &unknown.field(i);
    }
    return nullptr;
}

// What the decode walk needs of a message type, found once per type and thread: the
// reflection and default instance of its generated class and its message-typed fields, with
// the plans of their types (looked up on first use, so recursive types need no care).
struct TypePlan {
    struct Child {
        const FieldDescriptor* field;
        bool repeated;
        mutable const TypePlan* plan = nullptr;
    };
    // How a declared field may arrive: its wire type, whether it may also come packed, and
    // its enumeration (values outside it end among the unknown fields).
    struct Wire {
        const FieldDescriptor* field = nullptr;
        int wireType = 0;
        bool packable = false;
        const google::protobuf::EnumDescriptor* enumType = nullptr;
        mutable const TypePlan* plan = nullptr;
        // Encoding: a singular optional scalar is left out when it holds its default; a required
        // scalar must be written even when unset.
        bool optionalScalar = false;
        bool requiredScalar = false;
        bool isMessage = false;
        // The default as the library writes it: the number of a varint or fixed field, the
        // value of a floating-point one (compared as values: -0.0 equals 0.0), or the text.
        enum class Default { Number, Float, Double, Text } defaultKind = Default::Number;
        uint64_t defaultNumber = 0;
        double defaultValue = 0;
        const std::string* defaultText = nullptr;
    };
    const Reflection* reflection = nullptr;
    int requiredScalars = 0;
    const Message* defaultInstance = nullptr;
    std::vector<Child> children;
    // Declared fields by number (null where none); numbers beyond it are looked up.
    std::vector<const Wire*> byNumber;
    // What the encode scan does with a field by the tag it is written under (number and
    // declared wire type), held beside the tag so that the usual field costs one look: keep its
    // bytes, drop it when it holds its number default, or scan it as a sub-message. Any other
    // tag (and enumerations, texts, floating point and required fields) takes the general path.
    struct TagAction {
        enum Kind : uint8_t { General, Keep, OptionalNumber, SubMessage } kind = General;
        uint64_t defaultNumber = 0;
        const Wire* wire = nullptr;
    };
    std::vector<TagAction> byTag;
    std::vector<Wire> wires;
    const Descriptor* type = nullptr;

    const Wire* wireFor(uint64_t number) const;

    // Whether the encode scan may keep a sub-message of this type as the library wrote it when
    // its bytes hold no zero byte: every default the scan would drop is written with one (a
    // number or floating-point 0, an empty text), and the type has nothing else the scan
    // checks or changes (enumerations, required fields, groups, other defaults), nor has any
    // type below it. Recursive types are not.
    enum class ZeroSkip : uint8_t { Unknown, Working, Yes, No };
    mutable ZeroSkip zeroSkip = ZeroSkip::Unknown;
};

// The default of a singular optional scalar as the library writes it (zigzag for the signed
// varints, the bits for fixed widths, sign-extended for 32-bit integers and enumerations).
void setWrittenDefault(TypePlan::Wire& wire) {
    using Default = TypePlan::Wire::Default;
    const FieldDescriptor& field = *wire.field;
    switch (field.type()) {
        case FieldDescriptor::TYPE_INT32:
        case FieldDescriptor::TYPE_SFIXED32:
            wire.defaultNumber = static_cast<uint64_t>(static_cast<int64_t>(field.default_value_int32()));
            if (field.type() == FieldDescriptor::TYPE_SFIXED32) wire.defaultNumber &= 0xFFFFFFFFu;
            break;
        case FieldDescriptor::TYPE_ENUM:
            wire.defaultNumber =
                static_cast<uint64_t>(static_cast<int64_t>(field.default_value_enum()->number()));
            break;
        case FieldDescriptor::TYPE_INT64:
        case FieldDescriptor::TYPE_SFIXED64:
            wire.defaultNumber = static_cast<uint64_t>(field.default_value_int64());
            break;
        case FieldDescriptor::TYPE_UINT32:
        case FieldDescriptor::TYPE_FIXED32:
            wire.defaultNumber = field.default_value_uint32();
            break;
        case FieldDescriptor::TYPE_UINT64:
        case FieldDescriptor::TYPE_FIXED64:
            wire.defaultNumber = field.default_value_uint64();
            break;
        case FieldDescriptor::TYPE_BOOL:
            wire.defaultNumber = field.default_value_bool() ? 1 : 0;
            break;
        case FieldDescriptor::TYPE_SINT32: {
            const int32_t value = field.default_value_int32();
            wire.defaultNumber = static_cast<uint32_t>((static_cast<uint32_t>(value) << 1) ^
                                                       static_cast<uint32_t>(value >> 31));
            break;
        }
        case FieldDescriptor::TYPE_SINT64: {
            const int64_t value = field.default_value_int64();
            wire.defaultNumber =
                (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
            break;
        }
        case FieldDescriptor::TYPE_FLOAT:
            wire.defaultKind = Default::Float;
            wire.defaultValue = field.default_value_float();
            break;
        case FieldDescriptor::TYPE_DOUBLE:
            wire.defaultKind = Default::Double;
            wire.defaultValue = field.default_value_double();
            break;
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES:
            wire.defaultKind = Default::Text;
            wire.defaultText = &field.default_value_string();
            break;
        default:
            wire.optionalScalar = false;  // nothing else is a scalar
            break;
    }
}

const TypePlan& planFor(const Descriptor* type) {
    thread_local std::unordered_map<const Descriptor*, std::unique_ptr<TypePlan>> plans;
    std::unique_ptr<TypePlan>& slot = plans[type];
    if (slot) return *slot;
    slot = std::make_unique<TypePlan>();
    if (type->file()->pool() == google::protobuf::DescriptorPool::generated_pool()) {
        slot->defaultInstance =
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
        if (slot->defaultInstance) slot->reflection = slot->defaultInstance->GetReflection();
    }
    slot->type = type;
    slot->wires.reserve(static_cast<size_t>(type->field_count()));
    constexpr int kDenseNumbers = 1024;
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            slot->children.push_back({field, field->is_repeated()});
        }
        TypePlan::Wire wire;
        wire.field = field;
        wire.wireType = static_cast<int>(
            google::protobuf::internal::WireFormat::WireTypeForFieldType(field->type()));
        wire.packable = field->is_packable();
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_ENUM) wire.enumType = field->enum_type();
        wire.isMessage = field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
        wire.optionalScalar = !wire.isMessage && !field->is_repeated() && !field->is_required();
        wire.requiredScalar = !wire.isMessage && field->is_required();
        if (wire.requiredScalar) ++slot->requiredScalars;
        if (wire.optionalScalar) setWrittenDefault(wire);
        slot->wires.push_back(wire);
    }
    for (const TypePlan::Wire& wire : slot->wires) {
        const int number = wire.field->number();
        if (number >= kDenseNumbers) continue;
        if (slot->byNumber.size() <= static_cast<size_t>(number)) {
            slot->byNumber.resize(static_cast<size_t>(number) + 1, nullptr);
        }
        slot->byNumber[static_cast<size_t>(number)] = &wire;
        const auto tag = (static_cast<size_t>(number) << 3) | static_cast<size_t>(wire.wireType);
        if (slot->byTag.size() <= tag) slot->byTag.resize(tag + 1);
        TypePlan::TagAction& action = slot->byTag[tag];
        action.wire = &wire;
        if (wire.isMessage) {
            action.kind = TypePlan::TagAction::SubMessage;
        } else if (wire.enumType || wire.requiredScalar) {
            action.kind = TypePlan::TagAction::General;
        } else if (wire.optionalScalar) {
            if (wire.defaultKind == TypePlan::Wire::Default::Number) {
                action.kind = TypePlan::TagAction::OptionalNumber;
                action.defaultNumber = wire.defaultNumber;
            }
        } else if (wire.wireType != 3 && wire.wireType != 4) {
            action.kind = TypePlan::TagAction::Keep;  // a repeated scalar or text
        }
    }
    return *slot;
}

const TypePlan::Wire* TypePlan::wireFor(uint64_t number) const {
    if (number < byNumber.size()) return byNumber[number];
    const FieldDescriptor* field = type->FindFieldByNumber(static_cast<int>(number));
    return field ? &wires[static_cast<size_t>(field->index())] : nullptr;
}

bool zeroSkippable(const TypePlan& plan) {
    using Skip = TypePlan::ZeroSkip;
    if (plan.zeroSkip == Skip::Yes || plan.zeroSkip == Skip::No) return plan.zeroSkip == Skip::Yes;
    if (plan.zeroSkip == Skip::Working) return false;  // a recursive type
    plan.zeroSkip = Skip::Working;
    bool skippable = true;
    for (const TypePlan::Wire& wire : plan.wires) {
        if (wire.enumType || wire.requiredScalar || wire.wireType == 3 || wire.wireType == 4) {
            skippable = false;
        } else if (wire.optionalScalar) {
            using Default = TypePlan::Wire::Default;
            switch (wire.defaultKind) {
                case Default::Number:
                    skippable = wire.defaultNumber == 0;
                    break;
                case Default::Float:
                case Default::Double:
                    // -0.0 holds the default 0.0 too; its low bytes are zero as well.
                    skippable = wire.defaultValue == 0;
                    break;
                case Default::Text:
                    skippable = wire.defaultText->empty();
                    break;
            }
        } else if (wire.isMessage) {
            if (!wire.plan) wire.plan = &planFor(wire.field->message_type());
            skippable = zeroSkippable(*wire.plan);
        }
        if (!skippable) break;
    }
    plan.zeroSkip = skippable ? Skip::Yes : Skip::No;
    return skippable;
}

// Reads a varint; false when the bytes end first or it runs past ten bytes.
bool readVarint(const char*& at, const char* end, uint64_t& value) {
    // Most tags and many values are a single byte.
    if (at < end && static_cast<uint8_t>(*at) < 0x80) {
        value = static_cast<uint8_t>(*at++);
        return true;
    }
    value = 0;
    for (int shift = 0; shift < 70 && at < end; shift += 7) {
        const auto byte = static_cast<uint8_t>(*at++);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

bool isEnumMember(const google::protobuf::EnumDescriptor& type, uint64_t value) {
    return type.FindValueByNumber(static_cast<int>(static_cast<int32_t>(value))) != nullptr;
}

// A first look at bytes that parsed: true when every declared field in them arrives with a
// wire type its declaration takes and every enumeration value is a member, so that no declared
// field can have ended among the unknown fields. Anything else (groups, a misfit, a value
// outside its enumeration, bytes it does not follow) answers false, and the decoded tree is
// walked to find and describe the stray. The look reads the bytes once, without reflection.
bool looksClean(const char* at, const char* end, const TypePlan& plan, int depth) {
    if (depth > 100) return false;
    while (at < end) {
        uint64_t tag = 0;
        if (!readVarint(at, end, tag)) return false;
        const int wireType = static_cast<int>(tag & 7);
        const TypePlan::Wire* wire = plan.wireFor(tag >> 3);
        switch (wireType) {
            case 0: {
                uint64_t value = 0;
                if (!readVarint(at, end, value)) return false;
                if (wire == nullptr) break;
                if (wire->wireType != 0) return false;
                if (wire->enumType && !isEnumMember(*wire->enumType, value)) return false;
                break;
            }
            case 1:
            case 5: {
                const std::ptrdiff_t size = wireType == 1 ? 8 : 4;
                if (end - at < size) return false;
                at += size;
                if (wire != nullptr && wire->wireType != wireType) return false;
                break;
            }
            case 2: {
                uint64_t length = 0;
                if (!readVarint(at, end, length)) return false;
                if (length > static_cast<uint64_t>(end - at)) return false;
                const char* inner = at;
                at += length;
                if (wire == nullptr) break;
                if (wire->wireType == 2) {
                    if (wire->field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) break;
                    if (!wire->plan) wire->plan = &planFor(wire->field->message_type());
                    if (!looksClean(inner, at, *wire->plan, depth + 1)) return false;
                } else if (!wire->packable) {
                    return false;
                } else if (wire->enumType) {
                    while (inner < at) {
                        uint64_t value = 0;
                        if (!readVarint(inner, at, value)) return false;
                        if (!isEnumMember(*wire->enumType, value)) return false;
                    }
                }
                break;
            }
            default:
                return false;
        }
    }
    return at == end;
}

const TypePlan& childPlan(const TypePlan::Child& child) {
    if (!child.plan) child.plan = &planFor(child.field->message_type());
    return *child.plan;
}

// A declared field found among the unknown fields of a decoded tree: the stray, its declared
// field, and the steps from the root to the message that holds it, innermost first.
struct Stray {
    const UnknownField* value = nullptr;
    const FieldDescriptor* field = nullptr;
    std::vector<PathStep> steps;

    std::string describe() const {
        std::string path;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            path = step->index < 0 ? childPath(path, *step->field)
                                   : elementPath(path, *step->field, step->index);
        }
        return describeStray(path, *field, *value);
    }
};

// Walks a decoded tree for a declared field among the unknown fields; true when one is found.
// The walk runs on every decoded body, so it builds nothing on the way down (the path is
// gathered on the way back up from a stray) and asks the descriptors nothing per message. A
// generated tree holds only generated messages, whose reflection the plans know, and an unset
// sub-message of a generated message reads as its type's default instance.
bool findStray(const Message& message, const TypePlan& plan, bool generated, Stray& found) {
    const Reflection* reflection = generated ? plan.reflection : message.GetReflection();
    if ((found.value = firstStray(message, *reflection, found.field)) != nullptr) return true;
    for (const TypePlan::Child& child : plan.children) {
        const FieldDescriptor* field = child.field;
        if (child.repeated) {
            const int size = reflection->FieldSize(message, field);
            if (size == 0) continue;
            const TypePlan& sub = childPlan(child);
            for (int k = 0; k < size; ++k) {
                if (findStray(reflection->GetRepeatedMessage(message, field, k), sub, generated,
                              found)) {
                    found.steps.push_back({field, k});
                    return true;
                }
            }
            continue;
        }
        const TypePlan& sub = childPlan(child);
        const Message* value = nullptr;
        if (generated) {
            value = &reflection->GetMessage(message, field);
            if (value == sub.defaultInstance) continue;
        } else if (reflection->HasField(message, field)) {
            value = &reflection->GetMessage(message, field);
        } else {
            continue;
        }
        if (findStray(*value, sub, generated, found)) {
            found.steps.push_back({field, -1});
            return true;
        }
    }
    return false;
}

// What the walk before encoding found: the message holding a field that cannot be written,
// with the steps from the root gathered on the way back up, and whether some optional scalar
// equals its default (left out of the bytes) or some required scalar is unset (written with
// its default).
struct EncodeCheck {
    const Message* faulty = nullptr;
    // An enumeration value outside its enumeration; null for a declared field found among the
    // unknown fields of the faulty message.
    const FieldDescriptor* field = nullptr;
    int index = -1;
    int value = 0;
    std::vector<PathStep> steps;
    bool dropsDefaults = false;
    bool fillsRequired = false;

    std::string describe() const {
        std::string path;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            path = step->index < 0 ? childPath(path, *step->field)
                                   : elementPath(path, *step->field, step->index);
        }
        if (field == nullptr) return strayField(*faulty, path);
        return fmt::format("field {} ({}) holds {}, no member of {}",
                           index < 0 ? childPath(path, *field) : elementPath(path, *field, index),
                           field->number(), value, field->enum_type()->full_name());
    }
};

// Walks a message tree before encoding; false, with check naming the fault, when the tree
// cannot be encoded. Like the decode walk it asks the descriptors nothing per message and writes a path
// only for a fault: every outgoing message is walked.
bool inspectForEncode(const Message& message, const TypePlan& plan, bool generated,
                      EncodeCheck& check) {
    const Reflection* reflection = generated ? plan.reflection : message.GetReflection();
    // An out-of-range enumeration value set through reflection is kept among the unknown fields
    // under its own number; encoding it would send the value anyway.
    if (!reflection->GetUnknownFields(message).empty() && !strayField(message, {}).empty()) {
        check.faulty = &message;
        return false;
    }
    for (const TypePlan::Wire& wire : plan.wires) {
        const FieldDescriptor* field = wire.field;
        const bool isMessage = field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
        if (field->is_repeated()) {
            if (!isMessage && !wire.enumType) continue;
            const int size = reflection->FieldSize(message, field);
            for (int k = 0; k < size; ++k) {
                if (isMessage) {
                    if (!wire.plan) wire.plan = &planFor(field->message_type());
                    if (!inspectForEncode(reflection->GetRepeatedMessage(message, field, k),
                                          *wire.plan, generated, check)) {
                        check.steps.push_back({field, k});
                        return false;
                    }
                } else if (const int value = reflection->GetRepeatedEnumValue(message, field, k);
                           !isMember(*field, value)) {
                    check.faulty = &message;
                    check.field = field;
                    check.index = k;
                    check.value = value;
                    return false;
                }
            }
            continue;
        }
        const bool present = reflection->HasField(message, field);
        if (isMessage) {
            if (present) {
                if (!wire.plan) wire.plan = &planFor(field->message_type());
                if (!inspectForEncode(reflection->GetMessage(message, field), *wire.plan,
                                      generated, check)) {
                    check.steps.push_back({field, -1});
                    return false;
                }
            }
            continue;
        }
        if (!present) {
            if (field->is_required()) check.fillsRequired = true;
            continue;
        }
        if (wire.enumType) {
            if (const int value = reflection->GetEnumValue(message, field);
                !isMember(*field, value)) {
                check.faulty = &message;
                check.field = field;
                check.value = value;
                return false;
            }
        }
        if (!field->is_required() && equalsDefault(message, *reflection, *field)) {
            check.dropsDefaults = true;
        }
    }
    return true;
}

uint64_t littleEndian(const char* at, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(at[i]);
    return value;
}

// Whether a singular optional scalar, as the library wrote it, holds its default (compared as
// the accessors compare: -0.0 equals 0.0, NaN equals nothing).
bool holdsDefault(const TypePlan::Wire& wire, uint64_t number, const char* bytes,
                  std::size_t length) {
    using Default = TypePlan::Wire::Default;
    switch (wire.defaultKind) {
        case Default::Number:
            return number == wire.defaultNumber;
        case Default::Float: {
            const auto bits = static_cast<uint32_t>(number);
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            return value == static_cast<float>(wire.defaultValue);
        }
        case Default::Double: {
            double value = 0;
            std::memcpy(&value, &number, sizeof value);
            return value == wire.defaultValue;
        }
        case Default::Text:
            return std::string_view(bytes, length) == *wire.defaultText;
    }
    return false;
}

// One look at the library's bytes of an outgoing message, before anything is sent. It checks
// what the rules refuse (a value outside its enumeration, a declared field that does not fit its
// wire type: both come from values kept among the unknown fields) and finds what the rules
// change: optional scalars that hold their default, and unset required scalars. It records the
// edits in byte order: a field left out, or the length of a sub-message that shrank.
struct EncodeScan {
    struct Edit {
        std::size_t from;
        std::size_t to;  // the bytes [from, to) are replaced by...
        bool writesLength;
        uint64_t length;  // ...this length, or by nothing
    };
    bool followed = true;  // false: a fault, a group or bytes it cannot read
    bool dropsDefaults = false;
    bool fillsRequired = false;
    const char* base = nullptr;
    std::vector<Edit> edits;
};

// Reads one field: its tag, and its value as a number or as the span of its bytes.
struct WireField {
    const char* start = nullptr;
    uint64_t tag = 0;
    uint64_t number = 0;
    const char* bytes = nullptr;
    std::size_t length = 0;
};

bool readField(const char*& at, const char* end, WireField& field) {
    field.start = at;
    if (!readVarint(at, end, field.tag)) return false;
    field.bytes = nullptr;
    field.length = 0;
    switch (field.tag & 7) {
        case 0:
            return readVarint(at, end, field.number);
        case 1:
        case 5: {
            const int size = (field.tag & 7) == 1 ? 8 : 4;
            if (end - at < size) return false;
            field.number = littleEndian(at, size);
            at += size;
            return true;
        }
        case 2: {
            uint64_t size = 0;
            if (!readVarint(at, end, size) || size > static_cast<uint64_t>(end - at)) return false;
            field.bytes = at;
            field.length = static_cast<std::size_t>(size);
            at += size;
            return true;
        }
        default:
            return false;  // groups are left to the reflection walk
    }
}

std::size_t varintSize(uint64_t value) {
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

// Scans a message tree; answers the root's length with its defaults left out. The tree is
// walked with a stack of its open sub-messages rather than by recursion (most sub-messages hold
// two or three fields, and a call for each cost more than their fields), and the message being
// read is held in locals, saved to the stack only while a sub-message of it is read.
uint64_t scanForEncode(const char* at, const char* end, const TypePlan& rootPlan, EncodeScan& scan) {
    constexpr int kMaxDepth = 100;
    // A message whose sub-message is being read: its own state, and the field that holds the
    // sub-message with where the sub-message's edits begin.
    struct Open {
        const char* end;
        const TypePlan* plan;
        uint64_t kept;
        int requiredSeen;
        const char* fieldStart;
        uint64_t tag;
        const char* bytes;
        uint64_t length;
        std::size_t slot;
    };
    Open stack[kMaxDepth + 1];
    int depth = 0;
    const char* limit = end;
    const TypePlan* plan = &rootPlan;
    const TypePlan::TagAction* actions = plan->byTag.data();
    std::size_t actionCount = plan->byTag.size();
    uint64_t kept = 0;
    int requiredSeen = 0;
    const auto fail = [&scan] {
        scan.followed = false;
        return uint64_t{0};
    };
    WireField value;
    for (;;) {
        if (at >= limit) {
            // The message ends: its length goes to the field that holds it.
            if (requiredSeen < plan->requiredScalars) scan.fillsRequired = true;
            if (depth == 0) return kept;
            const Open& parent = stack[--depth];
            const uint64_t inner = kept;
            if (inner != parent.length) {
                // The length's edit goes before the edits inside the sub-message (byte order);
                // it is needed only when the sub-message shrank, which is rare.
                const auto lengthAt = static_cast<std::size_t>(parent.fieldStart - scan.base) +
                                      varintSize(parent.tag);
                scan.edits.insert(scan.edits.begin() + static_cast<std::ptrdiff_t>(parent.slot),
                                  {lengthAt, static_cast<std::size_t>(parent.bytes - scan.base),
                                   true, inner});
            }
            limit = parent.end;
            plan = parent.plan;
            actions = plan->byTag.data();
            actionCount = plan->byTag.size();
            kept = parent.kept + varintSize(parent.tag) + varintSize(inner) + inner;
            requiredSeen = parent.requiredSeen;
            continue;
        }
        if (!readField(at, limit, value)) return fail();
        const auto whole = static_cast<uint64_t>(at - value.start);
        const TypePlan::Wire* subMessage = nullptr;
        if (value.tag < actionCount) {
            const TypePlan::TagAction& action = actions[value.tag];
            switch (action.kind) {
                case TypePlan::TagAction::Keep:
                    kept += whole;
                    continue;
                case TypePlan::TagAction::OptionalNumber:
                    if (value.number == action.defaultNumber) {
                        scan.dropsDefaults = true;
                        scan.edits.push_back({static_cast<std::size_t>(value.start - scan.base),
                                              static_cast<std::size_t>(at - scan.base), false,
                                              0});
                    } else {
                        kept += whole;
                    }
                    continue;
                case TypePlan::TagAction::SubMessage:
                    subMessage = action.wire;
                    break;
                case TypePlan::TagAction::General:
                    break;
            }
        }
        if (subMessage == nullptr) {
            const int wireType = static_cast<int>(value.tag & 7);
            const TypePlan::Wire* wire = plan->wireFor(value.tag >> 3);
            if (wire == nullptr) {
                kept += whole;
                continue;
            }
            if (wireType != wire->wireType) {
                // Only a packed list may arrive in another form; anything else is a stray.
                if (!(wireType == 2 && wire->packable)) return fail();
                if (wire->enumType) {
                    const char* inner = value.bytes;
                    const char* innerEnd = value.bytes + value.length;
                    while (inner < innerEnd) {
                        uint64_t member = 0;
                        if (!readVarint(inner, innerEnd, member) ||
                            !isEnumMember(*wire->enumType, member)) {
                            return fail();
                        }
                    }
                }
                kept += whole;
                continue;
            }
            if (!wire->isMessage) {
                if (wire->enumType && !isEnumMember(*wire->enumType, value.number)) {
                    return fail();
                }
                if (wire->requiredScalar) ++requiredSeen;
                if (wire->optionalScalar &&
                    holdsDefault(*wire, value.number, value.bytes, value.length)) {
                    scan.dropsDefaults = true;
                    scan.edits.push_back({static_cast<std::size_t>(value.start - scan.base),
                                          static_cast<std::size_t>(at - scan.base), false, 0});
                    continue;
                }
                kept += whole;
                continue;
            }
            subMessage = wire;
        }
        // A sub-message: kept as it is when nothing in it can change, else its fields are read
        // next, up to its end.
        if (!subMessage->plan) subMessage->plan = &planFor(subMessage->field->message_type());
        if (zeroSkippable(*subMessage->plan) &&
            std::memchr(value.bytes, 0, value.length) == nullptr) {
            kept += whole;
            continue;
        }
        if (depth == kMaxDepth) return fail();
        stack[depth++] = Open{limit,       plan,      kept,         requiredSeen,
                              value.start, value.tag, value.bytes, value.length,
                              scan.edits.size()};
        limit = value.bytes + value.length;
        plan = subMessage->plan;
        actions = plan->byTag.data();
        actionCount = plan->byTag.size();
        kept = 0;
        requiredSeen = 0;
        at = value.bytes;
    }
}

// Makes the scan's edits in the scanned bytes themselves: what the library writes for the
// message with those fields cleared (fields keep their order, only lengths change). Every edit
// leaves out bytes or writes a length no longer than the one it replaces, so the bytes move
// towards the front only.
void applyEdits(std::string& bytes, const EncodeScan& scan) {
    char* const data = bytes.data();
    std::size_t written = 0;
    std::size_t copied = 0;
    for (const EncodeScan::Edit& edit : scan.edits) {
        std::memmove(data + written, data + copied, edit.from - copied);
        written += edit.from - copied;
        if (edit.writesLength) {
            uint64_t value = edit.length;
            while (value >= 0x80) {
                data[written++] = static_cast<char>((value & 0x7F) | 0x80);
                value >>= 7;
            }
            data[written++] = static_cast<char>(value);
        }
        copied = edit.to;
    }
    std::memmove(data + written, data + copied, bytes.size() - copied);
    bytes.resize(written + bytes.size() - copied);
}

// A copy of the message with its defaults cleared and its required scalars filled, encoded.
bool encodeNormalisedCopy(const Message& message, std::string& bytes) {
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    normalise(*copy);
    return copy->SerializePartialToString(&bytes);
}

std::string named(const Subject& subject, const Message& message) {
    std::string what = subject.describe();
    if (what.empty()) return message.GetDescriptor()->full_name();
    return what + " as " + message.GetDescriptor()->full_name();
}

}  // namespace

Subject::Subject(int messageId) : m_id(static_cast<MessageId>(messageId)) {
    assert(messageId >= 0 && messageId <= 0xFFFF && "message ids are 16-bit");
}

std::string Subject::describe() const {
    if (m_id) return describeId(*m_id);
    return std::string(m_label);
}

std::optional<std::string> encode(const Message& message, Subject subject) {
    routeLibraryLog();
    const TypePlan& plan = planFor(message.GetDescriptor());
    std::string bytes;
    if (!message.SerializePartialToString(&bytes)) {
        engine::Log::errorf("protocol: cannot encode {}: the message is too large",
                            named(subject, message));
        return std::nullopt;
    }
    // The common case reads the library's bytes only; the reflection walk runs when those
    // bytes hold something to describe or that the scan does not follow.
    EncodeScan scan;
    scan.base = bytes.data();
    scanForEncode(bytes.data(), bytes.data() + bytes.size(), plan, scan);
    if (!scan.followed) {
        EncodeCheck check;
        if (!inspectForEncode(message, plan, message.GetReflection() == plan.reflection, check)) {
            engine::Log::errorf("protocol: cannot encode {}: {}; nothing encoded",
                                named(subject, message), check.describe());
            return std::nullopt;
        }
        scan.fillsRequired = check.fillsRequired || check.dropsDefaults;
    }
    if (scan.fillsRequired) {
        if (!encodeNormalisedCopy(message, bytes)) {
            engine::Log::errorf("protocol: cannot encode {}: the message is too large",
                                named(subject, message));
            return std::nullopt;
        }
    } else if (scan.dropsDefaults) {
        applyEdits(bytes, scan);
    }
    return bytes;
}

std::optional<std::string> encode(const Message* message, Subject subject) {
    if (message == nullptr) return std::string();
    return encode(*message, subject);
}

namespace detail {

bool decodeFresh(Message& fresh, std::string_view bytes, const Subject& subject) {
    routeLibraryLog();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !fresh.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        engine::Log::errorf("protocol: cannot decode {}: the body of {} bytes is malformed",
                            named(subject, fresh), bytes.size());
        fresh.Clear();
        return false;
    }
    const TypePlan& plan = planFor(fresh.GetDescriptor());
    Stray stray;
    if (!looksClean(bytes.data(), bytes.data() + bytes.size(), plan, 0) &&
        findStray(fresh, plan, fresh.GetReflection() == plan.reflection, stray)) {
        engine::Log::errorf("protocol: cannot decode {}: {}", named(subject, fresh),
                            stray.describe());
        fresh.Clear();
        return false;
    }
    return true;
}

}  // namespace detail

bool decodeInto(Message& target, std::string_view bytes, Subject subject) {
    std::unique_ptr<Message> fresh(target.New());
    if (!detail::decodeFresh(*fresh, bytes, subject)) return false;
    target.GetReflection()->Swap(&target, fresh.get());
    return true;
}

std::shared_ptr<Message> decode(const Descriptor& type, std::string_view bytes, Subject subject) {
    const Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(&type);
    assert(prototype != nullptr && "decode needs a generated type");
    std::shared_ptr<Message> message(prototype->New());
    if (!detail::decodeFresh(*message, bytes, subject)) return nullptr;
    return message;
}

}  // namespace protocol
