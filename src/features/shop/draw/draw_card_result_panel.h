// What the card draw's result screens share: the draw type on show, the draw animation made
// for each draw on the draw stage (under the stage's camera object in the 3D scene "main", or
// under the screen itself without a stage), its start and stop with the camera and ground light
// put back, the draw-again button's collider, the hero package check and the entries a result
// never shows. The single result, the ten result and the soul box derive from it.
#pragma once

#include <string>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine
namespace module_props {
class PBPropsInfo;
}

namespace features::shop {

class ISceneAnimation;

class DrawCardResultPanel : public ui::PanelBase {
public:
    // The animation template of a draw type (eCardShopType); empty for any other type.
    static const char* animTemplateFor(int cardType);
    static constexpr const char* kDiamondTenTemplate = "card/DrawCardDiamondTen";

    int panelType() const { return _panelType; }
    // The draw animation runs: the controls are away until it ends or is skipped.
    bool playing() const { return _isPlayAnim; }
    engine::GameObject* animInstance() const { return m_animInstance.get(); }

    // A new animation instance for the type on show (the earlier one goes), started, with the
    // window put away.
    void PlayDrawAnim();
    // The instance destroyed at once, camera and ground light put back.
    void StopDrawAnim();
    // The animation stopped where its end leaves it (the instance stays), camera and ground
    // light put back.
    void StopDrawAnimForOne();
    // Whether n more heroes fit the hero package; else the alert that leads to the smithy.
    bool checkDrawCard(int n) const;
    // Item 21402 is never shown in a diamond ten result.
    bool isInvalidShowItem(const module_props::PBPropsInfo& prop) const;
    // To the smithy, to melt heroes.
    static void onOpenCardPanel(int);

    virtual void OnBeginDrawAnim() {}
    virtual void OnEndDrawAnim() {}
    virtual void ShowWindow(bool /*show*/) {}

    // The draw stage lives in the 3D scene "main": the screen builds once it is loaded.
    void onEnable() override;
    void onDestroy() override;

protected:
    // The animation template of the draw on show (by default that of its type).
    virtual std::string animTemplate() const { return animTemplateFor(_panelType); }
    // Puts the type's animation on a new instance (taken from its template when it carries
    // one) and returns it; none leaves the draw without an animation.
    virtual ISceneAnimation* attachAnimation(engine::GameObject& instance) = 0;
    // The draw-again button's collider, taken when the screen binds its widgets.
    void setDrawButton(engine::GameObject* button);
    void enableDrawButton(bool enabled);
    // ON_SERVER_ERROR turns the draw-again button back on.
    void subscribeResultEvents();

    int _panelType = 0;
    bool _isPlayAnim = false;
    ISceneAnimation* _sceneAnim = nullptr;  // lives on m_animInstance

private:
    engine::Ref<engine::GameObject> m_animInstance;
    engine::Ref<engine::BoxCollider> _buttonCollider;
};

}  // namespace features::shop
