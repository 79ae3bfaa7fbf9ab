// A desktop stand-in of the Android side: the SDK bridge object and the game's plug-ins with
// their method names, argument orders and answer messages. Every call is recorded; every answer
// is queued and arrives in a later frame. How it answers (the account and token, payment and
// share results, voice record ids, versions and paths) comes from a settings file in the data
// folder and from scripting by tests.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/android_side.h"

namespace platform {

// One recorded call: the class, the method and its arguments.
struct AndroidCall {
    std::string className;
    std::string method;
    JavaArgs args;
    // The argument as text ("" when out of range; integers written in decimal).
    std::string text(size_t index) const;
};

// A payment the stand-in's store took: what the store would report to the game server.
struct PaidOrder {
    std::string customInfo;  // "server:android:user:product"
    std::string productId;
    std::string amount;      // in minor units, as handed to the SDK
};

class DesktopAndroidSide : public AndroidSide {
public:
    static constexpr const char* kSettingsFile = "android_standin.txt";

    // What a responder does with a call: the text it returns and the answers it queues.
    struct Reply {
        std::optional<std::string> returned;
        std::vector<AndroidAnswer> answers;
    };
    using Responder = std::function<Reply(const AndroidCall&)>;

    // Answers as the happy path; the data folder is the storage root.
    DesktopAndroidSide();

    // Makes a stand-in from the data folder's settings file and installs it as the Android side
    // (the desktop executable's start-up).
    static std::shared_ptr<DesktopAndroidSide> install();

    // Reads `android_standin.txt` from the data folder when it exists (key = value lines).
    void loadSettings();
    // A value the default responders use; see the settings file for the keys.
    void set(const std::string& key, std::string value) { m_values[key] = std::move(value); }
    const std::string& value(const std::string& key) const;

    // A class that cannot be made (its creation raises an error).
    void setMissing(const std::string& className, bool missing = true);
    // Replaces the responder of one method of one class.
    void respond(const std::string& className, const std::string& method, Responder responder);
    // Queues an answer nobody asked for (it arrives in a later frame).
    void inject(AndroidAnswer answer);

    const std::vector<AndroidCall>& calls() const { return m_calls; }
    std::vector<AndroidCall> callsTo(const std::string& method) const;
    void clearCalls() { m_calls.clear(); }
    // The payments answered with code 1, in order: the store's own record, which a test
    // server checks a charge against before it credits anything.
    const std::vector<PaidOrder>& paidOrders() const { return m_paid; }

    AndroidObjectPtr createObject(std::string_view className, JavaArgs constructorArgs) override;
    AndroidObjectPtr findClass(std::string_view className) override;
    AndroidObjectPtr getStaticObject(std::string_view className, std::string_view field) override;
    std::optional<std::string> invoke(const AndroidObject& target, std::string_view method,
                                      const JavaArgs& args) override;

private:
    void installDefaults();
    // Keeps the paid order and appends it to the store file when the settings name one.
    void recordPaid(PaidOrder order);
    AndroidObjectPtr make(std::string_view className, bool isClass);

    std::map<std::string, std::string> m_values;
    std::set<std::string, std::less<>> m_missing;
    std::map<std::pair<std::string, std::string>, Responder> m_responders;
    std::vector<AndroidCall> m_calls;
    std::vector<PaidOrder> m_paid;
    std::string m_voiceReceiver;
    int m_nextId = 1;
};

}  // namespace platform
