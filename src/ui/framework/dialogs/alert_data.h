// The request for an alert: texts, buttons, the body's look, the template, what to do when an
// alert is already open, and the callbacks of its answers. Setters return the request so calls
// chain; callbacks that carry an argument are stored bound to it.
#pragma once

#include "core/callback.h"
#include "engine/math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class ExternBaseWnd;

class AlertData {
public:
    // As the callers spell them: wait in the queue, or be dropped while another alert is open.
    enum class AlertMode : int32_t { quene = 0, none = 1 };
    // Fills and shows an alert dialog's extra window for the request (null when the dialog's
    // template has none).
    using CreateDelegate = std::function<void(ExternBaseWnd* externWnd, AlertData& data)>;

    AlertData(std::string title_, std::string content_, bool containsCancel_)
        : title(std::move(title_)), content(std::move(content_)), containsCancel(containsCancel_) {}

    std::string title;
    std::string content;
    std::string tips;
    std::optional<std::string> labelOK;
    std::optional<std::string> labelCancel;
    bool containsCancel = false;
    bool focusOK = false;
    bool handleBackKey = true;
    int contentSize = 24;
    engine::Color contentColor{35.0f / 255.0f, 0, 0, 1};
    std::optional<std::string> alertPerfab;  // the callers' spelling; none: "panels/AlertCommon"
    AlertMode alertMode = AlertMode::quene;
    std::shared_ptr<core::CallBackDelegateBase> okHandler;
    std::shared_ptr<core::CallBackDelegateBase> cancelHandler;
    std::shared_ptr<core::CallBackDelegateBase> closeHandler;
    CreateDelegate initHandle;

    AlertData& setContentColor(engine::Color color) {
        contentColor = color;
        return *this;
    }
    AlertData& setInitHandler(CreateDelegate handler) {
        initHandle = std::move(handler);
        return *this;
    }
    template <typename T>
    AlertData& setOKHandler(std::function<void(T)> callback, T argument) {
        okHandler = bind(std::move(callback), std::move(argument));
        return *this;
    }
    template <typename T>
    AlertData& setCancelHandler(std::function<void(T)> callback, T argument) {
        cancelHandler = bind(std::move(callback), std::move(argument));
        return *this;
    }
    template <typename T>
    AlertData& setCloseHandler(std::function<void(T)> callback, T argument) {
        closeHandler = bind(std::move(callback), std::move(argument));
        return *this;
    }

private:
    template <typename T>
    static std::shared_ptr<core::CallBackDelegateBase> bind(std::function<void(T)> callback,
                                                            T argument) {
        return std::make_shared<core::CallBackDelegate<T>>(std::move(callback),
                                                           std::move(argument));
    }
};

}  // namespace ui
