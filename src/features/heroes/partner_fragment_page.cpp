/*
 * Shows the player's hero or pet souls as a two-column grid of tiles, each with its progress
 * towards combining or evolving, and picks the follow-up of a tap. SetAllSoul gathers and sorts
 * the souls and notes which series are owned and which stand in the team; tiles and taps both rely
 * on those maps, so it runs before any tile is filled. InitPage builds the tiles in batches, while
 * RefreshData stops such a build and reuses the tiles already there. Tile i always belongs to soul
 * i, and m_build tells batches of an outdated build from current ones.
 */
#include "features/heroes/partner_fragment_page.h"

#include <algorithm>
#include <tuple>

#include "app/player_data.h"
#include "assets/loading/pools.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/soul_config.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_orientation.h"
#include "features/heroes/hero_requests.h"
#include "features/heroes/hero_team_slots.h"
#include "features/wardrobe/pets.h"
#include "gui/label.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/experience_bar.h"

namespace features::heroes {

namespace {

// The one soul id whose hero is not read from the soul table; see soulHeroId.
constexpr int kHeroineSoul = 40010;

std::shared_ptr<const db_configs::soul_config> soulRecord(int soulId) {
    auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
    return souls ? souls->getRecord(soulId) : nullptr;
}

std::shared_ptr<const db_configs::item_config> itemRecord(int itemId) {
    // Before the table manager exists the lookup gives null, which callers handle like a missing
    // record.
    if (!config::DBProtoManager::isInstance()) return nullptr;
    return config::DBProtoManager::Instance().GetItem<db_configs::item_config>(
        config::ConfigFile::item_config, config::DBProtoManager::keyText(itemId));
}

// The hero behind a soul: the heroine's own soul stands for the player's own heroine.
int soulHeroId(int soulId, const db_configs::soul_config& soul) {
    // The table's own hero id is passed over for this soul; the id comes from heroineIdFor
    // instead.
    if (soulId == kHeroineSoul) return heroslots::heroineIdFor(heroslots::kMaleHeroine);
    return soul.heroid();
}

int countOf(const module_props::PBPropsGrid2& g) { return g.props().props_info().props_num(); }
int infoIdOf(const module_props::PBPropsGrid2& g) { return g.props().props_info().props_info_id(); }

}  // namespace

// ---- PFragItem ----

int PFragItem::HeroSeriesID() const { return mHeroData ? mHeroData->seriesid() : 0; }

void PFragItem::SetPBPropsGrid2(const module_props::PBPropsGrid2& props) {
    mProps = props;
    auto soul = soulRecord(infoIdOf(props));
    // The hero at pack position 1 must be there and have a table row, whichever soul the tile
    // shows. Otherwise the method ends with only mProps replaced.
    const module_hero::PBHero* heroine = app::PlayerData::Instance().getHeroPkgInfoAt(1);
    if (!soul || !heroine || !app::hero_data::heroTableRow(heroine->base_info().hero_id())) return;
    const int heroId = soulHeroId(infoIdOf(props), *soul);
    auto hero = app::hero_data::heroTableRow(heroId);
    if (!hero) return;
    // Stored only after both the soul and its hero are found. HeroSeriesID reads this row and
    // gives 0 while there is none.
    mHeroData = hero;
    m_heroId = heroId;
    if (m_heroOrt)
        m_heroOrt->SetData(HeroCardInfo{hero->heroid(), hero->heroname(), hero->color(), hero->resid(),
                                        hero->orientationid()});
    if (m_nameLabel) {
        m_nameLabel->setText(hero->evolution() >= 1
                                 ? core::LanguageUtil::Get("Hero_Name_Evolution",
                                                           {hero->heroname(), std::to_string(hero->evolution())})
                                 : hero->heroname());
        m_nameLabel->setColor(core::ConstDefine::GetColor(hero->color()));
    }
    // A refilled tile keeps its card, so only the first fill attaches one.
    if (!mHeroCard && m_itemParent) {
        mHeroCard = engine::Ref<HeroCard>(HeroCard::attachSmallCard(*m_itemParent, 10));
    }
    if (mHeroCard) mHeroCard->heroId(hero->heroid());
    if (m_aptituteLabel) m_aptituteLabel->setText(std::to_string(hero->aptitude()));
    mCombineCount = soul->combinecount();
    // Reaching the count is enough: with a combine count of 50, 50 souls can combine and 49
    // cannot.
    mCanCombine = SoulNum() >= mCombineCount;
    mCostSilver = soul->tongqian();
    // This shows combine progress as if the hero were not owned. For an owned series refill calls
    // MaxNum next, which overwrites the bar, the text and the dot.
    SetValue(SoulNum(), mCombineCount, ProType::combine);
}

// With 30 of 50 the label shows the two numbers. With 50 of 50 it shows the "enough" text of its
// type, and the red dot lights for combine only, so a tile ready to evolve has the text without
// the dot.
void PFragItem::SetValue(int cur, int max, ProType type) {
    if (m_bar) m_bar->setValue(cur, max);
    const std::string counted =
        core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(cur), std::to_string(max)});
    std::string text = counted;
    bool dot = false;
    if (cur >= max) {
        dot = type == ProType::combine;
        if (type == ProType::combine) text = core::LanguageUtil::Get("Soul_Enough_Combine");
        if (type == ProType::evolution) text = core::LanguageUtil::Get("Soul_Enough_Evolution");
    }
    if (m_redDot) m_redDot->setActive(dot);
    if (m_progressLabel) m_progressLabel->setText(text);
}

// Switches the tile to evolution progress. It must come after SetPBPropsGrid2, which supplies the
// soul count and would set the tile back to combine progress.
void PFragItem::MaxNum(int value) { SetValue(SoulNum(), value, ProType::evolution); }

void PFragItem::onClick() {
    if (callback) callback(*this);
}

void PFragItem::onPress(bool pressed) {
    // The receiver is a bound reference rather than a parent found by climbing, so a tile without
    // m_dragGo drops presses and drags.
    if (m_dragGo) engine::deliver(*m_dragGo, engine::Message::press(pressed));
}

void PFragItem::onDrag(engine::Vec2 delta) {
    if (m_dragGo) engine::deliver(*m_dragGo, engine::Message::drag(delta));
}

void PFragItem::describe(engine::Fields& f) {
    f.ref("m_itemParent", &PFragItem::m_itemParent)
        .ref("m_nameLabel", &PFragItem::m_nameLabel)
        .ref("m_aptituteLabel", &PFragItem::m_aptituteLabel)
        .ref("m_bar", &PFragItem::m_bar)
        .ref("m_progressLabel", &PFragItem::m_progressLabel)
        .ref("m_heroOrt", &PFragItem::m_heroOrt)
        .ref("m_redDot", &PFragItem::m_redDot)
        .ref("m_dragGo", &PFragItem::m_dragGo);
}

// ---- PartnerFragmentPage ----

engine::Vec3 PartnerFragmentPage::tilePosition(int i) {
    // The remainder picks the column, half a step left or right of the centre, and the integer
    // division picks the row. Tile 5 has remainder 1 and row 2, so it stands in the right column,
    // two steps down.
    return {(mWidht + mSpace) * (static_cast<float>(i % 2) - 0.5f), -(mSpace + mHeight) * static_cast<float>(i / 2), 0};
}

std::vector<module_props::PBPropsGrid2> PartnerFragmentPage::GetAllValidHeroSouls() const {
    std::vector<module_props::PBPropsGrid2> out;
    // The item type tells hero souls from pet souls, so one soul package serves both kinds of
    // page.
    const int wanted = mFragType == FragType::Hero ? 5 : 105;
    for (const module_props::PBPropsGrid2& grid : app::PlayerData::Instance().getSoulPkgInfo()) {
        auto soul = soulRecord(infoIdOf(grid));
        if (!soul) continue;
        // A soul without a soul record or an item record is dropped here and gets no tile.
        auto item = itemRecord(soul->soulid());
        if (!item || item->itemtype() != wanted) continue;
        out.push_back(grid);
    }
    return out;
}

// Rebuilds everything from the player's data on each call. Both maps are keyed by series rather
// than hero id, so an owned hero is found from a soul whose hero has another id in the same
// series.
void PartnerFragmentPage::SetAllSoul() {
    app::PlayerData& player = app::PlayerData::Instance();
    mAllSouls = GetAllValidHeroSouls();
    mHeroDataDict.clear();
    mTeamHeroSeriesId.clear();
    if (mFragType == FragType::Hero) {
        for (const auto& [pos, hero] : player.heroPackage)
            if (auto record = app::hero_data::heroTableRow(hero.base_info().hero_id()))
                mHeroDataDict[record->seriesid()] = record;
        // A missing team ends the loop at once. A slot whose pack position is below 1 is passed
        // over, so the map holds only slots with a hero that has a table row.
        for (int slot = 0; slot < HeroRequests::kTeamSlots && player.heroTeam; ++slot) {
            const int pos = player.heroTeam->GetPackPos(slot);
            const module_hero::PBHero* hero = pos >= 1 ? player.getHeroPkgInfoAt(pos) : nullptr;
            auto record =
                hero ? app::hero_data::heroTableRow(hero->base_info().hero_id()) : nullptr;
            if (record) mTeamHeroSeriesId[record->seriesid()] = slot;
        }
    } else {
        // The pet kind: the pets' heroes, and the pets standing at team positions 0 to 5.
        for (const auto& [pos, pet] : wardrobe::Pets::GetPetInfos())
            if (auto record = app::hero_data::heroTableRow(pet.hero().base_info().hero_id()))
                mHeroDataDict[record->seriesid()] = record;
        for (int slot = 0; slot < HeroRequests::kTeamSlots; ++slot) {
            const module_pet::PBPet* pet = wardrobe::Pets::getPetHeroByTeamPos(slot);
            auto record =
                pet ? app::hero_data::heroTableRow(pet->hero().base_info().hero_id()) : nullptr;
            if (record) mTeamHeroSeriesId[record->seriesid()] = slot;
        }
    }
    // The sort comes last because its notOwned key reads mHeroDataDict, filled just above.
    sortSouls();
}

void PartnerFragmentPage::sortSouls() {
    // One key per soul, compared high first, then the package position: a strict weak order
    // in which a missing record counts as the lowest value of its key.
    struct Key {
        // The fields stand in order of weight, and a later one matters only when all earlier ones
        // are equal. The comparison below has to list them in the same order.
        int had, finished, notOwned, color, count, aptitude, pos;
    };
    auto keyOf = [this](const module_props::PBPropsGrid2& g) {
        Key k{countOf(g) != 0 ? 1 : 0, 0, 0, 0, countOf(g), 0, g.pos()};
        auto soul = soulRecord(infoIdOf(g));
        if (soul) {
            // A soul that can be combined outranks a larger pile that cannot: 50 of 50 gives
            // finished 1 and comes before 80 of 100 with finished 0.
            k.finished = countOf(g) >= soul->combinecount() ? 1 : 0;
            if (auto hero = app::hero_data::heroTableRow(soulHeroId(infoIdOf(g), *soul))) {
                k.notOwned = mHeroDataDict.count(hero->seriesid()) ? 0 : 1;
                k.aptitude = hero->aptitude();
            }
        }
        if (auto item = itemRecord(infoIdOf(g))) k.color = item->itemcolor();
        return k;
    };
    std::vector<std::pair<Key, module_props::PBPropsGrid2>> keyed;
    // Each key is worked out once per soul, so the comparisons during the sort need no table
    // lookups.
    for (const auto& g : mAllSouls) keyed.emplace_back(keyOf(g), g);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const Key& x = a.first;
        const Key& y = b.first;
        // The sides are swapped for the first six fields, so larger values come first. pos is not
        // swapped: between otherwise equal souls at positions 3 and 7, the one at 3 comes first.
        return std::tie(y.had, y.finished, y.notOwned, y.color, y.count, y.aptitude, x.pos) <
               std::tie(x.had, x.finished, x.notOwned, x.color, x.count, x.aptitude, y.pos);
    });
    mAllSouls.clear();
    for (auto& [k, g] : keyed) mAllSouls.push_back(std::move(g));
}

// Needs i to be a valid index into mAllSouls, and the maps to be current. It is used for new and
// reused tiles alike, so the button name is set again for the tile's present place, counted from
// 1.
void PartnerFragmentPage::refill(PFragItem& tile, int i) {
    tile.SetPBPropsGrid2(mAllSouls[static_cast<size_t>(i)]);
    ui::ButtonBase::Creat(tile.gameObject(), "partner_fragment_item_" + std::to_string(i + 1));
    auto owned = mHeroDataDict.find(tile.HeroSeriesID());
    // The target comes from the hero the player owns, not from the soul's own hero, since the two
    // can be different rows of one series.
    if (owned != mHeroDataDict.end()) tile.MaxNum(owned->second->soulnum());
}

// Expects i to equal mItems.size(), because the tile is appended at the end and tile and soul are
// matched by index from then on.
void PartnerFragmentPage::setUpTile(PFragItem& tile, int i) {
    tile.transform().setLocalPosition(tilePosition(i));
    engine::Ref<PartnerFragmentPage> self(this);
    // The Ref lets a tile that outlives the page ignore its taps.
    tile.callback = [self](PFragItem& item) {
        if (self) self->ClickFragItemCallback(item);
    };
    refill(tile, i);
    mItems.emplace_back(&tile);
}

// Must run on an empty tile list: asyncCallback accepts a tile only when its index equals the
// number of tiles already held.
void PartnerFragmentPage::InitPage() {
    // Only a pet page subscribes here. The test for an empty m_subs keeps a repeated call from
    // subscribing twice and refreshing twice per message.
    if (mFragType == FragType::Pet && m_subs.empty()) {
        engine::Ref<PartnerFragmentPage> self(this);
        for (int id : {core::MsgID::SOUL_BAG_UPDATE, core::MsgID::SOUL_COMBINE_FINISHED}) {
            m_subs += core::MsgManager::Instance().subscribe(
                id, [self](int32_t, const core::BundlePtr&) {
                    if (self) self->RefreshData();
                },
                this);
        }
    }
    SetAllSoul();
    if (!m_item || !m_itemRoot) return;
    // The callback keeps this number. If the build started as 1 and RefreshData has since raised
    // m_build to 2, the next batch sees the difference and destroys its copies.
    const int build = ++m_build;
    engine::Ref<PartnerFragmentPage> self(this);
    auto first = assets::AsyncInstantiate::CreateGameObject(
        static_cast<int>(mAllSouls.size()), 2, 2, *m_item->gameObject(), m_itemRoot.get(),
        [self, build](const std::vector<engine::GameObject*>& batch, int start, core::BundlePtr) {
            if (!self || self->m_build != build) {
                // A refresh took over the tile list: these copies are not needed.
                for (engine::GameObject* go : batch) engine::destroyNow(go);
                return false;
            }
            return self->asyncCallback(batch, start);
        });
    // The first batch is the return value and not a callback, so it is passed on by hand, starting
    // at index 0.
    if (first) asyncCallback(*first, 0);
}

bool PartnerFragmentPage::asyncCallback(const std::vector<engine::GameObject*>& batch, int startIndex) {
    for (size_t k = 0; k < batch.size(); ++k) {
        // The index counts over the whole build: the second entry of a batch that starts at 4 is
        // tile 5.
        const int i = startIndex + static_cast<int>(k);
        PFragItem* tile = batch[k] ? batch[k]->getComponent<PFragItem>() : nullptr;
        // Never a tile beyond the souls, nor a second tile for one soul.
        if (!tile || i >= static_cast<int>(mAllSouls.size()) || i != static_cast<int>(mItems.size())) {
            if (batch[k]) engine::destroyNow(batch[k]);
            continue;
        }
        batch[k]->setActive(true);
        setUpTile(*tile, i);
    }
    return true;
}

// Fills the gap between tiles and souls at once, without batches. setUpTile appends to mItems, and
// that is what brings the loop to its end.
void PartnerFragmentPage::AddSoulItem() {
    if (!m_item || !m_itemRoot) return;
    while (mItems.size() < mAllSouls.size()) {
        engine::GameObject* go = engine::instantiate(*m_item->gameObject(), m_itemRoot->gameObject());
        PFragItem* tile = go ? go->getComponent<PFragItem>() : nullptr;
        // Leaving here also prevents an endless loop, since without a tile the list would never
        // grow.
        if (!tile) return;
        go->setActive(true);
        go->transform().setLocalScale({1, 1, 1});
        setUpTile(*tile, static_cast<int>(mItems.size()));
    }
}

void PartnerFragmentPage::RefreshData() {
    ++m_build;  // a first build still running stops here
    SetAllSoul();
    // Tiles destroyed elsewhere leave null Refs. They go first, so that the sizes compared below
    // count living tiles and back() can be used without a test.
    std::erase_if(mItems, [](const engine::Ref<PFragItem>& t) { return !t; });
    // Surplus tiles are taken from the end: going from 8 souls to 6 destroys tiles 7 and 8, and
    // the other six are refilled below.
    while (mItems.size() > mAllSouls.size()) {
        engine::destroyNow(mItems.back()->gameObject());
        mItems.pop_back();
    }
    AddSoulItem();
    // Every tile is placed and filled again, because the new sort order may give it another soul,
    // and removed Refs may have moved it to another index.
    for (size_t i = 0; i < mItems.size(); ++i) {
        mItems[i]->transform().setLocalPosition(tilePosition(static_cast<int>(i)));
        refill(*mItems[i], static_cast<int>(i));
    }
}

// Three outcomes, tested in this order: an owned hero or pet with enough souls leads to its
// evolution, one not owned but combinable leads to a confirmation, and the rest, including an
// owned one short of souls, open the details.
void PartnerFragmentPage::ClickFragItemCallback(PFragItem& item) {
    int series = item.HeroSeriesID();
    // For a series accepted by checkRole the lookup uses 3001 if that is owned and 3002 otherwise,
    // since the maps hold the series the player has and the tile may carry the other.
    if (app::PlayerData::checkRole(series)) series = mHeroDataDict.count(3001) ? 3001 : 3002;
    auto owned = mHeroDataDict.find(series);
    ui::PanelManager& panels = ui::PanelManager::Instance();
    const bool hero = mFragType == FragType::Hero;
    if (owned != mHeroDataDict.end() && item.SoulNum() >= owned->second->soulnum()) {
        auto inTeam = mTeamHeroSeriesId.find(series);
        // Evolving is offered only for a member of the team, because the popups opened below are
        // told which team position to show. For others a toast names the limit.
        if (inTeam == mTeamHeroSeriesId.end()) {
            panels.ShowToast(ui::ToastData::ToastShort(
                core::LanguageUtil::Get(hero ? "Hero_Evo_Team_Limit" : "Pet_Evo_Team_Limit")));
            return;
        }
        panels.ClosePopup("panels/partner/PartnerPopup");
        // Both popups get the slot as "teamPos"; the second value, which chooses the view, differs
        // between heroes and pets.
        auto bundle = core::Bundle::create();
        bundle->setValue("teamPos", inTeam->second);
        if (hero) {
            bundle->setValue("type", 1);  // HeroTeamPopup::HeroTeamType::Infos
            panels.ShowPopup("panels/HeroTeamPopup", bundle);
        } else {
            bundle->setValue("isJinJie", true);
            panels.ShowPopup("panels/PetDetailPopup", bundle);
        }
        return;
    }
    if (owned == mHeroDataDict.end() && item.CanCombine()) {
        // Checked before the alert is built, so while a combine waits for its answer a tap does
        // not even ask for confirmation.
        if (m_combine.pending()) return;  // one combine at a time
        auto alert = std::make_shared<ui::AlertData>(
            "", core::LanguageUtil::Get(hero ? "Hero_Fragment_Alert" : "Pet_Fragment_Alert",
                                        {std::to_string(item.CostSilver())}),
            true);
        engine::Ref<PartnerFragmentPage> self(this);
        const int type = hero ? COMPOSE_TYPE_HERO : COMPOSE_TYPE_PET;
        // Nothing is sent until the player confirms. The handler gets the pack position read now,
        // not the tile, and the page behind a Ref, so confirming after the page is gone sends
        // nothing.
        alert->setOKHandler<int>(
            [self, type](int pos) {
                if (self) HeroRequests::SoulCombine(pos, type, self->m_combine);
            },
            item.PackPos());
        panels.ShowAlert(alert);
        return;
    }
    // The details need only the hero id of the tile, under a different key for each kind of page.
    auto bundle = core::Bundle::create();
    if (hero) {
        bundle->setValue("heroId", item.HeroID());
        bundle->setValue("btntype", 3);  // HeroDetailInfoPopup::BtnType::getSoul
        panels.ShowPopup("panels/HeroDetailInfoPopup", bundle);
    } else {
        bundle->setValue("petId", item.HeroID());
        panels.ShowPopup("panels/PetDetailPopup", bundle);
    }
}

void PartnerFragmentPage::describe(engine::Fields& f) {
    // mFragType is described as a value beside the two references; it decides which souls are
    // listed, which maps are filled and which popups a tap opens.
    f.ref("m_item", &PartnerFragmentPage::m_item)
        .ref("m_itemRoot", &PartnerFragmentPage::m_itemRoot)
        .value("mFragType", &PartnerFragmentPage::mFragType);
}

}  // namespace features::heroes
