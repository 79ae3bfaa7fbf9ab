#include "features/palace/palace_more_popups.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_gold_storage_config.h"
#include "features/palace/palace_requests.h"
#include "features/palace/palace_target_popups.h"
#include "gui/button.h"
#include "gui/label.h"
#include "net/net_manager.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace QM_PalaceStruggle {

namespace {

namespace mp = module_palace;
using core::MsgID;

void setText(const engine::Ref<gui::UILabel>& label, const std::string& text) {
    if (gui::UILabel* l = label.get()) l->setText(text);
}
void closePath(const char* path) { ui::PanelManager::Instance().ClosePopup(path); }

}  // namespace

// ---------------------------------------------------------------- palace shop purchase

void PalaceBuyPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_price", &PalaceBuyPopup::_price)
        .ref("_num", &PalaceBuyPopup::_num)
        .ref("_btnBuy", &PalaceBuyPopup::_btnBuy)
        .ref("_btnClose", &PalaceBuyPopup::_btnClose);
}

void PalaceBuyPopup::bindEvents() {
    onClick(_btnBuy.get(), [this] { onBuy(); });
    onClick(_btnClose.get(), [] { closePath(kPath); });
    subscribe(MsgID::INNER_MSG_BUY_GOODS, [](int32_t, const core::BundlePtr&) { closePath(kPath); });
}

void PalaceBuyPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("getResume"))
        m_goods = bundle->getValue<std::shared_ptr<const module_shop::PBMsgPalaceGoodsInfoNotify>>("getResume");
}

void PalaceBuyPopup::setNum(int num) {
    m_num = std::max(1, num);
    refresh();
}

void PalaceBuyPopup::refresh() {
    const bool priced = m_goods && m_goods->has_consume() && m_goods->consume().props_list_size() > 0;
    setText(_num, std::to_string(m_num));
    setText(_price, priced ? std::to_string(m_goods->consume().props_list(0).props_num() * m_num) : std::string());
    if (gui::UIButton* b = _btnBuy.get()) b->setIsEnabled(priced);
}

bool PalaceBuyPopup::onBuy() {
    // Without goods or a price there is nothing the server could sell.
    if (!m_goods || m_goods->info_id() == 0 || !m_goods->has_consume() || m_goods->consume().props_list_size() == 0) {
        engine::Log::warning("palace shop purchase without goods or price; nothing sent");
        return false;
    }
    PalaceGameRequest::SendBuyPalaceGoods(m_goods->info_id(), m_num);
    closePath(kPath);
    return true;
}

bool PalaceBuyPopup::onBackKey() {
    closePath(kPath);
    return true;
}

// ---------------------------------------------------------------- forced plunder prompt

PalaceCfmPlunderPlayer::PalaceCfmPlunderPlayer()
    : m_guard({MsgID::PALACE_PLUNDERPLAYER_WIN, MsgID::FIGHT_END}, net::NetManager::waitTimeOut(),
              "palace forced plunder") {}

void PalaceCfmPlunderPlayer::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_tip", &PalaceCfmPlunderPlayer::_tip)
        .ref("_btnPlunder", &PalaceCfmPlunderPlayer::_btnPlunder)
        .ref("_btnCurse", &PalaceCfmPlunderPlayer::_btnCurse)
        .ref("_btnClose", &PalaceCfmPlunderPlayer::_btnClose);
}

void PalaceCfmPlunderPlayer::bindEvents() {
    onClick(_btnPlunder.get(), [this] { onPlunder(); });
    onClick(_btnCurse.get(), [this] { PalaceGameRequest::PalaceGetNaughtyMethod(-1, m_from); });
    onClick(_btnClose.get(), [] { closePath(kPath); });
    subscribe(MsgID::PALACE_REFRESH_PLUNDER_CD, [this](int32_t, const core::BundlePtr&) { refresh(); });
    subscribe(MsgID::PALACE_CURSE_PLAYER, [this](int32_t, const core::BundlePtr& bundle) {
        if (bundle && bundle->contains("NaughtyId"))
            palaceModel().TargetPlayer().NaughtyId = bundle->getValue<int>("NaughtyId");
        refresh();
    });
}

void PalaceCfmPlunderPlayer::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("From")) m_from = static_cast<EPalaceTargetType>(bundle->getValue<int>("From"));
}

void PalaceCfmPlunderPlayer::refresh() {
    const C_PSPlayerInfo& info = palaceModel().TargetPlayer().PlayerInfo();
    const std::string name = info.m_RoleDisplay ? safeName(info.m_RoleDisplay->role_name()) : std::string();
    setText(_tip, core::LanguageUtil::Get("Palace_PlunderPlayer_Tip", {name}));
}

void PalaceCfmPlunderPlayer::onPlunder() {
    const C_PSPlayerInfo& host = palaceModel().HostPlayer().PlayerInfo();
    if (host.m_iRobOverFlow) {
        PalaceGameRequest::PalaceGetClearCDConsume();
        return;
    }
    const EPalaceTargetType from = m_from;
    m_guard.send([from] { palaceModel().TargetPlayer().GivePlunderPlayer(from); });
}

void PalaceCfmPlunderPlayer::onDestroy() {
    if (CPalaceStruggleManager::isInstance()) palaceModel().TargetPlayer().NaughtyId = 0;
    PanelBase::onDestroy();
}

bool PalaceCfmPlunderPlayer::onBackKey() {
    closePath(kPath);
    return true;
}

// ---------------------------------------------------------------- curse choice (least form)

void PalaceNaughtyPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_list", &PalaceNaughtyPopup::_list)
        .ref("_btnFirst", &PalaceNaughtyPopup::_btnFirst)
        .ref("_btnClose", &PalaceNaughtyPopup::_btnClose);
}

void PalaceNaughtyPopup::bindEvents() {
    onClick(_btnFirst.get(), [this] { choose(0); });
    onClick(_btnClose.get(), [] { closePath(kPath); });
}

void PalaceNaughtyPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("Res"))
        m_res = bundle->getValue<std::shared_ptr<const mp::PBMsgCurseMethodRes>>("Res");
    std::string text;
    auto curses = config::ProtoManager::Instance().getProto<features::NaughtyConfig>();
    if (m_res) {
        for (const auto& method : m_res->curse_methods()) {
            auto record = curses ? curses->getNaughtyConfig(method.buff_id()) : nullptr;
            if (record) text += record->normaltitle() + "\n";
        }
    }
    setText(_list, text);
}

void PalaceNaughtyPopup::choose(int index) {
    if (!m_res || index >= m_res->curse_methods_size()) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Type", static_cast<int>(PalaceConfirmPopup::Naughty));
    bundle->setValue("PalaceId", m_res->client_param1());
    bundle->setValue("From", m_res->client_param2());
    bundle->setValue("NaughtyId", m_res->curse_methods(index).buff_id());
    ui::PanelManager::Instance().ShowPopup(PalaceConfirmPopup::kPath, bundle);
}

bool PalaceNaughtyPopup::onBackKey() {
    closePath(kPath);
    return true;
}

// ---------------------------------------------------------------- curse picture (least form)

void PalaceNaughtyShowPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_title", &PalaceNaughtyShowPopup::_title)
        .ref("_btnRob", &PalaceNaughtyShowPopup::_btnRob)
        .ref("_btnClose", &PalaceNaughtyShowPopup::_btnClose);
}

void PalaceNaughtyShowPopup::bindEvents() {
    onClick(_btnRob.get(), [] {
        closePath(kPath);
        core::MsgManager::Instance().SendMsg(MsgID::PALACE_SHOWNAUGHTY_ROB);
    });
    onClick(_btnClose.get(), [] { closePath(kPath); });
}

void PalaceNaughtyShowPopup::initialize(const core::BundlePtr& bundle) {
    const int id = bundle && bundle->contains("NaughtyId") ? bundle->getValue<int>("NaughtyId") : 0;
    auto curses = config::ProtoManager::Instance().getProto<features::NaughtyConfig>();
    auto record = curses ? curses->getNaughtyConfig(id) : nullptr;
    if (!record) {
        engine::Log::warning("curse picture for an unknown curse " + std::to_string(id));
        closePath(kPath);
        return;
    }
    setText(_title, record->usedtitle());
}

bool PalaceNaughtyShowPopup::onBackKey() {
    closePath(kPath);
    return true;
}

// ---------------------------------------------------------------- gold-storage ladder (least form)

void PalaceGoldStoragePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_rung", &PalaceGoldStoragePopup::_rung).ref("_btnClose", &PalaceGoldStoragePopup::_btnClose);
}

void PalaceGoldStoragePopup::bindEvents() { onClick(_btnClose.get(), [] { closePath(kPath); }); }

void PalaceGoldStoragePopup::initialize(const core::BundlePtr& bundle) {
    const int index = bundle && bundle->contains("index") ? bundle->getValue<int>("index") : 0;
    auto table = config::ProtoManager::Instance().getProto<features::PalaceGoldStorageConfig>();
    const auto* list = table ? &table->GetGoldStoreageList() : nullptr;
    if (!list || list->empty()) {
        engine::Log::error("gold storage ladder is empty");
        setText(_rung, "");
        return;
    }
    const int next = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    const auto& rung = (*list)[next];
    setText(_rung, std::to_string(rung->round() + 1) + ": " + std::to_string(rung->goldnum()));
}

bool PalaceGoldStoragePopup::onBackKey() {
    closePath(kPath);
    return true;
}

}  // namespace QM_PalaceStruggle
