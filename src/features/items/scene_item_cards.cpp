#include "features/items/scene_item_cards.h"

#include "assets/scenes/scene_item_3d.h"
#include "engine/game_object.h"
#include "engine/render/flat_stand_in.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/items/item_controls.h"
#include "gui/texture_widget.h"

namespace features::items {

namespace {

// The software picture draws no item card in the 3D scene: the card stands there as a flat card,
// as large as the scene card's hero picture, in a colour of its own and named after the item.
void showFlatCard(engine::GameObject& card, const ItemCtrlBase& control) {
    engine::Vec2 size{100, 150};
    if (auto* scene = card.getComponentInParent<assets::SceneItem3D>()) {
        if (gui::UITexture* picture = scene->cardTexture())
            size = {static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    }
    engine::GameObject* flat = engine::GameObject::create("FlatCard", &card);
    flat->setLayer(card.layer());
    auto* stand = flat->addComponent<engine::FlatStandIn>();
    stand->setSize(size);
    stand->setLabel(control.getItemName());
}

}  // namespace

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
    showFlatCard(*copy, *control);
    return copy;
}

void installSceneItemCards() { assets::SceneItem3D::sources().createItemCard = createSceneItemCard; }

}  // namespace features::items
