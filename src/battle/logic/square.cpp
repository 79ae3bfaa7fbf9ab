/*
 * Builds a formation's fighters from a server report, runs a fighter's turn, and resets both
 * between waves and battles. Init4Square fills each point through InitHero and then sets the
 * point's living and non-adviser bits, which getSquareHero and isLost read in place of the
 * fighters. Action drives one turn: skill choice, passive events, buffs, then the skill itself.
 * Passive entries are costly to rebuild, so ResetFightLogic keeps them while everything they were
 * built from is unchanged. ResetKeepingStorage sets fighters aside, and the next Init4Square takes
 * them back.
 */
#include "battle/logic/square.h"

#include <vector>

#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_logic.h"
#include "battle/logic/skill_mgr.h"
#include "engine/log.h"

namespace battle {

// ---- CSquareHero ----

int32_t CSquareHero::InitHero(const pb::PBHeroReport& report, CSquare* formation) {
    const pb::PBClientHeroInfo& client = report.heroclient();
    heroId = client.heroid();
    heroLevel = client.herolevel();
    heroIndex = client.heroindex();
    heroPoint = client.squarepoint();
    // A reused fighter still points at its formation here, but noteLife ignores it because it no
    // longer stands on any point. Init4Square sets the living bit once the fighter is placed.
    setCurArmy(client.armycount());
    hero_type = client.square_hero_type();
    SetSkill(comSkill1, report.commonskill1());
    SetSkill(comSkill2, report.commonskill2());
    SetSkill(conSkill, report.angerskill());
    const auto& attr = report.heroformula().attr();
    InitAllLayers(std::span<const int32_t>(attr.data(), static_cast<size_t>(attr.size())));
    // Starting anger is an attribute, so the layers have to be filled from the report first.
    setAnger(GetAttrValue(pb::EM_ANGER));
    setAngerMax(client.angermax());
    // This list must be complete before ResetFightLogic below, which compares it with the ids the
    // present entries were built from.
    logic_id_list_.clear();
    for (const pb::PBHeroSkill& passive : report.passivelist()) {
        logic_id_list_.push_back(passive.skillid());
    }
    square_ = formation;
    hero_sex_ = report.hero_sex();
    hero_type = client.square_hero_type();
    buffList.clear();
    buffList.reserve(BUFF_MAX_SIZE);
    action_use_skill_id_ = 0;
    action_damage_ = 0;
    action_cure_ = 0;
    action_will_damage_ = 0;
    action_will_mkdamage_ = 0;
    // A fighter taken again for the same passives (the same formation in its next battle)
    // keeps the entries built for them, their fire counts back to 0: as a rebuild leaves them.
    ResetFightLogic();
    return 0;
}

void CSquareHero::SetSkill(stSkill& skill, const pb::PBHeroSkill& report) {
    skill.id = report.skillid();
    skill.param = report.param();
}

// Marks the record invalid before building, so a fighter without a formation ends with no entries
// and the next ResetFightLogic tries again. Ids without a template add nothing but are still
// recorded, which keeps the later comparison exact.
void CSquareHero::InitFightLogic() {
    hero_logic_mgr.Clear();
    m_built.valid = false;
    if (square_ == nullptr) return;
    const CSkillMgr& skills = square_->skills();
    for (int32_t id : logic_id_list_) {
        if (const CPassiveLogicTpl* tpl = skills.GetPassTpl(id)) tpl->HeroInitLogicAction(*this);
    }
    m_built.valid = true;
    m_built.skills = &skills;
    m_built.generation = skills.generation();
    // Read after the loop, so the additions made by the build itself belong to the baseline and
    // only later edits force a rebuild.
    m_built.listEdits = hero_logic_mgr.listEdits();
    m_built.logicIds.assign(logic_id_list_.begin(), logic_id_list_.end());
}

void CSquareHero::ResetFightLogic() {
    // The stored store pointer is dereferenced only after it proves equal to the formation's
    // current store, so an outdated pointer is never followed.
    if (m_built.valid && square_ != nullptr && &square_->skills() == m_built.skills &&
        m_built.skills->generation() == m_built.generation &&
        hero_logic_mgr.listEdits() == m_built.listEdits && logic_id_list_ == m_built.logicIds) {
        hero_logic_mgr.resetFireCounts();
        return;
    }
    InitFightLogic();
}

// Life and anger are not set here. Passives come last, once buffs and per-action values are
// cleared.
void CSquareHero::ClearFight() {
    buffList.clear();
    ClearBuffData();
    ClearLogicTempData();
    action_will_mkdamage_ = 0;
    action_use_skill_id_ = 0;
    action_damage_ = 0;
    action_cure_ = 0;
    action_will_damage_ = 0;
    ResetFightLogic();
}

// A normal turn draws once and compares with the first skill's param, a chance out of 10000: at
// 3000, a draw of 2999 gives comSkill1 and 3000 gives comSkill2. An anger skill draws nothing.
int32_t CSquareHero::GetActionSkillId(CFightLogic& fight, bool isConSkill) const {
    if (isConSkill) return conSkill.id;
    const int32_t r = fight.random().range(0, 10000);
    return r < comSkill1.param ? comSkill1.id : comSkill2.id;
}

bool CSquareHero::CanAction(const CFightLogic& fight, bool isConSkill) const {
    if (isDead()) return false;
    if (CBuffControl::BuffInStatus(fight, *this, E_BUFF_STATUS_CANNT_ACTION)) return false;
    if (isConSkill && Anger() == 0) return false;
    return true;
}

// The skill is chosen before CanAction is asked, so a fighter that cannot act still uses up its
// random draw. Moving the choice would shift every later draw and change the computed battle.
int32_t CSquareHero::Action(CFightLogic& fight, CSquare* src, CSquare* des, bool isConSkill) {
    const int32_t skillId = GetActionSkillId(fight, isConSkill);
    // With no skill the turn ends here, before passive events and buff handling, and counts as
    // done rather than as blocked.
    if (skillId == 0) return 0;
    ClearLogicTempData();
    hero_logic_mgr.HeroActioneEvent(fight, *this, this);
    action_damage_ = 0;
    action_cure_ = 0;
    // Runs before CanAction, so whatever the buffs do to life or status already counts for this
    // turn. Anger skills skip both this and BuffEnd.
    if (!isConSkill) CBuffControl::BuffLoop(fight, *this);
    int32_t result = -1;
    if (CanAction(fight, isConSkill)) {
        if (isConSkill) {
            // Emptied before the skill runs, so anger gained during it is kept.
            setAnger(0);
            fight.SetCommand(pb::AngerSub, 0, heroIndex, 0);
        }
        CFightProcess::UseSkill(fight, src, des, heroPoint, skillId, true);
        result = 0;
    }
    // Outside the CanAction branch on purpose: a normal turn closes its buff handling even when
    // the fighter could not act.
    if (!isConSkill) CBuffControl::BuffEnd(fight, *this);
    return result;
}

// Buffs are matched by this fighter's heroIndex, not by its point. The fighter itself and entries
// with hero id 0 are skipped, and the other formation is not touched.
void CSquareHero::ClearBuffByRelySrcBuff(CFightLogic& fight) {
    if (square_ == nullptr) return;
    for (int32_t p = 0; p < CSquare::HERO_MAX_COUNT; ++p) {
        CSquareHero* hero = square_->getSquareHero(p);
        if (hero == nullptr || hero == this || hero->heroId == 0) continue;
        CBuffControl::ClearBuffByHeroIndex(fight, hero, heroIndex);
    }
}

// ---- CSquare ----

int32_t CSquare::Init4Square(const pb::PBSquareReport& report) {
    for (const pb::PBHeroReport& heroReport : report.herolist()) {
        const int32_t point = heroReport.heroclient().squarepoint();
        if (point < 0 || point >= HERO_MAX_COUNT) {
            // The server stops reading the formation here too: the fighters after it, the
            // power (which decides who opens every round) and the owner stay unset, so both
            // sides compute the same battle.
            engine::Log::errorf(
                "battle report: hero {} of formation {} stands at point {}, "
                "outside 0 to 6; the rest of the formation is not read",
                heroReport.heroclient().heroindex(), report.owner_id(), point);
            return -1;
        }
        std::unique_ptr<CSquareHero> hero;
        if (m_spareHeroes.empty()) {
            hero = std::make_unique<CSquareHero>();
        } else {
            // InitHero sets everything a fighter holds, so a spare one needs no reset first.
            hero = std::move(m_spareHeroes.back());
            m_spareHeroes.pop_back();
        }
        hero->InitHero(heroReport, this);
        // If two fighters name the same point, the later one stands there and the earlier one
        // becomes a spare.
        if (mSquareHero[point]) m_spareHeroes.push_back(std::move(mSquareHero[point]));
        mSquareHero[point] = std::move(hero);
        // InitHero ran before the fighter stood here, so noteLife could not record its life.
        setLivingPoint(point, mSquareHero[point]->isLiving());
        // Leaves the adviser out of isLost. With a common fighter at 0 and the adviser at 6, the
        // living bits are 0x41 and the common bits 0x01; once point 0 dies, 0x40 & 0x01 is 0 and
        // the side has lost.
        setPointBit(m_commonPoints, point,
                    mSquareHero[point]->hero_type != pb::SQUARE_HERO_ADVISER);
    }
    power = report.power();
    owner_id_ = report.owner_id();
    return 0;
}

int32_t CSquare::GetClientSquarePB(const pb::PBSquareReport& report,
                                   pb::PBClientSquare& snapshot) const {
    // Identity and maximums are copied from the report, while anger and life come from the
    // fighters as they stand now.
    snapshot.set_name(report.name());
    snapshot.set_level(report.level());
    snapshot.set_isplayer(report.isplayer());
    snapshot.set_power(report.power());
    snapshot.set_face_id(report.face_id());
    snapshot.set_fashion_id(report.fashion_id());
    for (const pb::PBHeroReport& heroReport : report.herolist()) {
        const pb::PBClientHeroInfo& info = heroReport.heroclient();
        const CSquareHero* hero = GetSquareHero(info.squarepoint());
        if (hero == nullptr) continue;
        // Fallen fighters are left out of the snapshot, but an adviser is listed even without
        // life.
        if (hero->CurArmy() <= 0 && hero->hero_type != pb::SQUARE_HERO_ADVISER) continue;
        pb::PBClientHeroInfo* out = snapshot.add_herolist();
        out->set_heroid(info.heroid());
        out->set_heroindex(info.heroindex());
        out->set_herolevel(info.herolevel());
        out->set_squarepoint(info.squarepoint());
        out->set_anger(hero->Anger());
        out->set_angermax(info.angermax());
        out->set_armycount(hero->CurArmy());
        out->set_armycountmax(info.armycountmax());
        out->set_square_hero_type(info.square_hero_type());
    }
    return 0;
}

// Empty points do not count, while an adviser without life does.
int32_t CSquare::GetHeroDeathNum() const {
    int32_t n = 0;
    for (const auto& hero : mSquareHero) {
        if (hero && hero->CurArmy() <= 0) ++n;
    }
    return n;
}

void CSquare::ClearFight() {
    for (const auto& hero : mSquareHero) {
        if (hero) hero->ClearFight();
    }
}

// Each point is looked up as the loop reaches it, so a fighter killed by an earlier fighter's
// event no longer fires its own.
int32_t CSquare::SquareBeginEvent(CFightLogic& fight, CSquare* des) {
    for (int32_t p = 0; p < HERO_MAX_COUNT; ++p) {
        if (CSquareHero* hero = getSquareHero(p)) {
            hero->hero_logic_mgr.HeroInitEvent(fight, *hero, nullptr);
        }
    }
    return 0;
}

// Visits living fighters in point order, passing each as its own counterpart, where
// SquareBeginEvent passes none.
int32_t CSquare::TriggerEveryAction(CFightLogic& fight) {
    for (int32_t p = 0; p < HERO_MAX_COUNT; ++p) {
        if (CSquareHero* hero = getSquareHero(p)) {
            hero->hero_logic_mgr.HeroEveryEvent(fight, *hero, hero);
        }
    }
    return 0;
}

void CSquare::ResetKeepingStorage() {
    // The last point first, so that Init4Square, which takes spares from the back, gives a
    // report in point order each point's former fighter again.
    for (auto hero = mSquareHero.rbegin(); hero != mSquareHero.rend(); ++hero) {
        if (*hero) m_spareHeroes.push_back(std::move(*hero));
    }
    // Every point is empty after the moves, so both masks must drop to 0 or getSquareHero would
    // trust stale bits.
    m_livingPoints = 0;
    m_commonPoints = 0;
    power = 0;
    owner_id_ = 0;
}

// Destroys the placed fighters instead of keeping them as spares; power, owner id and existing
// spares stay as they are.
void CSquare::Clear() {
    for (auto& hero : mSquareHero) hero.reset();
    m_livingPoints = 0;
    m_commonPoints = 0;
}

}  // namespace battle
