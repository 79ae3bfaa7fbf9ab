// What the item screens take from the home's currency cells: a currency's icon sprite, and the
// bag screen's money cells shown as the home's MoneyCell bound to the player's value.
#pragma once

namespace engine {
class GameObject;
}

namespace features::home {

// Binds a screen's cell object to a player value (2 silver, 3 gold) and shows it: the cell's
// MoneyCell when it has one, else one added over its "Num" label and "Icon" sprite.
void refreshItemMoneyCell(engine::GameObject& cell, int valueType);

// Fills features::items::itemsServices().currencyIcon and refreshMoneyCell; the jigsaw slots stay
// empty (the challenge modes are not in this build).
void installHomeItemServices();

}  // namespace features::home
