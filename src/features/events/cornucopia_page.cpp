/*
 * Runs an investment event in which the player buys one of up to three offers and then collects a
 * reward per day. start() subscribes and requests the current state, and the reply decides between
 * the offer view and the day rows. Offers and rows only report clicks through callbacks; the page
 * asks for confirmation where needed, sends the request and updates the view when the answer
 * arrives as a message. Purchases are tracked by mBuy, while collecting and re-signing share
 * mClaim. The reward preview is a separate popup that receives its drop list in a bundle.
 */
#include "features/events/cornucopia_page.h"

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/text.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/event_clicks.h"
#include "features/events/event_requests.h"
#include "engine/physics.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "protocol/module_active.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::events {

using event_ui::clickOf;

namespace ma = module_active;

namespace {
constexpr int32_t kGoldInfoId = 3;

std::string numText(int64_t n) { return core::LanguageUtil::Get("Common_Num", {std::to_string(n)}); }

// Shows an alert whose text is looked up by key and runs ok only when the player accepts. The
// action runs later, so whatever it captures must still be valid or be checked at that time.
void confirm(const std::string& key, std::function<void()> ok) {
    auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get(key), true);
    alert->alertMode = ui::AlertData::AlertMode::none;
    // The handler type carries an int, which is not needed here; the wrapper ignores it and calls
    // ok.
    alert->setOKHandler<int>([ok = std::move(ok)](int) { ok(); }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
}
}  // namespace

// ---- offer ----

void AwardTemplateCornucopiaItem::SetCornucopiaItemData(const ma::PBCInvestProps& data,
                                                        std::function<void(int32_t)> onBuy,
                                                        std::function<void(int32_t)> onPreview) {
    // Set first, because SetCornucopiaSpt() picks the sprite from id and both click handlers
    // report it.
    id = data.props_id();
    SetCornucopiaSpt();
    // An offer without a cost gets its sprite and nothing more: prices, callbacks and clicks are
    // set up below this point.
    if (!data.has_consume()) return;
    for (const auto& cost : data.consume().props_list()) {
        // Costs are sorted into two labels by currency: gold by its info id, everything else as
        // fortune. If two costs fall to the same label, the later one is shown.
        gui::UILabel* label = cost.props_info_id() == kGoldInfoId ? _consumeGoldLb.get() : _consumeFortuneLb.get();
        if (label) label->setText(numText(cost.props_num()));
    }
    OnBuyCornucopia = std::move(onBuy);
    OnAwardPreview = std::move(onPreview);
    // Drops the click handlers of an earlier call. Without this, filling the same offer twice
    // would leave two handlers on each button and one tap would report twice.
    m_subs.reset();
    engine::Ref<AwardTemplateCornucopiaItem> self(this);
    clickOf(m_subs, _buyBtn.get(), [self] { if (self) self->OnBuy(); }, this);
    clickOf(m_subs, _awardPreviewBtn.get(), [self] { if (self) self->OnPreview(); }, this);
}

// An id that is not listed keeps the sprite already on the object, so a new offer needs its own
// case here.
void AwardTemplateCornucopiaItem::SetCornucopiaSpt() {
    if (!_cornucopiaSpt) return;
    switch (id) {
        case 123: _cornucopiaSpt->setSpriteName("icon_tongbaopen"); break;
        case 456: _cornucopiaSpt->setSpriteName("icon_yinbaopen"); break;
        case 789: _cornucopiaSpt->setSpriteName("icon_jinbaopen"); break;
        default: break;
    }
}

void AwardTemplateCornucopiaItem::OnBuy() {
    // The callback is empty until the offer has been filled, hence the test before the call.
    if (OnBuyCornucopia) OnBuyCornucopia(id);
}
void AwardTemplateCornucopiaItem::OnPreview() {
    if (OnAwardPreview) OnAwardPreview(id);
}

void AwardTemplateCornucopiaItem::describe(engine::Fields& f) {
    f.ref("_buyBtn", &AwardTemplateCornucopiaItem::_buyBtn)
        .ref("_awardPreviewBtn", &AwardTemplateCornucopiaItem::_awardPreviewBtn)
        .ref("_consumeGoldLb", &AwardTemplateCornucopiaItem::_consumeGoldLb)
        .ref("_consumeFortuneLb", &AwardTemplateCornucopiaItem::_consumeFortuneLb)
        .ref("_cornucopiaSpt", &AwardTemplateCornucopiaItem::_cornucopiaSpt);
}

// ---- day row ----

void AwardTemplateCornucopiaAward::start() {
    // The clicks lead to onGet and onResign, which CreateAwardList() sets on the row. They are
    // read when the click happens, so it does not matter whether start() runs before or after they
    // are set.
    engine::Ref<AwardTemplateCornucopiaAward> self(this);
    clickOf(m_subs, _btnGet.get(), [self] { if (self) self->onGetAward(); }, this);
    clickOf(m_subs, _btnReSign.get(), [self] { if (self) self->onResignAward(); }, this);
    if (_getBtnLabel) _getBtnLabel->setText(core::LanguageUtil::Get("Common_Get"));
}

void AwardTemplateCornucopiaAward::SetAwardItemData(const ma::PBCInvestAwardItem& item) {
    // Needed by setRequire() for the day word and by both buttons to tell the page which day was
    // clicked.
    _awardItemId = item.index();
    setBtn(item.stat());
    // Only the first reward of the day is shown as an icon. With an empty drop list the button
    // state is already applied, but the icon and the day text stay as they were.
    if (item.droplist().props_list_size() < 1) return;
    const auto& first = item.droplist().props_list(0);
    if (_icon) {
        _icon->setItem(first.props_id(), first.props_info_id(), first.props_type(), first.props_num(), 0);
        ui::UIWidgetDepthFixer::setBaseDepth(*_icon->gameObject(), 5);
    }
    setRequire();
}

void AwardTemplateCornucopiaAward::setRequire() {
    if (!_requirementDetail) return;
    // A day beyond the day words shows its plain number.
    const std::string days = core::LanguageUtil::Get("Gift_Day");
    const std::vector<std::string> words = core::text::split(days, ',');
    // Day numbers start at 1 and the words at 0, so day 1 takes words[0]. With seven words, day 7
    // takes words[6] and day 8 shows "8". The lower bound is tested first because a negative
    // number cast to size_t would become huge.
    const std::string word = _awardItemId >= 1 && static_cast<size_t>(_awardItemId) <= words.size()
                                 ? words[static_cast<size_t>(_awardItemId - 1)]
                                 : std::to_string(_awardItemId);
    _requirementDetail->setText(core::LanguageUtil::Get("Cornucopia_Desc", {word}));
}

// Applies a day's server state to its buttons, both when the row is filled and after a claim. A
// state not listed changes nothing.
void AwardTemplateCornucopiaAward::setBtn(int32_t stat) {
    auto show = [](const engine::Ref<engine::GameObject>& go, bool on) { if (go) go->setActive(on); };
    auto enable = [this](bool on) {
        if (!_btnGet) return;
        if (auto* button = _btnGet->getComponent<gui::UIButton>()) button->setIsEnabled(on);
    };
    switch (stat) {
        // Here the collect button stays visible but disabled, so the player sees that the day
        // exists and cannot be collected in this state.
        case ma::E_INVEST_PRODUCE_STAT_NONE: show(_btnGet, true); enable(false); show(_btnReSign, false); break;
        case ma::E_INVEST_PRODUCE_STAT_PRODUCE: show(_btnGet, true); enable(true); show(_btnReSign, false); break;
        // A missed day swaps the collect button for the re-sign button, which goes through a
        // confirmation before anything is sent.
        case ma::E_INVEST_PRODUCE_STAT_MISS: show(_btnGet, false); show(_btnReSign, true); break;
        case ma::E_INVEST_PRODUCE_STAT_OBTAINED: show(_btnGet, false); show(_btnReSign, false); show(_finish, true); break;
        default: break;
    }
}

void AwardTemplateCornucopiaAward::onGetAward() {
    if (onGet) onGet(_awardItemId);
}
void AwardTemplateCornucopiaAward::onResignAward() {
    if (onResign) onResign(_awardItemId);
}

void AwardTemplateCornucopiaAward::describe(engine::Fields& f) {
    f.ref("_requirementDetail", &AwardTemplateCornucopiaAward::_requirementDetail)
        .ref("_getBtnLabel", &AwardTemplateCornucopiaAward::_getBtnLabel)
        .ref("_btnGet", &AwardTemplateCornucopiaAward::_btnGet)
        .ref("_btnReSign", &AwardTemplateCornucopiaAward::_btnReSign)
        .ref("_finish", &AwardTemplateCornucopiaAward::_finish)
        .ref("_icon", &AwardTemplateCornucopiaAward::_icon);
}

// ---- page ----

void AwardTemplateCornucopia::setPanelDepth(int mainDepth) {
    activities::AwardTemplateBase::setPanelDepth(mainDepth);
    // Both panels stay under the given depth, with the content above the background: a mainDepth
    // of 10 gives 8 and 9.
    if (_panel) _panel->setDepth(mainDepth - 2);
    if (_contentPanel) _contentPanel->setDepth(mainDepth - 1);
}

void AwardTemplateCornucopia::start() {
    core::MsgManager& bus = core::MsgManager::Instance();
    engine::Ref<AwardTemplateCornucopia> self(this);
    for (int32_t id : {core::MsgID::ENTER_CORNUCOPIA, core::MsgID::PREVIEW_CORNUCOPIA, core::MsgID::BUY_CORNUCOPIA,
                       core::MsgID::GET_AWARD, core::MsgID::GET_RESIGN_AWARD})
        m_subs += bus.subscribe(
            id, [self](int32_t msg, const core::BundlePtr& b) { if (self) self->HandleMessage(msg, b); }, this,
            "AwardTemplateCornucopia");
    if (_cornucopiaProto) _cornucopiaProto->setActive(false);
    if (_awardProto) _awardProto->setActive(false);
    // Sent after the subscriptions above, so the handler is in place when the reply arrives.
    event_request::onEnterCornucopiaReq();
}

void AwardTemplateCornucopia::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    // All five replies carry their message under "res", but each with its own type, so every case
    // must read the type that belongs to its id.
    if (!bundle || !bundle->contains("res")) return;
    switch (msgID) {
        case core::MsgID::ENTER_CORNUCOPIA: {
            auto res = bundle->getValue<std::shared_ptr<const ma::PBMsgInvestInfoRes>>("res");
            if (!res) return;
            // The two views exclude each other. Any value other than 1 counts as not invested and
            // leads to the offers.
            const bool invested = res->has_invest() == 1;
            if (_cornucopiaTabRoot) _cornucopiaTabRoot->setActive(!invested);
            if (_awardTabRoot) _awardTabRoot->setActive(invested);
            if (invested) {
                DrawAward(res->award());
            } else {
                if (_goldLb) _goldLb->setText(numText(app::PlayerData::Instance().gold));
                if (_fortuneLb) _fortuneLb->setText(numText(res->invest_money()));
                DrawCornucopia(res->props_list());
            }
            break;
        }
        case core::MsgID::PREVIEW_CORNUCOPIA: {
            auto res = bundle->getValue<std::shared_ptr<const ma::PBMsgInvestPreviewInfoRes>>("res");
            if (!res) return;
            auto b = core::Bundle::create();
            // This shared pointer points at the drop list inside the reply but shares ownership of
            // the whole reply. The popup can therefore keep it without a copy, and the reply lives
            // as long as the popup holds it.
            b->setValue("awardPreview", std::shared_ptr<const module_drop::PBDropList>(res, &res->drop_list()));
            ui::PanelManager::Instance().ShowPopup(kPreviewPath, b);
            break;
        }
        case core::MsgID::BUY_CORNUCOPIA: {
            auto res = bundle->getValue<std::shared_ptr<const ma::PBMsgInvestRes>>("res");
            // A reply without an award leaves the offers on screen, so the player stays where they
            // were.
            if (!res || !res->has_award()) return;
            if (_cornucopiaRoot) _cornucopiaRoot->setActive(false);
            if (_awardTabRoot) _awardTabRoot->setActive(true);
            DrawAward(res->award());
            break;
        }
        case core::MsgID::GET_AWARD: {
            auto res = bundle->getValue<std::shared_ptr<const ma::PBMsgInvestObtainRes>>("res");
            // Collecting and re-signing answer with different message types but the same three
            // values, so both end in gained(). Without a drop there is neither a popup nor a
            // change to the row.
            if (res && res->has_drop()) gained(res->drop(), res->index(), res->stat());
            break;
        }
        case core::MsgID::GET_RESIGN_AWARD: {
            auto res = bundle->getValue<std::shared_ptr<const ma::PBMsgInvestReplenishSignRes>>("res");
            if (res && res->has_drop()) gained(res->drop(), res->index(), res->stat());
            break;
        }
        default: break;
    }
}

void AwardTemplateCornucopia::gained(const module_drop::PBDropList& drop, int32_t index, int32_t stat) {
    auto b = core::Bundle::create();
    // The drop is a reference into the reply, so the popup is given its own copy to hold.
    b->setValue("props", std::make_shared<module_drop::PBDropList>(drop));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", b);
    // The index counts from 1: index 3 updates awardList[2]. Zero, negative or too large values
    // are ignored, but the gain popup has been shown by then. This relies on awardList holding the
    // days in order without gaps.
    if (index < 1 || static_cast<size_t>(index) > awardList.size()) return;
    if (auto& row = awardList[static_cast<size_t>(index - 1)]) row->setBtn(stat);
}

void AwardTemplateCornucopia::DrawCornucopia(const google::protobuf::RepeatedPtrField<ma::PBCInvestProps>& list) {
    if (!_cornucopiaProto || !_cornucopiaRoot) return;
    // At most three offers are drawn, and further ones from the server are ignored. An empty list
    // gives a count of 0 and the loop does not run.
    const int count = std::min(list.size(), 3);
    for (int k = 0; k < count; ++k) {
        _cornucopiaProto->setActive(true);
        engine::GameObject* go = engine::instantiate(*_cornucopiaProto, _cornucopiaRoot.get());
        _cornucopiaProto->setActive(false);
        go->setName("Offer" + std::to_string(k + 1));  // scripts and tests name each offer
        // Centres the offers around x 0. Three offers get the factors -1, 0 and 1 times
        // kOfferStep; two get -0.5 and 0.5; a single one stays in the middle.
        const float x = (static_cast<float>(k) - static_cast<float>(count - 1) / 2.0f) * kOfferStep;
        go->transform().setLocalPosition({x, kOfferY, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* offer = go->getComponent<AwardTemplateCornucopiaItem>();
        if (!offer) continue;
        engine::Ref<AwardTemplateCornucopia> self(this);
        // The offer hands back its id alone. The page checks its own Ref first, since the offer's
        // buttons could otherwise call into a destroyed page.
        offer->SetCornucopiaItemData(
            list.Get(k), [self](int32_t id) { if (self) self->BuyCornucopia(id); },
            [self](int32_t id) { if (self) self->AwardPreview(id); });
        mOffers.emplace_back(offer);
    }
}

void AwardTemplateCornucopia::DrawAward(const ma::PBCInvestAward& award) {
    // CreateAwardList() uses the day to position the list, so it has to be stored before the call.
    _currentDay = award.cur_index();
    CreateAwardList(award);
}

void AwardTemplateCornucopia::CreateAwardList(const ma::PBCInvestAward& award) {
    if (!_awardProto || !_awardRoot) return;
    // The list is drawn after entering and again after a purchase, so old rows are destroyed
    // first; otherwise the new ones would lie on top of them. Rows that are already gone are
    // skipped.
    for (auto& row : awardList)
        if (row) engine::destroy(row->gameObject());
    awardList.clear();
    engine::Ref<AwardTemplateCornucopia> self(this);
    for (int k = 0; k < award.award_item_list_size(); ++k) {
        _awardProto->setActive(true);
        engine::GameObject* go = engine::instantiate(*_awardProto, _awardRoot.get());
        _awardProto->setActive(false);
        go->setName("Day" + std::to_string(k + 1));
        go->transform().setLocalPosition({0, pos * static_cast<float>(k), 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* row = go->getComponent<AwardTemplateCornucopiaAward>();
        if (!row) continue;
        // Set on each fresh clone, so a row needs no knowledge of the page or of how a claim is
        // sent.
        row->onGet = [self](int32_t index) { if (self) self->GetAward(index); };
        row->onResign = [self](int32_t index) { if (self) self->ReSignAward(index); };
        row->SetAwardItemData(award.award_item_list(k));
        awardList.emplace_back(row);
    }
    engine::Vec3 at = _awardRoot->transform().localPosition();
    // Moves the root back by the rows before the current day. On day 3 the root shifts by -2 *
    // pos, which cancels the 2 * pos offset of the third row and brings it to where the first
    // would be; on day 1 nothing moves.
    at.y -= pos * static_cast<float>(_currentDay - 1);
    _awardRoot->transform().setLocalPosition(at);
}

void AwardTemplateCornucopia::BuyCornucopia(int32_t id) {
    // Checked before the dialog opens, so the player is not asked to confirm a second purchase
    // while one is still waiting for its answer.
    if (mBuy.pending()) return;
    engine::Ref<AwardTemplateCornucopia> self(this);
    // The dialog can outlast the page, so the Ref is tested again when the player accepts.
    confirm("Cornucopia_BuySure", [self, id] { if (self) self->confirmBuy(id); });
}

void AwardTemplateCornucopia::confirmBuy(int32_t id) {
    mBuy.send([id] { event_request::onBuyCornucopiaReq(id); });
}

// Goes out directly, without a pending request, because it only asks for information. The answer
// opens the popup from HandleMessage().
void AwardTemplateCornucopia::AwardPreview(int32_t id) { event_request::onCornucopiaPreviewReq(id); }

// Collecting needs no confirmation. The index is the day's number as the server sent it, not a
// position in awardList.
void AwardTemplateCornucopia::GetAward(int32_t index) {
    mClaim.send([index] { event_request::onCornucopiaGetAwardsReq(index); });
}

void AwardTemplateCornucopia::ReSignAward(int32_t index) {
    // mClaim also covers ordinary collecting, so no re-sign dialog opens while either kind of
    // claim is waiting.
    if (mClaim.pending()) return;
    engine::Ref<AwardTemplateCornucopia> self(this);
    confirm("Cornucopia_ReSignSure", [self, index] { if (self) self->confirmReSign(index); });
}

// Runs after the player accepts. It uses the same tracker as GetAward(), which keeps the two kinds
// of claim from being handled independently.
void AwardTemplateCornucopia::confirmReSign(int32_t index) {
    mClaim.send([index] { event_request::onCornucopiaReSignReq(index); });
}

void AwardTemplateCornucopia::describe(engine::Fields& f) {
    activities::HubPage::describe(f);
    f.ref("_panel", &AwardTemplateCornucopia::_panel)
        .ref("_contentPanel", &AwardTemplateCornucopia::_contentPanel)
        .ref("_cornucopiaTabRoot", &AwardTemplateCornucopia::_cornucopiaTabRoot)
        .ref("_cornucopiaRoot", &AwardTemplateCornucopia::_cornucopiaRoot)
        .ref("_cornucopiaProto", &AwardTemplateCornucopia::_cornucopiaProto)
        .ref("_awardTabRoot", &AwardTemplateCornucopia::_awardTabRoot)
        .ref("_awardRoot", &AwardTemplateCornucopia::_awardRoot)
        .ref("_awardProto", &AwardTemplateCornucopia::_awardProto)
        .ref("_goldLb", &AwardTemplateCornucopia::_goldLb)
        .ref("_fortuneLb", &AwardTemplateCornucopia::_fortuneLb);
}

// ---- preview ----

void CornucopiaPreviewItem::setData(const module_props::PBPropsInfo& item) {
    setItem(item.props_id(), item.props_info_id(), item.props_type(), item.props_num(), -1);
    // The amount goes to this cell's own label, in addition to being passed to setItem().
    if (_count) _count->setText(std::to_string(item.props_num()));
}

void CornucopiaPreviewItem::describe(engine::Fields& f) {
    // The base card has references of its own, and setItem() belongs to that base, so they must be
    // registered as well.
    items::PackItemBase::describe(f);
    f.ref("_count", &CornucopiaPreviewItem::_count);
}

void AwardTemplateCornucopiaPreview::initialize(const core::BundlePtr& bundle) {
    if (_itemProto)
        if (auto* box = _itemProto->getComponent<engine::BoxCollider>()) {
            // The template's collider gives the grid's cell size. It is read before SetContent(),
            // which uses it for placement; without a collider mItemSize keeps its earlier values.
            mItemSize[0] = box->size().x;
            mItemSize[1] = box->size().y;
        }
    if (engine::GameObject* center = bindObject("Center")) {
        if (ui::RectFrame* frame = ui::RectFrame::Create(&center->transform())) {
            frame->SetTitleText(core::LanguageUtil::Get("Award_Preiew"));
            engine::Ref<AwardTemplateCornucopiaPreview> self(this);
            frame->OnButtonCloseClick([self](engine::GameObject&) { if (self) self->Close(); });
        }
    }
    // The key and the exact pointer type must match what the page puts into the bundle when it
    // opens this popup.
    if (bundle && bundle->contains("awardPreview"))
        _awardPreview = bundle->getValue<std::shared_ptr<const module_drop::PBDropList>>("awardPreview");
    // SetContent() reads the list without a check of its own, so it may run only once a list is
    // present.
    if (_awardPreview) SetContent();
}

void AwardTemplateCornucopiaPreview::SetContent() {
    if (!_itemProto) return;
    // Clears cells from an earlier fill, so that calling this again replaces the content instead
    // of adding to it.
    for (auto& cell : _itemList)
        if (cell) engine::destroy(cell->gameObject());
    _itemList.clear();
    // Stays on for the whole loop so that each clone starts active, and is switched off once after
    // the last one.
    _itemProto->setActive(true);
    // Clones become siblings of the template, which gives them the same coordinate space as the
    // template.
    engine::GameObject* parent = _itemProto->transform().parent() ? _itemProto->transform().parent()->gameObject() : nullptr;
    int n = 0;
    for (const auto& item : _awardPreview->props_list()) {
        engine::GameObject* go = engine::instantiate(*_itemProto, parent);
        go->transform().setLocalScale({1, 1, 1});
        // Lays the cells out in two columns, filled row by row. Cells 0 and 1 sit half a width
        // left and right of the centre at y 0; cell 3 goes to the right column, one height down,
        // as 3 / 2 is 1.
        const float x = (n % 2 == 0 ? -0.5f : 0.5f) * mItemSize[0];
        const float y = -static_cast<float>(n / 2) * mItemSize[1];
        go->transform().setLocalPosition({x, y, 0});
        if (auto* cell = go->getComponent<CornucopiaPreviewItem>()) {
            cell->setData(item);
            _itemList.emplace_back(cell);
        }
        ++n;
    }
    _itemProto->setActive(false);
}

void AwardTemplateCornucopiaPreview::Close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool AwardTemplateCornucopiaPreview::onBackKey() {
    // The back key takes the same route as the frame's close button, so any clean-up added to
    // Close() covers both.
    Close();
    return true;
}

void AwardTemplateCornucopiaPreview::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_itemProto", &AwardTemplateCornucopiaPreview::_itemProto);
}

// Offers, day rows and preview cells are registered next to the page and the popup, because the
// code looks up those components on its clones and skips a clone without one.
void registerCornucopiaPage() {
    engine::ComponentTypes::add<AwardTemplateCornucopia>("AwardTemplateCornucopia");
    engine::ComponentTypes::add<AwardTemplateCornucopiaItem>("AwardTemplateCornucopiaItem");
    engine::ComponentTypes::add<AwardTemplateCornucopiaAward>("AwardTemplateCornucopiaAward");
    engine::ComponentTypes::add<AwardTemplateCornucopiaPreview>("AwardTemplateCornucopiaPreview");
    engine::ComponentTypes::add<CornucopiaPreviewItem>("CornucopiaPreviewItem");
}

}  // namespace features::events
