/*
 * Connects the hero feature to shared parts of the program by handing them type names, one card
 * maker object and two callbacks. The component names serve templates, while the card factory, the
 * icon atlas and the bond rows receive a way to ask for hero cards or icon names. No card is built
 * during installation: one comes into being when newSmallHeroCard or makeSmallCard is called
 * later.
 */
#include "features/heroes/hero_widgets_install.h"

#include <memory>

#include "assets/atlas/icon_atlas.h"
#include "engine/component_types.h"
#include "features/heroes/hero_3d_scene.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_detail_info_popup.h"
#include "features/heroes/hero_detail_views.h"
#include "features/heroes/hero_drag_select.h"
#include "features/heroes/hero_grid.h"
#include "features/heroes/hero_info_cards.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/heroes/hero_orientation.h"
#include "features/heroes/hero_select_popup.h"
#include "features/heroes/hero_sort_popup.h"
#include "features/heroes/hero_texture_specify.h"
#include "features/heroes/partner_change_popup.h"
#include "features/heroes/hero_join_lists.h"
#include "features/heroes/hero_join_rows.h"
#include "features/heroes/partner_fragment_page.h"
#include "features/heroes/partner_hero_join.h"
#include "features/heroes/partner_popup.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::heroes {

namespace {

// Item cards belong to the items feature, which installs its own maker beside this one.
class HeroCardMaker : public ui::ICardMaker {
public:
    // The card goes out as its base type, and callers fill it through the setters below.
    // makeSmallCard further down tests the same creation call for null, so a null result has to be
    // expected here too.
    ui::CardBase* newSmallHeroCard() override { return HeroCard::createHeroCard(HeroCard::CardSize::Small); }
    // Null says that this maker has no item card; setItem below is empty for the same reason, as
    // there is no card of its own that it could fill.
    ui::CardBase* newSmallItemCard() override { return nullptr; }
    void setHeroId(ui::CardBase& card, int32_t heroId) override {
        // The interface passes the base type, so each hero setter checks what the card really is.
        // For a card of another class the cast gives null and the call does nothing, where a
        // static_cast would treat foreign memory as a HeroCard.
        if (auto* hero = dynamic_cast<HeroCard*>(&card)) hero->heroId(heroId);
    }
    void setNpcId(ui::CardBase& card, int32_t npcId) override {
        if (auto* hero = dynamic_cast<HeroCard*>(&card)) hero->npcId(npcId);
    }
    void setItem(ui::CardBase&, int32_t, bool) override {}
    void setHeroCardFace(ui::CardBase& card, const module_define::PBRoleDisplay& role) override {
        // The role comes in by reference and goes on by address, so the pointer is not null. The
        // message still belongs to the caller.
        if (auto* hero = dynamic_cast<HeroCard*>(&card)) hero->SetHeroCardFace(&role);
    }
};

}  // namespace

// The name is passed separately from the type, so renaming a class leaves its registered name
// unchanged until the string is edited as well.
void registerHeroesComponents() {
    engine::ComponentTypes::add<HeroCard>("HeroCard");
    engine::ComponentTypes::add<HeroTextureSpecify>("HeroTextureSpecify");
    engine::ComponentTypes::add<HeroOrientation>("HeroOrientation");
    engine::ComponentTypes::add<Hero3DScene>("Hero3DScene");
    engine::ComponentTypes::add<HeroGridItem>("HeroGridItem");
    engine::ComponentTypes::add<HeroDragComponent>("HeroDragComponent");
    engine::ComponentTypes::add<HeroCollision>("HeroCollision");
    engine::ComponentTypes::add<HeroSelectedComponent>("HeroSelectedComponent");
    engine::ComponentTypes::add<HeroRemoveTip>("HeroRemoveTip");
    engine::ComponentTypes::add<HeroSimpleInfoCard>("HeroSimpleInfoCard");
    engine::ComponentTypes::add<HeroSimpleInfoListCreater>("HeroSimpleInfoListCreater");
    engine::ComponentTypes::add<HeroItembase>("HeroItembase");
    engine::ComponentTypes::add<TpDetailJoins>("TpDetailJoins");
    engine::ComponentTypes::add<TpTeamTalent>("TpTeamTalent");
    engine::ComponentTypes::add<HeroJoinCard>("HeroJoinCard");
    engine::ComponentTypes::add<TpDetailJoinBar>("TpDetailJoinBar");
    engine::ComponentTypes::add<TpTeamJoinBar>("TpTeamJoinBar");
    engine::ComponentTypes::add<UserJoinBar>("UserJoinBar");
    engine::ComponentTypes::add<TpTeamJoins>("TpTeamJoins");
    engine::ComponentTypes::add<UserJoins>("UserJoins");
    engine::ComponentTypes::add<HeroJoinInfos>("HeroJoinInfos");
    engine::ComponentTypes::add<TpTeamTalentBar>("TpTeamTalentBar");
    engine::ComponentTypes::add<HeroDetailInfoPopup>("HeroDetailInfoPopup");
    engine::ComponentTypes::add<HeroSortPopup>("HeroSortPopup");
    engine::ComponentTypes::add<PartnerChangePopup>("PartnerChangePopup");
    engine::ComponentTypes::add<PartnerChangeItem>("PartnerChangeItem");
    engine::ComponentTypes::add<HeroSelectPopup>("HeroSelectPopup");
    engine::ComponentTypes::add<PFragItem>("PFragItem");
    engine::ComponentTypes::add<PartnerFragmentPage>("PartnerFragmentPage");
    engine::ComponentTypes::add<PartnerItem>("PartnerItem");
    engine::ComponentTypes::add<PartnerGroup>("PartnerGroup");
    engine::ComponentTypes::add<PagePartner>("PagePartner");
    engine::ComponentTypes::add<PartnerPageSet>("PartnerPageSet");
    engine::ComponentTypes::add<PartnerPopup>("PartnerPopup");
    // The roster's bond page and its rows (a second registration keeps the first).
    registerHeroJoinComponents();
    registerPartnerHeroJoin();
}

void installHeroCardServices() {
    ui::CardCreater::install(std::make_shared<HeroCardMaker>());
    // A picture id without a table row gives nullopt, which keeps "no such picture" apart from a
    // row whose icon name happens to be empty.
    assets::IconAtlas::installHeroIconLookup([](int resId) -> std::optional<std::string> {
        auto picture = herotables::picture(resId);
        if (!picture) return std::nullopt;
        return picture->iconName;
    });
}

}  // namespace features::heroes

namespace features::heroes {

void installHeroJoinServices() {
    heroJoinServices().makeSmallCard = [](engine::Transform& parent, int heroId, int fashionId) {
        HeroCard* card = HeroCard::createHeroCard(HeroCard::CardSize::Small);
        // Without a card the row simply stays without one; the caller gets no signal, because the
        // callback returns nothing.
        if (!card) return;
        engine::Transform& t = card->transform();
        // The parent is set first because the position and scale that follow are relative to it:
        // zero offset and scale 1 put the card exactly on the parent's origin at the parent's
        // size.
        t.setParent(&parent, false);
        t.setLocalPosition({0, 0, 0});
        t.setLocalScale({1, 1, 1});
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 10);
        card->setHeroCard(heroId, 0, fashionId);
    };
}

}  // namespace features::heroes
