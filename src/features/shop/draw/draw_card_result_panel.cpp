/*
 * Runs the draw animation shared by the result screens. PlayDrawAnim clears the previous run, puts
 * a fresh instance on the stage, has the derived screen attach its animation component and starts
 * it with the window hidden. StopDrawAnim destroys that instance, while StopDrawAnimForOne leaves
 * it standing. _sceneAnim is a plain pointer to a component on m_animInstance, so it must be
 * dropped whenever that object is destroyed.
 */
#include "features/shop/draw/draw_card_result_panel.h"

#include "assets/scenes/scene_manager.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/shop/draw/anim_queue.h"
#include "features/shop/draw/draw_card_scene.h"
#include "features/shop/draw/draw_card_util.h"
#include "features/shop/draw/mutual_movie.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/scene_wait.h"

namespace features::shop {

namespace ms = module_shop;

const char* DrawCardResultPanel::animTemplateFor(int cardType) {
    switch (cardType) {
        case ms::SHOP_CARD_SILVER_ONE: return "card/DrawCardGoldOne";
        case ms::SHOP_CARD_SILVER_TEN: return "card/DrawCardGoldTen";
        case ms::SHOP_CARD_GOLD_ONE: return "card/DrawCardDiamondOne";
        case ms::SHOP_CARD_GOLD_TEN: return "card/DrawCardGoldTen";
        // An empty path makes PlayDrawAnim create a bare "DrawAnimation" object instead of copying
        // a template.
        default: return "";
    }
}

void DrawCardResultPanel::PlayDrawAnim() {
    // This must run before _isPlayAnim is set, because it clears that flag as well as removing the
    // earlier instance.
    StopDrawAnim();
    _isPlayAnim = true;
    OnBeginDrawAnim();
    DrawCardScene* stage = DrawCardScene::Instance();
    engine::GameObject* parent = stage && stage->_cameraParent ? stage->_cameraParent.get() : gameObject();
    const std::string path = animTemplate();
    engine::GameObject* instance = !path.empty() && engine::Templates::exists(path)
                                       ? engine::Templates::instantiate(path, parent)
                                       : engine::GameObject::create("DrawAnimation", parent);
    // The copy gets an identity local pose, so the animation plays in the parent's frame whatever
    // pose the template was saved with.
    engine::Transform& t = instance->transform();
    t.setLocalPosition({0, 0, 0});
    t.setLocalEulerAngles({0, 0, 0});
    t.setLocalScale({1, 1, 1});
    m_animInstance = engine::Ref<engine::GameObject>(instance);
    _sceneAnim = attachAnimation(*instance);
    // A movie's steps are prepared before it plays (its clips taken, its shown targets hidden).
    if (auto* movie = dynamic_cast<MutualMovie*>(_sceneAnim)) movie->Init();
    if (_sceneAnim) _sceneAnim->Play();
    ShowWindow(false);
}

void DrawCardResultPanel::StopDrawAnim() {
    if (DrawCardScene* stage = DrawCardScene::Instance()) {
        stage->ResetCamera();
        stage->StopGroundEffect();
    }
    // Cleared before the object goes, as the plain pointer would otherwise dangle.
    _sceneAnim = nullptr;
    if (m_animInstance) engine::destroyNow(m_animInstance.get());
    m_animInstance = engine::Ref<engine::GameObject>();
    _isPlayAnim = false;
}

void DrawCardResultPanel::StopDrawAnimForOne() {
    if (DrawCardScene* stage = DrawCardScene::Instance()) {
        stage->ResetCamera();
        stage->StopGroundEffect();
    }
    // m_animInstance is tested too: the instance may have been destroyed from elsewhere, which
    // empties the Ref but leaves _sceneAnim pointing at a dead component.
    if (_sceneAnim && m_animInstance) _sceneAnim->Stop();
    _isPlayAnim = false;
}

bool DrawCardResultPanel::checkDrawCard(int n) const { return DrawCardUtil::checkHeroPackage(n); }

bool DrawCardResultPanel::isInvalidShowItem(const module_props::PBPropsInfo& prop) const {
    return prop.props_info_id() == 21402 && _panelType == ms::SHOP_CARD_GOLD_TEN;
}

void DrawCardResultPanel::onOpenCardPanel(int) { ui::PanelManager::Instance().ChangePanel("panels/SmithyPanel"); }

void DrawCardResultPanel::setDrawButton(engine::GameObject* button) {
    _buttonCollider = engine::Ref<engine::BoxCollider>(button ? button->getComponent<engine::BoxCollider>() : nullptr);
}

// Does nothing until setDrawButton has found a collider, so a screen without the button may call
// it.
void DrawCardResultPanel::enableDrawButton(bool enabled) {
    if (_buttonCollider) _buttonCollider->setEnabled(enabled);
}

void DrawCardResultPanel::subscribeResultEvents() {
    subscribe(core::MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) { enableDrawButton(true); });
}

void DrawCardResultPanel::onEnable() {
    PanelBase::onEnable();
    // The stage is looked up through DrawCardScene::Instance(), which stays empty until the scene
    // that holds it is loaded.
    ui::changeSceneAndWait(*this, assets::SceneManager::SCENE_MAIN);
}

void DrawCardResultPanel::onDestroy() {
    // An instance on the stage outlives the screen otherwise.
    _sceneAnim = nullptr;
    if (m_animInstance) engine::destroyNow(m_animInstance.get());
    m_animInstance = engine::Ref<engine::GameObject>();
    PanelBase::onDestroy();
}

}  // namespace features::shop
