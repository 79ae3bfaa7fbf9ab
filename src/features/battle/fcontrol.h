// The super-skill release control: the tap target on every card object, the tap rules, the
// release itself (mark, glow, sound, the provider told) and the automatic release over all cards
// that playback runs before a wave's first section and before every provider step.
#pragma once

#include <functional>

#include "engine/component.h"

namespace features::battle {

class FControl final : public engine::Behaviour {
public:
    void awake() override;
    void onClick() override;
    // Releases this card's super skill; `autoRelease` for the system's releases.
    void ReleaseSkill(bool autoRelease);
};

// The release of one card by its hero index (what a tap or the automatic release does).
bool releaseCardSkill(int32_t heroIndex, bool autoRelease);
// The tap rules for a card by hero index.
void tapCard(int32_t heroIndex);
// The automatic release over every card, by square point ascending.
void ReleaseSuperSkill(bool onlySelf);

// The plot step of a wave: it only continues.
struct FPlot {
    static void play(const std::function<void()>& complete);
};

}  // namespace features::battle
