// The pet evolution part of the feeding page: the level, material and silver the next
// evolution needs, as the server's evolution information says, and the evolve button. Tests
// run in this order: level, then material (toasts), then silver (an alert leading to the silver
// offers); then the request goes out under the shared guard, which the result, an error notice,
// a reconnect or a time-out releases. The result plays for 0.8 s, then the result popup shows the
// pet before and after (as the last information drew them) and the information is asked again
// for the new form.
#pragma once

#include "core/bundle.h"
#include "core/msg_id.h"
#include "engine/object.h"
#include "features/wardrobe/pets.h"
#include "gui/label.h"
#include "net/pending_request.h"

#include <string>
#include <vector>

namespace module_hero {
class PBHeroEvoStuff;
}
namespace engine {
class Transform;
}
namespace ui {
class CardBase;
}

namespace features::wardrobe {

// The tests of the evolve button, in their order.
enum class PetEvoCheck { LevelShort, MaterialShort, SilverShort, Send };

struct PetEvoRules {
    bool levelEnough = true;
    bool materialEnough = true;
    bool silverEnough = true;
    PetEvoCheck check() const;
    // The material count's background: the label's width + 8, at most 100.
    static int countBackgroundWidth(int labelWidth);
};

class PetEvoWidght : public engine::Behaviour {  // the template's component name
public:
    static constexpr double kResultSeconds = 0.8;
    static constexpr int kResultEffect = 9000000;
    static constexpr int kHighlightEffect = 7000101;
    static constexpr int kCardDepth = 7;
    static constexpr int kSoulPropsType = 5;  // the material card shows a soul
    // Whether the button's highlight effect is shown.
    bool highlighted() const { return static_cast<bool>(m_highlight); }
    static constexpr double kGuardTimeout = 15;

    void start() override;
    // Draws an evolution information message (PET_EVOLUTION_INFO, forwarded by the screen).
    void InitInfos(const core::BundlePtr& bundle);
    // Redraws the level line alone (a second visit of the page).
    void RefreshLevel();
    // Plays an evolution result (PET_EVOLUTION, forwarded by the screen).
    void onEvolution(const core::BundlePtr& bundle);
    bool IsSendPetEvo() const { return m_guard.pending(); }
    PetEvoCheck onClickEvo();
    const PetEvoRules& rules() const { return m_rules; }
    int petPos() const { return mPetPos; }
    bool isMax() const { return m_isMax; }
    ui::CardBase* materialCard() const { return m_card.get(); }
    // The pet before and after the next evolution, as the last information drew them; the
    // result popup shows them.
    const PetEvoSide& before() const { return mInfoData1; }
    const PetEvoSide& after() const { return mInfoData2; }

private:
    void setHighlight(bool on, engine::GameObject* button);
    void setText(const std::string& path, const std::string& text);
    static void drawLevelLine(gui::UILabel* line, int level, int evoLevel);
    void drawMaterial(const std::vector<module_hero::PBHeroEvoStuff>& stuff, gui::UILabel* count,
                      engine::Transform* tip);
    PetEvoRules m_rules;
    int mPetPos = -1;
    bool m_isMax = false;
    PetEvoSide mInfoData1, mInfoData2;
    // Released 0.8 s after the result, or by an error notice, a reconnect or the time-out.
    net::PendingRequest m_guard{{}, kGuardTimeout, "pet evolution"};
    engine::Subscriptions m_subs;
    engine::Ref<engine::GameObject> m_highlight;
    engine::Ref<ui::CardBase> m_card;  // the material's small card, made once
};

}  // namespace features::wardrobe
