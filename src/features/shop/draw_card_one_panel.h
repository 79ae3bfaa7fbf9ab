// The card draw's single-card result screen as other features reach it: one obtained hero (or
// pet) shown as a large card with its name, and a return button. A feature that shows a hero it
// just gave the player (the roster after a soul combine) opens it with its own return road. Also
// the smithy's mode for its next opening.
#pragma once

#include "core/bundle.h"
#include "core/callback.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
}
namespace features {
class HeroCard;
}

namespace shop {

// The smithy's mode for its next opening.
class CacheSmithData {
public:
    enum class SmithType : int { None = 0, MeltHero = 2, MeltPet = 5 };
    static void setType(SmithType type) { s_type = type; }
    static SmithType type() { return s_type; }
    // Rebuilds the melting lists from the hero package and the pets; the smithy screen reads
    // them. Until that screen exists only the count of rebuilds is kept.
    static void refreshData() { ++s_refreshes; }
    static int refreshes() { return s_refreshes; }

private:
    static inline SmithType s_type = SmithType::None;
    static inline int s_refreshes = 0;
};

class DrawCardOnePanel : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/DrawCardOnePanel";

    engine::Ref<engine::Transform> m_cardParent;
    engine::Ref<gui::UILabel> m_nameLabel;
    engine::Ref<engine::GameObject> m_btnReturn;

    // Changes the scene to this screen showing the hero (or pet) just obtained; its return
    // button then calls `call` (the home screen when there is none).
    static void showObtainCardAnim(int heroId, core::FCallBack call, int heroPos, bool isPet);

    // Bundle: "heroId", "heroPos" (ints), "isPet" (bool), "callback" (core::FCallBack).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    int heroId() const { return mHeroId; }
    int heroPos() const { return mHeroPos; }
    features::HeroCard* card() const { return mCard.get(); }

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    // The card and name of the hero obtained (the card made on the first drawing).
    void refresh() override;

private:
    void onReturn();

    core::FCallBack mCall;
    int mHeroId = 0;
    int mHeroPos = 0;
    bool mIsPet = false;
    bool mReturned = false;
    engine::Ref<features::HeroCard> mCard;
};

// Registers the screen with the component types; safe to call again.
void registerDrawCardOnePanel();
// The hero roster's ways into the shop: the obtain animation after a soul combine, and the
// smithy's hero melting.
void installPartnerPopupServices();

}  // namespace shop
