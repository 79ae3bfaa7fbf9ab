/*
 * Lets the player reorder a room's three fighters by dragging their cards. The popup makes an item
 * under each of three anchor points, fills it from the stored player sequence and places it on a
 * swap board. Presses and drags on a card go through its handle to the item's callbacks, which the
 * popup passes to the board. The board then holds who stands where, and on leaving, the order is
 * read back from it and handed to PvePlayerData.
 */
#include "features/campaign/pve_buzhen_popup.h"

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_cards.h"
#include "features/campaign/pve_player_data.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_dragable_object.h"

namespace features::campaign {

// ---- one slot ----

engine::Transform* PveBuzhenItem::cardRoot() {
    return transform().find("Card");
}

// The popup calls this by hand; the mHandle test turns a further call into a no-op, so the handle
// and the drag behaviour are not added twice.
void PveBuzhenItem::awake() {
    engine::Transform* card = cardRoot();
    if (!card || mHandle) return;
    // Before the drag behaviour, so that a press is judged before the drag sees it.
    auto* handle = card->gameObject()->addComponent<SwapCardHandle>();
    handle->holder = this;
    // onPress is read at the time of the press, so the popup may set it after awake. Without one
    // the press is refused.
    handle->onHolderPress = [this](SwapBoardHolder&, bool pressed) {
        return onPress && onPress(*this, pressed);
    };
    handle->onHolderDrag = [this](SwapBoardHolder&) {
        if (onDrag) onDrag(*this);
    };
    mHandle = engine::Ref<SwapCardHandle>(handle);
    auto* drag = card->gameObject()->addComponent<ui::UICoreDragableObject>();
    drag->target = engine::Ref<engine::Transform>(card);
    drag->dragEffect = ui::UICoreDragableObject::DragEffect::None;
    mDrag = engine::Ref<ui::UICoreDragableObject>(drag);
    // Off until setHero gives the slot a member, so an empty slot has nothing to drag.
    drag->setEnabled(false);
}

// Needs awake to have run, as it switches on the drag behaviour made there. A null role leaves the
// slot empty, with role id 0.
void PveBuzhenItem::setHero(const module_define::PBRoleDisplay* role) {
    if (!role) return;
    roleId = role->role_id();
    engine::Transform* root = cardRoot();
    ui::CardBase* card = root ? pveFaceCard(root->gameObject(), *role, {1, 10, false}) : nullptr;
    if (engine::Transform* name = transform().find("Name"))
        if (auto* l = name->gameObject()->getComponent<gui::UILabel>()) {
            // Escaped so that markup characters in a member's name show as text instead of styling
            // the label.
            l->setText(gui::escapeMarkup(role->role_name()));
            // The name takes the quality colour of the face's card.
            if (card && card->CardColor() > 0)
                l->setColor(ui::GetCardColor::GetCardColorByIndex(card->CardColor()));
        }
    if (engine::Transform* level = transform().find("Level")) {
        level->gameObject()->setActive(true);
        if (auto* l = level->gameObject()->getComponent<gui::UILabel>())
            l->setText(std::to_string(role->role_lvl()));
    }
    if (mDrag) mDrag->setEnabled(true);
    if (engine::Transform* card = cardRoot()) card->gameObject()->setActive(true);
}

// ---- the popup ----

void PveBuZhenPopup::bindWidgets() {
    // A missing point is skipped, which makes the list shorter; initialize builds no slots unless
    // it has three.
    for (int i = 0; i < 3; ++i)
        if (auto* p = bindObject("Center/Point" + std::to_string(i)))
            points.push_back(engine::Ref<engine::Transform>(&p->transform()));
    itemPref = bindObject("Center/ItemTemplate");
    closeBtn = bind<gui::UIButton>("Center/BtnClose");
}

void PveBuZhenPopup::bindEvents() {
    onClick(closeBtn.get(), [this] { onBack(); });
}

void PveBuZhenPopup::initialize(const core::BundlePtr&) {
    // Taken before the early return, so roomChangedSinceOpened has its starting count in either
    // case.
    mOpenedAtNotice = PvePlayerData::Instance().roomNoticeCount();
    if (!itemPref || points.size() < 3) return;
    std::vector<engine::Transform*> anchors;
    for (auto& p : points) anchors.push_back(p.get());
    mBoard.setFrame(&transform());
    mBoard.setAnchors(anchors);
    const auto& data = PvePlayerData::Instance();
    const auto& order = data.getPlayerSequence();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = engine::instantiate(*itemPref, points[i]->gameObject());
        go->setName("Item" + std::to_string(i));
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        go->setActive(true);
        auto* item = go->getComponent<PveBuzhenItem>();
        if (!item) continue;
        // Run now because setHero, a few steps on, needs the drag behaviour that awake adds.
        item->awake();
        // Hidden first and shown again by setHero, so a slot without a member shows no card. With
        // a sequence of two ids, slots 0 and 1 are filled and slot 2 stays bare, as does a slot
        // whose id is not found in the room.
        if (engine::Transform* card = item->cardRoot()) card->gameObject()->setActive(false);
        if (i < static_cast<int>(order.size()))
            if (const PveMember* m = data.getPlayerById(order[i]); m && m->has_member_info())
                item->setHero(&m->member_info().display_info());
        item->onPress = [this](PveBuzhenItem& h, bool pressed) { return onHeroPress(h, pressed); };
        item->onDrag = [this](PveBuzhenItem&) { mBoard.drag(); };
        mBuZhenItems[i] = engine::Ref<PveBuzhenItem>(item);
        // Empty slots are placed as well, so the board covers the three positions that getNowIds
        // reads.
        mBoard.place(i, item);
    }
    itemPref->setActive(false);
}

bool PveBuZhenPopup::onHeroPress(PveBuzhenItem& item, bool isPress) {
    // A second finger cannot start a drag.
    if (mBoard.current() && mBoard.current() != &item) return false;
    // The policy is built anew on a press, so whether a guide is running is judged at that moment.
    // A commit just plays a sound: the new order is not stored until onBack.
    if (isPress) {
        SwapCommitPolicy policy;
        policy.previews = !campaignServices().guideRunning();
        policy.commit = [](int, int) { campaignServices().playSound("audio/sound/kp_luoxia"); };
        mBoard.setPolicy(std::move(policy));
        return mBoard.press(item, true);
    }
    mBoard.press(item, false);
    return true;
}

// Reads by board position, not by the slot an item was made in: if 7, 9, 4 has its outer cards
// swapped, the result is 4, 9, 7. A position without a holder, or with an empty item, gives 0.
std::array<int32_t, 3> PveBuZhenPopup::getNowIds() const {
    std::array<int32_t, 3> ids{};
    for (int i = 0; i < 3; ++i) {
        auto* item = dynamic_cast<PveBuzhenItem*>(mBoard.holderAt(i));
        ids[i] = item ? item->roleId : 0;
    }
    return ids;
}

// The list handed over has three entries, with zeros kept for empty slots so that positions do not
// shift.
void PveBuZhenPopup::onBack() {
    const auto ids = getNowIds();
    PvePlayerData::Instance().SetNowRoomPlayerIds(std::vector<int32_t>(ids.begin(), ids.end()));
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool PveBuZhenPopup::roomChangedSinceOpened() const {
    return PvePlayerData::Instance().roomNoticeCount() > mOpenedAtNotice;
}

// Leaves through onBack, so the back key stores the order just as the close button does.
bool PveBuZhenPopup::onBackKey() {
    onBack();
    return true;
}

}  // namespace features::campaign
