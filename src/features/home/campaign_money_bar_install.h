// The campaign screens' currency bars: the chapter map and the stage picker sit below the home
// module, so their bars are made through the campaign's maker slot, filled here.
#pragma once

namespace ui::home {

// Points the campaign's money bar maker at NewMoneyBar: a bar under the given parent with the
// three cells, shown; its redraw refreshes the values.
void installCampaignMoneyBar();

}  // namespace ui::home
