#include "platform/android_side.h"

#include <fmt/format.h>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/platform_services.h"

namespace platform {

void AndroidObject::call(std::string_view method, JavaArgs args) const {
    m_side->invoke(*this, method, args);
}

std::string AndroidObject::callText(std::string_view method, JavaArgs args) const {
    return m_side->invoke(*this, method, args).value_or(std::string());
}

AndroidObjectPtr AbsentAndroidSide::createObject(std::string_view className, JavaArgs) {
    throw AndroidException(fmt::format("java.lang.ClassNotFoundException: {}", className));
}

AndroidObjectPtr AbsentAndroidSide::findClass(std::string_view className) {
    throw AndroidException(fmt::format("java.lang.ClassNotFoundException: {}", className));
}

AndroidObjectPtr AbsentAndroidSide::getStaticObject(std::string_view className, std::string_view) {
    throw AndroidException(fmt::format("java.lang.ClassNotFoundException: {}", className));
}

std::optional<std::string> AbsentAndroidSide::invoke(const AndroidObject& target,
                                                     std::string_view method, const JavaArgs&) {
    throw AndroidException(
        fmt::format("java.lang.NoSuchMethodError: {}.{}", target.className(), method));
}

namespace {

// Delivers the queued answers once per frame, in the Update phase.
class AndroidMessagePump : public engine::Behaviour {
public:
    void update() override { AndroidMessages::deliverPending(); }
};

constexpr const char* kPumpName = "AndroidMessages";

}  // namespace

void AndroidMessages::post(AndroidAnswer answer) {
    PlatformServices& services = platformServices();
    services.answers.push_back(std::move(answer));
    if (!services.pump) {
        engine::GameObject* host = engine::GameObject::create(kPumpName);
        engine::dontDestroyOnLoad(host);
        host->addComponent<AndroidMessagePump>();
        services.pump = host;
    }
}

void AndroidMessages::deliverPending() {
    // Only what was queued before this delivery began: answers to calls made by a handler
    // arrive in a later frame.
    std::deque<AndroidAnswer> batch;
    batch.swap(platformServices().answers);
    for (AndroidAnswer& answer : batch) {
        engine::GameObject* target = engine::GameObject::find(answer.target);
        if (!target) {
            engine::Log::warningf("answer '{}' for '{}': no such object", answer.method,
                                  answer.target);
            continue;
        }
        if (engine::deliver(*target, engine::Message::named(answer.method, answer.text)) == 0) {
            engine::Log::warningf("answer '{}' for '{}': no receiver", answer.method,
                                  answer.target);
        }
    }
}

size_t AndroidMessages::pendingCount() {
    return platformServices().answers.size();
}

void AndroidMessages::clear() {
    platformServices().answers.clear();
}

}  // namespace platform
