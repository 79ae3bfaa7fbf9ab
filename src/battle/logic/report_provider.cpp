/*
 * Feeds battle playback wave by wave and step by step, either from the running engine or from a
 * finished report, and turns each step's commands into sections through FReportParse. A caller
 * asks for a wave with getSquare, then calls getSection until the result ends that wave, then asks
 * for the next wave; a getSquare result other than Success ends the battle. Both providers build
 * their fighter cards through InitSquareHero, which fills names and pictures from the installed
 * card tables. FightReportReader drives that same loop without playback, sends skill requests back
 * to the provider and finally collects the end report.
 */
#include "battle/logic/report_provider.h"

#include "battle/logic/fight_manager.h"
#include "battle/logic/layer_services.h"
#include "core/game_common.h"
#include "engine/log.h"

namespace battle {

namespace {

// Filed with the battle layer, so the one reset empties the installed tables.
CardTables& tables() {
    // The lookup runs on the first call only; later calls reuse the bound reference, so the object
    // has to keep its address.
    static CardTables& t = services().own<CardTables>("battle::CardTables");
    return t;
}

bool isRecordedHero(const pb::PBClientSquare& square, int32_t heroIndex) {
    for (const pb::PBClientHeroInfo& h : square.herolist()) {
        if (h.heroindex() == heroIndex) return true;
    }
    return false;
}

}  // namespace

// Replaces all three lookups at once; one left empty in the argument is skipped when cards are
// built.
void setCardTables(CardTables t) {
    tables() = std::move(t);
}

const CardTables& cardTables() {
    return tables();
}

// ---- IFightReportProvider ----

void IFightReportProvider::InitSquareHero(const pb::PBClientSquare* square,
                                          std::vector<FCard>& cards, int32_t type) {
    // A null formation adds no cards and leaves those already in the list alone, so the other side
    // can still be built.
    if (square == nullptr) {
        engine::Log::error("PBClientSquare.Herolist is null");
        return;
    }
    const CardTables& t = cardTables();
    for (const pb::PBClientHeroInfo& h : square->herolist()) {
        FCard card;
        card.IsPlayer = square->isplayer();
        // The side is kept as a sign: 1 makes isSelf() true and -1 makes isEnemy() true.
        card.hero_square = type;
        card.square_hero_type = h.square_hero_type();
        card.hero_index = h.heroindex();
        card.square_point = h.squarepoint();
        card.army_count = h.armycount();
        card.army_max = h.armycountmax();
        card.setMorale(h.anger());
        card.moral_max = h.angermax();
        // The id alone picks the table: 999999 is looked up among heroes, 1000000 among non-player
        // heroes. An id missing from its table is not tried in the other; the card then keeps its
        // default name, picture and colour but is still added.
        if (h.heroid() > 999999) {
            if (auto npc = t.npcHero ? t.npcHero(h.heroid()) : std::nullopt) {
                card.resId = npc->resId;
                card.hero_color = npc->color;
                card.hero_name = npc->npcName;
                card.isBoss = npc->isBoss;
                card.mmmmmorientationId = npc->orientationId;
            }
        } else if (auto hero = t.hero ? t.hero(h.heroid()) : std::nullopt) {
            card.hero_color = hero->color;
            card.resId = hero->resId;
            // A main hero takes the formation's name instead of the table's. Its picture was
            // already set from the hero record, so a fashion without an entry leaves that one
            // standing.
            if (core::GameCommon::IsMainHero(hero->heroId)) {
                card.hero_name = square->name();
                if (auto res =
                        t.fashionResId ? t.fashionResId(square->fashion_id()) : std::nullopt) {
                    card.resId = *res;
                }
            } else {
                card.hero_name = hero->heroName;
            }
            card.mmmmmorientationId = hero->orientationId;
        }
        // Set outside the table branches, so isEnable() depends on the report's index and id and
        // not on whether a record was found.
        card.hero_id = h.heroid();
        cards.push_back(std::move(card));
    }
}

// ---- FightReportProvider ----

FightReportProvider::FightReportProvider(const pb::PBFightReport& fight,
                                         std::optional<std::vector<module_drop::PBDropList>> boxes,
                                         CFightManager& engine)
    : FightReportProvider(std::make_shared<const pb::PBFightReport>(fight), std::move(boxes),
                          engine) {}

FightReportProvider::FightReportProvider(std::shared_ptr<const pb::PBFightReport> report,
                                         std::optional<std::vector<module_drop::PBDropList>> boxes,
                                         CFightManager& engine)
    : m_engine(&engine), mDropBoxes(std::move(boxes)) {
    const pb::PBFightReport& fight = *report;
    // Without rules in the report the optional stays empty, and BattleType() then gives 0.
    if (fight.has_player_control()) m_SkipControl = fight.player_control();
    mDecs = fight.square().dec_size();
    std::vector<int32_t> ids;
    // One map is pushed per target formation, even one without heroes, so a position in mHeroDrops
    // equals the wave number that getHeroDrop looks up.
    for (int i = 0; i < fight.square().dec_size(); ++i) {
        std::map<int32_t, std::optional<module_drop::PBDropList>> drops;
        for (const pb::PBHeroReport& hero : fight.square().dec(i).herolist()) {
            ids.push_back(hero.heroclient().heroid());
            const int32_t index = hero.heroclient().heroindex();
            if (hero.has_drop_list()) {
                drops[index] = hero.drop_list();
                engine::Log::warningf("fight {} hero at {} drops", i, index);
            } else {
                drops[index] = std::nullopt;
            }
        }
        mHeroDrops.push_back(std::move(drops));
    }
    // The id list holds the target heroes of all waves first, then the source heroes; repeated ids
    // are kept.
    for (const pb::PBSquareReport& square : fight.square().src()) {
        for (const pb::PBHeroReport& hero : square.herolist()) {
            ids.push_back(hero.heroclient().heroid());
        }
    }
    mHeroIds = std::move(ids);
    mMapId = fight.map_id();
    // Handing over the report comes last because `fight` refers to the object that this pointer
    // owns.
    m_engine->InitFightMsg(std::move(report));
}

FightReportProvider::FightReportProvider(const pb::PBFightReport& fight,
                                         std::optional<std::vector<module_drop::PBDropList>> boxes)
    : FightReportProvider(fight, std::move(boxes), CFightManager::Instance()) {}

Ret FightReportProvider::getSquare(std::optional<FSquare>& square) {
    // disableHeroSkill() therefore holds only until the next wave is requested.
    canHeroSkill = true;
    square.reset();
    pb::PBClientSquareAll all;
    int32_t srcId = 0;
    int32_t decId = 0;
    // Running out of waves also arrives here as a nonzero result. After at least one played wave
    // that is the ordinary end and goes unlogged; only a battle in which no wave ever started logs
    // an error. The caller's square stays empty in both cases.
    if (m_engine->InitFight(all, srcId, decId) != 0) {
        if (!m_playedWave) engine::Log::error("live battle: no wave could start");
        return Ret::Error;
    }
    m_playedWave = true;
    FSquare s;
    InitSquareHero(&all.src(), s.cards, 1);
    InitSquareHero(&all.des(), s.cards, -1);
    s.selfLeaderFaceId = all.src().face_id();
    s.enemyLeaderFaceId = all.des().face_id();
    s.srcFashionId = all.src().fashion_id();
    s.DesFashionId = all.des().fashion_id();
    s.selfLeaderName = all.src().name();
    s.enemyLeaderName = all.des().name();
    s.bWalk = all.walk();
    s.bPlot = all.isplot();
    s.plotId = 0;
    s.decId = decId;
    s.srcId = srcId;
    square = std::move(s);
    return Ret::Success;
}

Ret FightReportProvider::getSection(std::optional<SectionList>& sections) {
    sections.reset();
    // The span does not own the units, so they are parsed into sections here, before the engine is
    // asked for anything else.
    std::span<const CmdUnit> units;
    const Ret ret = m_engine->requestStep(units);
    switch (ret) {
        // A winning step still carries its commands, so its sections are handed out along with
        // Win. Lose and Repeated leave the list empty.
        case Ret::Win:
        case Ret::Success:
            sections = FReportParse::parse(units);
            return ret;
        case Ret::Lose:
        case Ret::Repeated:
            return ret;
        case Ret::Empty:
            engine::Log::error(">>>>getSection_Ret.Empty");
            return ret;
        case Ret::Error:
            // A failure of the engine ends the battle as a failure, never as a win.
            engine::Log::error(">>>>getSection_Ret.Error");
            return Ret::Error;
        // Any Ret value not listed above, such as Complete, reaches the caller as Error.
        default:
            engine::Log::error(">>>>getSection_Ret.Error_Abnormal");
            return Ret::Error;
    }
}

int32_t FightReportProvider::RequestFightReport(pb::PBFightEndReportList& report_list,
                                                int32_t& src_hero_die, int32_t& dec_hero_die) {
    return m_engine->RequestFightReport(report_list, src_hero_die, dec_hero_die);
}

void FightReportProvider::pushHeroForSkill(int32_t heroSquare, int32_t heroIndex,
                                           bool autoRequest) {
    if (!canHeroSkill) return;
    // With auto fight on, every request passes. With it off, the sign of heroSquare decides:
    // automatic requests pass only for negative values and manual ones only for positive values.
    // For example, an automatic request with heroSquare 1 is dropped, a manual one goes through,
    // and 0 is dropped either way.
    if (!autoFight) {
        if (autoRequest && heroSquare >= 0) return;
        if (!autoRequest && heroSquare <= 0) return;
    }
    m_engine->PushPlayerCommand(heroIndex);
}

// Looks in the engine's current wave only. A wave out of range, an unknown index and a hero
// recorded without drops all give null. The pointer refers into mHeroDrops, so it must not outlive
// the provider.
const module_drop::PBDropList* FightReportProvider::getHeroDrop(int32_t index) const {
    const int32_t wave = m_engine->CurIndex();
    if (wave < 0 || wave >= static_cast<int32_t>(mHeroDrops.size())) return nullptr;
    const auto& drops = mHeroDrops[wave];
    auto it = drops.find(index);
    if (it == drops.end() || !it->second) return nullptr;
    return &*it->second;
}

// ---- FightReportReplayProvider ----

FightReportReplayProvider::FightReportReplayProvider(const pb::PBFightEndReport& fightEndReport) {
    mMapId = fightEndReport.map_id();
    if (fightEndReport.has_player_control()) m_SkipControl = fightEndReport.player_control();
    mReportList.push_back(fightEndReport);
    for (const pb::PBFightEndReport& r : mReportList) {
        for (const auto& h : r.src_client().herolist()) mHeroIds.push_back(h.heroid());
        for (const auto& h : r.dec_client().herolist()) mHeroIds.push_back(h.heroid());
    }
}

Ret FightReportReplayProvider::getSquare(std::optional<FSquare>& square) {
    FSquare s;
    s.bCardMovie = false;
    // The index starts at -1, so the first call moves to report 0. With the single report stored
    // by the constructor, the second call reaches 1 and returns Error, with a square that has no
    // cards. resetData() puts the index back to -1, which lets the replay start again.
    mCurrentReportIndex += 1;
    if (mCurrentReportIndex < 0 ||
        mCurrentReportIndex >= static_cast<int32_t>(mReportList.size())) {
        square = std::move(s);
        return Ret::Error;
    }
    const pb::PBFightEndReport& r = mReportList[mCurrentReportIndex];
    InitSquareHero(&r.src_client(), s.cards, 1);
    InitSquareHero(&r.dec_client(), s.cards, -1);
    s.selfLeaderFaceId = r.src_client().face_id();
    s.enemyLeaderFaceId = r.dec_client().face_id();
    s.srcFashionId = r.src_client().fashion_id();
    s.DesFashionId = r.dec_client().fashion_id();
    s.selfLeaderName = r.src_client().name();
    s.enemyLeaderName = r.dec_client().name();
    s.bWalk = mReportList.size() > 1;
    s.bPlot = false;
    s.plotId = 0;
    square = std::move(s);
    // All steps are parsed again on every start: getSection moves the lists out as it goes, so
    // after resetData() the old entries could not be replayed.
    mSections.clear();
    m_nextSection = 0;
    for (const pb::PBCmdAct& step : r.command().all_cmd_list().all_cmd_list()) {
        mSections.push_back(FReportParse::parse(step));
    }
    return Ret::Success;
}

Ret FightReportReplayProvider::getSection(std::optional<SectionList>& sections) {
    sections.reset();
    // Reached when no wave was requested yet, or after getSquare has run past the last report.
    if (mCurrentReportIndex < 0 ||
        mCurrentReportIndex >= static_cast<int32_t>(mReportList.size())) {
        return Ret::Complete;
    }
    if (m_nextSection < mSections.size()) {
        // Each step is handed out once, since its list is moved to the caller.
        sections = std::move(mSections[m_nextSection++]);
        return Ret::Success;
    }
    // After the last step the outcome comes with an empty list. A report of 3 steps gives Success
    // three times, and the fourth call gives WinEnd if fight_result is 1, otherwise Lose. Further
    // calls repeat that answer.
    sections = SectionList{};
    return mReportList[mCurrentReportIndex].fight_result() == 1 ? Ret::WinEnd : Ret::Lose;
}

int32_t FightReportReplayProvider::RequestFightReport(pb::PBFightEndReportList& report_list,
                                                      int32_t& src_hero_die,
                                                      int32_t& dec_hero_die) {
    // The counters restart from zero, while report_list is only appended to. The count runs over
    // the stored report, so it does not depend on how far playback got.
    src_hero_die = 0;
    dec_hero_die = 0;
    for (const pb::PBFightEndReport& r : mReportList) {
        *report_list.add_end_report() = r;
        for (const pb::PBCmdAct& step : r.command().all_cmd_list().all_cmd_list()) {
            for (const pb::PBCmdUnit& unit : step.cmd_list()) {
                // Only the remainder by 1000 is compared, so thousands added to an action id do
                // not hide a death.
                if (unit.actionid() % 1000 != pb::Dead) continue;
                // The source side is tested first, so an index found on both sides counts there.
                // Each Dead unit counts, so a fighter that dies twice adds 2; an index on neither
                // side adds nothing.
                if (isRecordedHero(r.src_client(), unit.heroindex())) {
                    ++src_hero_die;
                } else if (isRecordedHero(r.dec_client(), unit.heroindex())) {
                    ++dec_hero_die;
                }
            }
        }
    }
    return 0;
}

// ---- FightReportReader ----

module_define::E_FIGHT_RESULT FightReportReader::read(IFightReportProvider& provider,
                                                      pb::PBFightEndReportList& report) {
    // With auto fight on, the live provider skips its side test, so the requests made below pass
    // for either side.
    provider.setAutoFight(true);
    module_define::E_FIGHT_RESULT result = module_define::E_FIGHT_LOSE;
    std::optional<FSquare> square;
    while (provider.getSquare(square) == Ret::Success) {
        const std::vector<FCard> cards = square ? square->cards : std::vector<FCard>{};
        while (true) {
            std::optional<SectionList> sections;
            const Ret ret = provider.getSection(sections);
            // Neither case ends the wave; the same provider is simply asked again.
            if (ret == Ret::Repeated || (ret == Ret::Success && !sections)) continue;
            // Win also leaves here, so the sections of a winning step are not searched for skill
            // requests.
            if (ret != Ret::Success) {
                if (ret == Ret::Win) result = module_define::E_FIGHT_WIN;
                break;
            }
            for (const FSection& section : *sections) {
                // Anger is checked for the attacker first, then for the fighters with damage
                // entries, and requests are sent in that order.
                std::vector<int32_t> candidates{section.attacker};
                for (const FDamage& d : section.damages()) candidates.push_back(d.hero_index());
                for (int32_t candidate : candidates) {
                    const FMoral* moral = section.getMoralByHeroIndex(candidate, false);
                    const FCard* card = nullptr;
                    for (const FCard& c : cards) {
                        if (c.hero_index == candidate) {
                            card = &c;
                            break;
                        }
                    }
                    if (moral == nullptr || card == nullptr) continue;
                    engine::Log::warningf("{}", card->moral_max);
                    // value() is the size of the last anger entry, not a sum. Entries 120 and -20
                    // give 20, which makes no request against a maximum of 100; a single entry of
                    // 100 does.
                    if (moral->value() >= card->moral_max) {
                        provider.pushHeroForSkill(card->square_point, card->hero_index, true);
                    }
                }
            }
        }
    }
    // The interface requires both death counters, but the reader drops them and passes on only the
    // report and the result.
    int32_t srcDie = 0;
    int32_t decDie = 0;
    provider.RequestFightReport(report, srcDie, decDie);
    return result;
}

}  // namespace battle
