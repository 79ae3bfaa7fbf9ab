// The item cards that the 3D scene cards (card draws, the home scene) show for anything but a
// hero: an item control made from the scene card's own item-card node.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace assets {
struct SceneCardInfo;
}

namespace features::items {

// A copy of the card template under the parent at its origin, carrying an `ItemCtrlBase` set to
// the item's type, id and count; none when the copy cannot be made.
engine::GameObject* createSceneItemCard(const assets::SceneCardInfo& item,
                                        engine::GameObject& cardTemplate,
                                        engine::Transform& parent);

// Points `assets::SceneItem3D::sources().createItemCard` at createSceneItemCard.
void installSceneItemCards();

}  // namespace features::items
