/*
 * Cuts a flat run of battle command units into sections, one for each attack after a leading one
 * for whatever comes first. parseUnits walks the units once, in order, and a unit changes the
 * section that is last at that moment through FSection's add and remove methods. The preCmd flag
 * picks between the lists for events ahead of the first attack and those for events after it. The
 * lookups then search these lists by hero index, and both parse overloads share the one walk.
 */
#include "battle/logic/report_parse.h"

#include <algorithm>

#include <fmt/format.h>

namespace battle {

namespace {

// The pointer aims into the vector and holds only until the list next grows; addDamage and addCure
// use it at once.
template <typename T>
T* findByIndex(std::vector<T>& list, int32_t hero_index) {
    for (T& entry : list) {
        if (entry.hero_index() == hero_index) return &entry;
    }
    return nullptr;
}

// For entry types that give their hero index through an accessor; firstMark is the same search for
// types where it is a plain field.
template <typename T>
const T* firstData(const std::vector<T>& list, int32_t hero_index) {
    for (const T& entry : list) {
        if (entry.hero_index() == hero_index) return &entry;
    }
    return nullptr;
}

template <typename T>
const T* firstMark(const std::vector<T>& list, int32_t hero_index) {
    for (const T& entry : list) {
        if (entry.hero_index == hero_index) return &entry;
    }
    return nullptr;
}

// Keeps the order of first appearance, which gethiters passes on to its caller.
void addOnce(std::vector<int32_t>& list, int32_t hero_index) {
    if (std::find(list.begin(), list.end(), hero_index) == list.end()) list.push_back(hero_index);
}

}  // namespace

void FSection::addHiter(int32_t hero_index) {
    addOnce(_hiter, hero_index);
}

void FSection::addDamage(int32_t hero_index, int32_t damage, bool preCmd) {
    // Repeated damage to a hero goes into its existing entry, so a lookup by hero index finds the
    // whole of it and not just the first blow.
    std::vector<FDamage>& list = preCmd ? _preDamages : _damages;
    if (FDamage* entry = findByIndex(list, hero_index)) {
        entry->addValue(damage);
    } else {
        list.emplace_back(hero_index, damage, false);
    }
}

void FSection::addCure(int32_t hero_index, int32_t cure, bool preCmd) {
    std::vector<FCure>& list = preCmd ? _preCures : _cures;
    if (FCure* entry = findByIndex(list, hero_index)) {
        entry->addValue(cure);
    } else {
        list.emplace_back(hero_index, cure);
    }
}

void FSection::addMoral(int32_t hero_index, int32_t moral, bool preCmd) {
    std::vector<FMoral>& list = preCmd ? _preMorals : _morals;
    // Written out because findByIndex needs a hero_index() accessor, and in FMoral it is a field.
    for (FMoral& entry : list) {
        if (entry.hero_index == hero_index) {
            entry.addValue(moral);
            return;
        }
    }
    list.emplace_back(hero_index, moral);
}

void FSection::addDeath(int32_t hero_index, bool preCmd, bool isRelive, int32_t blood) {
    std::vector<FDeath>& list = preCmd ? _preDeathes : _deathes;
    for (FDeath& entry : list) {
        if (entry.hero_index == hero_index) {
            // A plain death never undoes a relive. Dead, then Relive with 500, leaves one entry
            // marked as relive with blood 500, and a further Dead changes nothing.
            if (isRelive) {
                entry.setIsRelive(true);
                entry.setBlood(blood);
            }
            return;
        }
    }
    list.emplace_back(hero_index, isRelive, blood);
}

// Buff, xinji and show entries are not merged by hero as damage is: adding and then removing one
// leaves two entries, 1 and -1, in the order they came.
void FSection::addBuff(int32_t hero_index, int32_t buff_id, bool preCmd) {
    (preCmd ? preBuffs : hitBuffs).emplace_back(hero_index, buff_id, 1);
}

void FSection::removeBuff(int32_t hero_index, int32_t buff_id, bool preCmd) {
    (preCmd ? preBuffs : hitBuffs).emplace_back(hero_index, buff_id, -1);
}

void FSection::addXinjiBuff(int32_t hero_index, int32_t buff_id, bool preCmd) {
    (preCmd ? preXinjiBuff : hitXinjiBuff).emplace_back(hero_index, buff_id, 1);
}

void FSection::removeXinjiBuff(int32_t hero_index, int32_t buff_id, bool preCmd) {
    (preCmd ? preXinjiBuff : hitXinjiBuff).emplace_back(hero_index, buff_id, -1);
}

void FSection::addShowId(int32_t hero_index, int32_t id, bool preCmd) {
    (preCmd ? preShowIds : hitShowIds).emplace_back(hero_index, id, 1);
}

void FSection::removeShowId(int32_t hero_index, int32_t id, bool preCmd) {
    (preCmd ? preShowIds : hitShowIds).emplace_back(hero_index, id, -1);
}

std::vector<int32_t> FSection::gethiters() {
    std::vector<int32_t> result;
    for (FDamage& damage : _damages) {
        const int32_t index = damage.hero_index();
        // Damage alone is not enough here; the hero must also have come through addHiter. With
        // hiters 3 and 5 and damage to 5 and 8, only 5 is taken.
        if (std::find(_hiter.begin(), _hiter.end(), index) == _hiter.end()) continue;
        if (std::find(result.begin(), result.end(), index) != result.end()) continue;
        // Marks the stored entry itself, so the method cannot be const and later reads of _damages
        // see the mark.
        damage.setIsHiter(true);
        result.push_back(index);
    }
    // The heroes of these lists join without a matching addHiter. For hitBuffs a removal counts as
    // much as an addition.
    for (const FDodge& e : _dodges) addOnce(result, e.hero_index);
    for (const FBlock& e : _blocks) addOnce(result, e.hero_index);
    for (const FDeath& e : _deathes) addOnce(result, e.hero_index);
    for (const FBuQu& e : _buqus) addOnce(result, e.hero_index);
    for (const FJianRen& e : _jianrens) addOnce(result, e.hero_index);
    for (const FBuff& e : hitBuffs) addOnce(result, e.hero_index());
    // Cures are a fallback: healed heroes are returned only when nothing above named anyone, so a
    // section with both harm and healing lists none for the healing alone.
    if (result.empty()) {
        for (const FCure& e : _cures) addOnce(result, e.hero_index());
    }
    return result;
}

// Like the lookups below, gives nullptr when the hero has no entry; otherwise the pointer is good
// until that list changes.
const FDamage* FSection::getDamageByHeroIndex(int32_t hero_index, bool preCmd) const {
    return firstData(preCmd ? _preDamages : _damages, hero_index);
}
const FCure* FSection::getCureByHeroIndex(int32_t hero_index, bool preCmd) const {
    return firstData(preCmd ? _preCures : _cures, hero_index);
}
const FDeath* FSection::getDeathByHeroIndex(int32_t hero_index, bool preCmd) const {
    return firstMark(preCmd ? _preDeathes : _deathes, hero_index);
}
const FMoral* FSection::getMoralByHeroIndex(int32_t hero_index, bool preCmd) const {
    return firstMark(preCmd ? _preMorals : _morals, hero_index);
}
// Takes no preCmd because parseUnits files dodges, blocks and the other plain marks in one list,
// whichever side of the attack they fall on.
const FDodge* FSection::getDodgeByHeroIndex(int32_t hero_index) const {
    return firstMark(_dodges, hero_index);
}
const FBlock* FSection::getBlockByHeroIndex(int32_t hero_index) const {
    return firstMark(_blocks, hero_index);
}
const FWudi* FSection::getWudiByHeroIndex(int32_t hero_index) const {
    return firstMark(_wudis, hero_index);
}
const FCrit* FSection::getCritByHeroIndex(int32_t hero_index) const {
    return firstMark(_crits, hero_index);
}
const FBuQu* FSection::getBuQuByHeroIndex(int32_t hero_index) const {
    return firstMark(_buqus, hero_index);
}
const FJianRen* FSection::getJianRenByHeroIndex(int32_t hero_index) const {
    return firstMark(_jianrens, hero_index);
}
const FFanji* FSection::getFanjiByHeroIndex(int32_t hero_index) const {
    return firstMark(_fanjis, hero_index);
}
const FLianji* FSection::getLianjiByHeroIndex(int32_t hero_index) const {
    return firstMark(_lianjis, hero_index);
}

// Looks only at deaths after the first attack began; those before it are in _preDeathes. A hero
// with just a Relive counts too, since that is filed as a death.
bool FSection::isHeroDied(int32_t hero_index) const {
    return firstMark(_deathes, hero_index) != nullptr;
}

// Writes the after-attack lists ahead of the earlier ones, so the text does not follow the order
// of events. Morals, buffs and marks are left out, and a relive reads as a plain death.
std::string FSection::toString() const {
    std::string out = fmt::format("{}使用技能{}发动攻击,", attacker, skillId);
    for (const FDamage& e : _damages) out += fmt::format("{}掉血{},", e.hero_index(), e.value());
    for (const FDamage& e : _preDamages) out += fmt::format("{}掉血{},", e.hero_index(), e.value());
    for (const FCure& e : _cures) out += fmt::format("{}加血{},", e.hero_index(), e.value());
    for (const FCure& e : _preCures) out += fmt::format("{}加血{},", e.hero_index(), e.value());
    for (const FDeath& e : _deathes) out += fmt::format("{}死亡", e.hero_index);
    for (const FDeath& e : _preDeathes) out += fmt::format("{}死亡", e.hero_index);
    return out;
}

namespace {

// The four fields of a unit of either form.
CmdUnit fieldsOf(const pb::PBCmdUnit& unit) {
    // The values are given by position, so their order must match that of CmdUnit.
    return {unit.loop(), unit.actionid(), unit.heroindex(), unit.param()};
}
const CmdUnit& fieldsOf(const CmdUnit& unit) {
    return unit;
}

template <typename Units>
std::vector<FSection> parseUnits(const Units& units) {
    std::vector<FSection> sections;
    sections.reserve(4);
    // Takes the units ahead of the first Attack. It exists even for empty input, so the result is
    // never empty and back() is always valid.
    sections.emplace_back();
    bool preCmd = true;
    for (const auto& each : units) {
        const CmdUnit unit = fieldsOf(each);
        // Only the last three digits choose the event: 12004 gives 4, while 24000 gives 0 and is
        // skipped below. A negative id leaves a remainder of 0 or less and is skipped as well.
        const int32_t code = unit.actionId % 1000;
        // Comes before the range check, so a unit with an unknown code still updates the loop.
        sections.back().loop = unit.loop;
        // Never set back to true, so only the leading section can have anything in its pre lists.
        if (code == pb::Attack) preCmd = false;
        if (code < 1 || code > 24) continue;
        const int32_t who = unit.heroIndex;
        const int32_t param = unit.param;
        FSection& s = sections.back();
        switch (code) {
            case pb::Attack: {
                FSection next;
                next.attacker = who;
                next.actionId = pb::Attack;
                next.skillId = param;
                // May move the sections to new storage and leave s dangling, so nothing after this
                // line may touch s.
                sections.push_back(std::move(next));
                break;
            }
            case pb::HIT:
                s.addHiter(who);
                break;
            case pb::Hurt:
                s.addDamage(who, param, preCmd);
                break;
            case pb::Dead:
                s.addDeath(who, preCmd, false, 0);
                break;
            case pb::Cure:
                s.addCure(who, param, preCmd);
                break;
            case pb::AngerAdd:
                s.addMoral(who, param, preCmd);
                break;
            case pb::AngerSub:
                // Filed with the after-attack morals even ahead of the first attack, unlike
                // AngerAdd. The amount is negated: a param of 30 is passed as -30.
                s.addMoral(who, wrapSub(0, param), false);
                break;
            case pb::Block:
                s.addBlock(who);
                break;
            case pb::Dodge:
                s.addDodge(who);
                break;
            case pb::AddBuff:
                s.addBuff(who, param, preCmd);
                break;
            case pb::RemoveBuff:
                s.removeBuff(who, param, preCmd);
                break;
            case pb::Crit:
                s.addCrit(who);
                break;
            // Shares the death list, so a hero that dies and returns on the same side of the
            // attack has a single entry.
            case pb::Relive:
                s.addDeath(who, preCmd, true, param);
                break;
            case pb::Jianzhen:
                s.addJianRen(who);
                break;
            case pb::BuQu:
                s.addBuQu(who);
                break;
            case pb::Fanji:
                s.addFanji(who);
                break;
            case pb::Lianji:
                s.addLianji(who);
                break;
            case pb::AddActionShow:
                s.addShowId(who, param, preCmd);
                break;
            case pb::RemoveActionShow:
                s.removeShowId(who, param, preCmd);
                break;
            case pb::Wudi:
                s.addWudi(who);
                break;
            default:
                break;  // Killer, MakeHurt, AttackHurt, TeXiao leave no trace
        }
    }
    return sections;
}

}  // namespace

std::vector<FSection> FReportParse::parse(const pb::PBCmdAct& pbCommand) {
    return parseUnits(pbCommand.cmd_list());
}

// The sections keep copies of the numbers, so the units need not outlive the call.
std::vector<FSection> FReportParse::parse(std::span<const CmdUnit> units) {
    return parseUnits(units);
}

}  // namespace battle
