// A board of squares whose cards are rearranged by dragging: the pressed card rises and grows,
// follows the finger, snaps to the nearest square within reach, shows where the card under it
// would go, and on release swaps the two holders and commits, or slides home. One finger at a
// time. What may be pressed, what counts as a drop, whether previews show and whether the board
// locks after a swap are the commit policy's; the formation popup and other arranging screens
// share the rest.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Transform;
}
namespace ui {
class UICoreDragableObject;
}

namespace features::campaign {

// One card holder as the board sees it: the object that stands on a square and the card root
// under it that is pressed and dragged.
class SwapBoardHolder {
public:
    virtual ~SwapBoardHolder() = default;
    virtual engine::Transform& holderTransform() = 0;
    virtual engine::Transform* cardRoot() = 0;
    // Holders that show nothing are not dragged.
    virtual bool draggable() const = 0;
};

struct SwapCommitPolicy {
    // Slides of the hovered card toward the dragged card's square, and back.
    bool previews = true;
    // Which square's card may be pressed (null: any).
    std::function<bool(int square)> mayPress;
    // Which drop counts as a swap (null: any square in reach).
    std::function<bool(int from, int to)> mayDrop;
    // After a swap the selection stays set and the board locks, so nothing more can be dragged
    // (the card pressed again included), and both cards are put on their holders at once
    // instead of the dragged one sliding in.
    bool holdAfterSwap = false;
    // Told after the holders of squares `from` and `to` swapped.
    std::function<void(int from, int to)> commit;
};

class SwapBoard {
public:
    static constexpr float kSnapRadius = 70;
    static constexpr double kPreviewSeconds = 0.4;
    static constexpr double kHomeSeconds = 0.2;
    static constexpr int kRaiseDepth = 30;
    static constexpr float kRaisedScale = 1.2f;
    static constexpr double kRaiseSeconds = 0.3;
    static constexpr double kRaiseDelay = 0.1;
    static constexpr double kLowerSeconds = 0.2;

    // The object whose frame the snap distances are measured in, and the squares' anchors.
    void setFrame(engine::Transform* frame) { m_frame = engine::Ref<engine::Transform>(frame); }
    void setAnchors(std::vector<engine::Transform*> anchors);
    // Puts the holder on the square: under its anchor at the origin.
    void place(int square, SwapBoardHolder* holder);
    void setPolicy(SwapCommitPolicy policy) { m_policy = std::move(policy); }
    const SwapCommitPolicy& policy() const { return m_policy; }

    int squares() const { return static_cast<int>(m_holders.size()); }
    SwapBoardHolder* holderAt(int square) const;
    int squareOf(const SwapBoardHolder* holder) const;
    SwapBoardHolder* current() const { return m_current; }
    SwapBoardHolder* target() const { return m_target; }
    int targetIndex() const { return m_targetIndex; }
    // A held swap happened: the board takes no more presses.
    bool locked() const { return m_locked; }

    // A press (true: whether it is accepted) or a release (true when it swapped two holders).
    bool press(SwapBoardHolder& holder, bool pressed);
    // The dragged card moved: the square in reach and the previews follow it.
    void drag();
    // Ends a drag without a swap: the card slides home and the selection clears.
    void cancel();

    // The card root's slide to a local position over `seconds` (ease-out), or at once for 0.
    static void cardMoveTo(engine::Transform& cardRoot, engine::Vec3 local, double seconds);
    // Raised: widgets `kRaiseDepth` above `minDepth`, growing after a short delay; lowered:
    // back by the same step, shrinking at once.
    static void raise(engine::Transform& cardRoot, int minDepth);
    static void lower(engine::Transform& cardRoot, int minDepth);

private:
    engine::Vec3 inFrame(engine::Vec3 world) const;
    void clearSelection();
    void swap(int from, int to);

    engine::Ref<engine::Transform> m_frame;
    std::vector<engine::Ref<engine::Transform>> m_anchors;
    std::vector<SwapBoardHolder*> m_holders;
    SwapCommitPolicy m_policy;
    SwapBoardHolder* m_current = nullptr;
    SwapBoardHolder* m_target = nullptr;
    int m_targetIndex = -1;
    bool m_locked = false;
};

// On a holder's card root, before its drag behaviour: asks the board whether a press counts and
// lets the drag behaviour move the card only then, raises and lowers the card, and reports the
// card's moves to the board once the drag behaviour has made them.
class SwapCardHandle : public engine::Behaviour {
public:
    SwapBoardHolder* holder = nullptr;
    // The press and drag forwarding: the popup's answer to a press or release, and its drag.
    std::function<bool(SwapBoardHolder&, bool pressed)> onHolderPress;
    std::function<void(SwapBoardHolder&)> onHolderDrag;

    bool magnified() const { return m_magnified; }

    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void lateUpdate() override;

private:
    ui::UICoreDragableObject* dragBehaviour() const;
    void flushDrag();

    bool m_magnified = false;
    bool m_dragPending = false;
};

}  // namespace features::campaign
