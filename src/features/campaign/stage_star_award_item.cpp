/*
 * Drives one reward chest from its status. setStatus chooses the sprite, attaches or removes the
 * idle animation, and marks the moment of claiming. The sprite depends on index, so the owner must
 * set index before the status. A click only plays the burst and calls the owner; the status
 * changes when the owner calls setStatus again.
 */
#include "features/campaign/stage_star_award_item.h"

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/widget.h"
#include "script/action_player.h"

namespace features::campaign {

namespace {

// Parallel to kOpen: the same index gives the closed and the open form of one style.
constexpr const char* kClosed[] = {"icon_baoxiang_copper", "icon_baoxiang_silve",
                                   "icon_baoxiang_goldGreen"};
constexpr const char* kOpen[] = {"icon_baoxiang_copper_open", "icon_baoxiang_silve_open",
                                 "icon_baoxiang_goldGreen_open"};

}  // namespace

const char* StageStarAwardItem::closedSprite(int32_t i) {
    return i >= 0 && i < 3 ? kClosed[i] : nullptr;
}
const char* StageStarAwardItem::openSprite(int32_t i) {
    return i >= 0 && i < 3 ? kOpen[i] : nullptr;
}

void StageStarAwardItem::describe(engine::Fields& f) {
    f.ref("_box", &StageStarAwardItem::_box);
    f.ref("_textStars", &StageStarAwardItem::_textStars);
    f.ref("_receivedTag", &StageStarAwardItem::_receivedTag);
    f.ref("_avaliableEff", &StageStarAwardItem::_avaliableEff);
    f.ref("_openEff", &StageStarAwardItem::_openEff);
}

// The animation component itself is the record of idling; no separate flag has to be kept in step.
bool StageStarAwardItem::idling() const {
    return _box && _box->gameObject()->getComponent<script::ActionPlayer>() != nullptr;
}

void StageStarAwardItem::setStatus(eStatus status) {
    const eStatus old = mStatus;
    if (_avaliableEff) _avaliableEff->setActive(status == eStatus::Avaliable);
    if (_box) {
        engine::GameObject& box = *_box->gameObject();
        auto* player = box.getComponent<script::ActionPlayer>();
        if (status == eStatus::Avaliable) {
            // A chest that is already idling keeps its running animation when the status is set
            // again.
            if (!player) {
                const engine::Vec3 p = box.transform().localPosition();
                auto& idle = script::ActionPlayer::Get(box);
                idle.setVariables(script::FloatVariableMaps{{{"x", p.x}, {"y", p.y}, {"z", p.z}}});
                idle.playAction(kIdleScript);
            }
        } else if (player) {
            // Removing the component, not just stopping it, makes idling() false and lets a later
            // claimable status start the animation afresh.
            player->stop();
            engine::destroyNow(player);
            box.transform().setLocalPosition({0, 0, 0});
        }
        const char* sprite =
            status == eStatus::Gotton ? openSprite(index) : closedSprite(index);
        // An index outside 0 to 2 has no sprite name, and the box keeps the one it has.
        if (sprite) _box->setSpriteName(sprite);
    }
    // Only a change from a known unclaimed status counts as claiming. A chest going straight from
    // None to Gotton gets the open sprite but starts no fade.
    if (status == eStatus::Gotton &&
        (old == eStatus::Unavaliable || old == eStatus::Avaliable)) {
        m_receivedFade = true;
        if (_receivedTag) _receivedTag->setActive(true);
    }
    mStatus = status;
}

void StageStarAwardItem::resetForReuse() {
    // Goes through setStatus so that the idle animation ends and the closed sprite returns; None
    // cannot trigger the received mark that is cleared next.
    setStatus(eStatus::None);
    m_receivedFade = false;
    if (_receivedTag) _receivedTag->setActive(false);
    if (_openEff) _openEff->setActive(false);
    onChestClick = nullptr;
}

void StageStarAwardItem::setStars(int32_t stars) {
    mStars = stars;
    if (_textStars) _textStars->setText(std::to_string(stars));
}

void StageStarAwardItem::onClick() {
    if (mStatus == eStatus::Avaliable && _openEff) _openEff->setActive(true);
    if (onChestClick) onChestClick(*this);
}

}  // namespace features::campaign
