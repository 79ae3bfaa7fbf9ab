/*
 * Keeps the smithy's working state and turns it into requests. refreshData rebuilds sorted
 * candidate lists from the player's packages for the current mode, and the selection holds package
 * positions picked by the caller or by autoAdd. Edits to the selection end in a preview request.
 * OnClickMelt sends the selection through a guard that admits one request at a time; the melt and
 * rebirth reply steps release it, rebuild the candidates, empty the selection, then store the
 * gains and post a message. Set the mode before rebuilding, because setType leaves the candidate
 * lists as they were.
 */
#include "features/shop/smithy/cache_smith_data.h"

#include <algorithm>

#include "app/game_status.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/hero_data/soul_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/items/hero_picture.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/wardrobe/pet_config.h"
#include "features/wardrobe/pets.h"
#include "net/net_manager.h"
#include "net/send_request.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::shop {

namespace mh = module_hero;
namespace mp = module_props;
using app::hero_data::HeroConfig;

namespace {

constexpr int kAwakeningItemType = 20;
using app::hero_data::heroRecord;

// The props id of a soul stack is a soul id, not a hero id; the hero is reached through the soul
// record's HeroId. Null when the soul table is unavailable.
app::hero_data::SoulConfig::DataPtr soulRecord(const mp::PBPropsGrid2& grid) {
    auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
    return souls ? souls->getSoulConfigDataBySoulId(grid.props().props_info().props_info_id())
                 : nullptr;
}

std::shared_ptr<const features::items::ItemConfig::ItemConfigData> itemRecord(int itemId) {
    return features::items::itemRecordOf(itemId);
}

// A hero id counts as a pet when the pet table has an entry for it. Without that table every hero
// reads as a non-pet.
bool isPetHero(int heroId) {
    auto pets = config::ProtoManager::Instance().getProto<features::wardrobe::PetConfig>();
    return pets && pets->getPetDetailById(heroId) != nullptr;
}

int heroIdOf(const mh::PBHero& hero) { return hero.base_info().hero_id(); }

// The hero record behind a soul grid, or null when the soul or its hero has no record.
HeroConfig::DataPtr soulHero(const mp::PBPropsGrid2& grid) {
    auto soul = soulRecord(grid);
    return soul ? heroRecord(soul->HeroId) : nullptr;
}

// Orders by a key that may be missing: entries without one go last. Returns <0, 0 or >0.
template <typename K>
int compareKeys(const std::optional<K>& a, const std::optional<K>& b) {
    // Two entries that both lack a key compare as equal, which keeps this a valid strict weak
    // ordering for std::stable_sort and leaves them in their incoming order.
    if (a.has_value() != b.has_value()) return a.has_value() ? -1 : 1;
    if (!a || *a == *b) return 0;
    return *a < *b ? -1 : 1;
}

// Aptitude ascending, then level ascending; heroes without a record last. Ties keep the
// package order (the sort is stable).
void SortHeroes(std::vector<mh::PBHero>& heroes) {
    // Aptitude decides before level: (aptitude 10, level 5), (10, 3) and (8, 50) come out as (8,
    // 50), (10, 3), (10, 5).
    struct Key {
        int aptitude;
        int level;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const {
            return std::tie(aptitude, level) < std::tie(o.aptitude, o.level);
        }
    };
    auto key = [](const mh::PBHero& hero) -> std::optional<Key> {
        auto record = heroRecord(heroIdOf(hero));
        if (!record) return std::nullopt;
        return Key{record->aptitude, hero.base_info().hero_level()};
    };
    std::stable_sort(heroes.begin(), heroes.end(), [&](const mh::PBHero& a, const mh::PBHero& b) {
        return compareKeys(key(a), key(b)) < 0;
    });
}

// The hero's aptitude ascending, the stack count descending, the soul id ascending; souls
// without a soul or hero record last.
void SortSoul(std::vector<mp::PBPropsGrid2>& souls) {
    struct Key {
        int aptitude;
        // The count is negated so that one ascending comparison puts larger stacks first: at equal
        // aptitude, stacks of 30 and 12 give -30 and -12, and the 30 comes first.
        int negCount;
        int soulId;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const {
            return std::tie(aptitude, negCount, soulId) < std::tie(o.aptitude, o.negCount, o.soulId);
        }
    };
    auto key = [](const mp::PBPropsGrid2& grid) -> std::optional<Key> {
        auto soul = soulRecord(grid);
        auto hero = soul ? heroRecord(soul->HeroId) : nullptr;
        if (!hero) return std::nullopt;
        return Key{hero->aptitude, -grid.props().props_info().props_num(), soul->SoulId};
    };
    std::stable_sort(souls.begin(), souls.end(),
                     [&](const mp::PBPropsGrid2& a, const mp::PBPropsGrid2& b) {
                         return compareKeys(key(a), key(b)) < 0;
                     });
}

// Colour ascending, then item id ascending; items without a record last.
void SortGem(std::vector<mp::PBPropsGrid2>& gems) {
    auto key = [](const mp::PBPropsGrid2& grid) -> std::optional<std::pair<int, int>> {
        auto item = itemRecord(grid.props().props_info().props_info_id());
        if (!item) return std::nullopt;
        return std::pair{item->ItemColor, item->ItemId};
    };
    std::stable_sort(gems.begin(), gems.end(),
                     [&](const mp::PBPropsGrid2& a, const mp::PBPropsGrid2& b) {
                         return compareKeys(key(a), key(b)) < 0;
                     });
}

template <typename Field>
void addAll(Field* field, const std::vector<int>& values) {
    for (int value : values) field->Add(value);
}

// Each soul position as a melt entry with a count of 0.
template <typename Field>
void addSouls(Field* field, const std::vector<int>& positions) {
    for (int pos : positions) {
        mh::PBHeroSoulMelt* entry = field->Add();
        entry->set_soul_pos(pos);
        entry->set_num(0);
    }
}

void post(int32_t id) { core::MsgManager::Instance().SendMsg(id); }

}  // namespace

CacheSmithData::CacheSmithData() { refreshData(); }

CacheSmithData& CacheSmithData::GetCacheSmithData() {
    CacheSmithData& data = Instance();
    data.refreshData();
    return data;
}

// The order matters: the rebirth list is filtered from the hero list just built, so it inherits
// its sorting and its exclusion of team members and protected heroes.
void CacheSmithData::refreshData() {
    PrepareData();
    m_CanBrithHeroes = GetBirthHeros(m_CanMeltHeros);
}

// A position refers to a different package depending on the mode, so a selection carried over
// would point at unrelated entries. No preview is requested here; callers that need one ask for it
// themselves.
void CacheSmithData::setType(SmithType type) {
    m_smithType = type;
    m_tempList.clear();
}

CacheSmithData::SmithType CacheSmithData::smithType() {
    if (m_smithType == SmithType::None) m_smithType = SmithType::MeltHero;
    return m_smithType;
}

int CacheSmithData::maxAmount() { return smithType() == SmithType::Rebirth ? 1 : kMeltLimit; }

bool CacheSmithData::selected(int pos) const {
    return std::find(m_tempList.begin(), m_tempList.end(), pos) != m_tempList.end();
}

// Only the hero list depends on the mode. Souls and gems are rebuilt each time, whatever the mode
// is. The lists hold copies, so they go stale when a package changes and must be rebuilt then.
void CacheSmithData::PrepareData() {
    const app::PlayerData& player = app::PlayerData::Instance();
    m_CanMeltHeros.clear();
    switch (smithType()) {
        case SmithType::MeltSoul:
        case SmithType::MeltHero:
        case SmithType::Rebirth:
            for (const auto& [pos, hero] : player.heroPackage) {
                // A team index of 0 or more means the hero stands in that team and must not be
                // offered. A team object that does not exist yet excludes nobody.
                if (player.heroTeam && player.heroTeam->getTeamIndex(pos) >= 0) continue;
                if (player.heroSupportTeam && player.heroSupportTeam->getTeamIndex(pos) >= 0)
                    continue;
                if (hero.base_info().is_protect()) continue;
                m_CanMeltHeros.push_back(hero);
            }
            break;
        case SmithType::MeltPet: {
            const auto& pets = features::wardrobe::playerPets();
            // Pets go into the same list as heroes, so code that reads m_CanMeltHeros has to know
            // the mode it was built under: the pack positions in it then belong to the pet
            // package.
            for (const auto& [pos, pet] : features::wardrobe::Pets::GetPetInfos()) {
                if (pets && pets->GetTeamPosByPackPos(pos) >= 0) continue;
                if (pet.hero().base_info().is_protect()) continue;
                m_CanMeltHeros.push_back(pet.hero());
            }
            break;
        }
        // The remaining modes work on souls or gems and leave the hero list empty, which in turn
        // makes the rebirth list absent.
        default: break;
    }
    SortHeroes(m_CanMeltHeros);

    // The heroine's souls are never offered: every stack of them is taken out.
    m_CanMeltSouls = player.getSoulPkgInfo();
    // The list is this object's own, so erasing from it does not touch the player's package. A
    // stack without a soul record stays in and is sorted to the end.
    std::erase_if(m_CanMeltSouls, [](const mp::PBPropsGrid2& grid) {
        auto soul = soulRecord(grid);
        return soul && app::hero_data::CheckRole::checkRoleByHeroId(soul->HeroId);
    });
    SortSoul(m_CanMeltSouls);

    m_CanMeltGem.clear();
    // Until the pack data exists the gem list is simply empty.
    if (features::items::PackData::isInstance()) {
        for (const features::items::GridPtr& grid :
             features::items::PackData::Instance().GetPropsByType(kAwakeningItemType, true))
            if (grid) m_CanMeltGem.push_back(*grid);
    }
    SortGem(m_CanMeltGem);
}

std::optional<std::vector<mh::PBHero>> CacheSmithData::GetBirthHeros(
    const std::vector<mh::PBHero>& heroes) {
    if (heroes.empty()) return std::nullopt;
    const app::ProgramConfig& settings = app::programConfig();
    std::vector<mh::PBHero> list;
    for (const mh::PBHero& hero : heroes) {
        auto record = heroRecord(heroIdOf(hero));
        // Reaching either threshold is enough. With thresholds of level 20 and evolution 3, a
        // level 5 hero of evolution 3 qualifies. A hero without a record can qualify by level
        // only. If nobody does, the result is an empty list, which is distinct from the absent
        // result for empty input.
        if (hero.base_info().hero_level() >= settings.HeroRebirthRequireLevel ||
            (record && record->evolution >= settings.HeroRebirthRequireEvo))
            list.push_back(hero);
    }
    return list;
}

// The positions are stored as given: maxAmount is not applied here, so the caller keeps the
// selection within it.
void CacheSmithData::SetValueToList(std::vector<int> positions) {
    m_tempList = std::move(positions);
    preview();
}

void CacheSmithData::removeFormList(int pos) {
    // A position that is not selected removes nothing, but the message and the preview request
    // still go out.
    std::erase(m_tempList, pos);
    post(core::MsgID::SMITHY_REMOVE_ITEM);
    preview();
}

void CacheSmithData::ClearlistData() {
    m_tempList.clear();
    preview();
}

void CacheSmithData::preview() {
    static const std::vector<int> none;
    // The argument order differs from MeltProps: the preview builder takes heroes, souls, gems,
    // while the melt builder takes heroes, equips, souls. All three are position vectors, so the
    // compiler will not notice a swap.
    switch (smithType()) {
        case SmithType::MeltHero: SmithyRequests::MeltPreviewProps(m_tempList, none, none, false); break;
        case SmithType::MeltPet: SmithyRequests::MeltPreviewProps(m_tempList, none, none, true); break;
        case SmithType::MeltSoul: SmithyRequests::MeltPreviewProps(none, m_tempList, none, false); break;
        case SmithType::MeltPetSoul: SmithyRequests::MeltPreviewProps(none, m_tempList, none, true); break;
        case SmithType::MeltGem: SmithyRequests::MeltPreviewProps(none, none, m_tempList, false); break;
        case SmithType::Rebirth: SmithyRequests::HeroRebirthPreviewReq(m_tempList); break;
        case SmithType::None: break;
    }
}

bool CacheSmithData::OnClickMelt(bool) {
    static const std::vector<int> none;
    const SmithType type = smithType();
    if (m_tempList.empty()) {
        // The melt builder shows the empty-selection toast; a rebirth of nobody sends nothing.
        if (type != SmithType::Rebirth) SmithyRequests::MeltProps(none, none, none, false);
        return false;
    }
    // The selection is left in place while the request runs; setGain or setBrithGain empties it
    // when the reply arrives.
    return m_meltGuard.send([&] {
        switch (type) {
            case SmithType::MeltHero: SmithyRequests::MeltProps(m_tempList, none, none, false); break;
            case SmithType::MeltPet: SmithyRequests::MeltProps(m_tempList, none, none, true); break;
            case SmithType::MeltSoul: SmithyRequests::MeltProps(none, none, m_tempList, false); break;
            case SmithType::MeltPetSoul: SmithyRequests::MeltProps(none, none, m_tempList, true); break;
            case SmithType::MeltGem: SmithyRequests::MeltProps(none, m_tempList, none, false); break;
            // Only the first position is sent, matching the limit of 1 for a rebirth. front() is
            // valid because an empty selection has returned above.
            case SmithType::Rebirth: SmithyRequests::HeroRebirth(m_tempList.front()); break;
            case SmithType::None: break;
        }
    });
}

int CacheSmithData::IsShowAlertColor() {
    const app::PlayerData& player = app::PlayerData::Instance();
    const SmithType type = smithType();
    // The last quality above 4 wins, not the highest: qualities 6, 5, 4 in selection order return
    // 5. Qualities 4, 3 return 4, and 3, 2 return 0.
    int lastAbove = 0;
    bool anyFour = false;
    for (int pos : m_tempList) {
        std::optional<int> quality;
        switch (type) {
            case SmithType::MeltHero: {
                auto it = player.heroPackage.find(pos);
                auto record = it == player.heroPackage.end() ? nullptr : heroRecord(heroIdOf(it->second));
                if (record) quality = record->color;
                break;
            }
            case SmithType::MeltPet: {
                const auto& pets = features::wardrobe::Pets::GetPetInfos();
                auto it = pets.find(pos);
                auto record = it == pets.end() ? nullptr : heroRecord(heroIdOf(it->second.hero()));
                if (record) quality = record->color;
                break;
            }
            case SmithType::MeltSoul:
            case SmithType::MeltPetSoul: {
                auto it = player.soulPackage.find(pos);
                if (it == player.soulPackage.end()) break;
                auto hero = soulHero(it->second);
                // A soul counts only when its hero's kind fits the mode: pet souls in MeltPetSoul,
                // the others in MeltSoul. A mismatch leaves the quality unset and the entry is
                // passed over.
                if (hero && isPetHero(hero->heroId) == (type == SmithType::MeltPetSoul))
                    quality = hero->color;
                break;
            }
            case SmithType::MeltGem: {
                auto grid = features::items::PackData::isInstance()
                                ? features::items::PackData::Instance().GetPropByPos(pos)
                                : nullptr;
                auto item = grid ? itemRecord(grid->props().props_info().props_info_id()) : nullptr;
                if (item) quality = item->ItemColor;
                break;
            }
            default: break;
        }
        // Entries that have left the package or have no record carry no quality and do not
        // influence the result.
        if (!quality) continue;
        if (*quality > kHighQuality) lastAbove = *quality;
        if (*quality == kHighQuality) anyFour = true;
    }
    if (lastAbove > 0) return lastAbove;
    return anyFour ? kHighQuality : 0;
}

void CacheSmithData::autoAdd(SmithType type) {
    // This runs before setType, so the empty preview it requests still belongs to the previous
    // mode. The walk below uses the candidate lists from the last refreshData, and for heroes or
    // pets that rebuild must have happened under the same mode.
    ClearlistData();
    setType(type);
    const bool heroes = type == SmithType::MeltHero || type == SmithType::MeltPet;
    const bool empty = heroes ? m_CanMeltHeros.empty()
                              : (type == SmithType::MeltSoul ? m_CanMeltSouls.empty()
                                                             : m_CanMeltGem.empty());
    // With nothing to offer, the mode has already changed and the selection is empty; only the
    // toast message is posted, with no slot refresh.
    if (empty) {
        post(core::MsgID::SMITHY_SHOW_TOAST);
        return;
    }
    const app::PlayerData& player = app::PlayerData::Instance();
    const int limit = maxAmount();
    // Quality 4 itself is still accepted. A position that is already selected is not added twice,
    // yet the walk goes on.
    auto tryAdd = [&](int pos, int quality) {
        // false: stop the walk
        if (quality > kHighQuality) return false;
        if (!selected(pos)) m_tempList.push_back(pos);
        return true;
    };
    if (heroes) {
        // The list is sorted by aptitude, not by colour, so the first hero above quality 4 ends
        // the walk even if a later one has a lower colour.
        for (const mh::PBHero& candidate : m_CanMeltHeros) {
            if (static_cast<int>(m_tempList.size()) >= limit) break;
            const mh::PBHero* hero = nullptr;
            if (type == SmithType::MeltHero) {
                // The candidate is a copy from the last rebuild, so its position is looked up
                // again in the live package. One that is gone or has no usable hero id is skipped
                // and takes up no slot.
                hero = player.getHeroPkgInfoAt(candidate.pack_pos());
            } else {
                const auto& pets = features::wardrobe::Pets::GetPetInfos();
                auto it = pets.find(candidate.pack_pos());
                if (it != pets.end()) hero = &it->second.hero();
            }
            if (!hero || !hero->has_base_info() || heroIdOf(*hero) < 0) continue;
            auto record = heroRecord(heroIdOf(*hero));
            if (!record) continue;
            if (!tryAdd(candidate.pack_pos(), record->color)) break;
        }
    } else if (type == SmithType::MeltSoul) {
        for (const mp::PBPropsGrid2& grid : m_CanMeltSouls) {
            if (static_cast<int>(m_tempList.size()) >= limit) break;
            auto hero = soulHero(grid);
            if (!hero) continue;
            // The colour is tested before the pet check, so a pet's soul above quality 4 also ends
            // the walk, while one of lower quality is just skipped. That is why the result of
            // tryAdd needs no test here.
            if (hero->color > kHighQuality) break;
            if (isPetHero(hero->heroId)) continue;
            tryAdd(grid.pos(), hero->color);
        }
    } else {
        // Gems are sorted by colour, so once one exceeds quality 4 no later gem with a record
        // could be accepted.
        for (const mp::PBPropsGrid2& grid : m_CanMeltGem) {
            if (static_cast<int>(m_tempList.size()) >= limit) break;
            auto item = itemRecord(grid.props().props_info().props_info_id());
            if (!item) continue;
            if (!tryAdd(grid.pos(), item->ItemColor)) break;
        }
    }
    preview();
    post(core::MsgID::SMITHY_REFRESH_SOLT_UI);
}

// The guard is released before the null check, so a reply without a list does not block the next
// melt. The rebuild drops what was melted from the candidates once the packages reflect it, and
// ClearlistData removes positions that may no longer be valid and requests an empty preview.
void CacheSmithData::setGain(const mp::PBPropsInfoList* list) {
    m_meltGuard.release();
    refreshData();
    ClearlistData();
    if (!list) {
        m_meltGain.reset();
        return;
    }
    m_meltGain.emplace(list->props_info_list().begin(), list->props_info_list().end());
    post(core::MsgID::SMITHY_MELT_PROPS);
}

// Same sequence as setGain, but a missing list keeps the earlier gains, whereas setGain resets
// them. In both cases no result message is posted.
void CacheSmithData::setBrithGain(const mp::PBPropsInfoList* list) {
    m_meltGuard.release();
    refreshData();
    ClearlistData();
    if (!list) {
        engine::Log::info("rebirth reply without a list: the last gains are kept");
        return;
    }
    m_brithGain.assign(list->props_info_list().begin(), list->props_info_list().end());
    post(core::MsgID::SMITHY_HERO_REBIRTH);
}

// The selection and the guard stay untouched, because a preview can be answered while the player
// is still choosing. A null list keeps the previous preview and posts nothing.
void CacheSmithData::setPreviewGain(
    const google::protobuf::RepeatedPtrField<mp::PBPropsInfo>* list) {
    refreshData();
    if (!list) return;
    m_meltPreview.assign(list->begin(), list->end());
    post(core::MsgID::SMITHY_PREVIEW);
}

// ---- requests


bool SmithyRequests::MeltProps(const std::vector<int>& herosPos, const std::vector<int>& equipsPos,
                               const std::vector<int>& soulPos, bool isPet) {
    if (herosPos.empty() && equipsPos.empty() && soulPos.empty()) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData::ToastShort(core::LanguageUtil::Get("Smithy_Melt_Alert0")));
        return false;
    }
    mh::PBMsgMeltPropsReq request;
    // isPet switches both the hero and the soul fields to their pet counterparts; the equip
    // positions go to the same field either way.
    addAll(isPet ? request.mutable_pet_pos() : request.mutable_hero_pos(), herosPos);
    addAll(request.mutable_equip_pos(), equipsPos);
    addSouls(isPet ? request.mutable_pet_soul_frag() : request.mutable_soul_frag(), soulPos);
    return net::sendRequest(mh::ID_MELT_PROPS_REQ, request);
}

bool SmithyRequests::MeltPreviewProps(const std::vector<int>& herosPos,
                                      const std::vector<int>& soulPos,
                                      const std::vector<int>& GemsPos, bool isPet) {
    // An empty request is sent on purpose: ClearlistData relies on it to ask for the preview of an
    // empty selection.
    mh::PBMsgMeltPropsPreviewReq request;
    addAll(isPet ? request.mutable_pet_pos() : request.mutable_hero_pos(), herosPos);
    addSouls(isPet ? request.mutable_pet_soul_frag() : request.mutable_soul_frag(), soulPos);
    addAll(request.mutable_equip_pos(), GemsPos);
    return net::sendRequest(mh::ID_MELT_PROPS_INFO_REQ, request);
}

bool SmithyRequests::HeroRebirthPreviewReq(const std::vector<int>& herosPos) {
    mh::PBMsgHeroRebirthPrevReq request;
    addAll(request.mutable_hero_pos(), herosPos);
    return net::sendRequest(mh::ID_HERO_REBIRTH_PREV_REQ, request);
}

// Takes a single position although the message field is repeated, so one call never covers several
// heroes.
bool SmithyRequests::HeroRebirth(int heroPos) {
    mh::PBMsgHeroRebirthReq request;
    request.add_hero_pos(heroPos);
    return net::sendRequest(mh::ID_HERO_REBIRTH_REQ, request);
}

}  // namespace features::shop
