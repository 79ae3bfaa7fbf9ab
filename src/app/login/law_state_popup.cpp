/*
 * Loads the packaged consent text into a label when the popup starts, and on agreement closes the
 * popup, stores the consent in the preferences and calls the opener's delegate. The text id it
 * stores is a static that the login notice parser fills in, so it must be parsed before the player
 * agrees for the stored value to be the board's.
 */
#include "app/login/law_state_popup.h"
#include "app/hero_data/layer_services.h"

#include "app/login/packaged_text.h"
#include "app/main_component.h"
#include "engine/fields.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/web_request.h"
#include "gui/label.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/panel_manager.h"

namespace app {

// Static, so the notice parser can set it with no popup open.
int LawStatePopup::lawid = -1;

bool LawStatePopup::isShowLaw() {
    if (engine::Preferences::hasKey("lawuserid")) {
        const platform::PlatformUser& user = platform::PlatFormInterface::Instance().getUser();
        // Logged only: the SDK asks for consent, so the stored agreement decides nothing.
        if (!user.uid.empty()) engine::Log::info("pfUseruid:" + user.uid);
    }
    return false;
}

void LawStatePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_agreeBtn", &LawStatePopup::_agreeBtn);
    f.ref("_lawStateText", &LawStatePopup::_lawStateText);
}

void LawStatePopup::bindEvents() {
    onClick(_agreeBtn.get(), [this] { onBack(*_agreeBtn); });
}

// The base class starts first; the text is then read in a routine, which writes to the label.
void LawStatePopup::start() {
    PanelBase::start();
    startRoutine(readText(), "readText");
}

engine::Routine LawStatePopup::readText() {
    return readPackagedText(textAddress(), _lawStateText);
}

std::string LawStatePopup::textAddress() {
    return engine::FileSystem::toFileUrl(Main::packagedFolder() + "/" + kTextFile);
}

// A bundle without the key leaves the delegate as it was.
void LawStatePopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("OnClickAgree"))
        _OnClickAgree = bundle->getValue<std::shared_ptr<OnClickAgree>>("OnClickAgree");
}

// The members are still used after ClosePopup, so the popup has to outlive that call. With an
// empty uid "lawuserid" is not written and keeps any earlier value, while "lawid" is stored
// regardless.
void LawStatePopup::onBack(engine::GameObject& clicked) {
    ui::PanelManager::Instance().ClosePopup(gameObject(), 0.1, this);
    engine::Preferences::setInt("lawid", lawid);
    const platform::PlatformUser& user = platform::PlatFormInterface::Instance().getUser();
    if (!user.uid.empty()) engine::Preferences::setString("lawuserid", user.uid);
    if (_OnClickAgree && *_OnClickAgree) (*_OnClickAgree)(clicked);
}

}  // namespace app

// Back to its default with the rest of the layer (app::services().reset()).
namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool kFiledLawStatePopup0 =
    app::services().onReset("app::LawStatePopup::lawid", [] { app::LawStatePopup::lawid = -1; });
}  // namespace
