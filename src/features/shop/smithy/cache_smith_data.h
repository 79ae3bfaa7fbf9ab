// The smithy's model: the mode (melting heroes, souls, awakening items or pets, or a hero's
// rebirth), the candidates offered for it, the player's selection, the last preview and the last
// results. It builds the smithy's requests; its reply handlers hand it what the server sent.
// Other screens set its mode just before they open the smithy.
#pragma once

#include <optional>
#include <vector>

#include "core/singleton.h"
#include "features/items/selectable_item.h"
#include "features/shop/layer_services.h"
#include "net/pending_request.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"

namespace features::shop {

// The item colour from which the smithy treats a choice as precious (the melt alert's colour).
inline constexpr int kHighQuality = 4;

class CacheSmithData : public core::Singleton<CacheSmithData> {
public:
    using SmithType = features::items::SmithType;
    static constexpr int kMeltLimit = 6;

    // Rebuilds the candidates and returns the instance (the smithy screen and its selection
    // popup call it when they start).
    static CacheSmithData& GetCacheSmithData();

    // The candidate rebuild, then the rebirth candidates.
    void refreshData();
    // Stores the mode and empties the selection; rebuilds nothing.
    void setType(SmithType type);
    // The mode; None reads as MeltHero (and is stored so).
    SmithType smithType();
    // The selection limit: 1 for a rebirth, 6 otherwise.
    int maxAmount();

    // The selection: positions in the order chosen, their meaning given by the mode.
    const std::vector<int>& TempList() const { return m_tempList; }
    // The selection becomes `positions`, then a preview is asked for.
    void SetValueToList(std::vector<int> positions);
    // Removes a selected position, posts SMITHY_REMOVE_ITEM, then asks for a preview.
    void removeFormList(int pos);
    // Empties the selection, then asks for a preview.
    void ClearlistData();
    // Sends the preview request of the mode (also for an empty selection).
    void preview();
    // Sends the melt or the rebirth of the selection. Refused while one is on its way; false
    // when nothing was sent.
    bool OnClickMelt(bool flag = false);
    // The quality check before a melt: the last counted quality above 4, else 4 when one
    // counted entry is 4, else 0.
    int IsShowAlertColor();

    // Automatic selection of the lowest candidates of one kind, stopping at the first one of a
    // quality above 4.
    void AutoAddHeroes() { autoAdd(SmithType::MeltHero); }
    void AutoAddSouls() { autoAdd(SmithType::MeltSoul); }
    void AutoAddGem() { autoAdd(SmithType::MeltGem); }
    void AutoAddPet() { autoAdd(SmithType::MeltPet); }

    // Hero candidates, or pet candidates in MeltPet mode.
    const std::vector<module_hero::PBHero>& CanMeltHeros() const { return m_CanMeltHeros; }
    const std::vector<module_props::PBPropsGrid2>& CanMeltSouls() const { return m_CanMeltSouls; }
    const std::vector<module_props::PBPropsGrid2>& CanMeltGem() const { return m_CanMeltGem; }
    // Absent when there are no hero candidates.
    const std::optional<std::vector<module_hero::PBHero>>& CanBrithHeroes() const {
        return m_CanBrithHeroes;
    }
    // What the last melt gave; absent when its reply carried no list.
    const std::optional<std::vector<module_props::PBPropsInfo>>& meltGain() const {
        return m_meltGain;
    }
    const std::vector<module_props::PBPropsInfo>& brithGain() const { return m_brithGain; }
    const std::vector<module_props::PBPropsInfo>& meltPreview() const { return m_meltPreview; }

    // The reply steps: each rebuilds the candidates first and releases the melt guard.
    // `list` is null when the reply carried no list.
    void setGain(const module_props::PBPropsInfoList* list);
    void setBrithGain(const module_props::PBPropsInfoList* list);
    void setPreviewGain(const google::protobuf::RepeatedPtrField<module_props::PBPropsInfo>* list);

    // True while a melt or rebirth is on its way.
    bool meltPending() const { return m_meltGuard.pending(); }

    // The rebirth candidates of a hero list (level or evolution thresholds of the program
    // settings); absent for an empty list.
    static std::optional<std::vector<module_hero::PBHero>> GetBirthHeros(
        const std::vector<module_hero::PBHero>& heroes);

private:
    friend class core::Singleton<CacheSmithData>;
    CacheSmithData();

    void PrepareData();
    void autoAdd(SmithType type);
    bool selected(int pos) const;

    std::vector<int> m_tempList;
    SmithType m_smithType = SmithType::None;
    std::optional<std::vector<module_props::PBPropsInfo>> m_meltGain;
    std::vector<module_props::PBPropsInfo> m_brithGain;
    std::vector<module_props::PBPropsInfo> m_meltPreview;
    std::vector<module_hero::PBHero> m_CanMeltHeros;
    std::vector<module_props::PBPropsGrid2> m_CanMeltSouls;
    std::optional<std::vector<module_hero::PBHero>> m_CanBrithHeroes;
    std::vector<module_props::PBPropsGrid2> m_CanMeltGem;
    // Melts and rebirths cannot be undone: one at a time, released by their reply (whatever it
    // holds), a refusal or a reconnect.
    net::PendingRequest m_meltGuard{{}, 0, "smithy melt"};
};

// The smithy's request builders. None names an awaited reply, so no waiting spinner shows.
struct SmithyRequests {
    // 2094; nothing is sent (and the toast "Smithy_Melt_Alert0" shows) when all are empty.
    static bool MeltProps(const std::vector<int>& herosPos, const std::vector<int>& equipsPos,
                          const std::vector<int>& soulPos, bool isPet);
    // 2130, sent even when every list is empty.
    static bool MeltPreviewProps(const std::vector<int>& herosPos, const std::vector<int>& soulPos,
                                 const std::vector<int>& GemsPos, bool isPet);
    // 2132 with none or one position; 2062 with one.
    static bool HeroRebirthPreviewReq(const std::vector<int>& herosPos);
    static bool HeroRebirth(int heroPos);
};

// Registers the smithy's four replies (2095, 2063, 2131, 2133) under the shop owner.
void RegisterSmithy();

}  // namespace features::shop
