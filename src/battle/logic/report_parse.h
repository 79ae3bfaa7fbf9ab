// Cuts a battle step's command record into sections for playback: one leading section for what
// happened before the step's first attack and one per attack, each gathering per fighter the
// damage, cures, deaths and revivals, anger changes, buffs and marks. Also the records a
// provider hands out per wave: the formations as card models.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "battle/logic/fight_types.h"

namespace battle {

// The presentation's record of one fighter of a wave (the card object itself belongs to the
// battle scene).
class FCard {
public:
    int32_t hero_square = 0;
    pb::E_SQUARE_HERO_TYPE square_hero_type = pb::SQUARE_HERO_COMMON;
    int32_t hero_index = 0;
    int32_t hero_id = 0;
    std::string hero_name;
    int32_t resId = 0;
    int32_t square_point = 0;
    int32_t hero_color = 0;
    int32_t moral_max = 100;
    int32_t army_count = 20000;
    int32_t army_max = 20000;
    bool isBoss = false;
    int32_t mmmmmorientationId = 0;
    bool isDeath = false;
    bool IsPlayer = false;
    bool isMoralPlaying = false;

    int32_t morale() const { return m_morale; }
    // A value of 99 or less also ends a pending anger-skill request.
    void setMorale(int32_t value) {
        m_morale = value;
        if (value <= 99) isMoralPlaying = false;
    }
    bool isEnable() const { return hero_index >= 1 && hero_id > 0; }
    bool isMoralReady() const { return m_morale >= moral_max && !isMoralPlaying; }
    bool isEnemy() const { return hero_square < 0; }
    bool isSelf() const { return hero_square > 0; }

private:
    int32_t m_morale = 0;
};

// One wave as a provider hands it out.
struct FSquare {
    std::vector<FCard> cards;
    bool bWalk = false;
    bool bPlot = false;
    bool bCardMovie = true;
    int32_t plotId = 0;
    int32_t decId = 0;
    int32_t srcId = 0;
    int32_t selfLeaderFaceId = 0;
    int32_t enemyLeaderFaceId = 0;
    int32_t srcFashionId = 0;
    int32_t DesFashionId = 0;
    std::string selfLeaderName;
    std::string enemyLeaderName;
};

// An amount per fighter that may arrive in several parts.
class FData {
public:
    FData(int32_t dataIndex, int32_t val) : _index(dataIndex), _values{val}, _value(val) {}
    void addValue(int32_t val) {
        _values.push_back(val);
        _value = wrapAdd(_value, val);
    }
    int32_t hero_index() const { return _index; }
    int32_t value() const { return _value; }
    const std::vector<int32_t>& values() const { return _values; }

private:
    int32_t _index;
    std::vector<int32_t> _values;
    int32_t _value;
};

class FDamage : public FData {
public:
    FDamage(int32_t dataIndex, int32_t val, bool isHiter)
        : FData(dataIndex, val), m_isHiter(isHiter) {}
    bool IsHiter() const { return m_isHiter; }
    // Setting false leaves the flag as it is.
    void setIsHiter(bool value) { m_isHiter = m_isHiter || value; }

private:
    bool m_isHiter;
};

class FCure : public FData {
public:
    FCure(int32_t dataIndex, int32_t val) : FData(dataIndex, val) {}
};

// A buff or show mark: id times +1 (added) or -1 (removed).
class FBuff : public FData {
public:
    FBuff(int32_t heroIndex, int32_t buffId, int32_t buffType)
        : FData(heroIndex, static_cast<int32_t>(static_cast<int64_t>(buffId) * buffType)) {}
};

// A mark on one fighter.
class FBase {
public:
    explicit FBase(int32_t heroIndex) : hero_index(heroIndex) {}
    int32_t value() const { return hero_index; }
    int32_t hero_index;
};

class FBlock : public FBase {
    using FBase::FBase;
};
class FBuQu : public FBase {
    using FBase::FBase;
};
class FCrit : public FBase {
    using FBase::FBase;
};
class FDodge : public FBase {
    using FBase::FBase;
};
class FFanji : public FBase {
    using FBase::FBase;
};
class FJianRen : public FBase {
    using FBase::FBase;
};
class FLianji : public FBase {
    using FBase::FBase;
};
class FWudi : public FBase {
    using FBase::FBase;
};

class FDeath : public FBase {
public:
    FDeath(int32_t heroIndex, bool isRelive, int32_t blood) : FBase(heroIndex) {
        setIsRelive(isRelive);
        setBlood(blood);
    }
    bool IsRelive() const { return m_isRelive; }
    // Only ever sets the mark.
    void setIsRelive(bool value) { m_isRelive = m_isRelive || value; }
    int32_t Blood() const { return m_blood; }
    // Values below 1 are ignored.
    void setBlood(int32_t value) {
        if (value >= 1) m_blood = value;
    }

private:
    bool m_isRelive = false;
    int32_t m_blood = 0;
};

// A fighter's anger after each of its anger units, negated for a loss.
class FMoral {
public:
    FMoral(int32_t heroIndex, int32_t value) : hero_index(heroIndex), moral_value{value} {}
    void addValue(int32_t value) { moral_value.push_back(value); }
    const std::vector<int32_t>& values() const { return moral_value; }
    // The anger after the fighter's last anger unit.
    int32_t value() const { return moral_value.empty() ? 0 : safeAbs(moral_value.back()); }

    int32_t hero_index;
    std::vector<int32_t> moral_value;
};

class FSection {
public:
    int32_t loop = 0;
    int32_t sectionId = 0;
    int32_t attacker = 0;
    int32_t skillId = 0;
    int32_t actionId = pb::NONE;

    std::vector<FBuff> hitBuffs;
    std::vector<FBuff> preBuffs;
    std::vector<FBuff> preXinjiBuff;
    std::vector<FBuff> hitXinjiBuff;
    std::vector<FBuff> preShowIds;
    std::vector<FBuff> hitShowIds;

    const std::vector<FDodge>& dodges() const { return _dodges; }
    const std::vector<FBlock>& blocks() const { return _blocks; }
    const std::vector<FWudi>& wudis() const { return _wudis; }
    const std::vector<FCrit>& crits() const { return _crits; }
    const std::vector<FBuQu>& buqus() const { return _buqus; }
    const std::vector<FJianRen>& jianrens() const { return _jianrens; }
    const std::vector<FFanji>& fanjis() const { return _fanjis; }
    const std::vector<FLianji>& lianjis() const { return _lianjis; }
    const std::vector<int32_t>& hiter() const { return _hiter; }
    const std::vector<FDamage>& damages() const { return _damages; }
    const std::vector<FCure>& cures() const { return _cures; }
    const std::vector<FDeath>& deathes() const { return _deathes; }
    const std::vector<FMoral>& morals() const { return _morals; }
    const std::vector<FDamage>& preDamages() const { return _preDamages; }
    const std::vector<FCure>& preCures() const { return _preCures; }
    const std::vector<FDeath>& preDeathes() const { return _preDeathes; }
    const std::vector<FMoral>& preMorals() const { return _preMorals; }

    void addHiter(int32_t hero_index);
    void addDamage(int32_t hero_index, int32_t damage, bool preCmd);
    void addDeath(int32_t hero_index, bool preCmd, bool isRelive, int32_t blood);
    void addCure(int32_t hero_index, int32_t cure, bool preCmd);
    void addDodge(int32_t hero_index) { _dodges.emplace_back(hero_index); }
    void addBlock(int32_t hero_index) { _blocks.emplace_back(hero_index); }
    void addWudi(int32_t hero_index) { _wudis.emplace_back(hero_index); }
    void addMoral(int32_t hero_index, int32_t moral, bool preCmd);
    void addBuff(int32_t hero_index, int32_t buff_id, bool preCmd);
    void removeBuff(int32_t hero_index, int32_t buff_id, bool preCmd);
    void addXinjiBuff(int32_t hero_index, int32_t buff_id, bool preCmd);
    void removeXinjiBuff(int32_t hero_index, int32_t buff_id, bool preCmd);
    void addCrit(int32_t hero_index) { _crits.emplace_back(hero_index); }
    void addBuQu(int32_t hero_index) { _buqus.emplace_back(hero_index); }
    void addJianRen(int32_t hero_index) { _jianrens.emplace_back(hero_index); }
    void addLianji(int32_t hero_index) { _lianjis.emplace_back(hero_index); }
    void addFanji(int32_t hero_index) { _fanjis.emplace_back(hero_index); }
    void addShowId(int32_t hero_index, int32_t id, bool preCmd);
    void removeShowId(int32_t hero_index, int32_t id, bool preCmd);

    // The fighters the attack's hit scripts play on; marks the matching damage entries.
    std::vector<int32_t> gethiters();

    // The first entry of the fighter, or none.
    const FDamage* getDamageByHeroIndex(int32_t hero_index, bool preCmd) const;
    const FCure* getCureByHeroIndex(int32_t hero_index, bool preCmd) const;
    const FDeath* getDeathByHeroIndex(int32_t hero_index, bool preCmd) const;
    const FMoral* getMoralByHeroIndex(int32_t hero_index, bool preCmd) const;
    const FDodge* getDodgeByHeroIndex(int32_t hero_index) const;
    const FBlock* getBlockByHeroIndex(int32_t hero_index) const;
    const FWudi* getWudiByHeroIndex(int32_t hero_index) const;
    const FCrit* getCritByHeroIndex(int32_t hero_index) const;
    const FBuQu* getBuQuByHeroIndex(int32_t hero_index) const;
    const FJianRen* getJianRenByHeroIndex(int32_t hero_index) const;
    const FFanji* getFanjiByHeroIndex(int32_t hero_index) const;
    const FLianji* getLianjiByHeroIndex(int32_t hero_index) const;
    bool isHeroDied(int32_t hero_index) const;
    std::string toString() const;

private:
    std::vector<FDodge> _dodges;
    std::vector<FBlock> _blocks;
    std::vector<FWudi> _wudis;
    std::vector<FCrit> _crits;
    std::vector<FBuQu> _buqus;
    std::vector<FJianRen> _jianrens;
    std::vector<FFanji> _fanjis;
    std::vector<FLianji> _lianjis;
    std::vector<int32_t> _hiter;
    std::vector<FDamage> _damages;
    std::vector<FCure> _cures;
    std::vector<FDeath> _deathes;
    std::vector<FMoral> _morals;
    std::vector<FCure> _preCures;
    std::vector<FDamage> _preDamages;
    std::vector<FMoral> _preMorals;
    std::vector<FDeath> _preDeathes;
};

class FReportParse {
public:
    static std::vector<FSection> parse(const pb::PBCmdAct& pbCommand);
    // The same over a step's units as the engine keeps them.
    static std::vector<FSection> parse(std::span<const CmdUnit> units);
};

}  // namespace battle
