// The currency bars of screens below the home module (the campaign's chapter map and stage
// picker, the palace main screen): they are made through their module's maker slot, filled here.
#pragma once

#include <array>
#include <functional>

namespace engine {
class Transform;
}

namespace features::home {

// A NewMoneyBar under `parent` with the three cells (NewMoneyBar::MCType values), shown; the
// answer refreshes the values, and does nothing once the bar is gone. Empty without the template.
std::function<void()> makeMoneyBarUnder(engine::Transform* parent, std::array<int, 3> cells);

// Sets cell `index` of the NewMoneyBar under `parent` to the cell kind `kind` (an
// NewMoneyBar::MCType value); for `item`, to the owned count of `itemId`. Nothing without a bar.
void setMoneyBarCellUnder(engine::Transform* parent, int index, int kind, int itemId);

// Points the campaign's, the guild panel's, the palace's and the team screens' money bar makers at
// makeMoneyBarUnder (and gives the palace the guide's running state).
void installCampaignMoneyBar();

}  // namespace features::home
