/*
 * Puts small hero cards into draggable and selectable slots, with a switchable drop collider and a
 * looping tip. Setting a hero id creates the slot's card on first use and reuses it afterwards;
 * reading the id goes back to that card.
 */
#include "features/heroes/hero_drag_select.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "gui/tweens.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::heroes {

namespace {

// Position and scale are reset after parenting so the card sits at the parent's origin at normal
// size. Answers null when no card could be created.
HeroCard* smallCardUnder(engine::Transform& parent) {
    HeroCard* card = HeroCard::createHeroCard(HeroCard::CardSize::Small);
    if (!card) return nullptr;
    card->transform().setParent(&parent, false);
    card->transform().setLocalPosition({0, 0, 0});
    card->transform().setLocalScale({1, 1, 1});
    return card;
}

}  // namespace

int HeroDragComponent::heroId() const { return mCard ? mCard->heroId() : -1; }

void HeroDragComponent::heroId(int value) {
    if (!mCard) mCard = engine::Ref<HeroCard>(smallCardUnder(transform()));
    if (mCard) mCard->heroId(value);
}

void HeroDragComponent::describe(engine::Fields& f) {
    // The base class describes its fields first, so the inherited ones stay bound beside heroPos.
    ui::DragComponent::describe(f);
    f.value("heroPos", &HeroDragComponent::heroPos);
}

void HeroCollision::start() {
    mCollider = engine::Ref<engine::BoxCollider>(getComponent<engine::BoxCollider>());
    // The collider starts disabled and waits for Enable, which does nothing until start has found
    // one.
    if (mCollider) mCollider->setEnabled(false);
}

void HeroCollision::Enable(bool enable) {
    if (mCollider) mCollider->setEnabled(enable);
}

void HeroRemoveTip::onEnable() {
    // Moved to the start point before the tween begins, so each time the tip is enabled its loop
    // runs from there.
    transform().setLocalPosition(positionFrom);
    auto* t = gui::TweenPosition::Begin(*gameObject(), duration, positionTo);
    if (!t) return;
    t->setFrom(positionFrom);
    t->setStyle(gui::TweenStyle::Loop);
}

void HeroRemoveTip::describe(engine::Fields& f) {
    f.value("positionFrom", &HeroRemoveTip::positionFrom)
        .value("positionTo", &HeroRemoveTip::positionTo)
        .value("duration", &HeroRemoveTip::duration);
}

int HeroSelectedComponent::heroId() const { return mCard ? mCard->heroId() : -1; }

void HeroSelectedComponent::heroId(int value) {
    // A new hero drops any pending replacement, even when no card can be created.
    mToBeReplaceByPos = -1;
    if (!mCard) {
        HeroCard* card = smallCardUnder(transform());
        // The base depth is set once, when the card is created; later ids reuse the card as it is.
        if (card) ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 5);
        mCard = engine::Ref<HeroCard>(card);
    }
    if (!mCard) return;
    mCard->heroId(value);
    mValid = mCard->valid();
    // An id the card does not find valid hides the card but keeps it for the next id.
    mCard->gameObject()->setActive(mValid);
}

void HeroSelectedComponent::moveFrom(engine::Vec3 position) {
    // Jumps to the given local position, then eases back to the parent's origin in 0.2 seconds.
    transform().setLocalPosition(position);
    if (auto* t = gui::TweenPosition::Begin(*gameObject(), 0.2, {0, 0, 0}))
        t->setMethod(gui::TweenMethod::EaseOut);
}

void HeroSelectedComponent::enableRemoveTip(bool enable) {
    if (mValid && removeTip) removeTip->gameObject()->setActive(enable);
}

void HeroSelectedComponent::removeCard() {
    // Passes itself to the callback and leaves its card and id untouched; without a callback
    // nothing happens.
    if (onRemove) onRemove(*this);
}

void HeroSelectedComponent::describe(engine::Fields& f) {
    f.ref("removeTip", &HeroSelectedComponent::removeTip)
        .value("heroPos", &HeroSelectedComponent::heroPos)
        .value("remove_min_y", &HeroSelectedComponent::remove_min_y)
        .value("remove_tip_delay", &HeroSelectedComponent::remove_tip_delay);
}

}  // namespace features::heroes
