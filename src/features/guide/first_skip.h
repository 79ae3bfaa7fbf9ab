// The first battle's skip button: shown while the new player's first battle plays; a press ends
// the battle at once (towards role creation) and cuts whatever the first battle's story and
// guide would still do.
#pragma once

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/subscription.h"

namespace features::guide {

class FirstSkipMnager : public core::MonoBase {
public:
    static constexpr const char* kTemplate = "FirstBattleSkip";
    // The end of battle the skip asks for: role creation, without the end animation.
    static constexpr int kJumpToCreateRole = 7;

    // The button, made under the alert layer on first use; null when its template is missing.
    static FirstSkipMnager* Instance();
    static FirstSkipMnager* existing();
    void SetSkipVisible(bool visible);
    // The press: hides the button and, in a battle, ends it and cuts the first battle.
    void ClearFirstBattle();
    void Clear();

    engine::GameObject* button() const { return mButton.get(); }
    bool visible() const;

    void start() override;
    static void describe(engine::Fields& f);

private:
    void bind();
    engine::Ref<engine::GameObject> mButton;
    engine::Subscriptions m_subs;
    bool m_bound = false;
};

}  // namespace features::guide
