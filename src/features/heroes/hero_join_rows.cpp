/*
 * Turns bond data into display rows and draws the member cards those rows name. tableRows reads
 * the config tables and marks activity from a set of bond ids such as ownActiveSet or activeSetOf
 * returns, while luckRows takes the activity flag from each server record. HeroJoinCard then takes
 * one member id through SetHeroData or SetEquipId and shows it once SetValidStatus is called, with
 * a flag of the kind memberInColour works out. Equipment texts and popups are reached through
 * heroJoinServices(), so they depend on what is installed there.
 */
#include "features/heroes/hero_join_rows.h"

#include <algorithm>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_join_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/const_define.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_join_calc.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/items/hero_picture.h"
#include "features/items/item_card.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::heroes {

namespace {

constexpr float kCardScale = 0.92f;
constexpr int kCardDepth = 6;

// Null stands for a missing table as well as for whatever the table itself reports as no record,
// so callers need only one test.
app::hero_data::HeroSeriesConfig::DataPtr seriesRecord(int seriesId) {
    auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroSeriesConfig>();
    return table ? table->getHeroSeriesConfigData(seriesId) : nullptr;
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

namespace joinrows {

// Positions are taken as unique: the search stops at the first entry with this heroPos. The set
// receives join_series_id, while join_id is only tested for content, so a join with series id 12
// and one join_id adds 12, and the same join without any adds nothing.
std::set<int> ownActiveSet(int heroPos) {
    std::set<int> active;
    for (const HeroTeamJoinData& data : HeroJoinCalc::Instance().GetHeroTeamJoinDatas()) {
        if (data.heroPos != heroPos) continue;
        for (const module_hero::PBJoin& join : data.joinList)
            if (join.join_id_size() > 0) active.insert(join.join_series_id());
        break;
    }
    return active;
}

std::set<int> activeSetOf(const module_hero::PBJoinList* list) {
    std::set<int> active;
    if (list == nullptr) return active;
    for (const module_hero::PBJoin& join : list->join_list())
        if (join.join_id_size() > 0) active.insert(join.join_series_id());
    return active;
}

// The result can be shorter than the input, so its indexes must not be matched against seriesIds.
std::vector<int> getHeroIds(const std::vector<int>& seriesIds) {
    std::vector<int> heroes;
    for (int seriesId : seriesIds) {
        app::hero_data::HeroSeriesConfig::DataPtr series = seriesRecord(seriesId);
        if (series && !series->heroIds.empty()) heroes.push_back(series->heroIds.front());
    }
    return heroes;
}

std::vector<int> getEquips(int equipId) {
    return {equipId};
}

// The fallback is silent: a caller can't tell a missing record from a hero who is the first of the
// series.
int ownSeriesFirstHero(int heroId) {
    app::hero_data::HeroSeriesConfig::DataPtr series = app::hero_data::seriesOfHero(heroId);
    if (!series || series->heroIds.empty()) return heroId;
    return series->heroIds.front();
}

// An empty vector and no value mean different things: the first is a series without bonds to show,
// the second a hero whose series could not be found.
std::optional<std::vector<JoinDetailData>> tableRows(int heroId, const std::set<int>& active) {
    app::hero_data::HeroSeriesConfig::DataPtr series = app::hero_data::seriesOfHero(heroId);
    if (!series) return std::nullopt;
    std::vector<JoinDetailData> rows;
    auto bonds = config::ProtoManager::Instance().getProto<app::hero_data::HeroJoinSeriesConfig>();
    for (int id : series->heroJoins) {
        JoinDetailData row;
        row.IsHeros = true;
        // Without the bond table the row is still added, untitled and without members, so each
        // hero bond id of the series keeps its row.
        if (bonds) {
            auto bond = bonds->GetHeroJoinSeriesData(id);
            row.mTitle = bond->joinname();
            row.mDes = bond->totaldesc();
            row.mHeroOrItems = getHeroIds({bond->heroseriesids().begin(), bond->heroseriesids().end()});
        }
        // The set holds bare ids without the kind of bond, so hero and equipment bonds are looked
        // up in the same way.
        row.IsActive = active.count(id) > 0;
        rows.push_back(std::move(row));
    }
    const HeroJoinServices& services = heroJoinServices();
    // The text service starts out empty; until it is installed every equipment bond is left out,
    // just like one without a record.
    for (int id : series->equipJoins) {
        std::optional<EquipJoinText> equip =
            services.equipJoinText ? services.equipJoinText(id) : std::nullopt;
        if (!equip) continue;
        JoinDetailData row;
        row.IsHeros = false;
        row.mTitle = equip->name;
        row.mDes = equip->desc;
        row.mHeroOrItems = getEquips(equip->equipReq);
        row.IsActive = active.count(id) > 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<JoinDetailData> luckRows(const module_card_luck::PBCardLuckInfo& info,
                                     std::optional<int> firstMember) {
    std::vector<JoinDetailData> rows;
    for (const module_card_luck::PBCardLuck& luck : info.card_luck()) {
        if (luck.hero_series_id() <= 0) continue;
        JoinDetailData row;
        row.IsHeros = true;
        // The player's own name for the bond, from the server: drawn as plain text.
        row.mTitle = gui::escapeMarkup(luck.luck_name());
        row.mDes = getPropertyDes(luck.attr_type(), luck.attr_value());
        row.IsActive = luck.is_activate();
        // The order of the pushes is the order of the cards. With first member 101 and a partner
        // series whose first hero is 205 the row gets {101, 205}; if the partner series has no
        // record it gets {101}.
        if (firstMember) row.mHeroOrItems.push_back(*firstMember);
        for (int partner : getHeroIds({luck.hero_series_id()})) row.mHeroOrItems.push_back(partner);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool memberInColour(bool isHero, bool bondActive, int memberId,
                    const std::vector<int>* teamSeries) {
    // Settles all cases but one: an item gives the bond's own state and a hero of an active bond
    // gives true. Only a hero of an inactive bond goes on to the team check.
    if (!isHero || bondActive) return bondActive;
    app::hero_data::HeroConfig::DataPtr member = app::hero_data::heroRecord(memberId);
    if (!member) return false;
    // A given list replaces the player's own teams instead of adding to them, so an empty list
    // leaves the hero grey. The match is by series, so another hero of the same series counts too.
    if (teamSeries != nullptr) return contains(*teamSeries, member->seriesId);
    const app::PlayerData& player = app::PlayerData::Instance();
    if (player.heroTeam && contains(player.heroTeam->TeamSeriesIds(), member->seriesId))
        return true;
    return player.heroSupportTeam &&
           contains(player.heroSupportTeam->SupportSeriesIDs(), member->seriesId);
}

}  // namespace joinrows

// ---- HeroJoinCard ----

void HeroJoinCard::describe(engine::Fields& f) {
    f.ref("_heroName", &HeroJoinCard::_heroName);
}

// The handler reads mId and mHero when the click arrives, so the member may be set before or after
// this runs.
void HeroJoinCard::start() {
    engine::Ref<HeroJoinCard> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) {
            if (self) self->OnClick();
        },
        this);
}

namespace {

// Position and scale are local values, so they are set after the parent they relate to.
void placeCard(ui::CardBase& card, engine::Transform& parent) {
    card.frameSaturation = true;
    card.contentSaturation = true;
    card.transform().setParent(&parent, false);
    card.transform().setLocalPosition({0, 0, 0});
    card.transform().setLocalScale({kCardScale, kCardScale, kCardScale});
    card.gameObject()->setLayer(parent.gameObject()->layer());
}

}  // namespace

// Only stores the id once a card exists; the card shows it after the next SetValidStatus. If the
// card could not be made, the id is kept and the next call tries again.
void HeroJoinCard::SetHeroData(int heroId) {
    if (!mCardBase) {
        if (HeroCard* card = HeroCard::createHeroCard(HeroCard::CardSize::Small)) {
            placeCard(*card, transform());
            mCardBase = card;
        }
    }
    mHero = true;
    mId = heroId;
}

void HeroJoinCard::SetEquipId(int equipId) {
    if (!mCardBase) {
        if (items::ItemCard* card =
                items::ItemCard::createItemCard(items::ItemCard::CardSize::Small)) {
            placeCard(*card, transform());
            mCardBase = card;
        }
    }
    // Tells OnClick to use mId as an item id directly, without a hero lookup.
    mHero = false;
    mId = equipId;
}

void HeroJoinCard::SetValidStatus(bool flag) {
    if (!mCardBase) return;
    ui::CardBase* card = mCardBase.get();
    // The kind was fixed by the first use; a later id of the other kind only changes mId.
    if (auto* hero = dynamic_cast<HeroCard*>(card)) {
        hero->heroId(mId);
    } else if (auto* item = dynamic_cast<items::ItemCard*>(card)) {
        item->setItemId(mId);
    }
    // Name and colour are read back from the card, so this has to come after the id was handed to
    // it.
    if (_heroName) {
        _heroName->setText(card->CardName());
        _heroName->setColor(core::ConstDefine::GetColor(card->CardColor()));
    }
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
    card->setSaturation(flag ? 1.0f : 0.0f);
}

void HeroJoinCard::OnClick() {
    int itemId = mId;
    if (mHero) {
        app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(mId);
        if (!record) {
            engine::Log::error(" can not find heroId : " + std::to_string(mId));
            return;
        }
        // The popup expects an item id, and for a hero that is the soul's: a hero whose SoulID is
        // 5003 opens item 5003, not the hero id.
        itemId = record->SoulID;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("item_id", itemId);
    core::callIfSet(heroJoinServices().showPopup, kItemCollectPopup, bundle);
}

}  // namespace features::heroes
