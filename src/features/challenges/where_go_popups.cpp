/*
 * Shows the jigsaw pieces held and offers the boss fight, in two popups driven by the shared
 * WhereGoInfo. PinTuPopup takes its drop list from the opening bundle, sets up the piece grid and
 * the sliced picture in initialize, then fills both in refreshData, which runs again whenever the
 * reset-times message arrives. The finished popup has a fixed notice and no data of its own. In
 * both, the fight button sends the request and closes the popup at once, without waiting for an
 * answer.
 */
#include "features/challenges/where_go_popups.h"

#include <vector>

#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/pin_tu_manager.h"
#include "features/challenges/pin_tu_view.h"
#include "features/challenges/where_go_info.h"
#include "features/challenges/where_go_map.h"
#include "gui/button.h"
#include "gui/label.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::challenges {

namespace {
constexpr float kSliceSize = 60;  // the picture's slice template is 60 × 60
}  // namespace

// ---- PinTuPopup ------------------------------------------------------------------------------

void PinTuPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void PinTuPopup::bindWidgets() {
    m_close = bind<gui::UIButton>("BtnClose");
    m_fight = bind<gui::UIButton>("BtnFight");
    m_notice = bind<gui::UILabel>("Notice");
    m_leftTimes = bind<gui::UILabel>("LeftTimes");
    m_pintu = bind<IrregularFrag>("Pintu");
    m_cell = bindObject("Pintu/Cell");
    m_picture = bind<PinTu>("Picture");
    m_slice = bindObject("Picture/Slice");
}

void PinTuPopup::bindEvents() {
    onClick(m_close.get(), [this] { onBackKey(); });
    onClick(m_fight.get(), [this] { OnFight(); });
    subscribe(core::MsgID::WHEREGO_RESETTIMES_REFRESH,
              [this](int32_t, const core::BundlePtr&) { refreshData(); });
}

// A bundle without "frag" leaves _fragList empty; the grids are still set up, but refreshData then
// returns before it fills anything.
void PinTuPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("frag"))
        _fragList = bundle->getValue<std::shared_ptr<const module_drop::PBDropList>>("frag");
    if (m_pintu && m_cell) {
        ui::setShown(m_cell, false);
        m_pintu->init(WhereGoInfo::PintuRow, WhereGoInfo::PintuCol, 80, 80, m_cell.get());
    }
    // Cut by the same rows and columns as the piece grid above, in slices of kSliceSize.
    if (m_picture && m_slice)
        m_picture->init(PinTuManager::Instance().texture(), WhereGoInfo::PintuRow,
                        WhereGoInfo::PintuCol, kSliceSize, kSliceSize, m_slice.get());
    // Has to come after both init calls, because it fills the slots they set up.
    refreshData();
}

void PinTuPopup::refreshData() {
    if (!_fragList) return;
    WhereGoInfo& info = WhereGoInfo::Instance();
    const int32_t fights = info.FightBossNum();
    if (m_fight) m_fight->setIsEnabled(fights > 0);
    if (m_leftTimes)
        m_leftTimes->setText(core::LanguageUtil::Get("WhereGo_leftTime", {std::to_string(fights)}));
    // Counts the entries of the list, not the copies: two entries holding 3 and 1 copies give 2.
    if (m_notice)
        m_notice->setText(core::LanguageUtil::Get(
            "WhereGo_PintuNum", {std::to_string(_fragList->props_list_size())}));
    if (m_pintu) {
        const std::vector<module_props::PBPropsInfo> pieces(_fragList->props_list().begin(),
                                                            _fragList->props_list().end());
        WhereGoMapPopup::refreshPintu(*m_pintu, pieces, false);
    }
    if (m_picture) {
        // Every slot is emptied first, since the list names only some pieces and a slot it leaves
        // out would keep its former state.
        for (int slot = 0; slot < WhereGoInfo::kFragCount; ++slot)
            m_picture->setData(slot, false, 0);
        // An entry with 0 copies stays hidden; one with 2 is shown with the count 2.
        for (const auto& piece : _fragList->props_list())
            m_picture->setData(PinTuManager::getIndex(piece.props_info_id()), piece.props_num() > 0,
                               piece.props_num());
    }
    // Cleared before the message goes out, so that a listener reading WhereGoInfo finds the new
    // pieces already gone.
    info.ClearNewFrag();
    // The map page drops its new-piece dot.
    core::MsgManager::Instance().SendMsg(core::MsgID::WHEREGO_PINTU_RESET);
}

void PinTuPopup::OnFight() {
    // The fight uses the difficulty WhereGoInfo holds at the tap; the finished popup passes 0 in
    // that place.
    challenge_request::WhereGoFight(0, true, WhereGoInfo::Instance().Difficulty);
    onBackKey();
}

bool PinTuPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// ---- WheroGoFinishedPopup --------------------------------------------------------------------

void WheroGoFinishedPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void WheroGoFinishedPopup::bindWidgets() {
    m_close = bind<gui::UIButton>("BtnClose");
    m_fight = bind<gui::UIButton>("BtnFight");
    m_notice = bind<gui::UILabel>("Notice");
    if (m_notice) m_notice->setText(core::LanguageUtil::Get("WhereGo_Finished"));
}

void WheroGoFinishedPopup::bindEvents() {
    onClick(m_close.get(), [this] { onBackKey(); });
    onClick(m_fight.get(), [this] { OnFight(); });
}

void WheroGoFinishedPopup::OnFight() {
    challenge_request::WhereGoFight(0, true, 0);
    // Closes directly instead of through onBackKey, which would also bring back the hidden popups
    // and refresh the map.
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

// The close button takes this path too, so backing out in either way restores the hidden popups
// and refreshes the map.
bool WheroGoFinishedPopup::onBackKey() {
    ui::PanelManager::Instance().ShowAllHidenPopups();
    ui::PanelManager::Instance().ClosePopup(gameObject());
    WhereGoInfo::Instance().refreshMap(false);
    return true;
}

void registerWhereGoPopups() {
    engine::ComponentTypes::add<PinTuPopup>("PinTuPopup");
    engine::ComponentTypes::add<WheroGoFinishedPopup>("WheroGoFinishedPopup");
}

}  // namespace features::challenges
