#include "protocol/registry.h"

#include "engine/log.h"
#include "protocol/catalogue.h"
#include "protocol/id_table.h"

namespace protocol {

namespace {

// Whether the schema allows this class as the body of a frame with this id arriving here. An id
// that no schema names (or that names no body) is the caller's own business.
bool schemaAllows(MessageId id, const google::protobuf::Descriptor* type) {
    bool named = false;
    for (const IdEntry& entry : idEntries(id)) {
        if (entry.body == nullptr) continue;
        named = true;
        if (type->full_name() == entry.body) return true;
    }
    return !named;
}

}  // namespace

bool MessageRegistry::insert(MessageId id, Entry entry) {
    if (!schemaAllows(id, entry.type)) {
        engine::Log::errorf("protocol: {} does not carry {}; registration refused", describeId(id),
                            entry.type->full_name());
        return false;
    }
    auto [it, added] = m_entries.emplace(id, std::move(entry));
    if (!added) {
        engine::Log::debugf(
            "protocol: {} is registered already (as {}); later registration ignored",
            describeId(id), it->second.type->full_name());
    }
    return added;
}

const google::protobuf::Descriptor* MessageRegistry::bodyType(MessageId id) const {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.type;
}

std::shared_ptr<google::protobuf::Message> MessageRegistry::decodeBody(
    MessageId id, std::string_view body) const {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) return nullptr;
    return it->second.decode(body, id);
}

DispatchResult MessageRegistry::dispatch(MessageId id, std::string_view body) const {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) return DispatchResult::Unregistered;
    std::shared_ptr<google::protobuf::Message> message = it->second.decode(body, id);
    if (!message) return DispatchResult::Malformed;
    // A copy, so that a handler may change the registry (even clear it) while it runs.
    auto handle = it->second.handle;
    if (handle) handle(id, std::move(message));
    return DispatchResult::Handled;
}

}  // namespace protocol
