/*
 * Builds a currency bar under a screen's transform and hands back a redraw function, then plugs
 * that into other modules. installCampaignMoneyBar fills the maker slots of the campaign, palace,
 * guild, team and shop services with lambdas that forward to makeMoneyBarUnder, so those modules
 * get a bar by calling their own slot. The shop also gets a slot that changes a single cell of an
 * existing bar. The slots must be filled before a screen uses them.
 */
#include "features/home/campaign_money_bar_install.h"

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "features/campaign/campaign_services.h"
#include "features/guild/guild_services.h"
#include "features/home/home_least_forms.h"
#include "features/home/money_cells.h"
#include "features/palace/palace_services.h"
#include "features/shop/shop_services.h"
#include "features/team/team_services.h"

namespace features::home {

std::function<void()> makeMoneyBarUnder(engine::Transform* parent, std::array<int, 3> cells) {
    NewMoneyBar* bar = NewMoneyBar::Create(parent);
    // Without a bar the answer is an empty std::function, which must be tested before it is
    // called.
    if (!bar) return {};
    using MC = NewMoneyBar::MCType;
    bar->SetMoneyCells(static_cast<MC>(cells[0]), static_cast<MC>(cells[1]),
                       static_cast<MC>(cells[2]));
    bar->ShowBar();
    // The bar goes with its screen; a redraw after that does nothing.
    engine::Ref<NewMoneyBar> ref(bar);
    return [ref] {
        if (ref) ref->ShowBar();
    };
}

// The shop passes cell kinds as plain ints; this stops the build if its item constant drifts from
// the enum value that setMoneyBarCellUnder compares with.
static_assert(shop::ShopServices::kMoneyCellItem == static_cast<int>(NewMoneyBar::MCType::item));

void setMoneyBarCellUnder(engine::Transform* parent, int index, int kind, int itemId) {
    NewMoneyBar* bar = parent ? parent->gameObject()->getComponentInChildren<NewMoneyBar>(true) : nullptr;
    if (!bar) return;
    // Only the item kind uses itemId; for the other kinds it is ignored.
    if (kind == static_cast<int>(NewMoneyBar::MCType::item)) {
        bar->SetMoneyCellbyItem(index, itemId);
        return;
    }
    bar->SetMoneyCellbyIndex(index, static_cast<NewMoneyBar::MCType>(kind));
    bar->ShowBar();
}

void installCampaignMoneyBar() {
    features::campaign::campaignServices().makeMoneyBar = [](engine::Transform* parent,
                                                             std::array<int, 3> cells) {
        return features::campaign::CampaignServices::MoneyBarRedraw(
            makeMoneyBarUnder(parent, cells));
    };
    features::palace::palaceServices().makeMoneyBar = [](engine::Transform* parent,
                                                         std::array<int, 3> cells) {
        return features::palace::PalaceServices::MoneyBarRedraw(makeMoneyBarUnder(parent, cells));
    };
    features::guild::guildServices().makeMoneyBar = [](engine::Transform* parent,
                                                       std::array<int, 3> cells) {
        return features::guild::GuildServices::MoneyBarRedraw(makeMoneyBarUnder(parent, cells));
    };
    features::team::teamServices().makeMoneyBar = [](engine::Transform* parent,
                                                     std::array<int, 3> cells) {
        return makeMoneyBarUnder(parent, cells);
    };
    shop::shopServices().makeMoneyBar = [](engine::Transform* parent, std::array<int, 3> cells) {
        return shop::ShopServices::MoneyBarRedraw(makeMoneyBarUnder(parent, cells));
    };
    shop::shopServices().setMoneyBarCell = [](engine::Transform* parent, int index, int kind, int itemId) {
        setMoneyBarCellUnder(parent, index, kind, itemId);
    };
    // The slot is looked up at each call, so it may be filled after this install; while it is
    // empty the palace is told that no guide runs.
    features::palace::palaceServices().isGuiding = [] { return isGuiding() && isGuiding()(); };
}

}  // namespace features::home
