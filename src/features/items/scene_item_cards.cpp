#include "features/items/scene_item_cards.h"

#include "assets/scenes/scene_item_3d.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/items/item_controls.h"

namespace features {

engine::GameObject* createSceneItemCard(const assets::SceneCardInfo& item,
                                        engine::GameObject& cardTemplate,
                                        engine::Transform& parent) {
    engine::GameObject* copy = engine::instantiate(cardTemplate, parent.gameObject());
    if (!copy) return nullptr;
    copy->transform().setLocalPosition({0, 0, 0});
    // The scene card's node is a bare placeholder; a template that already carries the control
    // keeps its own.
    ItemCtrlBase* control = copy->getComponent<ItemCtrlBase>();
    if (!control) control = copy->addComponent<ItemCtrlBase>();
    control->setType(item.type);
    control->setItemId(item.id);
    control->setItemNum(item.count);
    return copy;
}

void installSceneItemCards() { assets::SceneItem3D::sources().createItemCard = createSceneItemCard; }

}  // namespace features
