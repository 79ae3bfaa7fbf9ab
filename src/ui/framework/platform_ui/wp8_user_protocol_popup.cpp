/*
 * Shows the user agreement and reports the player's answer once through the callback taken from
 * the bundle. The widgets are bound first and the text is requested when the popup starts, so the
 * title and content stay as the template has them until the request succeeds. The accept button
 * and the frame's close button both answer true, while the back key answers false.
 */
#include "config/address_config.h"
#include "core/bundle.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "platform/wp8_account_screens.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/platform_ui/qm_ui_input.h"
#include "ui/framework/platform_ui/wp8_user_login_popup.h"
#include "ui/framework/platform_ui/wp8_user_protocol_popup.h"

namespace ui {

void WP8UserProtocolPopup::bindWidgets() {
    _content = bind<gui::UILabel>("Center/Content");
    _buttonAccept = bindObject("Center/ButtonAccept");
    engine::GameObject* center = bindObject("Center");
    // Without a "Center" object the frame is made under the popup's own transform, so the popup
    // still gets its title and close button.
    m_ScrollFrame = ScrollFrame::Create(center ? &center->transform() : &transform());
    // In front of the frame's own touch box, which would take the tap otherwise.
    if (m_ScrollFrame) m_ScrollFrame->AdjustButtonCloseZAxis(-1);
}

void WP8UserProtocolPopup::bindEvents() {
    if (m_ScrollFrame) m_ScrollFrame->OnButtonCloseClick([this](engine::GameObject&) { onAccept(); });
    onClick(_buttonAccept.get(), [this] { onAccept(); });
}

void WP8UserProtocolPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) mOnFinish = bundle->getValue<Finish>("on_finish");
}

void WP8UserProtocolPopup::start() {
    PanelBase::start();
    startRoutine(LoadProtocal(), "LoadProtocal");
}

engine::Routine WP8UserProtocolPopup::LoadProtocal() {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::get(
        config::AddressConfig::GetResPath(platform::UserProtocol::kFile, true));
    co_await request;
    // A failed read is only logged; the labels are left untouched and the popup stays open.
    if (request->hasError()) {
        engine::Log::warning("user agreement not read: " + request->error());
        co_return;
    }
    platform::UserProtocol protocol = platform::parseUserProtocol(request->text());
    if (m_ScrollFrame) m_ScrollFrame->SetTitleText(protocol.title);
    if (_content) _content->setText(protocol.content);
}

void WP8UserProtocolPopup::onAccept() {
    // The callback is copied out before the close, so that calling it afterwards needs nothing
    // from this popup.
    Finish finish = mOnFinish;
    PanelManager::Instance().ClosePopup(gameObject());
    if (finish) finish(true);
}

bool WP8UserProtocolPopup::onBackKey() {
    Finish finish = mOnFinish;
    PanelManager::Instance().ClosePopup(gameObject());
    if (finish) finish(false);
    // The key counts as handled, whether or not a callback was given.
    return true;
}

void registerPlatformScreenComponents() {
    engine::ComponentTypes::add<QMUIInput>("QMUIInput");
    engine::ComponentTypes::add<WP8UserNameItem>("WP8UserNameItem");
    engine::ComponentTypes::add<WP8UserNameSelector>("WP8UserNameSelector");
    engine::ComponentTypes::add<WP8UserLoginPopup>("WP8UserLoginPopup");
    engine::ComponentTypes::add<WP8UserProtocolPopup>("WP8UserProtocolPopup");
}

}  // namespace ui
