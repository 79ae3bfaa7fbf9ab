/*
 * Shows a notice text and a title inside a scrolling frame made at run time. initialize() creates
 * the frame and takes the texts from the bundle into mNotice and mTitle, and refresh() writes them
 * to the widgets, so new texts show only once refresh() has run after it. The ways to close the
 * popup meet in OnClose().
 */
#include "features/activities/notice_board_popup.h"

#include "core/bundle.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/button.h"
#include "gui/label.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"

namespace features::activities {

void NoticeBoardPopup::bindWidgets() {
    buttonOk = bind<gui::UIButton>("ButtonOk");
    labelNoticeText = bind<gui::UILabel>("Center/NoticeText");
}

void NoticeBoardPopup::bindEvents() {
    onClick(buttonOk.get(), [this] { OnClose(); });
}

void NoticeBoardPopup::initialize(const core::BundlePtr& bundle) {
    // The frame is made here, so a popup opened without texts still closes by its button.
    if (engine::GameObject* center = bindObject("Center")) {
        if (ui::ScrollFrame* made = ui::ScrollFrame::Create(&center->transform())) {
            mScrollFrame = made;
            // The frame's handler tests this Ref before use, so it does nothing once the popup is
            // gone.
            engine::Ref<NoticeBoardPopup> self(this);
            made->OnButtonCloseClick([self](engine::GameObject&) {
                if (self) self->OnClose();
            });
        }
    }
    if (!bundle) return;
    // A missing key clears the text, whereas a null bundle has already returned above and leaves
    // both texts unchanged.
    mNotice = bundle->contains("notice") ? bundle->getValue<std::string>("notice") : std::string();
    mTitle = bundle->contains("title") ? bundle->getValue<std::string>("title") : std::string();
}

void NoticeBoardPopup::refresh() {
    if (labelNoticeText) labelNoticeText->setText(mNotice);
    if (mScrollFrame) mScrollFrame->SetTitleText(mTitle);
}

void NoticeBoardPopup::OnClose() {
    // Closes by object rather than by path, so it is this instance that goes.
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool NoticeBoardPopup::onBackKey() {
    OnClose();
    return true;
}

void NoticeBoardPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void registerNoticeBoardPopup() {
    engine::ComponentTypes::add<NoticeBoardPopup>("NoticeBoardPopup");
}

}  // namespace features::activities
