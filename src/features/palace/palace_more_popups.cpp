/*
 * Runs the palace popups for buying a shop item, forcing a plunder, picking a curse, showing a
 * curse picture and paging through the gold-storage ladder. Each popup registers its widgets in
 * describe, wires clicks in bindEvents, takes its data from the bundle in initialize and closes by
 * its own kPath. The plunder prompt and the curse list share
 * palaceModel().TargetPlayer().NaughtyId: the prompt writes it when a curse message arrives and
 * zeroes it on destruction, and the list reads it to lock the matching row. GoldStorageLadder does
 * the position and page arithmetic, while its popup refills one fixed set of rows for each page.
 */
#include "features/palace/palace_more_popups.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/items/pack_data.h"
#include "features/items/item_config.h"
#include "gui/sprite.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_label_count_down.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_gold_storage_config.h"
#include "features/palace/palace_requests.h"
#include "features/palace/palace_target_popups.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/spring.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "net/net_manager.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_common.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_dragable_object.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::palace {

namespace {

namespace mp = module_palace;
using core::MsgID;

// Takes the path as an argument, so close handlers can pass their class's kPath without capturing
// the popup.
void closePath(const char* path) { ui::PanelManager::Instance().ClosePopup(path); }

}  // namespace

// ---------------------------------------------------------------- palace shop purchase

void PalaceBuyPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PalaceBuyPopup;
    f.ref("_consume", &P::_consume)
        .ref("_consumeIcon", &P::_consumeIcon)
        .ref("_leftTimes", &P::_leftTimes)
        .ref("_itemName", &P::_itemName)
        .ref("_itemDescription", &P::_itemDescription)
        .ref("_cardRoot", &P::_cardRoot)
        .ref("_btnBuy", &P::_btnBuy)
        .ref("_btnClose", &P::_btnClose);
}

void PalaceBuyPopup::bindEvents() {
    onClick(_btnBuy.get(), [this] { onBuy(); });
    onClick(_btnClose.get(), [] { closePath(kPath); });
    // The held count can change while the popup is open, so setNum reruns on every pack update;
    // the price and item texts stay as they are.
    subscribe(MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { setNum(); });
}

// Keeps the goods message in NotifyInfo for refresh and setNum, then builds the card of the first
// dropped item. Without a price entry it returns before mInfoId is taken, and onBuy sends nothing
// for an id of 0.
void PalaceBuyPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("getResume"))
        NotifyInfo = bundle->getValue<std::shared_ptr<const module_shop::PBMsgPalaceGoodsInfoNotify>>("getResume");
    if (!NotifyInfo || NotifyInfo->consume().props_list_size() == 0) return;
    mInfoId = NotifyInfo->info_id();
    if (NotifyInfo->drop_list().props_list_size() == 0) return;
    const module_props::PBPropsInfo& item = NotifyInfo->drop_list().props_list(0);
    // The item's name, colour and description are read from the created card, so when no card
    // comes back both labels keep their previous text.
    if (ui::CardBase* card = ui::CardCreater::CreateCard(item.props_info_id(), item.props_info_id(), item.props_type())) {
        engine::Transform& t = card->transform();
        // The card is parented before its position and scale are set, because both are local
        // values and must be relative to _cardRoot.
        if (engine::Transform* root = _cardRoot.get()) t.setParent(root, false);
        t.setLocalPosition({0, 0, 0});
        t.setLocalScale({1, 1, 1});
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 5);
        ui::setText(_itemName, core::ConstDefine::GetColoredString(card->CardName(), card->CardColor()));
        ui::setText(_itemDescription, card->CardDetail());
    }
}

// Shows the first price entry only. The same guard as in initialize keeps props_list(0) from being
// read on an empty list.
void PalaceBuyPopup::refresh() {
    if (!NotifyInfo || NotifyInfo->consume().props_list_size() == 0) return;
    const module_props::PBPropsInfo& price = NotifyInfo->consume().props_list(0);
    if (gui::UISprite* icon = _consumeIcon.get())
        icon->setSpriteName(features::items::itemSmallIcon(price.props_info_id()));
    ui::setText(_consume, std::to_string(price.props_num()));
    setNum();
}

// Fills _leftTimes with how many of the sold item the player already holds, not with a remaining
// purchase limit.
void PalaceBuyPopup::setNum() {
    if (!NotifyInfo || NotifyInfo->drop_list().props_list_size() == 0) return;
    const int held = features::items::PackData::Instance().GetPropNumById(
        NotifyInfo->drop_list().props_list(0).props_info_id(), true);
    ui::setText(_leftTimes, core::LanguageUtil::Get("Palace_BuyItem_Left", {std::to_string(held)}));
}

bool PalaceBuyPopup::onBuy() {
    // Without goods or a price there is nothing the server could sell.
    if (mInfoId == 0) {
        engine::Log::warning("palace shop purchase without goods or price; nothing sent");
        return false;
    }
    // Buys one unit per click and closes at once, without waiting for an answer from the server.
    PalaceGameRequest::SendBuyPalaceGoods(mInfoId, 1);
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
    using P = PalaceCfmPlunderPlayer;
    f.ref("_tip", &P::_tip)
        .ref("_buffLabel", &P::_buffLabel)
        .ref("_buffIcon", &P::_buffIcon)
        .ref("_labelRobTimer", &P::_labelRobTimer)
        .ref("_btnPlunder", &P::_btnPlunder)
        .ref("_btnCurse", &P::_btnCurse)
        .ref("_btnClose", &P::_btnClose);
}

// Hides the curse display by switching off the label's parent, which holds more than the label
// itself; showCurse switches the same parent back on once a curse is known.
void PalaceCfmPlunderPlayer::bindWidgets() {
    if (gui::UILabel* buff = _buffLabel.get())
        if (engine::Transform* holder = buff->transform().parent()) holder->gameObject()->setActive(false);
}

void PalaceCfmPlunderPlayer::bindEvents() {
    onClick(_btnPlunder.get(), [this] { onPlunder(); });
    // Passes -1 in place of a palace id. buildNaughtyRows likewise reads a negative client_param1
    // as the target player rather than one of that player's palaces.
    onClick(_btnCurse.get(), [this] { PalaceGameRequest::PalaceGetNaughtyMethod(-1, m_from); });
    onClick(_btnClose.get(), [] { closePath(kPath); });
    subscribe(MsgID::PALACE_REFRESH_PLUNDER_CD, [this](int32_t, const core::BundlePtr&) { setPlunderCdInfo(); });
    subscribe(MsgID::PALACE_CURSE_PLAYER, [this](int32_t, const core::BundlePtr& bundle) {
        // A message without NaughtyId is ignored, so the curse shown before stays.
        if (bundle && bundle->contains("NaughtyId")) showCurse(bundle->getValue<int>("NaughtyId"));
    });
}

// Each key is optional: a missing one leaves the member at its earlier value. Without CD there is
// no countdown to follow, and setPlunderCdInfo hides the timer line.
void PalaceCfmPlunderPlayer::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("From")) m_from = static_cast<EPalaceTargetType>(bundle->getValue<int>("From"));
    if (bundle && bundle->contains("CD")) mCD = bundle->getValue<engine::Ref<ui::UILabelCountDown>>("CD");
}

void PalaceCfmPlunderPlayer::refresh() {
    const C_PSPlayerInfo& info = palaceModel().TargetPlayer().PlayerInfo();
    // m_RoleDisplay may be null, in which case the tip is built with an empty name.
    const std::string name = info.m_RoleDisplay ? safeName(info.m_RoleDisplay->role_name()) : std::string();
    ui::setText(_tip, core::LanguageUtil::Get("Palace_PlunderPlayer_Tip", {name}));
    setPlunderCdInfo();
}

// Decides whether the cooldown line is visible and starts or stops the following in update. The
// line needs a countdown, at least one second left on it and the host's m_iRobOverFlow set; with 0
// seconds left, for example, it is hidden and m_cdShown becomes -1.
void PalaceCfmPlunderPlayer::setPlunderCdInfo() {
    const ui::UILabelCountDown* cd = mCD.get();
    const bool shown = cd && cd->curSecs() >= 1 && palaceModel().HostPlayer().PlayerInfo().m_iRobOverFlow;
    // -1 doubles as the "not shown" mark that update tests, so a real reading must stay at 0 or
    // above.
    m_cdShown = shown ? cd->curSecs() : -1;
    if (gui::UILabel* timer = _labelRobTimer.get()) {
        timer->gameObject()->setActive(shown);
        if (shown) timer->setText(plunderCdLine(m_cdShown));
    }
}

void PalaceCfmPlunderPlayer::update() {
    // The line follows the main screen's countdown, a tick at a time.
    if (m_cdShown < 0) return;
    const ui::UILabelCountDown* cd = mCD.get();
    // Rewrites the label only when the second changes, not on every call. Going from 12 to 11 sets
    // the text once, and later calls return here until 10. Visibility is left to setPlunderCdInfo.
    if (!cd || cd->curSecs() == m_cdShown) return;
    m_cdShown = cd->curSecs();
    ui::setText(_labelRobTimer, plunderCdLine(m_cdShown));
}

// Stores the curse on the target, then shows its title and icon.
void PalaceCfmPlunderPlayer::showCurse(int naughtyId) {
    // Written before the config lookup, so the id counts as the target's current curse in
    // buildNaughtyRows even when no record exists and nothing can be displayed.
    palaceModel().TargetPlayer().NaughtyId = naughtyId;
    auto curses = config::ProtoManager::Instance().getProto<features::palace::NaughtyConfig>();
    auto record = curses ? curses->getNaughtyConfig(naughtyId) : nullptr;
    if (!record) return;
    if (gui::UILabel* buff = _buffLabel.get())
        if (engine::Transform* holder = buff->transform().parent()) holder->gameObject()->setActive(true);
    ui::setText(_buffLabel, record->usedtitle());
    if (gui::UISprite* icon = _buffIcon.get())
        icon->setSpriteName(features::items::itemSmallIcon(record->naughtyitem()));
}

// While the host's m_iRobOverFlow is set, a click asks for the cost of clearing the cooldown and
// sends no plunder; the player has to click again afterwards.
void PalaceCfmPlunderPlayer::onPlunder() {
    // No origin is exempt from the cooldown here, a revenge included.
    if (palaceModel().HostPlayer().PlayerInfo().m_iRobOverFlow) {
        PalaceGameRequest::PalaceGetClearCDConsume();
        return;
    }
    // Copied to a local so that the closure given to the guard holds the value and does not depend
    // on this popup.
    const EPalaceTargetType from = m_from;
    m_guard.send([from] { palaceModel().TargetPlayer().GivePlunderPlayer(from); });
}

void PalaceCfmPlunderPlayer::onDestroy() {
    // The stored curse belongs to this prompt, so it is cleared here and cannot lock a row for the
    // next target. The instance check comes first because the manager may already be gone when the
    // panel is destroyed.
    if (CPalaceStruggleManager::isInstance()) palaceModel().TargetPlayer().NaughtyId = 0;
    PanelBase::onDestroy();
}

bool PalaceCfmPlunderPlayer::onBackKey() {
    closePath(kPath);
    return true;
}

// ---------------------------------------------------------------- curse choice

std::vector<NaughtyRow> buildNaughtyRows(const mp::PBMsgCurseMethodRes& res) {
    // Starts empty and is returned empty when the list cannot be built; CreateItems then shows no
    // rows at all. With no random price the whole list is dropped, since the last row always needs
    // one.
    std::vector<NaughtyRow> rows;
    if (res.random_curse_consume().props_list_size() == 0) return rows;
    int current = 0;
    // A negative client_param1 means the curse is aimed at the player, whose current curse lies in
    // NaughtyId. From 0 up it is a palace id, and the current curse is read from that palace.
    if (res.client_param1() < 0) {
        current = palaceModel().TargetPlayer().NaughtyId;
    } else {
        auto& palaces = palaceModel().TargetPlayer().DTotalPalaces();
        auto it = palaces.find(res.client_param1());
        if (it == palaces.end()) {
            engine::Log::warning("curse methods for palace " + std::to_string(res.client_param1()) +
                                 ", which the target does not hold");
            return rows;
        }
        current = it->second.PalaceIfTnteractedByme().m_bCursedId;
    }
    // The curse already in force becomes an inactive row. With current 3 and methods 2, 3 and 5,
    // rows 2 and 5 are active and row 3 is not; the random row follows as the last one.
    for (const mp::PBCurseMethod& method : res.curse_methods())
        rows.push_back({method, method.buff_id() != current});
    // The random method is appended by hand with buff id 0, a value that SetData and OnItemClick
    // both treat specially. Its price is a copy of the server's, so overwriting the item id leaves
    // res unchanged. Entry 0 exists because an empty random price returned at the top.
    NaughtyRow random;
    random.method.set_buff_id(0);
    *random.method.mutable_consume() = res.random_curse_consume();
    // The random method is always paid with its own doll, whatever item the server names.
    random.method.mutable_consume()->mutable_props_list(0)->set_props_info_id(kRandomNaughtyItem);
    random.active = true;
    rows.push_back(std::move(random));
    return rows;
}

void PalaceNaughtyItem::describe(engine::Fields& f) {
    using I = PalaceNaughtyItem;
    f.ref("_iconRoot", &I::_iconRoot)
        .ref("_title", &I::_title)
        .ref("_description", &I::_description)
        .ref("_num", &I::_num)
        .ref("_btnLabel", &I::_btnLabel)
        .ref("_btnOk", &I::_btnOk);
}

void PalaceNaughtyItem::awake() {
    if (gui::UIButton* button = _btnOk.get())
        m_subs += button->onClicked.subscribe([this] { OnBuy(); }, gameObject());
    // Both message subscriptions only refresh the count and CanSelect; title, card and button
    // state are set once in SetData.
    m_subs += core::MsgManager::Instance().subscribe(
        MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { RefreshNum(); },
        gameObject());
    // A price in gold is read from PlayerData and not from the pack, so a pack update alone would
    // not cover it.
    m_subs += core::MsgManager::Instance().subscribe(
        MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { RefreshNum(); },
        gameObject());
}

// A drag or press on the row goes on to the list behind it, so that the list scrolls.
void PalaceNaughtyItem::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* go = rowScrollTarget(transform()))
        engine::deliver(*go, engine::Message::drag(delta));
}

void PalaceNaughtyItem::onPress(bool pressed) {
    if (engine::GameObject* go = rowScrollTarget(transform()))
        engine::deliver(*go, engine::Message::press(pressed));
}

// Fills one row from a method. The callback, both prices and the id are stored before the early
// returns, so a row whose config record is missing still reports its click, though its texts, card
// and button are left untouched.
void PalaceNaughtyItem::SetData(const mp::PBCurseMethod& method, OnNaughtyClick click,
                                bool active) {
    mOnNaughtyClick = std::move(click);
    mConsume = method.consume();
    NaughtyConsumeEmptyItem = method.alternative_consume();
    NaughtyId = method.buff_id();
    // RefreshNum and OnBuy repeat this check, so a row without a price stays inert.
    if (mConsume.props_list_size() == 0) return;
    auto curses = config::ProtoManager::Instance().getProto<features::palace::NaughtyConfig>();
    auto record = curses ? curses->getNaughtyConfig(NaughtyId) : nullptr;
    if (!record) return;
    ui::setText(_title, record->normaltitle());
    ui::setText(_description, record->naughtylongdes());
    const module_props::PBPropsInfo& cost = mConsume.props_list(0);
    if (ui::CardBase* card = ui::CardCreater::CreateCard(cost.props_info_id(), cost.props_info_id(),
                                                         cost.props_type())) {
        engine::Transform& t = card->transform();
        if (engine::Transform* root = _iconRoot.get()) t.setParent(root, false);
        t.setLocalPosition({0, 0, 0});
        t.setLocalScale({0.9f, 0.9f, 0.9f});
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 10);
    }
    // Has to follow the assignment of mConsume, as it reads the price from there and sets
    // CanSelect for the first time.
    RefreshNum();
    if (gui::UIButton* button = _btnOk.get()) {
        if (auto* common = button->getComponent<ui::ButtonCommon>()) {
            // Id 0, the random method, is selectable whatever the caller passes; any other id
            // follows active. A curse already in force gets the "already" caption along with the
            // disabled button.
            const bool enabled = active || NaughtyId == 0;
            common->setIsEnabled(enabled);
            ui::setText(_btnLabel, core::LanguageUtil::Get(enabled ? "Palace_Naughty_BtnOk"
                                                               : "Palace_Naughty_BtnOk_already"));
        }
    }
}

// A missing button or a button without ButtonCommon counts as disabled.
bool PalaceNaughtyItem::buttonEnabled() const {
    const gui::UIButton* button = _btnOk.get();
    const auto* common = button ? button->getComponent<ui::ButtonCommon>() : nullptr;
    return common && common->isEnabled();
}

// Compares what the player holds with the price and shows both in compressed form. The comparison
// uses the full numbers, so two amounts that look equal on the label can still differ.
void PalaceNaughtyItem::RefreshNum() {
    if (mConsume.props_list_size() == 0) return;
    const module_props::PBPropsInfo& cost = mConsume.props_list(0);
    const int64_t held =
        cost.props_info_id() == app::NUMERICAL_GOLD
            ? app::PlayerData::Instance().gold
            : features::items::PackData::Instance().GetPropNumById(cost.props_info_id(), true);
    ui::setText(_num, core::LanguageUtil::Get("Common_Num1OfNum2",
                                          {core::LanguageUtil::CompressNumber(held),
                                           core::LanguageUtil::CompressNumber(cost.props_num())}));
    // Holding 3 against a price of 5 gives false, and 5 against 5 gives true. The flag does not
    // disable the button; it tells PalaceNaughtyPopup::OnItemClick which price to offer.
    CanSelect = held >= cost.props_num();
}

void PalaceNaughtyItem::OnBuy() {
    if (mConsume.props_list_size() == 0 || !mOnNaughtyClick) return;
    // The row passes itself, so the popup reads NaughtyId, CanSelect and the prices as they are at
    // the time of the click.
    mOnNaughtyClick(*this);
}

void PalaceNaughtyPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_naughtyItem", &PalaceNaughtyPopup::_naughtyItem)
        .ref("_frameRoot", &PalaceNaughtyPopup::_frameRoot)
        .ref("_itemRoot", &PalaceNaughtyPopup::_itemRoot)
        .ref("_roleTex", &PalaceNaughtyPopup::_roleTex);
}

void PalaceNaughtyPopup::bindWidgets() {
    // The template is a live object in the panel and stays hidden except while CreateItems clones
    // it.
    if (engine::GameObject* proto = _naughtyItem.get()) proto->setActive(false);
    m_frame = ui::ScrollFrame::Create(_frameRoot ? _frameRoot.get() : &transform());
    if (m_frame) m_frame->SetTitleKey("Palace_NaughtyTitle");
    // The fixed heroine picture beside the list.
    showHeroPicture(_roleTex.get(), kRoleHero);
}

void PalaceNaughtyPopup::bindEvents() {
    if (m_frame) m_frame->OnButtonCloseClick([](engine::GameObject&) { closePath(kPath); });
}

// Requires the server's answer under "Res". Without it the list stays empty and only the frame and
// picture are shown.
void PalaceNaughtyPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle && bundle->contains("Res")
                   ? bundle->getValue<std::shared_ptr<const mp::PBMsgCurseMethodRes>>("Res")
                   : nullptr;
    if (!res) {
        engine::Log::warning("curse list opened without its methods");
        return;
    }
    // Both client parameters are kept for OnItemClick, which forwards them to the confirmation; a
    // negative palace id stands for the player, as in buildNaughtyRows.
    mPalaceId = res->client_param1();
    mType = res->client_param2();
    CreateItems(*res);
}

void PalaceNaughtyPopup::CreateItems(const mp::PBMsgCurseMethodRes& res) {
    // Old row objects are destroyed before the list is cleared, because mItems is the only way to
    // reach them here. This lets the method run again without stacking a second set of rows.
    for (auto& item : mItems)
        if (item) engine::destroyNow(item->gameObject());
    mItems.clear();
    const std::vector<NaughtyRow> rows = buildNaughtyRows(res);
    engine::GameObject* proto = _naughtyItem.get();
    if (rows.empty() || !proto) return;
    // Clones are not activated one by one, so the template is switched on during the loop and off
    // again after it. The break inside the loop still reaches that last step; a return would leave
    // the template visible.
    proto->setActive(true);
    const auto* box = proto->getComponent<engine::BoxCollider>();
    // The collider height is the row spacing: at 120 the rows sit at y 0, -120 and -240. Without a
    // collider it is 0 and the rows lie on top of each other.
    const float h = box ? box->size().y : 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* go =
            engine::instantiate(*proto, _itemRoot ? _itemRoot->gameObject() : nullptr);
        go->transform().setLocalPosition({0, -h * static_cast<float>(i), 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* item = go->getComponent<PalaceNaughtyItem>();
        if (!item) break;
        item->SetData(
            rows[i].method, [this](PalaceNaughtyItem& row) { OnItemClick(row); }, rows[i].active);
        mItems.emplace_back(item);
    }
    proto->setActive(false);
}

// Sends nothing to the server; it opens the confirmation with the target, the curse and the price
// to pay.
void PalaceNaughtyPopup::OnItemClick(PalaceNaughtyItem& item) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Type", static_cast<int>(PalaceConfirmPopup::Naughty));
    bundle->setValue("PalaceId", mPalaceId);
    bundle->setValue("From", mType);
    bundle->setValue("NaughtyId", item.NaughtyId);
    // A normal curse the player can't afford is offered at its alternative price: id 4 with 3 of 5
    // items held uses NaughtyConsumeEmptyItem. The random method, id 0, keeps its own price even
    // when CanSelect is false.
    const module_drop::PBConsume& cost =
        item.NaughtyId < 1 || item.CanSelect ? item.NaughtyConsume() : item.NaughtyConsumeEmptyItem;
    // The price is copied into a shared object, since cost refers to data inside the row and the
    // row is destroyed when the list is rebuilt.
    bundle->setValue("Consume", std::make_shared<const module_drop::PBConsume>(cost));
    ui::PanelManager::Instance().ShowPopup(PalaceConfirmPopup::kPath, bundle);
}

bool PalaceNaughtyPopup::onBackKey() {
    closePath(kPath);
    return true;
}

// ---------------------------------------------------------------- curse picture

void PalaceNaughtyShowPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_texture", &PalaceNaughtyShowPopup::_texture)
        .ref("_scription", &PalaceNaughtyShowPopup::_scription)
        .ref("_btnBack", &PalaceNaughtyShowPopup::_btnBack)
        .ref("_btnRob", &PalaceNaughtyShowPopup::_btnRob);
}

void PalaceNaughtyShowPopup::bindEvents() {
    // Only announces the wish to rob and closes; the plunder itself is left to whoever listens for
    // the message.
    onClick(_btnRob.get(), [] {
        core::MsgManager::Instance().SendMsg(MsgID::PALACE_SHOWNAUGHTY_ROB);
        closePath(kPath);
    });
    onClick(_btnBack.get(), [] { closePath(kPath); });
}

void PalaceNaughtyShowPopup::initialize(const core::BundlePtr& bundle) {
    // A missing NaughtyId becomes 0 and goes through the same lookup. If no record is found, a
    // warning is logged and neither sound, picture nor text is set.
    const int id = bundle && bundle->contains("NaughtyId") ? bundle->getValue<int>("NaughtyId") : 0;
    auto curses = config::ProtoManager::Instance().getProto<features::palace::NaughtyConfig>();
    auto record = curses ? curses->getNaughtyConfig(id) : nullptr;
    if (!record) {
        engine::Log::warning("curse picture for an unknown curse " + std::to_string(id));
        return;
    }
    assets::AudioManager::Instance()->PlayAudio(record->audioid());
    showTexture(_texture.get(), record->usedtexture());
    ui::setText(_scription, record->usedscription());
}

bool PalaceNaughtyShowPopup::onBackKey() {
    closePath(kPath);
    return true;
}

// ---------------------------------------------------------------- gold-storage ladder

GoldStorageLadder::GoldStorageLadder(int rungs, int used, int perPage)
    : m_rungs(std::max(0, rungs)),
      m_perPage(std::max(1, perPage)),
      m_bar(std::clamp(used, 0, m_rungs)),
      m_next(m_rungs > 0 ? std::clamp(used, 0, m_rungs - 1) : 0),
      m_pages(m_rungs / m_perPage + (m_rungs % m_perPage != 0 ? 1 : 0)) {}

// Turns a page number counted from 1 into a ladder position counted from 0. With 3 rows per page,
// page 3 starts at 6; page 0 would give -3 and is clamped to 0.
int GoldStorageLadder::firstOnPage(int page) const {
    return std::clamp(m_perPage * (page - 1), 0, m_rungs);
}

// Positions below the next rung are passed and the next one is the target. The constructor caps
// the target at the last rung, so on a finished ladder of 7 rungs position 6 is still Target, not
// Passed.
GoldStorageLadder::Mark GoldStorageLadder::markOf(int position) const {
    if (position < m_next) return Mark::Passed;
    return position == m_next ? Mark::Target : Mark::None;
}

float GoldStorageLadder::viewShift(float y, float half, float bottom, float top) {
    // A negative result moves the row down: y 90 with half 20 reaches 110, so a top of 100 gives
    // -10.
    if (y + half > top) return top - (y + half);
    if (y - half < bottom) return bottom - y;
    return 0;
}

void PalaceGoldStorageItem::describe(engine::Fields& f) {
    using I = PalaceGoldStorageItem;
    f.ref("m_TagPassed", &I::m_TagPassed)
        .ref("m_TagCurrent", &I::m_TagCurrent)
        .ref("m_TextRound", &I::m_TextRound)
        .ref("m_TextName", &I::m_TextName)
        .ref("m_TextLevel", &I::m_TextLevel)
        .ref("m_TextPower", &I::m_TextPower)
        .ref("m_CardParent", &I::m_CardParent);
}

// Rows are reused from page to page, so the old hero card goes first; otherwise cards would pile
// up under m_CardParent.
void PalaceGoldStorageItem::SetData(const db_configs::DBPalaceGoldStorage& data) {
    ClearData();
    m_round = data.round();
    // Rounds are stored from 0 and shown from 1, so round 0 reads as 1.
    ui::setText(m_TextRound,
            core::LanguageUtil::Get("Palace_GS_Round", {std::to_string(data.round() + 1)}));
    ui::setText(m_TextLevel,
            core::LanguageUtil::Get("Palace_GS_Level", {std::to_string(data.level())}));
    ui::setText(m_TextPower,
            core::LanguageUtil::Get("Palace_GS_Power", {std::to_string(data.power())}));
    // Stays empty when no hero card can be created, which also wipes the name left by the previous
    // page.
    std::string name;
    if (ui::CardBase* card = ui::CardCreater::CreateHeroCard(data.npcheroid(), true)) {
        engine::Transform& t = card->transform();
        if (engine::Transform* parent = m_CardParent.get()) t.setParent(parent, false);
        t.setLocalPosition({0, 0, 0});
        t.setLocalScale({1, 1, 1});
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 10);
        name = card->CardName();
        m_Card = card->gameObject();
    }
    ui::setText(m_TextName, name);
}

// The two tags exclude each other, and Mark::None switches both off. This must run on every
// refill, or a reused row would keep the tag of its former position.
void PalaceGoldStorageItem::SetStatus(GoldStorageLadder::Mark state) {
    m_status = state;
    if (engine::GameObject* go = m_TagPassed.get())
        go->setActive(state == GoldStorageLadder::Mark::Passed);
    if (engine::GameObject* go = m_TagCurrent.get())
        go->setActive(state == GoldStorageLadder::Mark::Target);
}

void PalaceGoldStorageItem::ClearData() {
    if (engine::GameObject* card = m_Card.get()) engine::destroyNow(card);
    m_Card = {};
}

void PalaceGoldStoragePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PalaceGoldStoragePopup;
    f.ref("m_TextTalks", &P::m_TextTalks)
        .ref("m_Bar", &P::m_Bar)
        .ref("m_TextBar", &P::m_TextBar)
        .ref("m_ItemProto", &P::m_ItemProto)
        .ref("m_ItemParent", &P::m_ItemParent)
        .value("m_ItemAountPerPage", &P::m_ItemAountPerPage)
        .ref("m_BtnPagePrev", &P::m_BtnPagePrev)
        .ref("m_BtnPageNext", &P::m_BtnPageNext)
        .ref("m_TextPage", &P::m_TextPage)
        .ref("m_DragObject", &P::m_DragObject);
}

// Loads the ladder configs and builds the row objects once; PageIndex later only refills them.
void PalaceGoldStoragePopup::bindWidgets() {
    engine::GameObject* center = bindObject("Center");
    m_frame = ui::ScrollFrame::Create(center ? &center->transform() : &transform());
    if (m_frame) m_frame->SetTitleKey("Palace_Gold_Storage_Title");
    auto table =
        config::ProtoManager::Instance().getProto<features::palace::PalaceGoldStorageConfig>();
    if (table) m_Configs = table->GetGoldStoreageList();
    // With no configs, no rows are made and initialize returns early too. m_ladder then stays
    // unset, and PageIndex ignores the page buttons.
    if (m_Configs.empty()) {
        engine::Log::error("PalaceGoldSotrageConfig error.");
        return;
    }
    engine::GameObject* proto = m_ItemProto.get();
    if (!proto) {
        engine::Log::error("PalaceGoldStoragePopup item proto can not be null.");
    } else {
        proto->setActive(false);
        // A template asking for no items still shows one, so that the pages divide.
        const int count = std::max(1, m_ItemAountPerPage);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go =
                engine::instantiate(*proto, m_ItemParent ? m_ItemParent->gameObject() : nullptr);
            go->transform().setLocalPosition({0, i * m_ItemDisY, 0});
            go->transform().setLocalScale({1, 1, 1});
            go->setActive(true);
            // The component may be missing on the clone; the entry is kept anyway, so that list
            // index and row place still match, and PageIndex skips it.
            m_ItemList.emplace_back(go->getComponent<PalaceGoldStorageItem>());
        }
    }
    if (ui::UIDragableObject* drag = m_DragObject.get(); drag && m_ItemParent)
        drag->InitTargetPos(m_ItemParent->localPosition());
}

void PalaceGoldStoragePopup::bindEvents() {
    if (m_frame) m_frame->OnButtonCloseClick([](engine::GameObject&) { closePath(kPath); });
    // The buttons pass the neighbouring page unchecked, since PageIndex does the range test:
    // "previous" on page 1 asks for 0 and nothing happens.
    onClick(m_BtnPagePrev.get(), [this] { PageIndex(m_PageIndex - 1); });
    onClick(m_BtnPageNext.get(), [this] { PageIndex(m_PageIndex + 1); });
}

void PalaceGoldStoragePopup::initialize(const core::BundlePtr& bundle) {
    if (m_Configs.empty()) return;
    if (!bundle || !bundle->contains("index")) {
        engine::Log::error("PalaceGoldStoragePopup must specify the index.");
        return;
    }
    const int n = static_cast<int>(m_Configs.size());
    // The ladder clamps the index from the bundle. With 7 configs, index 7 and 3 rows per page,
    // the bar stands at 7 of 7, the target is position 6 and there are 3 pages.
    m_ladder.emplace(n, bundle->getValue<int>("index"), m_ItemAountPerPage);
    if (ui::ExperienceBar* bar = m_Bar.get()) bar->setValue(m_ladder->barValue(), n);
    ui::setText(m_TextBar,
            core::LanguageUtil::Get("Common_Num1OfNum2",
                                    {std::to_string(m_ladder->barValue()), std::to_string(n)}));
    m_ItemIndex = m_ladder->next();
    m_PageTotal = m_ladder->pages();
    // Indexing is in range because the target is capped at the last config and an empty list
    // returned above.
    ui::setText(m_TextTalks,
            core::LanguageUtil::Get("Palace_GS_Desc",
                                    {std::to_string(m_Configs[m_ItemIndex]->goldnum())}));
    // Comes last because PageIndex needs both m_ladder and m_PageTotal to accept the page.
    PageIndex(m_ladder->openingPage());
}

// Shows one page by refilling the fixed rows. A page outside 1 to m_PageTotal, or a call before
// the ladder exists, changes nothing.
void PalaceGoldStoragePopup::PageIndex(int page) {
    if (!m_ladder || page < 1 || page > m_PageTotal) return;
    m_PageIndex = page;
    ui::setText(m_TextPage,
            core::LanguageUtil::Get("Common_Num1OfNum2",
                                    {std::to_string(page), std::to_string(m_PageTotal)}));
    const int first = m_ladder->firstOnPage(page);
    PalaceGoldStorageItem* target = nullptr;
    for (size_t i = 0; i < m_ItemList.size(); ++i) {
        PalaceGoldStorageItem* item = m_ItemList[i].get();
        if (!item) continue;
        const int position = first + static_cast<int>(i);
        // The last page may have more rows than rungs left: with 7 rungs and 3 rows, page 3 covers
        // positions 6, 7 and 8, so the last two are hidden. The check also guards the m_Configs
        // access below.
        if (position >= m_ladder->rungs()) {
            item->gameObject()->setActive(false);
            continue;
        }
        // A row hidden on the last page has to be switched on again when the player pages back.
        item->gameObject()->setActive(true);
        item->SetData(*m_Configs[position]);
        item->SetStatus(m_ladder->markOf(position));
        if (item->status() == State::Target) target = item;
    }
    // Done after the loop, once all rows are filled. At most one row carries the target mark, and
    // a page without it leaves the view where it is.
    if (target) bringIntoView(*target);
    if (page == m_PageTotal)
        if (ui::UIDragableObject* drag = m_DragObject.get()) drag->Restrict();
}

// Moves the row container when the target lies outside the visible panel. Both panel edges and the
// row centre are converted to the panel's local space first, so that viewShift compares like with
// like.
void PalaceGoldStoragePopup::bringIntoView(PalaceGoldStorageItem& item) {
    ui::UIDragableObject* drag = m_DragObject.get();
    engine::Transform* parent = m_ItemParent.get();
    gui::UIPanel* panel = drag ? drag->gameObject()->getComponentInParent<gui::UIPanel>() : nullptr;
    if (!drag || !parent || !panel) return;
    // Corner 0 is at the bottom and corner 1 at the top, both on the left side.
    const auto corners = panel->worldCorners();
    const engine::Transform& space = panel->transform();
    const float bottom = space.inverseTransformPoint(corners[0]).y;
    const float top = space.inverseTransformPoint(corners[1]).y;
    const float y = space.inverseTransformPoint(item.transform().position()).y;
    const float shift = GoldStorageLadder::viewShift(y, m_ItemHalfHeight, bottom, top);
    // Shifts of up to 2 units are ignored, so a row that practically fits causes no movement.
    if (std::abs(shift) <= 2) return;
    // The duration grows with the distance: a shift of 500 gives 0.3.
    gui::TweenPosition::Begin(*parent->gameObject(), std::abs(shift) * 0.0006, {0, shift, 0});
    // A spring still running on the same object would also set its position and work against the
    // tween.
    if (auto* spring = parent->gameObject()->getComponent<gui::SpringPosition>())
        spring->setEnabled(false);
}

bool PalaceGoldStoragePopup::onBackKey() {
    closePath(kPath);
    return true;
}

}  // namespace features::palace
