// Which class the body of a frame is decoded into, per message id, and the handler that receives
// the decoded object. The network client keeps one for the replies and notices it handles; the
// first registration of an id wins and later ones are ignored.
#pragma once

#include <google/protobuf/message.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "protocol/message_id.h"
#include "protocol/wire.h"

namespace protocol {

enum class DispatchResult {
    Handled,       // decoded and handed to the handler (or registered without one)
    Unregistered,  // no class is registered for the id
    Malformed,     // the body did not decode; no handler ran
};

class MessageRegistry {
public:
    template <typename T>
    using Handler = std::function<void(MessageId, std::shared_ptr<T>)>;

    // Registers T as the body class of id, with a handler that may be empty. Refused (false)
    // when the id is taken, and, with an error line, when the schema gives the id another body
    // class.
    template <typename T>
    bool add(MessageId id, Handler<T> handler = {}) {
        Entry entry;
        entry.type = T::descriptor();
        entry.decode = [](std::string_view body, MessageId frameId) {
            return std::shared_ptr<google::protobuf::Message>(decode<T>(body, frameId));
        };
        if (handler) {
            entry.handle = [handler = std::move(handler)](
                               MessageId frameId, std::shared_ptr<google::protobuf::Message> m) {
                handler(frameId, std::static_pointer_cast<T>(std::move(m)));
            };
        }
        return insert(id, std::move(entry));
    }

    bool contains(MessageId id) const { return m_entries.count(id) != 0; }
    // The class registered for id; null when none is.
    const google::protobuf::Descriptor* bodyType(MessageId id) const;
    std::size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

    // A new object of the class registered for id, decoded from body; null when the id has no
    // registration or the body does not decode (logged).
    std::shared_ptr<google::protobuf::Message> decodeBody(MessageId id,
                                                          std::string_view body) const;

    // Decodes body and, when that succeeds, calls the id's handler with the object.
    DispatchResult dispatch(MessageId id, std::string_view body) const;

private:
    struct Entry {
        const google::protobuf::Descriptor* type = nullptr;
        std::function<std::shared_ptr<google::protobuf::Message>(std::string_view, MessageId)>
            decode;
        std::function<void(MessageId, std::shared_ptr<google::protobuf::Message>)> handle;
    };

    bool insert(MessageId id, Entry entry);

    std::unordered_map<MessageId, Entry> m_entries;
};

}  // namespace protocol
