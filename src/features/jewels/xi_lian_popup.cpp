/*
 * Runs the stone screen, where the stone of one worn piece is rerolled on one tab or replaced on
 * the other. XiLianPopup holds the team position, the chosen equipment position and the current
 * tab, and setData reads the piece from the bag and hands its stone record to the visible tab's
 * panel. The panels only send requests; the stone shown changes when a reply or equipment message
 * makes the popup read the bag again. Prices take a separate path: refresh asks for them and the
 * reply fills both panels through setConsume. The bundle has to be read by initialize before
 * refresh, which opens the tab chosen there.
 */
#include "features/jewels/xi_lian_popup.h"

#include <string>

#include "assets/atlas/icon_atlas.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/item_type.h"
#include "features/items/pack_data.h"
#include "features/items/pack_popup.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_texts.h"
#include "features/jewels/xi_lian_prefix_config.h"
#include "features/jewels/xi_lian_rules.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/toggle.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_texture_specify.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::jewels {

namespace {

constexpr int kCardDepth = 11;
constexpr int kNavCardDepth = 10;

void toast(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(
        ui::ToastData(core::LanguageUtil::Get(key), kXiLianToastSeconds));
}

// Null both when the attribute table is not available and when it has no row for the type, so
// callers test the row before using its name.
std::shared_ptr<const config::ProperityConfig::ProperityConfigData> attrRow(int type) {
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    return attrs ? attrs->getProperity(type) : nullptr;
}

// A null object gives an empty subscription, so a panel whose button reference is unset still gets
// through its start().
engine::Subscription onTap(engine::GameObject* go, std::function<void()> fn,
                           const engine::Object* owner) {
    if (!go) return {};
    return gui::UIEventListener::Get(*go)->subscribeClick(
        [fn = std::move(fn)](engine::GameObject&) { fn(); }, owner);
}


// A small item card under `parent` at its origin, scale 1 and the base depth.
items::ItemCard* smallCardUnder(engine::GameObject* parent, int depth) {
    if (!parent) return nullptr;
    items::ItemCard* card = items::ItemCard::createItemCard(items::ItemCard::CardSize::Small);
    if (!card) return nullptr;
    card->gameObject()->setParent(parent, false);
    // Position and scale are local values, so they are set once the card hangs under its parent.
    card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
    card->gameObject()->transform().setLocalScale(engine::Vec3::one());
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), depth);
    return card;
}

// Makes the same hook lookup as inlayStoneAt but returns the whole bag record, because the popup
// also needs the item id of the piece. Null means nothing is worn there, the hook is unset or the
// bag has no record at that position.
items::GridPtr pieceAt(int teamPos, int pos) {
    const auto& packPosAt = jewelTeamHooks().equipPackPosAtTeamPos;
    const int packPos = packPosAt ? packPosAt(teamPos, pos) : -1;
    return packPos > 0 ? items::PackData::Instance().GetPropByPos(packPos) : nullptr;
}

std::string valueRange(const module_props::PBInlayStoneAttr& attr) {
    return xiLianValueText(attr.attr_type(), attr.min_value()) + "~" +
           xiLianValueText(attr.attr_type(), attr.max_value());
}

// "XiLianPopup_SuitProperty" with [pieces, name, value] of one bonus; empty without an
// attribute row.
bool suitBonusText(int pieces, int type, int value, std::string& out) {
    // On false, out keeps whatever it held before, so a caller must check the result before it
    // shows the text.
    auto row = attrRow(type);
    if (!row) return false;
    out = core::LanguageUtil::Get(
        "XiLianPopup_SuitProperty",
        {std::to_string(pieces), row->properityName, xiLianValueText(type, value)});
    return true;
}

}  // namespace

// Joins one line per attribute. The line break is added before the row lookup, so an attribute
// without a table row leaves an empty line and the later ones keep their line numbers.
std::string xiLianAttrLines(const module_props::PBInlayStoneAttrList& list, bool ranges) {
    std::string text;
    for (int i = 0; i < list.stone_attr_size(); ++i) {
        const module_props::PBInlayStoneAttr& attr = list.stone_attr(i);
        if (i > 0) text += "\n";
        auto row = attrRow(attr.attr_type());
        if (!row) continue;
        text += row->properityName + " +" + xiLianValueText(attr.attr_type(), attr.attr_value());
        if (!ranges) continue;
        // Equal bounds print once. If the values format as plain numbers, bounds 10 and 20 give
        // "(10~20)", while 20 and 20 give "(20)".
        if (attr.min_value() != attr.max_value())
            text += " (" + valueRange(attr) + ")";
        else
            text += " (" + xiLianValueText(attr.attr_type(), attr.max_value()) + ")";
    }
    return text;
}

// The value goes into one of two text arguments, the second when up is set and the third
// otherwise, and the other one stays empty. That lets the language text treat the two cases
// differently without any choice in code. The fourth argument is the min~max range or just the
// maximum. An unknown attribute type gives an empty string.
std::string xiLianAttrLine(const module_props::PBInlayStoneAttr& attr, bool reroll, bool up,
                           bool ranges) {
    auto row = attrRow(attr.attr_type());
    if (!row) return {};
    const std::string value = xiLianValueText(attr.attr_type(), attr.attr_value());
    return core::LanguageUtil::Get(
        reroll ? "XiLianPopup_XiLianedPropertys" : "XiLianPopup_Propertys",
        {row->properityName, up ? value : std::string(), up ? std::string() : value,
         ranges ? valueRange(attr) : xiLianValueText(attr.attr_type(), attr.max_value())});
}

std::string xiLianPendingLines(const module_props::PBInlayStoneAttrList& current,
                               const module_props::PBInlayStoneAttrList& pending) {
    // The flags are indexed by pending attribute below, so xiLianUpFlags has to return at least
    // one flag for each entry of pending.
    const std::vector<bool> up = xiLianUpFlags(current, pending);
    std::string text;
    for (int i = 0; i < pending.stone_attr_size(); ++i) {
        if (i > 0) text += "\n";
        text += xiLianAttrLine(pending.stone_attr(i), true, up[static_cast<std::size_t>(i)], false);
    }
    return text;
}

// The frame's close button does nothing but call onClose, so the caller has to close its own
// screen there. The result is null when the frame could not be created.
ui::ScrollFrame* makeStoneScreenFrame(engine::GameObject& anchor, const char* titleKey,
                                      std::function<void()> onClose) {
    ui::ScrollFrame* frame = ui::ScrollFrame::Create(&anchor.transform());
    if (!frame) return nullptr;
    frame->OnButtonCloseClick([onClose = std::move(onClose)](engine::GameObject&) { onClose(); });
    frame->SetTitleKey(titleKey);
    return frame;
}

// The selected look is a child object named "On" that is switched on or off. A radio without such
// a child is passed over silently, so renaming it in the template would leave the radio unmarked.
void setRadioSelected(const engine::Ref<engine::GameObject>& radio, bool selected) {
    if (engine::GameObject* go = radio.get())
        if (engine::GameObject* on = go->findChild("On")) on->setActive(selected);
}

// ---- the reroll tab --------------------------------------------------------------------------

void XiLianXiLianPanel::start() {
    engine::Ref<XiLianXiLianPanel> self(this);
    // Run once with the initial type so that the radios match mType before the first tap.
    setType(mType);
    m_subs += onTap(
        mTabSilver.get(),
        [self] {
            if (self) self->setType(XiLianType::Silver);
        },
        this);
    m_subs += onTap(
        mTabGold.get(),
        [self] {
            if (self) self->setType(XiLianType::Gold);
        },
        this);
    m_subs += onTap(
        mBtnChange.get(),
        [self] {
            if (self) self->onChangeClick();
        },
        this);
    m_subs += onTap(
        mBtnXiLian.get(),
        [self] {
            if (self) self->onXiLianClick();
        },
        this);
}

// Changes only the stored type and the two radio marks. Nothing is sent until the reroll button is
// tapped, which reads mType at that moment.
void XiLianXiLianPanel::setType(XiLianType type) {
    mType = type;
    setRadioSelected(mTabSilver, type == XiLianType::Silver);
    setRadioSelected(mTabGold, type == XiLianType::Gold);
}

// A panel without the toggle counts as not locked, so a reroll is then sent without the lock.
bool XiLianXiLianPanel::locked() const {
    const gui::UIToggle* lock = _lockPropertyType.get();
    return lock && lock->value();
}

// Redraws the reroll tab from one stone record. A non-empty xi_lian_attr_list is a reroll result
// still waiting to be accepted: it sets mPending, which swaps the mGoHave and mGoNone blocks.
void XiLianXiLianPanel::SetData(int teamPos, int pos, const module_props::PBInlayStoneInfo& info) {
    mTeamPos = teamPos;
    mIndex = pos;
    const module_props::PBInlayStoneAttrList& current = info.stone_attr_list();
    const module_props::PBInlayStoneAttrList& rerolled = info.xi_lian_attr_list();
    mPending = rerolled.stone_attr_size() > 0;
    if (mGoHave) mGoHave->setActive(mPending);
    if (mGoNone) mGoNone->setActive(!mPending);
    std::string plain, ranged;
    // Both texts are built in the same loop, so line n of either label belongs to the same
    // attribute. The plain one ends with the maximum, the ranged one with min~max.
    for (int i = 0; i < current.stone_attr_size(); ++i) {
        if (i > 0) {
            plain += "\n";
            ranged += "\n";
        }
        plain += xiLianAttrLine(current.stone_attr(i), false, false, false);
        ranged += xiLianAttrLine(current.stone_attr(i), false, false, true);
    }
    ui::setText(mLabelCurrent, plain);
    ui::setText(mLabelCurrentRange, ranged);
    // Without a pending result the label is emptied, so the result of the piece shown before does
    // not stay behind.
    ui::setText(mLabelXiLian, mPending ? xiLianPendingLines(current, rerolled) : std::string());
}

// Shows the prices from the server's reply. The price of the lock carries the same icon as the
// gold reroll, also while the silver type is selected.
void XiLianXiLianPanel::setConsume(const module_hero::PBMsgEnterEquipXiLianRes& info) {
    ui::setIconText(mLabelSilver.get(),
                    core::LanguageUtil::Get("XiLianPopup_XiLianConsume",
                                            {"icon_yinding", std::to_string(info.silver_xi_lian())}));
    ui::setIconText(mLabelGold.get(),
                    core::LanguageUtil::Get("XiLianPopup_XiLianConsume",
                                            {"icon_jinding", std::to_string(info.gold_xi_lian())}));
    ui::setIconText(mLabelLock.get(),
                    core::LanguageUtil::Get("XiLianPopup_XiLianConsume",
                                            {"icon_jinding", std::to_string(info.gold_lock_attr())}));
}

// Sends the type as its number, 1 for silver and 2 for gold. The guard mBtnStatus is shared with
// onChangeClick, so while a reroll is waiting for its answer the result cannot be accepted either,
// and the other way round. The return value is ignored: a tap held back by the guard has no
// visible effect.
void XiLianXiLianPanel::onXiLianClick() {
    XiLianRequests::EquipXiLian(mTeamPos, mIndex, static_cast<int>(mType), locked(), &mBtnStatus);
}

void XiLianXiLianPanel::onChangeClick() {
    XiLianRequests::EquipChangeXiLianAttr(mTeamPos, mIndex, &mBtnStatus);
}

void XiLianXiLianPanel::describe(engine::Fields& f) {
    f.ref("mGoHave", &XiLianXiLianPanel::mGoHave)
        .ref("mGoNone", &XiLianXiLianPanel::mGoNone)
        .ref("mLabelCurrent", &XiLianXiLianPanel::mLabelCurrent)
        .ref("mLabelCurrentRange", &XiLianXiLianPanel::mLabelCurrentRange)
        .ref("mLabelXiLian", &XiLianXiLianPanel::mLabelXiLian)
        .ref("_lockPropertyType", &XiLianXiLianPanel::_lockPropertyType)
        .ref("mTabSilver", &XiLianXiLianPanel::mTabSilver)
        .ref("mTabGold", &XiLianXiLianPanel::mTabGold)
        .ref("mBtnChange", &XiLianXiLianPanel::mBtnChange)
        .ref("mBtnXiLian", &XiLianXiLianPanel::mBtnXiLian)
        .ref("mLabelSilver", &XiLianXiLianPanel::mLabelSilver)
        .ref("mLabelGold", &XiLianXiLianPanel::mLabelGold)
        .ref("mLabelLock", &XiLianXiLianPanel::mLabelLock);
}

// ---- the inlay tab ---------------------------------------------------------------------------

void XiLianChangePanel::start() {
    // The handlers keep a Ref to the panel and test it on each call, so a tap or a bag message
    // that comes after the panel is gone does nothing.
    engine::Ref<XiLianChangePanel> self(this);
    m_subs += onTap(
        mBtnInlay.get(),
        [self] {
            if (self) self->onChnageClick();
        },
        this);
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::PACK_UPDATE,
                                                     [self](int32_t, const core::BundlePtr&) {
                                                         if (self) self->refreshItems();
                                                     });
    // The prototype serves only as the source of the copies made in refreshItems, which switches
    // each copy on itself.
    if (mItemProto) mItemProto->gameObject()->setActive(false);
}

// Null until SetData has first been given a stone, because the card is made on demand there.
items::ItemCard* XiLianChangePanel::stoneCard() const {
    return mCard.get();
}

// Rebuilds the whole row of stones from the bag, both for SetData and for each PACK_UPDATE. The
// selection is a bag position, and that may hold something else after a change, so it is dropped
// with the old items and the player has to pick again.
void XiLianChangePanel::refreshItems() {
    // The marker sits on a stone item: it moves back before the items go.
    if (engine::GameObject* marker = mMarker.get()) {
        marker->transform().setParent(&gameObject()->transform(), false);
        marker->setActive(false);
    }
    mSelectedPos = -1;
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it)
        if (*it) engine::destroyNow((*it)->gameObject());
    // Cleared before the check below, so a panel without a prototype or a root does not keep
    // references to destroyed items.
    mItems.clear();
    if (!mItemProto || !mItemRoot) return;
    // Items lie side by side, one collider width apart. With a width of 120 they stand at x = 0,
    // 120 and 240. The default is used when there is no collider or its width is 0, since the
    // items would otherwise all lie on one spot.
    float spacing = kDefaultSpacing;
    if (auto* box = mItemProto->gameObject()->getComponent<engine::BoxCollider>();
        box && box->size().x > 0)
        spacing = box->size().x;
    const items::GridList grids =
        items::PackData::Instance().GetPropsByType(items::ItemType::FixSky, true);
    engine::Ref<XiLianChangePanel> self(this);
    for (std::size_t k = 0; k < grids.size(); ++k) {
        engine::GameObject* copy = engine::instantiate(*mItemProto->gameObject(), mItemRoot.get());
        auto* item = copy ? copy->getComponent<items::PackItem>() : nullptr;
        if (!item) continue;
        copy->setActive(true);
        copy->transform().setLocalPosition(engine::Vec3(spacing * static_cast<float>(k), 0, 0));
        // The click handler outlives this call, so it captures the Ref rather than the bare
        // pointer and checks it before use.
        item->setData(grids[k], false, [self](items::PackItem& clicked) {
            if (self) self->onItemClick(clicked);
        });
        ui::setScale(copy, kItemScale);
        ui::UIWidgetDepthFixer::setBaseDepth(*copy, kItemDepth);
        mItems.emplace_back(item);
    }
}

// The row of stones is rebuilt first because it is needed whether or not the piece already holds a
// stone.
void XiLianChangePanel::SetData(int teamPos, int pos, const module_props::PBInlayStoneInfo& info) {
    mTeamPos = teamPos;
    mIndex = pos;
    refreshItems();
    if (info.stone_props_info_id() <= 0) {
        // The card is hidden by scale instead of being destroyed, so the next piece with a stone
        // can use it again; the scale of 1 set further down brings it back.
        if (mCard) ui::setScale(mCard->gameObject(), 0.f);
        ui::setText(mLabelSuitName, "");
        ui::setText(mLabelSuit2, "");
        ui::setText(mLabelSuit4, "");
        return;
    }
    if (!mCard) mCard = engine::Ref<items::ItemCard>(smallCardUnder(mCardRoot.get(), kCardDepth));
    if (items::ItemCard* card = mCard.get()) {
        ui::setScale(card->gameObject(), 1.f);
        card->setItemId(info.stone_props_info_id());
    }
    auto prefixes = config::ProtoManager::Instance().getProto<XiLianPrefixConfig>();
    auto prefix = prefixes ? prefixes->GetXiLianPrefixConfig(info.prefix_id()) : nullptr;
    if (!prefix) return;
    // The count is taken from all four worn pieces of the team position, not from this stone
    // alone. Two pieces sharing the prefix give the arguments [name, 2, 4]. The literal 4 has to
    // stay equal to kStoneEquipPositions.
    ui::setText(
        mLabelSuitName,
        core::LanguageUtil::Get(
            "XiLianPopup_SuitInfo",
            {prefix->prefixname(), std::to_string(getSuitCount(teamPos, info.prefix_id())), "4"}));
    // The bonuses for 2 and 4 pieces are both written whatever the current count is. The same
    // string serves both, and the early returns keep the first bonus from being shown in the
    // second label.
    std::string text;
    if (!suitBonusText(2, prefix->property1type(), prefix->property1value(), text)) return;
    ui::setText(mLabelSuit2, text);
    if (!suitBonusText(4, prefix->property2type(), prefix->property2value(), text)) return;
    ui::setText(mLabelSuit4, text);
}

void XiLianChangePanel::setConsume(const module_hero::PBMsgEnterEquipXiLianRes& info) {
    ui::setIconText(mLabelCost.get(),
                    core::LanguageUtil::Get("XiLianPopup_XiLianConsume",
                                            {"icon_yinding", std::to_string(info.silver_inlay())}));
}

// The marker becomes a child of the tapped item, which is why refreshItems has to take it back
// before destroying the items. The bag position is remembered here and sent later by the inlay
// button.
void XiLianChangePanel::onItemClick(items::PackItem& item) {
    if (engine::GameObject* marker = mMarker.get()) {
        marker->transform().setParent(&item.gameObject()->transform(), false);
        marker->transform().setLocalPosition(engine::Vec3(1, 1, 1));
        marker->transform().setLocalScale(engine::Vec3::one());
        marker->setActive(true);
    }
    mSelectedPos = item.Pos();
}

void XiLianChangePanel::onChnageClick() {
    // Tested before the selection: a bag update that comes in while the request is waiting clears
    // the selection, and a second tap would then wrongly tell the player that no stone was picked.
    if (mBtnStatus.pending()) return;
    if (mSelectedPos < 0) {
        toast("XiLianPopup_ClickInlay_NotSelectMerital_TipDes");
        return;
    }
    // The stone is named by its bag position, not by its item id, so mSelectedPos must come from
    // the row built from the latest bag.
    XiLianRequests::EquipInlayStone(mTeamPos, mIndex, mSelectedPos, &mBtnStatus);
}

void XiLianChangePanel::describe(engine::Fields& f) {
    f.ref("mCardRoot", &XiLianChangePanel::mCardRoot)
        .ref("mLabelSuitName", &XiLianChangePanel::mLabelSuitName)
        .ref("mLabelSuit2", &XiLianChangePanel::mLabelSuit2)
        .ref("mLabelSuit4", &XiLianChangePanel::mLabelSuit4)
        .ref("mLabelCost", &XiLianChangePanel::mLabelCost)
        .ref("mBtnInlay", &XiLianChangePanel::mBtnInlay)
        .ref("mItemRoot", &XiLianChangePanel::mItemRoot)
        .ref("mItemProto", &XiLianChangePanel::mItemProto)
        .ref("mMarker", &XiLianChangePanel::mMarker);
}

// ---- the screen ------------------------------------------------------------------------------

void XiLianPopup::initialize(const core::BundlePtr& bundle) {
    // Without a bundle the members keep their initial values.
    if (!bundle) return;
    if (bundle->getTypeOf("TeamPos")) mTeamPos = bundle->getValue<int>("TeamPos");
    if (bundle->getTypeOf("XiLianIndex")) mIndex = bundle->getValue<int>("XiLianIndex");
    // A position outside 1 to 4 falls back to the first one, so both 0 and 5 open position 1.
    if (mIndex < 1 || mIndex > kStoneEquipPositions) mIndex = 1;
    // Only the exact number of the inlay tab selects it; a missing or different value opens the
    // reroll tab.
    mFirstTab = bundle->getTypeOf("TabIndex") &&
                        bundle->getValue<int>("TabIndex") == static_cast<int>(TabIndex::Change)
                    ? TabIndex::Change
                    : TabIndex::XiLian;
}

// The frame goes under its own root when there is one, else under the popup itself. Its close
// button runs onBackKey, so both ways of closing share one path.
void XiLianPopup::makeFrame() {
    engine::Ref<XiLianPopup> self(this);
    m_frame = engine::Ref<ui::ScrollFrame>(
        makeStoneScreenFrame(mFrameRoot ? *mFrameRoot : *gameObject(), "XiLianPopup_Title", [self] {
            if (self) self->onBackKey();
        }));
}

void XiLianPopup::bindEvents() {
    makeFrame();
    onClick(mTabXiLian.get(), [this] { SetIndex(TabIndex::XiLian); });
    onClick(mTabChange.get(), [this] { SetIndex(TabIndex::Change); });
    // The order of mNavs fixes the equipment position: entry 0 is position 1, entry 3 is position
    // 4.
    for (std::size_t i = 0; i < mNavs.size(); ++i)
        onClick(mNavs[i].get(), [this, i] { onNavClick(static_cast<int>(i) + 1); });
    subscribe(core::MsgID::EQUIP_ENTER_XILIAN, [this](int32_t, const core::BundlePtr& bundle) {
        // The type is looked up before the value is read, so a message without "Res" leaves the
        // prices as they are.
        if (!bundle || !bundle->getTypeOf("Res")) return;
        auto res =
            bundle->getValue<std::shared_ptr<const module_hero::PBMsgEnterEquipXiLianRes>>("Res");
        if (!res) return;
        if (mXiLianPanel) mXiLianPanel->setConsume(*res);
        if (mChangePanel) mChangePanel->setConsume(*res);
    });
    // The panels' guards open on these messages themselves. The stone came with the bag notice
    // before the reply, so the screen redraws at once, also where no dot service announces the
    // equipment change.
    for (int id : {core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN,
                   core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR, core::MsgID::MAINMENU_EQUIPNOTIFY})
        subscribe(id, [this](int32_t, const core::BundlePtr&) {
            setNavigation();
            setData();
        });
    // The effect belongs to inlaying and rerolling only. Accepting a rerolled result and a plain
    // equipment change redraw the screen without it.
    for (int id : {core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN})
        subscribe(id, [this](int32_t, const core::BundlePtr&) {
            ui::placeUIEffect(kRefineEffectId, mEffectRoot ? mEffectRoot.get() : gameObject(),
                              kRefineEffectLife);
        });
}

void XiLianPopup::refresh() {
    // The answer comes later as EQUIP_ENTER_XILIAN, so the price labels are filled after the rest
    // of the screen.
    XiLianRequests::EquipEnterXiLian();
    if (ui::UITextureSpecify* bg = mBgTexture.get()) {
        engine::Ref<XiLianPopup> self(this);
        // The callback is set before the load starts, so that it is in place even if the image is
        // ready at once. It narrows the texture to an inner part of the background image.
        bg->onFinish = [self](ui::UITextureSpecify& specify) {
            if (!self) return;
            if (auto* texture = specify.gameObject()->getComponent<gui::UITexture>())
                texture->setUvRect({0.03f, 0.16f, 0.94f, 0.68f});
        };
        bg->loadImageById(kBackgroundId);
    }
    SetIndex(mFirstTab);
    setNavigation();
    // SetIndex returns early when the tab is already the current one and then leaves the radios
    // alone, so they are set here as well. They follow mTab, which may differ from mFirstTab if
    // setData moved a piece without a stone to the inlay tab.
    setRadios();
}

void XiLianPopup::setRadios() {
    setRadioSelected(mTabXiLian, mTab == TabIndex::XiLian);
    setRadioSelected(mTabChange, mTab == TabIndex::Change);
}

// mTab is stored before setData because setData reads it and may call back into this method.
// Choosing the reroll tab for a piece without a stone runs SetIndex(XiLian), setData, a toast,
// SetIndex(Change) and setData again; the second setData is on the inlay tab and no longer
// redirects, so the nesting ends there.
void XiLianPopup::SetIndex(TabIndex tab) {
    if (tab == mTab) return;
    mTab = tab;
    // Hidden tabs stay active, so the inlay tab keeps following the bag.
    ui::setScale(mChangePanel ? mChangePanel->gameObject() : nullptr,
             tab == TabIndex::Change ? 1.f : 0.f);
    ui::setScale(mXiLianPanel ? mXiLianPanel->gameObject() : nullptr,
             tab == TabIndex::XiLian ? 1.f : 0.f);
    setRadios();
    if (ui::ScrollFrame* frame = m_frame.get())
        frame->SetTitleKey(tab == TabIndex::Change ? "XiLianPopup_Inlay_Title"
                                                   : "XiLianPopup_Title");
    setData();
}

items::ItemCard* XiLianPopup::navCard(int pos) const {
    const std::size_t at = static_cast<std::size_t>(pos - 1);
    // Position 1 is entry 0. For position 0 the unsigned index wraps to a huge number, but the
    // test of pos comes first and the result is null.
    return pos >= 1 && at < mNavCards.size() ? mNavCards[at].get() : nullptr;
}

void XiLianPopup::setNavigation() {
    // Resizing keeps the cards already made, so each is created once and later calls only change
    // its item id.
    mNavCards.resize(mNavs.size());
    for (std::size_t i = 0; i < mNavs.size(); ++i) {
        engine::GameObject* nav = mNavs[i].get();
        if (!nav) continue;
        const int pos = static_cast<int>(i) + 1;
        if (!mNavCards[i]) {
            // The card hangs under a child named "Card" when the button has one, else under the
            // button itself.
            engine::GameObject* anchor = nav->findChild("Card");
            mNavCards[i] =
                engine::Ref<items::ItemCard>(smallCardUnder(anchor ? anchor : nav, kNavCardDepth));
        }
        if (items::ItemCard* card = mNavCards[i].get()) {
            items::GridPtr piece = pieceAt(mTeamPos, pos);
            // An empty position shows its slot picture: -2 weapon, -3 hat, -4 clothes, -5 shoes.
            card->setItemId(piece ? piece->props().props_info().props_info_id() : -(pos + 1));
        }
        // There is one marker for all buttons, and it moves to the button of the chosen position.
        if (pos == mIndex && mNavMarker) {
            mNavMarker->transform().setParent(&nav->transform(), false);
            mNavMarker->transform().setLocalPosition(engine::Vec3::zero());
            mNavMarker->transform().setLocalScale(engine::Vec3::one());
            mNavMarker->setActive(true);
        }
    }
}

// A tap on a position with nothing worn is ignored and the old choice stays. If the new piece has
// no stone while the reroll tab is open, setData also switches to the inlay tab.
void XiLianPopup::onNavClick(int pos) {
    if (pos < 1 || pos > kStoneEquipPositions || !pieceAt(mTeamPos, pos)) return;
    mIndex = pos;
    setData();
    setNavigation();
}

// Without a worn piece the screen keeps what it last showed.
void XiLianPopup::setData() {
    items::GridPtr piece = pieceAt(mTeamPos, mIndex);
    if (!piece) return;
    // A separate flag records the reading, since an empty separator could not be told apart from
    // one not read yet.
    if (!mSeparatorRead) {
        mSeparator = core::LanguageUtil::Get("Common_Equip_Separator");
        mSeparatorRead = true;
    }
    // This refers into the piece's own record, so the local piece has to stay held until the tab
    // panel has taken its data.
    const module_props::PBInlayStoneInfo& info =
        piece->props().props_extend().equip().inlay_stone_info();
    std::string prefixName;
    if (info.stone_props_info_id() > 0) {
        auto prefixes = config::ProtoManager::Instance().getProto<XiLianPrefixConfig>();
        auto prefix = prefixes ? prefixes->GetXiLianPrefixConfig(info.prefix_id()) : nullptr;
        if (prefix) prefixName = prefix->prefixname();
    } else if (mTab == TabIndex::XiLian) {
        // Rerolling needs a stone, so the player is told and moved to the inlay tab. That SetIndex
        // call already draws everything for the new tab, hence the return right after it.
        toast("XiLianPopup_CanNotChangeXiLianButton_TipDes");
        SetIndex(TabIndex::Change);
        return;
    }
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item =
        items ? items->getItemConfigData(piece->props().props_info().props_info_id()) : nullptr;
    if (!item) return;
    ui::setText(mLabelName, prefixName + mSeparator + item->ItemName);
    if (gui::UILabel* name = mLabelName.get())
        name->setColor(ui::GetCardColor::GetCardColorByIndex(item->ItemColor));
    showPicture(item->ItemResBig);
    // Only the visible panel is filled. The other gets its data when SetIndex shows it, because
    // switching tabs runs this method again.
    if (mTab == TabIndex::XiLian && mXiLianPanel) mXiLianPanel->SetData(mTeamPos, mIndex, info);
    if (mTab == TabIndex::Change && mChangePanel) mChangePanel->SetData(mTeamPos, mIndex, info);
}

// The piece's big picture, loaded when it changes: the path is taken from the shared icon atlas
// first and loaded only when the atlas has it; the texture widget gives the previous picture
// back to the loader, and one that arrives after the screen closed is given back too.
void XiLianPopup::showPicture(const std::string& path) {
    ui::UITextureSpecify* specify = mEquipTexture.get();
    // Redraws are frequent and mostly concern the same piece, so an unchanged path neither loads
    // nor touches the atlas reference.
    if (!specify || path == mHeldPath) return;
    if (!mHeldPath.empty()) {
        assets::IconAtlas::Instance().releaseItem(mHeldPath);
        mHeldPath.clear();
    }
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    // A successful getItem takes a reference, and only then is the path stored. If it fails,
    // mHeldPath stays empty, so nothing is released later and the next redraw tries again. The
    // material and rectangle are needed only for the call; the picture itself is loaded by path.
    if (path.empty() || !assets::IconAtlas::Instance().getItem(path, material, uv)) return;
    mHeldPath = path;
    engine::Ref<XiLianPopup> self(this);
    specify->onFinish = [self](ui::UITextureSpecify& loaded) {
        if (!self || self->mDestroyed) return;
        if (auto* texture = loaded.gameObject()->getComponent<gui::UITexture>())
            texture->setUvRect({0.f, 0.f, 1.f, 1.f});
    };
    specify->loadImage(path);
}

bool XiLianPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void XiLianPopup::onDestroy() {
    // Set first, so a picture that finishes loading from here on is ignored by the callback in
    // showPicture even while the popup object still exists.
    mDestroyed = true;
    // The atlas keeps one reference per get.
    if (!mHeldPath.empty()) assets::IconAtlas::Instance().releaseItem(mHeldPath);
    // Emptied after the release so that the same reference cannot be given back twice.
    mHeldPath.clear();
    PanelBase::onDestroy();
}

void XiLianPopup::describe(engine::Fields& f) {
    // The base class registers its own fields first. mNavs is registered as a list, and the order
    // of its entries decides which equipment position each button stands for.
    PanelBase::describe(f);
    f.ref("mXiLianPanel", &XiLianPopup::mXiLianPanel)
        .ref("mChangePanel", &XiLianPopup::mChangePanel)
        .ref("mTabXiLian", &XiLianPopup::mTabXiLian)
        .ref("mTabChange", &XiLianPopup::mTabChange)
        .ref("mBgTexture", &XiLianPopup::mBgTexture)
        .ref("mEquipTexture", &XiLianPopup::mEquipTexture)
        .ref("mFrameRoot", &XiLianPopup::mFrameRoot)
        .refs("mNavs", &XiLianPopup::mNavs)
        .ref("mNavMarker", &XiLianPopup::mNavMarker)
        .ref("mLabelName", &XiLianPopup::mLabelName)
        .ref("mEffectRoot", &XiLianPopup::mEffectRoot);
}

}  // namespace features::jewels
