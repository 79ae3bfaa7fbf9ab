#include "features/home/campaign_money_bar_install.h"

#include "engine/object.h"
#include "features/campaign/campaign_services.h"
#include "features/home/money_cells.h"

namespace ui::home {

void installCampaignMoneyBar() {
    features::campaignServices().makeMoneyBar = [](engine::Transform* parent,
                                                   std::array<int, 3> cells) {
        NewMoneyBar* bar = NewMoneyBar::Create(parent);
        if (!bar) return features::CampaignServices::MoneyBarRedraw{};
        using MC = NewMoneyBar::MCType;
        bar->SetMoneyCells(static_cast<MC>(cells[0]), static_cast<MC>(cells[1]),
                           static_cast<MC>(cells[2]));
        bar->ShowBar();
        // The bar goes with its screen; a redraw after that does nothing.
        engine::Ref<NewMoneyBar> ref(bar);
        return features::CampaignServices::MoneyBarRedraw([ref] {
            if (ref) ref->ShowBar();
        });
    };
}

}  // namespace ui::home
