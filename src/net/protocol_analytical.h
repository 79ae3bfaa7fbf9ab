// The decoders of received frames: one per registered message id, each turning a frame's body
// into the id's message class and handing it to the registered handler. Frames of ids without a
// registration go to NoneAnalytical, which only logs them.
#pragma once

#include <google/protobuf/message.h>

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "protocol/message_id.h"
#include "protocol/wire.h"

namespace net {

class ProtocolAnalytical {
public:
    // The raw form's handler: the frame's id and its undecoded body.
    using MsgCallBack = std::function<void(protocol::MessageId, std::string_view)>;

    explicit ProtocolAnalytical(protocol::MessageId id, MsgCallBack callBack = {})
        : protocolId(id), callBack(std::move(callBack)) {}
    virtual ~ProtocolAnalytical() = default;
    ProtocolAnalytical(const ProtocolAnalytical&) = delete;
    ProtocolAnalytical& operator=(const ProtocolAnalytical&) = delete;

    virtual protocol::MessageId GetProtocolId() const { return protocolId; }
    // Decodes the body and runs the handler before it returns. False, with an error line naming
    // the id, when the body does not decode; the handler then does not run.
    virtual bool AnalyzingContext(std::string_view body) const {
        if (callBack) callBack(protocolId, body);
        return true;
    }
    // The class the body decodes into; null for the raw and the unregistered forms.
    virtual const google::protobuf::Descriptor* bodyType() const { return nullptr; }
    // False for a form that only consumes its frames because no subsystem handles the id.
    virtual bool handled() const { return true; }

protected:
    protocol::MessageId protocolId;

private:
    MsgCallBack callBack;
};

// The typed form that the registration table uses.
template <typename T>
class ProtocolAnalyticalWithT : public ProtocolAnalytical {
public:
    using MsgCallBackWithT = std::function<void(protocol::MessageId, std::shared_ptr<T>)>;

    ProtocolAnalyticalWithT(protocol::MessageId id, MsgCallBackWithT callback)
        : ProtocolAnalytical(id), callback(std::move(callback)) {}

    bool AnalyzingContext(std::string_view body) const override {
        // An empty body gives a message holding only defaults.
        std::shared_ptr<T> message = protocol::decode<T>(body, protocolId);
        if (!message) return false;
        if (callback) callback(protocolId, std::move(message));
        return true;
    }
    const google::protobuf::Descriptor* bodyType() const override { return T::descriptor(); }

private:
    MsgCallBackWithT callback;
};

// A typed form for a class known only by its descriptor: the handler receives the message
// through its base class. Used where the handling subsystem is not present.
class ProtocolAnalyticalByDescriptor : public ProtocolAnalytical {
public:
    using Handler =
        std::function<void(protocol::MessageId, std::shared_ptr<google::protobuf::Message>)>;

    ProtocolAnalyticalByDescriptor(protocol::MessageId id, const google::protobuf::Descriptor& type,
                                   Handler handler)
        : ProtocolAnalytical(id), m_type(&type), m_handler(std::move(handler)) {}

    bool AnalyzingContext(std::string_view body) const override {
        std::shared_ptr<google::protobuf::Message> message =
            protocol::decode(*m_type, body, protocolId);
        if (!message) return false;
        if (m_handler) m_handler(protocolId, std::move(message));
        return true;
    }
    const google::protobuf::Descriptor* bodyType() const override { return m_type; }

private:
    const google::protobuf::Descriptor* m_type;
    Handler m_handler;
};

// What a frame without a registration meets: it is consumed and logged.
class NoneAnalytical : public ProtocolAnalytical {
public:
    explicit NoneAnalytical(protocol::MessageId id) : ProtocolAnalytical(id) {}
    protocol::MessageId GetProtocolId() const override { return 0; }
    bool AnalyzingContext(std::string_view body) const override;
};

// The registration table: message id to its decoder.
using ProtocolAnalyticals =
    std::unordered_map<protocol::MessageId, std::unique_ptr<ProtocolAnalytical>>;

}  // namespace net
