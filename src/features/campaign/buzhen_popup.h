// "panels/BuZhenPopup", the formation: the six squares of a team as card holders; a card
// dragged onto another square swaps places with the card there and every swap is submitted at
// once (closing sends nothing more). By default it edits the player's main team through the
// formation request; an opener may hand in another team and its own submit routine under
// "data". A refused formation request redraws the squares from the player's team.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/hero_data/buzhen_data.h"
#include "core/bundle.h"
#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/campaign/buzhen_swap_board.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace ui {
class UICoreDragableObject;
}

namespace app::hero_data {
class HeroTeam;
}  // namespace app::hero_data
namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::campaign {

// SubmitDelegate and BuZhenData (the bundle value under "data") come from
// app/hero_data/buzhen_data.h; the arrays are those of TeamRequests::formationArrays.

// One square's card holder.
class BuZhenItem : public core::MonoBase, public SwapBoardHolder {
public:
    engine::Ref<engine::Transform> _cardRoot;
    engine::Ref<gui::UILabel> _spritesLevel;
    engine::Ref<engine::GameObject> _levelRoot;
    engine::Ref<engine::GameObject> _orientationRoot;
    engine::Ref<gui::UILabel> _textName;
    engine::Ref<gui::UISprite> _orientationCircle;
    engine::Ref<gui::UISprite> _orientationIcon;
    engine::Ref<gui::UILabel> _textOrder;
    std::vector<engine::Ref<engine::GameObject>> _emptyHideObjects;

    // The pack position of the hero on this square, -1 when empty.
    int heroPos = -1;
    std::function<bool(BuZhenItem&, bool pressed)> onPress;
    std::function<void(BuZhenItem&)> onDrag;

    // Shows the hero (as the player's own with the worn fashion when isPlayer); ids below 1
    // or without a record leave the square empty.
    void setHero(int heroId, bool isPlayer);
    bool isHaveHero() const;
    bool valid() const { return mValid; }
    int level() const { return mLevel; }
    void setLevel(int value);
    int order() const { return mOrder; }
    void setOrder(int value);
    heroes::HeroCard* card() const { return mCard ? mCard.get() : nullptr; }
    bool magnified() const;
    void cardMoveTo(engine::Vec3 position, double duration);

    engine::Transform& holderTransform() override { return transform(); }
    engine::Transform* cardRoot() override { return _cardRoot ? _cardRoot.get() : nullptr; }
    bool draggable() const override { return mValid; }

    void awake() override;
    static void describe(engine::Fields& f);

private:
    void ensureHandle();

    engine::Ref<heroes::HeroCard> mCard;
    engine::Ref<ui::UICoreDragableObject> mDrag;
    engine::Ref<SwapCardHandle> mHandle;
    bool mValid = false;
    int mLevel = 0;
    int mOrder = 0;
};

class BuZhenPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/BuZhenPopup";
    static constexpr int kGuideTrigger = 102;
    static constexpr int kGuidePressSquare = 2;
    static constexpr int kGuideDropSquare = 4;
    static constexpr int clear_destroys = 3;  // the name other code uses
    static constexpr const char* kDropSound = "audio/sound/kp_luoxia";

    engine::Ref<engine::GameObject> buttonOK;
    engine::Ref<engine::GameObject> _mask;
    engine::Ref<BuZhenItem> buzhenItemTemplate;
    std::vector<engine::Ref<engine::Transform>> points;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

    // Inspection.
    BuZhenItem* itemAt(int square) const;
    const SwapBoard& board() const { return mBoard; }
    const app::hero_data::HeroTeam* team() const { return mTeam.get(); }
    // Formation requests sent and not yet answered by a team reply or a refusal.
    int submitsInFlight() const { return mInFlight; }

    // The shared destroy counter: starts at -1; the atlas is cleared on every fourth destruction.
    static int clearCount();
    static void resetClearCount();

protected:
    // The six squares, copied from the template's holder onto their anchors.
    void bindWidgets() override;
    void bindEvents() override;
    // Each square's heroine, level and order from the team shown.
    void refresh() override;

private:
    bool onHeroPress(BuZhenItem& item, bool pressed);
    void onHeroDrag(BuZhenItem& item);
    void commitSquareChanges();
    bool guided() const;
    void takePlayerTeam();
    void close();

    std::array<engine::Ref<BuZhenItem>, 6> mBuZhenItems;
    std::shared_ptr<const app::hero_data::HeroTeam> mTeam;
    app::hero_data::SubmitDelegate mSubmit;
    bool mOwnSubmit = false;
    int mInFlight = 0;
    SwapBoard mBoard;
};

}  // namespace features::campaign
