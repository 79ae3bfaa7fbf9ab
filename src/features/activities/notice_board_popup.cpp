#include "features/activities/notice_board_popup.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"

namespace features {

void NoticeBoardPopup::bindWidgets() {
    m_labelTitle = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Title"));
    m_labelNotice = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Scroll/Notice"));
    m_btnClose = bindObject("offset/BtnClose");
}

void NoticeBoardPopup::bindEvents() { onClick(m_btnClose.get(), [this] { close(); }); }

void NoticeBoardPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (bundle->contains("title")) m_title = bundle->getValue<std::string>("title");
    if (bundle->contains("notice")) m_notice = bundle->getValue<std::string>("notice");
}

void NoticeBoardPopup::refresh() {
    if (m_labelTitle) m_labelTitle->setText(m_title);
    if (m_labelNotice) m_labelNotice->setText(m_notice);
}

void NoticeBoardPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool NoticeBoardPopup::onBackKey() {
    close();
    return true;
}

void registerNoticeBoardPopup() { engine::ComponentTypes::add<NoticeBoardPopup>("NoticeBoardPopup"); }

}  // namespace features
