// The game's door to the Android side of the phone: objects made from class names, class
// handles with static methods and fields, calls by method name with texts and integers, and the
// answers, which come back as named messages with one text for a scene object and are delivered
// on the main thread in a later frame, never inside the call that caused them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace platform {

// One argument of a call: a text, a 32-bit or a 64-bit integer.
using JavaArg = std::variant<std::string, int32_t, int64_t>;
using JavaArgs = std::vector<JavaArg>;

// An error raised by the Android side (a missing class or method, a failing call).
class AndroidException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AndroidSide;

// A handle to an object or a class of the Android side. Calls go through the side that made it.
class AndroidObject {
public:
    AndroidObject(AndroidSide& side, std::string className, bool isClass, int id)
        : m_side(&side), m_className(std::move(className)), m_isClass(isClass), m_id(id) {}

    const std::string& className() const { return m_className; }
    bool isClass() const { return m_isClass; }
    int id() const { return m_id; }

    // A call whose result the game does not use.
    void call(std::string_view method, JavaArgs args = {}) const;
    // A call that returns a text (the empty text when the method gave none).
    std::string callText(std::string_view method, JavaArgs args = {}) const;
    // Static methods of a class handle.
    void callStatic(std::string_view method, JavaArgs args = {}) const {
        call(method, std::move(args));
    }
    std::string callStaticText(std::string_view method, JavaArgs args = {}) const {
        return callText(method, std::move(args));
    }

private:
    AndroidSide* m_side;
    std::string m_className;
    bool m_isClass;
    int m_id;
};

using AndroidObjectPtr = std::shared_ptr<AndroidObject>;

// What an implementation of the Android side offers. Each operation may raise AndroidException.
class AndroidSide {
public:
    virtual ~AndroidSide() = default;
    virtual AndroidObjectPtr createObject(std::string_view className, JavaArgs constructorArgs) = 0;
    virtual AndroidObjectPtr findClass(std::string_view className) = 0;
    // The object held in a static field of a class.
    virtual AndroidObjectPtr getStaticObject(std::string_view className,
                                             std::string_view field) = 0;
    // Runs a method; the returned text, when the method returns one.
    virtual std::optional<std::string> invoke(const AndroidObject& target, std::string_view method,
                                              const JavaArgs& args) = 0;
};

// The side of a device without any of the game's Android classes: every creation fails.
class AbsentAndroidSide : public AndroidSide {
public:
    AndroidObjectPtr createObject(std::string_view className, JavaArgs constructorArgs) override;
    AndroidObjectPtr findClass(std::string_view className) override;
    AndroidObjectPtr getStaticObject(std::string_view className, std::string_view field) override;
    std::optional<std::string> invoke(const AndroidObject& target, std::string_view method,
                                      const JavaArgs& args) override;
};

// An answer of the Android side: the scene object it names, the operation, the one text.
struct AndroidAnswer {
    std::string target;
    std::string method;
    std::string text;
};

// The queue of answers. Posting only queues; the pump component hands every answer queued
// before the frame began to the components of the named object (as a named message whose
// argument is the text), in posting order. Answers posted while answers are delivered wait for
// the next frame.
class AndroidMessages {
public:
    // Queues an answer and makes sure the pump exists in the current world.
    static void post(AndroidAnswer answer);
    // Delivers the answers queued so far (the pump calls it once per frame).
    static void deliverPending();
    static size_t pendingCount();
    // Drops the queued answers (tests).
    static void clear();
};

}  // namespace platform
