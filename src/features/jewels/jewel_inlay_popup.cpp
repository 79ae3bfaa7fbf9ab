/*
 * Shows the jewel slots of a team position and the screen that fills or empties one. TpJewelShow
 * works out its state from the player's level and the jewel package, and a click passes team
 * position, slot and any set jewel in a bundle to JewelInlayPopup. The popup reads the bundle in
 * initialize, and its refresh builds one JewelInlayItem per jewel, the slot's own first. A row's
 * button sends the remove or inlay request and closes the popup. Slot icons do not follow the
 * reply here: onRefresh must be called to show a change.
 */
#include "features/jewels/jewel_inlay_popup.h"

#include <string>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "engine/physics.h"
#include "features/items/item_config.h"
#include "features/jewels/gem_config.h"
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/jewel_net.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"

namespace features::jewels {

namespace {


// Goes from team position and slot to a package position through a hook, then to the record. An
// unset hook gives -1, which like an unknown position yields no record. The result is a copy, so
// it does not follow later changes to the package.
std::optional<module_props::PBPropsGrid2> packageRecord(int teamPos, int slot) {
    const auto& lookup = jewelTeamHooks().jewelPackPosAtTeamPos;
    const int pos = lookup ? lookup(teamPos, slot) : -1;
    const auto& package = app::PlayerData::Instance().jewelPackage;
    auto it = package.find(pos);
    if (pos < 0 || it == package.end()) return std::nullopt;
    return it->second;
}

}  // namespace

// The key is made from the slot number: slot 2 asks for "JEWEL_UNLOCK_POS2". Without the table the
// default level applies.
int jewelSlotUnlockLevel(int slot) {
    auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    const std::string key = "JEWEL_UNLOCK_POS" + std::to_string(slot);
    return table ? table->GetModuleUnlockLevel(key) : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
}

// ---- the slot icon ---------------------------------------------------------------------------

void TpJewelShow::onInitEquip(int teamPos, int index) {
    // Both fields must be set before onRefresh, which uses them for the unlock level and the
    // record.
    mTeamPos = teamPos;
    mIndex = index;
    onRefresh();
}

void TpJewelShow::onRefresh() {
    // A negative limitLevel means it has not been looked up yet.
    if (limitLevel < 0) limitLevel = jewelSlotUnlockLevel(mIndex);
    mCurLevel = app::PlayerData::Instance().level;
    ui::setShown(mLock, mCurLevel < limitLevel);
    if (mLock)
        if (engine::GameObject* text = mLock->findChild("lockLabel"))
            if (auto* label = text->getComponent<gui::UILabel>())
                label->setText(core::LanguageUtil::Get("Common_Unlock", {std::to_string(limitLevel)}));
    // grid and mStateNull are updated together, also for a locked slot; onClick relies on their
    // agreement when it decides what to open.
    grid = packageRecord(mTeamPos, mIndex);
    mStateNull = !grid.has_value();
    // The lock is tested before the content, so a slot that needs level 30 shows only its lock to
    // a level 20 player even if a record exists. At exactly level 30 it is open.
    if (mCurLevel < limitLevel) {
        mState = JewelSlotState::Locked;
        // Scaled to 0 and kept, so showJewelCard can reuse the same card when the slot is filled
        // later.
        if (mItemCard) ui::setScale(mItemCard->gameObject(), 0.f);
        ui::setShown(mGoHave, false);
        ui::setShown(mGoNone, false);
        ui::setShown(levelGo, false);
        return;
    }
    // A filled slot takes its level text from the record's props_param1, while bag cells and inlay
    // rows take it from the gem row.
    if (!mStateNull) {
        mState = JewelSlotState::Filled;
        ui::setShown(mGoHave, false);
        ui::setShown(mGoNone, false);
        ui::setShown(levelGo, true);
        if (gui::UILabel* level = labelLevel.get())
            level->setText("+" + std::to_string(grid->props().props_info().props_param1()));
        showJewelCard(mItemCard, gameObject(), grid->props().props_info().props_info_id());
        return;
    }
    ui::setShown(levelGo, false);
    if (mItemCard) ui::setScale(mItemCard->gameObject(), 0.f);
    // An empty slot shows one of two marks, depending on the hook's answer for the whole team
    // position, not for this slot.
    const bool fillable = core::callIfSet(jewelTeamHooks().canInlayAtTeamPos, mTeamPos);
    mState = fillable ? JewelSlotState::EmptyFillable : JewelSlotState::EmptyNone;
    ui::setShown(mGoHave, fillable);
    ui::setShown(mGoNone, !fillable);
}

void TpJewelShow::onClick() {
    // Slots count from 1, so an icon whose index is below that ignores clicks. The level compared
    // is the one stored by the last onRefresh.
    if (mIndex < 1 || mCurLevel < limitLevel) return;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // Only an empty slot with no jewel in the bag goes to the collect screen. A filled one opens
    // the inlay screen even with an empty bag, since its jewel can still be removed.
    if (mStateNull &&
        items::PackData::Instance().GetPropsByType(items::ItemType::Gem, false).empty()) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item_id", 404);
        panels.ShowPopup("panels/ItemCollectPopup", bundle);
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", mTeamPos);
    bundle->setValue("index", mIndex);
    // Left out for an empty slot; the popup takes the presence of this key as the sign that there
    // is a jewel to remove.
    if (grid) bundle->setValue("jewel_data", *grid);
    panels.ShowPopup(JewelInlayPopup::kPath, bundle);
}

void TpJewelShow::describe(engine::Fields& f) {
    f.ref("levelGo", &TpJewelShow::levelGo)
        .ref("labelLevel", &TpJewelShow::labelLevel)
        .ref("mLock", &TpJewelShow::mLock)
        .ref("mGoHave", &TpJewelShow::mGoHave)
        .ref("mGoNone", &TpJewelShow::mGoNone);
}

// ---- one inlay row ---------------------------------------------------------------------------

void JewelInlayItem::start() {
    if (!mBtnInlay) return;
    // The handlers hold a reference and test it on each event, so one that arrives after the row
    // is gone does nothing.
    engine::Ref<JewelInlayItem> self(this);
    m_subs += gui::UIEventListener::Get(*mBtnInlay)->subscribeClick(
        [self](engine::GameObject&) { if (self) self->onClickButton(); }, this);
    // The list scrolls from its buttons too.
    m_subs += gui::UIEventListener::Get(*mBtnInlay)->subscribePress(
        [self](engine::GameObject&, bool pressed) {
            // isCanDrag and mScroll are read when the event comes, not when it is subscribed, so
            // SetData may run before or after start.
            if (self && self->isCanDrag && self->mScroll) self->mScroll->onPress(pressed);
        }, this);
    m_subs += gui::UIEventListener::Get(*mBtnInlay)->subscribeDrag(
        [self](engine::GameObject&, engine::Vec2 delta) {
            if (self && self->isCanDrag && self->mScroll) self->mScroll->onDrag(delta);
        }, this);
}

// Stores what the button will send and dresses it for its role, remove or inlay, then fills the
// row. The role must match the record: for a removal the request uses slot and team position and
// ignores the record's own position.
void JewelInlayItem::SetData(int pos, int slot, items::GridPtr record, bool remove, bool canDrag,
                             gui::UIScrollView* scroll) {
    teampos = pos;
    index = slot;
    mGrid = std::move(record);
    mIsRemove = remove;
    isCanDrag = canDrag;
    mScroll = scroll;
    if (mBtnInlay) {
        if (engine::GameObject* bg = mBtnInlay->findChild("bg"))
            if (auto* sprite = bg->getComponent<gui::UISprite>())
                sprite->setSpriteName(remove ? "button_lanse" : "button_chuangguan");
        if (engine::GameObject* text = mBtnInlay->findChild("Label"))
            if (auto* label = text->getComponent<gui::UILabel>())
                label->setText(core::LanguageUtil::Get(remove ? "JewelRemove" : "JewelInlay"));
    }
    show();
}

void JewelInlayItem::show() {
    // Without a record the labels and card keep their earlier content, though the button has
    // already been changed.
    if (!mGrid) return;
    const module_props::PBPropsInfo& info = mGrid->props().props_info();
    showJewelCard(mCard, mIconRoot.get(), info.props_info_id());
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto gems = config::ProtoManager::Instance().getProto<GemConfig>();
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto item = items ? items->getItemConfigData(info.props_info_id()) : nullptr;
    auto gem = gems ? gems->GetGemItem(info.props_info_id()) : nullptr;
    auto attr = gem && attrs ? attrs->getProperity(gem->attrtype()) : nullptr;
    // A jewel without its item, gem or attribute row shows only its card.
    if (!item || !gem || !attr) return;
    auto setText = [](const engine::Ref<gui::UILabel>& label, const std::string& text, bool holderShown) {
        if (!label) return;
        label->setText(text);
        if (engine::GameObject* holder = label->gameObject()->parent()) holder->setActive(holderShown);
    };
    // Level 0 and a count of 1 hide the label's holder, since they tell the player nothing: 1
    // jewel shows no count, 2 show "x2".
    setText(mJewelLevel, "+" + std::to_string(gem->level()), gem->level() > 0);
    setText(mJewelCount, "x" + std::to_string(info.props_num()), info.props_num() > 1);
    if (gui::UILabel* name = mName.get()) {
        name->setText(item->ItemName);
        name->setColor(ui::GetCardColor::GetCardColorByIndex(item->ItemColor));
    }
    if (gui::UILabel* label = mAttLabel.get()) label->setText(attr->properityName);
    if (gui::UILabel* text = mAttText.get()) text->setText("+" + std::to_string(gem->attrvalue()));
}

void JewelInlayItem::onClickButton() {
    if (mIsRemove) {
        // Both requests take the slot first and the team position second, the reverse of SetData's
        // order. As both are plain integers, a swap would compile unnoticed.
        JewelRequests::RemoveJewel(index, teampos);
    } else if (mGrid) {
        // Sends the jewel's position in the bag, not its id, so the right stack is used when
        // several hold the same jewel.
        JewelRequests::InlayJewel(index, teampos, mGrid->pos());
    }
    // Closes at once without waiting for the reply, and also when there was no record and nothing
    // was sent.
    ui::PanelManager::Instance().ClosePopup(JewelInlayPopup::kPath);
}

void JewelInlayItem::describe(engine::Fields& f) {
    f.ref("mIconRoot", &JewelInlayItem::mIconRoot)
        .ref("mJewelLevel", &JewelInlayItem::mJewelLevel)
        .ref("mJewelCount", &JewelInlayItem::mJewelCount)
        .ref("mName", &JewelInlayItem::mName)
        .ref("mAttLabel", &JewelInlayItem::mAttLabel)
        .ref("mAttText", &JewelInlayItem::mAttText)
        .ref("mBtnInlay", &JewelInlayItem::mBtnInlay);
}

// ---- the inlay screen ------------------------------------------------------------------------

void JewelInlayPopup::bindWidgets() {
    // Kept hidden as the template for the rows; refresh activates each copy.
    if (mJewelInlayItem) mJewelInlayItem->gameObject()->setActive(false);
}

void JewelInlayPopup::bindEvents() {
    onClick(mBtnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
}

void JewelInlayPopup::initialize(const core::BundlePtr& bundle) {
    // Remembered so that refresh builds no rows when the screen opens without a team position and
    // slot.
    mHasBundle = bundle != nullptr;
    if (!bundle) return;
    teamPos = bundle->getValue<int>("teamPos");
    index = bundle->getValue<int>("index");
    // The key is optional, so its presence is tested before it is read.
    if (bundle->getTypeOf("jewel_data")) grid = bundle->getValue<module_props::PBPropsGrid2>("jewel_data");
}

void JewelInlayPopup::refresh() {
    if (!mHasBundle || !mJewelInlayItem || !mItemRoot) return;
    // Rows are destroyed and built anew on each refresh, unlike the compose screen's cells, so
    // references to old rows must not be kept.
    for (const auto& row : mRows)
        if (row) engine::destroyNow(row->gameObject());
    mRows.clear();
    items::GridList records =
        items::PackData::Instance().GetPropsByType(items::ItemType::Gem, true);
    // Counted before the slot's own jewel goes first.
    mScrolls = static_cast<int>(records.size()) > kRowsShown;
    engine::GameObject* scrollGo = mItemRoot->parent();
    // The collider is on only when the list scrolls; the same flag goes to each row, so button
    // drags follow the same rule.
    if (scrollGo)
        if (auto* box = scrollGo->getComponent<engine::BoxCollider>()) box->setEnabled(mScrolls);
    gui::UIScrollView* scroll = scrollGo ? scrollGo->getComponent<gui::UIScrollView>() : nullptr;
    // The set jewel is not among the bag's grids, so it is added in front. Three bag jewels and a
    // filled slot give four rows, the first being the one to remove.
    if (grid) records.insert(records.begin(), std::make_shared<const module_props::PBPropsGrid2>(*grid));
    for (std::size_t i = 0; i < records.size(); ++i) {
        engine::GameObject* copy = engine::instantiate(*mJewelInlayItem->gameObject(), mItemRoot.get());
        JewelInlayItem* row = copy ? copy->getComponent<JewelInlayItem>() : nullptr;
        // A failed copy leaves a gap: later rows keep the place and the button number of their own
        // index.
        if (!row) continue;
        copy->setActive(true);
        copy->transform().setLocalPosition(engine::Vec3(0, -kRowSpacing * static_cast<float>(i), 0));
        ui::setScale(copy, 1.f);
        // Only the first row can be the removal, and only when the slot holds a jewel; for an
        // empty slot row 0 is an ordinary bag jewel to inlay.
        row->SetData(teamPos, index, records[i], i == 0 && grid.has_value(), mScrolls, scroll);
        if (row->mBtnInlay)
            ui::ButtonBase::Creat(row->mBtnInlay.get(), "jewelinlay_btninlay_" + std::to_string(i + 1));
        mRows.emplace_back(row);
    }
}

bool JewelInlayPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void JewelInlayPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mBtnClose", &JewelInlayPopup::mBtnClose)
        .ref("mJewelInlayItem", &JewelInlayPopup::mJewelInlayItem)
        .ref("mItemRoot", &JewelInlayPopup::mItemRoot);
}

}  // namespace features::jewels
