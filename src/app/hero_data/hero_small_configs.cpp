// The conversions of the small hero tables.
#include "config/db_configs.pb.h"

#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_face_config.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/hero_data/skill_desc_config.h"
#include "app/hero_data/soul_config.h"

namespace app::hero_data {

// Hands the cache the table, the asked key, a converter for the raw row and a function that reads
// the key back from a converted entry.
HeroExpConfig::DataPtr HeroExpConfig::getExpConfigData(int nextLevel) {
    return m_data.get<db_configs::hero_exp_config>(
        table(), nextLevel,
        [](const db_configs::hero_exp_config& r) {
            // The values are given by position, so their order must follow the fields of
            // HeroExpConfigData.
            return HeroExpConfigData{r.nextlevel(), r.exp(), r.roleexp()};
        },
        [](const HeroExpConfigData& d) { return d.nextLevel; });
}

HeroTalentConfig::DataPtr HeroTalentConfig::getHeroTalentData(int talentId) {
    return m_data.get<db_configs::talent_config>(
        table(), talentId,
        [](const db_configs::talent_config& r) {
            return HeroTalentConfigData{r.talentid(), r.talentname(), r.desc()};
        },
        [](const HeroTalentConfigData& d) { return d.talentId; });
}

HeroOrientationConfig::DataPtr HeroOrientationConfig::getHeroOrientationConfigData(
    int orientationId) {
    return m_data.get<db_configs::hero_orientation_config>(
        table(), orientationId, [](const db_configs::hero_orientation_config& r) {
            return HeroOrientationConfigData{r.orientationid(), r.oritationname(),
                                             r.orientationicon(), r.orientationdetail()};
        });
}

SoulConfig::DataPtr SoulConfig::getSoulConfigDataBySoulId(int soulId) {
    return m_data.get<db_configs::soul_config>(
        table(), soulId, [](const db_configs::soul_config& r) {
            // Filled by position into SoulId, HeroId, TongQian and Count. All four are int, so a
            // swapped pair would still compile.
            return SoulConfigData{r.soulid(), r.heroid(), r.tongqian(), r.combinecount()};
        });
}

SkillDescConfig::DataPtr SkillDescConfig::getSkill(int skillId) {
    return m_data.get<db_configs::skill_desc_config>(
        table(), skillId, [](const db_configs::skill_desc_config& r) {
            // The record's seriesid is what fills skillId, the first field of the struct.
            return SkillDescConfigData{r.seriesid(), r.skilltype(), r.name(), r.desc(),
                                       r.skillicon()};
        });
}

HeroFaceConfig::HeroFaceConfig()
    : TableLoader(config::ConfigFile::hero_face_config, config::TableRead::WholeAtCreation) {
    // The base is constructed before this body runs, so the records can be read here. The ids keep
    // the order of the records, and repeated ids stay repeated.
    for (const auto& record : getAllRecords()) mFaceIds.push_back(record->faceid());
}

HeroAwakeConfig::DataPtr HeroAwakeConfig::getHeroAwakeByParm(int seriesId, int star, int level) {
    // Packs star and level into one int. Keys stay distinct while level lies from 0 to StarParm -
    // 1; a level equal to StarParm would share its key with level 0 of the next star.
    const int innerKey = star * StarParm + level;
    auto outer = m_data.find(seriesId);
    if (outer != m_data.end()) {
        auto inner = outer->second.find(innerKey);
        if (inner != outer->second.end()) return inner->second;
    }
    auto record = config::DBProtoManager::Instance().GetConfigItem<db_configs::hero_awake_config>(
        table(), seriesId, star, level);
    // Returns before m_data is touched, so a missing record leaves no empty series entry behind
    // and is looked up again next time.
    if (!record) return nullptr;
    auto data = std::make_shared<HeroAwakeData>();
    data->mHeroSeriesId = record->heroseriesid();
    data->mAwakeStar = record->awakestar();
    data->mAwakeLevel = record->awakelevel();
    data->mCostSilver = record->costsilver();
    data->mDescripId = record->descripid();
    data->mStuff1Id = record->stuff1id();
    data->mStuff1Num = record->stuff1num();
    data->mStuff2Id = record->stuff2id();
    data->mStuff2Num = record->stuff2num();
    data->mStuff3Id = record->stuff3id();
    data->mStuff3Num = record->stuff3num();
    // The four equip ids are keyed from 1 to 4, not from 0.
    data->mDicIndexandIds = {{1, record->equipid1()},
                             {2, record->equipid2()},
                             {3, record->equipid3()},
                             {4, record->equipid4()}};
    // Filed under the ids asked for, which are the ones the lookup at the top uses.
    m_data[seriesId][innerKey] = data;
    return data;
}

// Takes the packed key, star * StarParm + level, not a bare level. It uses find because operator[]
// would add an entry for an unknown series and cannot be called on a const map.
bool HeroAwakeConfig::isCached(int seriesId, int innerKey) const {
    auto outer = m_data.find(seriesId);
    return outer != m_data.end() && outer->second.count(innerKey) != 0;
}

}  // namespace app::hero_data
