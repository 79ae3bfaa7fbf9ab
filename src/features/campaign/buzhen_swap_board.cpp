/*
 * Keeps which holder stands on which square and turns presses, drags and releases into swaps.
 * SwapCardHandle receives the touch on a card and passes it to its owner's callbacks, which call
 * press and drag on the board. press remembers the held card in m_current, drag keeps m_target and
 * m_targetIndex at the square in reach, and the release swaps the two or sends the card home.
 * setAnchors must run before place, since it empties the squares; it also lifts the lock.
 */
#include "features/campaign/buzhen_swap_board.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/tweens.h"
#include "script/animation_curve_manager.h"
#include "ui/widgets/ui_dragable_object.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::campaign {

namespace {

float distance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void SwapBoard::setAnchors(std::vector<engine::Transform*> anchors) {
    m_anchors.clear();
    for (engine::Transform* a : anchors) m_anchors.emplace_back(a);
    m_holders.assign(m_anchors.size(), nullptr);
    clearSelection();
    m_locked = false;
}

// Null empties the square, and an index out of range is ignored. The holder is not removed from
// its former square, so swap() writes both squares.
void SwapBoard::place(int square, SwapBoardHolder* holder) {
    if (square < 0 || square >= squares()) return;
    m_holders[static_cast<size_t>(square)] = holder;
    if (!holder || !m_anchors[static_cast<size_t>(square)]) return;
    engine::Transform& t = holder->holderTransform();
    t.setParent(m_anchors[static_cast<size_t>(square)].get(), false);
    t.setLocalPosition(engine::Vec3::zero());
}

SwapBoardHolder* SwapBoard::holderAt(int square) const {
    return square >= 0 && square < squares() ? m_holders[static_cast<size_t>(square)] : nullptr;
}

int SwapBoard::squareOf(const SwapBoardHolder* holder) const {
    for (int s = 0; s < squares(); ++s)
        if (holder && m_holders[static_cast<size_t>(s)] == holder) return s;
    return -1;
}

// Measuring in the frame's own units keeps the snap radius the same however the frame is scaled on
// screen; without a frame, world units are used.
engine::Vec3 SwapBoard::inFrame(engine::Vec3 world) const {
    return m_frame ? m_frame->inverseTransformPoint(world) : world;
}

void SwapBoard::clearSelection() {
    m_current = nullptr;
    m_target = nullptr;
    m_targetIndex = -1;
}

void SwapBoard::cardMoveTo(engine::Transform& cardRoot, engine::Vec3 local, double seconds) {
    engine::GameObject& go = *cardRoot.gameObject();
    if (seconds <= 0) {
        // A slide still running would overwrite the position set here on its next step.
        if (auto* running = go.getComponent<gui::TweenPosition>()) running->setEnabled(false);
        cardRoot.setLocalPosition(local);
        return;
    }
    if (auto* tween = gui::TweenPosition::Begin(go, seconds, local))
        tween->setMethod(gui::TweenMethod::EaseOut);
}

void SwapBoard::raise(engine::Transform& cardRoot, int minDepth) {
    ui::UIWidgetDepthFixer::setBaseDepth(*cardRoot.gameObject(), minDepth + kRaiseDepth);
    auto* tween = gui::TweenScale::Begin(*cardRoot.gameObject(), kRaiseSeconds,
                                         {kRaisedScale, kRaisedScale, kRaisedScale}, kRaiseDelay);
    if (!tween) return;
    if (auto curve = script::AnimationCurveManager::Instance().GetAnimationCurve(
            script::AnimationCurveManager::Method::BackEaseOut))
        tween->setAnimationCurve(*curve);
}

// Expects the depth the card has while raised: a card raised from 10 to 40 is lowered with 40 and
// lands on 10. Lowering without an earlier raise would sink it by 30.
void SwapBoard::lower(engine::Transform& cardRoot, int minDepth) {
    ui::UIWidgetDepthFixer::setBaseDepth(*cardRoot.gameObject(), minDepth - kRaiseDepth);
    if (auto* tween = gui::TweenScale::Begin(*cardRoot.gameObject(), kLowerSeconds, {1, 1, 1}))
        tween->setMethod(gui::TweenMethod::EaseOut);
}

bool SwapBoard::press(SwapBoardHolder& holder, bool pressed) {
    // Locked after a held swap: neither a press nor its release counts any more.
    if (m_locked) return false;
    // One card at a time: another finger, or a release of a card that is not the dragged one.
    if (m_current && m_current != &holder) return false;
    if (pressed) {
        if (m_current) return false;
        const int square = squareOf(&holder);
        if (square < 0 || (m_policy.mayPress && !m_policy.mayPress(square))) return false;
        m_current = &holder;
        return true;
    }
    if (!m_current) return false;
    const int from = squareOf(m_current);
    // m_target is set by drag(), so a card released without having moved is no drop and takes the
    // slide home.
    const bool drop = m_target && from >= 0 &&
                      (!m_policy.mayDrop || m_policy.mayDrop(from, m_targetIndex));
    if (drop) {
        const int to = m_targetIndex;
        swap(from, to);
        if (m_policy.holdAfterSwap) {
            m_locked = true;
            return true;
        }
        clearSelection();
        return true;
    }
    if (engine::Transform* card = m_current->cardRoot())
        cardMoveTo(*card, engine::Vec3::zero(), kHomeSeconds);
    clearSelection();
    return false;
}

void SwapBoard::swap(int from, int to) {
    SwapBoardHolder* moving = m_current;
    SwapBoardHolder* other = m_target;
    engine::Transform* card = moving->cardRoot();
    // Read before the holders change anchors, because the card hangs below its holder and moves
    // with it.
    const engine::Vec3 cardWorld = card ? card->position() : engine::Vec3::zero();
    place(from, other);
    place(to, moving);
    // A preview may have pushed this card toward the other square; now that its holder stands
    // there, the offset has to go at once or the card would sit beyond it.
    if (engine::Transform* otherCard = other->cardRoot())
        cardMoveTo(*otherCard, engine::Vec3::zero(), 0);
    if (card) {
        if (m_policy.holdAfterSwap) {
            cardMoveTo(*card, engine::Vec3::zero(), 0);
        } else {
            // The dragged card stays where the finger left it, then slides onto its new square.
            cardMoveTo(*card, card->parent()->inverseTransformPoint(cardWorld), 0);
            cardMoveTo(*card, engine::Vec3::zero(), kHomeSeconds);
        }
    }
    // Comes last, so the callback sees the new layout; the selection is still set at that point.
    if (m_policy.commit) m_policy.commit(from, to);
}

void SwapBoard::drag() {
    if (!m_current || !m_current->cardRoot()) return;
    const engine::Vec3 c = inFrame(m_current->cardRoot()->position());
    SwapBoardHolder* candidate = nullptr;
    int index = -1;
    for (int k = 0; k < squares(); ++k) {
        SwapBoardHolder* h = m_holders[static_cast<size_t>(k)];
        if (!h || h == m_current || !m_anchors[static_cast<size_t>(k)]) continue;
        // Measured to the anchor, not the card, since a preview moves the hovered card away. An
        // offset of 42 by 56 is exactly 70 and still in reach.
        if (distance(c, inFrame(m_anchors[static_cast<size_t>(k)]->position())) <= kSnapRadius) {
            candidate = h;
            index = k;
        }
    }
    if (m_policy.previews) {
        // Starts the slide only when the square in reach changes; restarting it at every move
        // would keep it from finishing.
        if (candidate && candidate != m_target && candidate->cardRoot()) {
            // Toward the dragged card's square: the place the hovered card takes in a swap.
            const int home = squareOf(m_current);
            engine::Transform& t = candidate->holderTransform();
            const engine::Vec3 to = t.inverseTransformPoint(
                m_anchors[static_cast<size_t>(home)]->position());
            cardMoveTo(*candidate->cardRoot(), to, kPreviewSeconds);
        }
        // Needs the old m_target, so it stands before the assignment below.
        if (m_target && m_target != candidate && m_target->cardRoot())
            cardMoveTo(*m_target->cardRoot(), engine::Vec3::zero(), kPreviewSeconds);
    }
    m_target = candidate;
    m_targetIndex = index;
}

// Holders stay on their squares and no commit is made. The lock is not lifted either.
void SwapBoard::cancel() {
    if (m_current && m_current->cardRoot())
        cardMoveTo(*m_current->cardRoot(), engine::Vec3::zero(), kHomeSeconds);
    if (m_target && m_target->cardRoot())
        cardMoveTo(*m_target->cardRoot(), engine::Vec3::zero(), kHomeSeconds);
    clearSelection();
}

// ---- the card handle ----

ui::UICoreDragableObject* SwapCardHandle::dragBehaviour() const {
    return gameObject()->getComponent<ui::UICoreDragableObject>();
}

void SwapCardHandle::onPress(bool pressed) {
    ui::UICoreDragableObject* drag = dragBehaviour();
    if (!holder || !drag) return;
    const int minDepth = ui::UIWidgetDepthFixer::getMinDepth(*gameObject());
    if (pressed) {
        m_dragPending = false;
        const bool accepted = onHolderPress && onHolderPress(*holder, true);
        drag->setEnabled(accepted && holder->draggable());
    } else {
        // The last move may still be waiting; the board must have it before it decides the drop,
        // or it would use an older target.
        flushDrag();
        if (onHolderPress) onHolderPress(*holder, false);
        // A refused press switched the drag behaviour off; this makes a card that shows a hero
        // ready for the next press.
        drag->setEnabled(holder->draggable());
    }
    if (pressed && drag->enabled()) {
        SwapBoard::raise(transform(), minDepth);
        m_magnified = true;
    } else if (m_magnified) {
        SwapBoard::lower(transform(), minDepth);
        m_magnified = false;
    }
}

void SwapCardHandle::onDrag(engine::Vec2) {
    ui::UICoreDragableObject* drag = dragBehaviour();
    // The drag behaviour moves the card after this hook; the board reads it afterwards.
    if (drag && drag->enabled()) m_dragPending = true;
}

// Reports at most one move here however many drag events came before it.
void SwapCardHandle::lateUpdate() {
    flushDrag();
}

void SwapCardHandle::flushDrag() {
    if (!m_dragPending) return;
    m_dragPending = false;
    if (holder && onHolderDrag) onHolderDrag(*holder);
}

}  // namespace features::campaign
