// Callbacks handed from one part of the client to another: the plain no-argument callback and
// a callback bound to one parameter that its holder fires without knowing the parameter's type
// (the OK, Cancel and close actions of alerts).
#pragma once

#include <functional>
#include <utility>

namespace core {

using FCallBack = std::function<void()>;

class CallBackDelegateBase {
public:
    virtual ~CallBackDelegateBase() = default;
    // Throws std::logic_error("you must override this method") in the base.
    virtual void notify();
};

template <typename T>
class CallBackDelegate : public CallBackDelegateBase {
public:
    using Callback = std::function<void(T)>;

    CallBackDelegate(Callback callback, T param)
        : mCallback(std::move(callback)), mParam(std::move(param)) {}

    // Calls the callback with the bound parameter; nothing when no callback was bound.
    void notify() override {
        if (mCallback) mCallback(mParam);
    }

    const T& param() const { return mParam; }

private:
    Callback mCallback;
    T mParam;
};

}  // namespace core
