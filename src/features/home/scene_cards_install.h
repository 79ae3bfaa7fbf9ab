// What the home scene's 3D pieces read of the modules above the assets: the hero pictures of
// the scene cards and the gestures of the rotating menu.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"

namespace assets {
class ScenePickUpItem;
}

namespace features::home {

struct HomeSceneHero;

// Installs the scene cards' hero pictures and the rotating menu's gesture binding.
void installSceneCards();
// Stands the hero on the item when it is a hero item of the scene; true when it is one.
bool showSceneHero(assets::ScenePickUpItem& item, const HomeSceneHero& hero);
// " (hero_0: 1001 at 0,0,0, ...)" for the hero items that stand a hero; empty without any.
std::string describeSceneHeroes(const std::vector<engine::Ref<assets::ScenePickUpItem>>& items);
// "home: 3D menu turned R of MIN..MAX, buildings TYPE VISIBILITY ..., mail tag on|off, mall tag
// on|off" of the live rotating menu, or "home: no 3D menu".
std::string describeMenu3D();

}  // namespace features::home
