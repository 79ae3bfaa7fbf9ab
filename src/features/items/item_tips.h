// The press tips: while the finger holds an item, hero or pet icon, a small card view beside the
// finger (items, heroes without a record) or the full detail popup (known heroes, souls, pets).
// Any object gets the behaviour with one RegisterTipEvent call. One tip view is made on first
// use under the alert layer's "TipsParent" and reused; it places itself on its second frame
// after being filled, when its labels and background have their final sizes, so that it stays on
// the 640-unit wide design screen.
//
// The tips live with the items because they read the item table and the bag's counts; the hero
// and soul tables come from the hero data below.
#pragma once

#include <functional>

#include "core/singleton.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/base/layer_services.h"
#include "features/items/item_config.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "ui/widgets/card_base.h"

namespace engine {
class Fields;
class GameObject;
class Transform;
}  // namespace engine

namespace gui {
class TweenAlpha;
class UIPanel;
}  // namespace gui

namespace features::items {

// The tip view: a card, its name, count, description and aptitude, and a background whose size
// and pivot decide where the view goes.
class TipBase : public engine::Behaviour {
public:
    // Set in the template.
    engine::Ref<engine::GameObject> m_ItemParent;
    engine::Ref<gui::UILabel> m_TextName;
    engine::Ref<gui::UILabel> m_TextNum;
    engine::Ref<gui::UILabel> m_TextDesc;
    engine::Ref<gui::UILabel> m_TextSoulAptitude;
    engine::Ref<gui::UIWidget> m_Background;
    // Gap between the finger and the view, also the top margin; margin at the side edges.
    float mOffset = 20;
    float mWidthOverOffset = 10;

    engine::Ref<ui::CardBase> mCardBase;
    // -1 idle; 0 and above: frames counted since the view was filled.
    int mIsShow = -1;
    // The touch point in screen pixels.
    engine::Vec2 mTouchPos{};

    virtual void Start() {}
    // Fills the view from an item record and arms the placement (a soul opens the hero detail
    // popup instead; a pet soul whose soul or hero is unknown stays hidden).
    virtual void SetItemData(const ItemConfig::ItemConfigData& record, engine::Vec2 touch);
    // Fills the view with a hero card (`isNpc`: the id is a non-player hero's) and arms it.
    virtual void SetHeroId(int heroId, bool isNpc, engine::Vec2 touch);

    void OnClose() { mIsShow = -1; }
    void ClearCardBase();
    void SetCardBase();

    void start() override { Start(); }
    void update() override;

    static void describe(engine::Fields& f);

private:
    void setCard(ui::CardBase* card);
    void fillNameAndDetail();
    void arm(engine::Vec2 touch);
    void place();
};

class TipManager : public core::Singleton<TipManager> {
public:
    enum class TipType : int { Item = 0, Hero = 1, Gem = 2, Pet = 3 };
    // What the registered object shows now: an item id, a hero id or a pet position.
    using GetItemId = std::function<int()>;
    using PressFn = std::function<void(engine::GameObject&, bool pressed)>;
    using ClickFn = std::function<void(engine::GameObject&)>;

    static constexpr const char* kTipsTemplate = "tips/ItemTipsNode";
    static constexpr int kTipsDepth = 900;
    static constexpr double kHideDuration = 0.3;

    // Takes the child "TipsParent" of the alert layer's root (made when the root has none) and
    // puts its origin at the lower-left corner of the design screen.
    void InitTrans(engine::Transform* alertRoot);
    // The alert layer's child "TipsParent" (made when it has none), its origin at the lower-left
    // corner of the design screen; shared by the tip layers. Null for a null root.
    static engine::Transform* tipsParentOf(engine::Transform* alertRoot);

    // Replaces the object's press and click handlers: the press shows the tip of the type, the
    // release and the click hide it; then the extra callbacks run.
    void RegisterTipEvent(engine::GameObject* object, GetItemId getId,
                          TipType type = TipType::Item, PressFn onPress = nullptr,
                          ClickFn onClick = nullptr);

    void ShowItemTips(int itemId);
    void ShowHeroTips(int heroId);
    void ShowPetTips(int petPos);
    // Stops a running fade of the view; the view shows itself once placed.
    void ShowTips();
    void HideTips(double duration = kHideDuration);

    engine::Transform* mTipsParent() const { return m_tipsParent.get(); }
    gui::UIPanel* TipsPanel();
    gui::TweenAlpha* Tweener();
    // The view, made on first request; null when its template is missing.
    TipBase* Tips();

private:
    engine::Ref<engine::Transform> m_tipsParent;
    engine::Ref<TipBase> mTi;
    engine::Ref<gui::UIPanel> mTipsPanel;
    engine::Ref<gui::TweenAlpha> mTweenAlpha;
};

// Registers TipBase with the engine (its template loads).
void registerItemTipsComponents();
// The tips behind the bag's tip slot, the application's back key (tips hide first) and the UI
// configuration's tip root.
void installItemTips();

}  // namespace features::items
