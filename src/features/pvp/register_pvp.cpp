/*
 * Connects the PvP module to the rest of the program in two separate steps.
 * `registerPvpComponents` makes the component classes known by name, partly here and partly
 * through the helpers of the feature's own sources. `installPvp` puts in the reply handlers and
 * battle-end routes, then fills the item screens' entry table with callbacks that start a plunder,
 * an arena, the arena shop or the quiz. No state is kept here; what is registered lives in the
 * shared tables.
 */
#include "features/pvp/register_pvp.h"

#include "features/shop/shop_requests.h"
#include "engine/component_types.h"
#include "features/items/item_navigation.h"
#include "features/pvp/arena/arena_fight.h"
#include "features/pvp/arena/arena_net.h"
#include "features/pvp/arena/arena_panel.h"
#include "features/pvp/arena/arena_report_popup.h"
#include "features/pvp/gsa/gsa_brackets.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "features/pvp/gsa/gsa_result_hero.h"
#include "features/pvp/gsa/gsa_screens.h"
#include "features/pvp/hub/pvp_entries.h"
#include "features/pvp/hub/pvp_panel.h"
#include "features/pvp/plunder/fragment_widgets.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_popups.h"
#include "features/pvp/plunder/plunder_target_item.h"
#include "features/pvp/plunder/plunder_results.h"
#include "features/pvp/plunder/plunder_screens.h"
#include "features/pvp/question_panel.h"
#include "features/pvp/ranks/rank_list.h"
#include "features/pvp/ranks/rank_rows.h"
#include "net/net_manager.h"
#include "protocol/module_shop.pb.h"

namespace features::pvp {

// The string is the key a component is looked up by, so it has to match the layouts that use it. A
// new component class needs a line here or in one of the helpers.
void registerPvpComponents() {
    engine::ComponentTypes::add<PvpPanel>("PvpPanel");
    engine::ComponentTypes::add<PvpItem>("PvpItem");
    engine::ComponentTypes::add<ArenaPanel>("ArenaPanel");
    engine::ComponentTypes::add<ArenaPageArena>("ArenaPageArena");
    engine::ComponentTypes::add<ArenaItem>("ArenaItem");
    engine::ComponentTypes::add<ArenaHeroCard>("ArenaHeroCard");
    engine::ComponentTypes::add<ArenaResultPopup>("ArenaResultPopup");
    engine::ComponentTypes::add<ArenaResultAward>("ArenaResultAward");
    engine::ComponentTypes::add<ArenaResultMoneyAndHonour>("ArenaResultMoneyAndHonour");
    engine::ComponentTypes::add<ResultRoleInfo>("ResultRoleInfo");
    engine::ComponentTypes::add<ArenaReportPopup>("ArenaReportPopup");
    engine::ComponentTypes::add<ArenaReportItem>("ArenaReportItem");
    engine::ComponentTypes::add<RankListPopup>("RankListPopup");
    // The base row is registered here, while the rows derived from it come in through
    // `registerRankRowComponents`.
    engine::ComponentTypes::add<RanksItemBase>("RanksItemBase");
    engine::ComponentTypes::add<QuestionPanel>("QuestionPanel");
    engine::ComponentTypes::add<QuestionResultPopup>("QuestionResultPopup");
    engine::ComponentTypes::add<AnswerItem>("AnswerItem");
    engine::ComponentTypes::add<SingleQuestionResult>("SingleQuestionResult");
    engine::ComponentTypes::add<GSASignUpPanel>("GSASignUpPanel");
    engine::ComponentTypes::add<GSAStageItem>("GSAStageItem");
    engine::ComponentTypes::add<GSAScorePanel>("GSAScorePanel");
    engine::ComponentTypes::add<GSAResultPopup>("GSAResultPopup");
    registerGsaBracketComponents();
    registerPlunderPopupComponents();
    registerPlunderTargetItem();
    registerPlunderResultComponents();
    registerGsaResultHero();
    registerRankRowComponents();
    registerFragmentWidgetComponents();
    engine::ComponentTypes::add<PlunderPopup>("PlunderPopup");
    engine::ComponentTypes::add<PlunderTargetSelectPopup>("PlunderTargetSelectPopup");
    engine::ComponentTypes::add<PlunderResultPopup>("PlunderResultPopup");
    engine::ComponentTypes::add<PlunderTurnCardPopup>("PlunderTurnCardPopup");
    engine::ComponentTypes::add<PlunderMultiResultPopup>("PlunderMultiResultPopup");
}

// Handlers and routes go in before the entries, so by the time an entry can send a request, the
// code for its reply is already in place.
void installPvp() {
    installArenaHandlers();
    installRankHandlers();
    installQuizHandlers();
    installArenaEndRoute();
    installPlunderHandlers();
    installPlunderEndRoute();
    installGsaHandlers();
    installGsaEndRoute();
    items::ItemEntries::set(items::entry::Plunder, [](core::BundlePtr bundle) {
        // The null test comes first, so an entry opened without a bundle is fine. A bundle with
        // "item" 1203 leads to `PlunderEnter(1203)`; no bundle, or one without that key, leads to
        // `PlunderEnter(0)`.
        const bool hasItem = bundle && bundle->contains("item");
        PlunderRequest::PlunderEnter(hasItem ? bundle->getValue<int>("item") : 0);
    });
    // The single arena is the GSA feature, not the `ArenaPanel` one, which has the `Arena` entry
    // below. Neither needs anything from the bundle.
    items::ItemEntries::set(items::entry::SingleArena,
                            [](core::BundlePtr) { GSAUICommon::EnterGsa(); });
    items::ItemEntries::set(items::entry::Arena,
                            [](core::BundlePtr) { ArenaRequest::EnterArena(); });
    // The arena's shop is served by the shop feature, so this entry asks there for the goods and
    // no PvP request is made.
    items::ItemEntries::set(items::entry::ArenaShop,
                            [](core::BundlePtr) { shop::ShopRequests::ArenaShopGoodsReq(); });
    items::ItemEntries::set(items::entry::Quiz,
                            [](core::BundlePtr) { PvpEntries::StartQuestion(); });
}

}  // namespace features::pvp
