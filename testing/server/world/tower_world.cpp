/*
 * Runs a tower climb for each account: stages are fought, opened as boxes or swept in order of id,
 * and chapters have veins that one holder at a time occupies. The central value is the run's next
 * stage; battle, box and sweep handlers check a request against it and then go through advance,
 * which alone moves it on. Answers are filled from the run after the change, so they show the new
 * state. One mutex guards runs and holders: handlers and public accessors take it, while the
 * private helpers expect it to be held already.
 */
#include "testing/server/world/tower_world.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_tower.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace {

namespace mt = module_tower;

// Only describes a drop inside an answer; nothing is put into a bag here.
void addDrop(module_drop::PBDropList& list, std::int32_t item, std::int32_t count) {
    auto* props = list.add_props_list();
    props->set_props_type(module_props::DROP_TYPE_PROPS);
    props->set_props_id(item);
    props->set_props_info_id(item);
    props->set_props_num(count);
}

}  // namespace

TowerWorld::TowerWorld(GameWorld& world, TowerWorldSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    // Turns a member function into a handler that carries this, so the object must outlive the
    // world's use of the handlers and must not move.
    auto bind = [this](Reply (TowerWorld::*member)(Session&, const ClientFrame&)) {
        return [this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); };
    };
    world.handle(mt::ID_C2S_TOWER_INFO_REQ, bind(&TowerWorld::onInfo));
    world.handle(mt::ID_C2S_TOWER_ENTER_BATTLE_REQ, bind(&TowerWorld::onEnterBattle));
    world.handle(mt::ID_C2S_TOWER_PASS_BATTLE_REQ, bind(&TowerWorld::onPass));
    world.handle(mt::ID_C2S_TOWER_STAGE_BOX_INFO_REQ, bind(&TowerWorld::onBoxInfo));
    world.handle(mt::ID_C2S_TOWER_OPEN_STAGE_BOX_REQ, bind(&TowerWorld::onOpenBox));
    world.handle(mt::ID_C2S_TOWER_SD_STAGE_REQ, bind(&TowerWorld::onSweepStage));
    world.handle(mt::ID_C2S_TOWER_SD_CHAPTER_REQ, bind(&TowerWorld::onSweepChapter));
    world.handle(mt::ID_C2S_TOWER_OCCUPY_REQ, bind(&TowerWorld::onOccupy));
    world.handle(mt::ID_C2S_TOWER_VEIN_INFO_REQ, bind(&TowerWorld::onVeinDetail));
    world.handle(mt::ID_C2S_TOWER_FIRST_PASS_BOX_INFO_REQ, bind(&TowerWorld::onFirstPass));
    // Every chapter with a stage and every extra vein chapter starts with the keeper as holder.
    // fillVein looks chapters up with at(), which throws for one that is absent. m_settings is
    // read here because the parameter has been moved from.
    for (const TowerStage& s : m_settings.stages) m_holders[s.chapter] = m_settings.veinHolderNpc;
    for (std::int32_t chapter : m_settings.veinChapters) m_holders[chapter] = m_settings.veinHolderNpc;
}

// The pointer leads into m_settings.stages and stays good as long as that vector is unchanged.
// Null is a normal result: a run past the last stage has next stage 0, which finds nothing as long
// as ids start above 0.
const TowerStage* TowerWorld::stage(std::int32_t id) const {
    for (const TowerStage& s : m_settings.stages)
        if (s.id == id) return &s;
    return nullptr;
}

// Takes the highest id, whatever the order of the list. The result 0 stands for a chapter without
// stages, so real ids must be positive.
std::int32_t TowerWorld::lastStageOf(std::int32_t chapter) const {
    std::int32_t last = 0;
    for (const TowerStage& s : m_settings.stages)
        if (s.chapter == chapter) last = std::max(last, s.id);
    return last;
}

// True only if the whole chapter was passed before. For a chapter ending at stage 5, a highest of
// 3 is too low even when the next stage is 1.
bool TowerWorld::chapterSweepable(const Run& r) const {
    const TowerStage* next = stage(r.nextStage);
    return next && lastStageOf(next->chapter) <= r.highest;
}

// Replaces the whole run, including opened boxes, attempts and any stage handed out.
void TowerWorld::setRun(const std::string& account, const Run& run) {
    std::lock_guard lock(m_mutex);
    m_runs[account] = run;
}

// Role and account are kept in two maps and must change together: the role id decides who holds
// the vein, the account gives her display and the address for the loss notice.
void TowerWorld::setHolder(std::int32_t chapter, const std::string& account, std::int32_t roleId) {
    std::lock_guard lock(m_mutex);
    m_holders[chapter] = roleId;
    m_holderAccount[chapter] = account;
}

// Creates a default run on an account's first request. Call it with the mutex held and keep
// holding it while the reference is in use.
TowerWorld::Run& TowerWorld::runOf(const PlayerState& player) {
    return m_runs[player.account];
}

// Returns a copy and, unlike runOf, adds no entry for an unknown account. Handlers must not call
// it, since they already hold the mutex.
TowerWorld::Run TowerWorld::run(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_runs.find(account);
    return it == m_runs.end() ? Run{} : it->second;
}

std::int32_t TowerWorld::veinHolder(std::int32_t chapter) const {
    std::lock_guard lock(m_mutex);
    auto it = m_holders.find(chapter);
    return it == m_holders.end() ? 0 : it->second;
}

// Passes the next stage. The highest stage never falls, so in a repeated climb with highest 3 and
// next 1 it stays 3 while next becomes 2. Clearing handedOut makes one battle count once. Stage
// ids have to be consecutive: the climb ends with next stage 0 at the first id that is not found.
void TowerWorld::advance(Run& r) {
    r.highest = std::max(r.highest, r.nextStage);
    r.handedOut = 0;
    const TowerStage* next = stage(r.nextStage + 1);
    r.nextStage = next ? next->id : 0;
}

// The current and the historical best are both filled from the run's highest stage; a highest that
// matches no stage gives chapter 0.
void TowerWorld::fillSelf(const Run& r, mt::PBCSelfTowerInfo& info) const {
    const TowerStage* next = stage(r.nextStage);
    const TowerStage* best = stage(r.highest);
    info.set_history_highest_chapter_id(best ? best->chapter : 0);
    info.set_history_highest_stage_id(r.highest);
    info.set_cur_highest_chapter_id(best ? best->chapter : 0);
    info.set_cur_highest_stage_id(r.highest);
    // After the last stage the answer names the chapter behind the final one, with stage 0. This
    // needs a stage list that is not empty and ends with the highest chapter.
    info.set_next_chapter_id(next ? next->chapter : m_settings.stages.back().chapter + 1);
    info.set_next_stage_id(r.nextStage);
    // A stage can be swept only if it was passed in an earlier climb: next 2 with highest 3 gives
    // 1, next 4 with highest 3 gives 0.
    info.set_stage_can_sd(next && r.nextStage <= r.highest ? 1 : 0);
    info.set_chapter_can_sd(chapterSweepable(r) ? 1 : 0);
}

// Fills the card of one vein as this viewer sees it. The chapter must be a key of m_holders, so
// handlers that take a vein id from the request look it up first.
void TowerWorld::fillVein(const PlayerState& player, const Run& r, std::int32_t chapter,
                          mt::PBCVein& vein) const {
    vein.set_vein_id(chapter);
    const std::int32_t holder = m_holders.at(chapter);
    auto* role = vein.mutable_role_display();
    role->set_role_id(holder);
    role->set_is_npc(holder == m_settings.veinHolderNpc);
    if (role->is_npc()) {
        // The keeper's face is its team record, whose leader the vein's card shows.
        role->set_face_id(holder);
        role->set_role_name("Keeper of the vein");
    } else {
        // A player holds it: that role's display, as any viewer sees it.
        auto account = m_holderAccount.find(chapter);
        // Looks the owner up in the world while this object's mutex is held, so that lookup must
        // not lead back into a locking method here.
        std::optional<PlayerState> owner =
            account == m_holderAccount.end() ? std::nullopt : m_world.account(account->second);
        const PlayerState& shown = owner ? *owner : player;
        role->set_role_name(shown.roleName);
        role->set_role_lvl(shown.level);
        role->set_vip_lvl(shown.vipLevel);
        if (shown.curFaceId != 0) role->set_face_id(shown.curFaceId);
        for (const TeamSeat& seat : shown.team)
            for (const OwnedHero& hero : shown.heroes)
                if (seat.teamPos == 0 && hero.packPos == seat.packPos) role->set_main_hero_id(hero.heroId);
        // A figure made from level and hero count: level 30 with 4 heroes gives 30000 + 2000 =
        // 32000. The casts make the arithmetic 64-bit.
        role->set_power(static_cast<std::int64_t>(shown.level) * 1000 +
                        static_cast<std::int64_t>(shown.heroes.size()) * 500);
    }
    vein.set_occupy_time(static_cast<std::int32_t>(m_world.nowSeconds()));
    // The card's times are worked out when it is filled, not stored: occupied now, leaving 3600
    // seconds later.
    vein.set_force_leave_time(vein.occupy_time() + 3600);
    // Depends on the viewer's run, not on the holder's, so the same vein can read 1 for one
    // account and 0 for another.
    vein.set_passed_pre_stage(r.highest >= m_settings.veinGuardStage ? 1 : 0);
}

Reply TowerWorld::onInfo(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    const Run& r = runOf(session.player);
    mt::PBMsgTowerInfoRes res;
    fillSelf(r, *res.mutable_self_info());
    for (const auto& [chapter, holder] : m_holders)
        fillVein(session.player, r, chapter, *res.mutable_tower_info()->mutable_vein_list()->add_veins());
    return Reply{{TestServer::frame(mt::ID_S2C_TOWER_INFO_RES, res)}};
}

// Hands out a battle without moving the run on; that happens when the client reports the pass.
// Asking again for the same stage is allowed and just hands it out again.
Reply TowerWorld::onEnterBattle(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mt::PBMsgTowerEnterBattleReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a stage body");
    std::lock_guard lock(m_mutex);
    Run& r = runOf(session.player);
    const TowerStage* s = stage(request->stage_id());
    if (!s) return Reply::refuse(err_code::ERR_TOWER_UNKNOWN_STAGE_ID, "no such stage");
    if (s->box) return Reply::refuse(err_code::ERR_TOWER_NOT_BATTLE_STAGE, "a box stage");
    // Stages passed earlier in this climb and stages further ahead are both refused, so a climb
    // cannot skip or repeat one.
    if (s->id != r.nextStage) return Reply::refuse(err_code::ERR_TOWER_STAGE_CAN_NOT_FIGHT, "not the next stage");
    r.handedOut = s->id;
    mt::PBMsgTowerEnterBattleRes res;
    res.set_stage_id(s->id);
    *res.mutable_fight_report() = sampleFightReport(true);
    return Reply{{TestServer::frame(mt::ID_S2C_TOWER_ENTER_BATTLE_RES, res)}};
}

Reply TowerWorld::onPass(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mt::PBMsgTowerPassBattleReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a stage body");
    std::lock_guard lock(m_mutex);
    Run& r = runOf(session.player);
    // The win is the client's word: it holds only for the stage handed out.
    if (r.handedOut == 0 || request->stage_id() != r.handedOut)
        return Reply::refuse(err_code::ERR_TOWER_STAGE_CAN_NOT_FIGHT, "that stage was not handed out");
    // Saved first because advance sets handedOut back to 0; the vein check below still needs the
    // stage. A second report of the same win finds 0 and is refused.
    const std::int32_t passed = r.handedOut;
    advance(r);
    mt::PBMsgTowerPassBattleRes res;
    fillSelf(r, *res.mutable_self_info());
    addDrop(*res.mutable_battle_drop()->mutable_drop_list(), m_settings.dropItem, 1);
    // Passing the guard stage opens the vein, so its card goes along. The chapter is known to
    // m_holders, as the constructor entered the chapter of every stage.
    if (passed == m_settings.veinGuardStage)
        fillVein(session.player, r, stage(passed)->chapter, *res.mutable_vein());
    return Reply{{TestServer::frame(mt::ID_S2C_TOWER_PASS_BATTLE_RES, res)}};
}

Reply TowerWorld::onBoxInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mt::PBMsgTowerStageBoxInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a stage body");
    std::lock_guard lock(m_mutex);
    const Run& r = runOf(session.player);
    const TowerStage* s = stage(request->stage_id());
    if (!s || !s->box) return Reply::refuse(err_code::ERR_TOWER_STAGE_NOT_BOX, "not a box stage");
    mt::PBMsgTowerStageBoxInfoRes res;
    res.set_stage_id(s->id);
    // Uses find because the run is const here and a mere question should not create a counter.
    auto it = r.boxOpened.find(s->id);
    const std::int32_t opened = it == r.boxOpened.end() ? 0 : it->second;
    res.set_open_times(opened);
    res.set_max_open_times(m_settings.boxOpenTimes);
    // The first opening is free, so a price is listed only once the box has been opened.
    if (opened > 0) {
        auto* price = res.mutable_consume()->add_props_list();
        price->set_props_type(module_props::DROP_TYPE_NUMERICAL);
        price->set_props_id(module_props::NUMERICAL_GOLD);
        price->set_props_num(m_settings.boxPrice);
    }
    return Reply{{TestServer::frame(mt::ID_S2C_TOWER_STAGE_BOX_INFO_RES, res)}};
}

// Opens the box of the next stage or of one already reached, charging from the second opening on.
// Every refusal comes before the counter goes up, so a failed payment uses up no opening.
Reply TowerWorld::onOpenBox(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mt::PBMsgTowerOpenStageBoxReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a stage body");
    std::lock_guard lock(m_mutex);
    Run& r = runOf(session.player);
    const TowerStage* s = stage(request->stage_id());
    if (!s || !s->box) return Reply::refuse(err_code::ERR_TOWER_STAGE_NOT_BOX, "not a box stage");
    // Worked out before advance changes the next stage. With highest 3 and a box at next stage 4,
    // the box is current and passes the check although 4 is above 3; afterwards highest is 4 and
    // it can be opened again as a reached one.
    const bool current = s->id == r.nextStage;
    if (!current && s->id > r.highest)
        return Reply::refuse(err_code::ERR_TOWER_BOX_STAGE_MISSED, "the box is not reached yet");
    // A reference into the run, so the increment below is stored at once; a box opened for the
    // first time starts at 0.
    std::int32_t& opened = r.boxOpened[s->id];
    if (opened >= m_settings.boxOpenTimes)
        return Reply::refuse(err_code::ERR_TOWER_BOX_STAGE_MAX_OPEN_TIMES, "the box is empty");
    if (opened > 0) {
        bool paid = false;
        // Balance check and deduction sit in one edit of the account, and paid carries the outcome
        // out of it. It stays false if the gold falls short.
        m_world.editAccount(session.player.account, [&](PlayerState& p) {
            std::int64_t& gold = p.values[module_props::NUMERICAL_GOLD];
            if (gold >= m_settings.boxPrice) {
                gold -= m_settings.boxPrice;
                paid = true;
            }
        });
        if (!paid) return Reply::refuse(err_code::ERR_GOLD_NOT_ENOUGH, "not enough gold");
    }
    ++opened;
    // The first opening passes the box stage.
    if (current) advance(r);
    mt::PBMsgTowerOpenStageBoxRes res;
    addDrop(*res.mutable_drop_list(), m_settings.dropItem, 2);
    fillSelf(r, *res.mutable_self_info());
    res.set_open_times(opened);
    res.set_max_open_times(m_settings.boxOpenTimes);
    return Reply{{TestServer::frame(mt::ID_S2C_TOWER_OPEN_STAGE_BOX_RES, res)}};
}

Reply TowerWorld::onSweepStage(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mt::PBMsgTowerSDStageReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a stage body");
    std::lock_guard lock(m_mutex);
    Run& r = runOf(session.player);
    const TowerStage* s = stage(request->stage_id());
    if (!s) return Reply::refuse(err_code::ERR_TOWER_UNKNOWN_STAGE_ID, "no such stage");
    // Both conditions are needed: the stage must be next in this climb and also have been passed
    // in an earlier one. With next 2 and highest 3, stage 2 sweeps, while 3 has to wait and 4 is
    // refused.
    if (s->id != r.nextStage || s->id > r.highest)
        return Reply::refuse(err_code::ERR_TOWER_STAGE_NOT_PASSED, "only a stage passed before sweeps");
    advance(r);
    mt::PBMsgTowerSDStageRes res;
    fillSelf(r, *res.mutable_self_info());
    addDrop(*res.mutable_battle_drop()->mutable_drop_list(), m_settings.dropItem, 1);
    return Reply{{TestServer::frame(mt::ID_S2C_TOWER_SD_STAGE_RES, res)}};
}

// Sweeps what is left of one chapter, from the next stage to its last. All checks come before the
// loop, so a chapter is swept to its end or not at all.
Reply TowerWorld::onSweepChapter(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mt::PBMsgTowerSDChapterReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a chapter body");
    std::lock_guard lock(m_mutex);
    Run& r = runOf(session.player);
    const std::int32_t chapter = request->chapter_id();
    const std::int32_t last = lastStageOf(chapter);
    if (last == 0) return Reply::refuse(err_code::ERR_TOWER_UNKNOWN_CHAPTER_ID, "no such chapter");
    const TowerStage* next = stage(r.nextStage);
    // Only the chapter being climbed has stages left to sweep; one behind has none left.
    if (!next || next->chapter > chapter)
        return Reply::refuse(err_code::ERR_TOWER_SD_CHAPTER_NO_STAGE, "nothing left to sweep");
    // A chapter further ahead is refused, and so is one passed only in part: with its last stage
    // at 5 and highest 3, the stages up to 3 can still be swept singly but not through this
    // request.
    if (next->chapter < chapter || last > r.highest)
        return Reply::refuse(err_code::ERR_TOWER_STAGE_NOT_PASSED,
                             "the chapter was not passed in an earlier run");
    mt::PBMsgTowerSDChapterRes res;
    std::vector<BagItem> changed;
    // Each round ends in advance, which moves to the following id or to 0, so the loop stops at
    // the next chapter or at the end of the tower. Testing for 0 first keeps stage() from
    // returning null here.
    while (r.nextStage != 0 && stage(r.nextStage)->chapter == chapter) {
        const TowerStage* swept = stage(r.nextStage);
        // A box stage gives its first opening's yield; a battle stage its battle's.
        const std::int32_t count = swept->box ? 2 : 1;
        // Counts the sweep as the first opening, so a later one costs gold; a count that is
        // already higher is kept.
        if (swept->box) r.boxOpened[swept->id] = std::max(r.boxOpened[swept->id], 1);
        addDrop(*res.add_battle_drop()->mutable_drop_list(), m_settings.dropItem, count);
        if (std::optional<BagItem> grid = session.player.addItem(m_settings.dropItem, count))
            changed.push_back(*grid);
        advance(r);
    }
    fillSelf(r, *res.mutable_self_info());
    Reply reply{{TestServer::frame(mt::ID_S2C_TOWER_SD_CHAPTER_RES, res)}};
    // Put in front so that the bag change arrives before the sweep's answer. Without a changed
    // grid no notice is sent.
    if (!changed.empty()) reply.frames.insert(reply.frames.begin(), GameWorld::bagNotice({changed.back()}, {}));
    return reply;
}

// Buys and wins one attack on a vein. The checks run from the vein to the guard, the holder and
// the attempts, and payment comes last, so no refusal costs gold or an attempt.
Reply TowerWorld::onOccupy(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mt::PBMsgTowerOccupyReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a vein body");
    std::lock_guard lock(m_mutex);
    Run& r = runOf(session.player);
    auto holder = m_holders.find(request->vein_id());
    if (holder == m_holders.end()) return Reply::refuse(err_code::ERR_TOWER_UNKNOWN_VEIN_ID, "no such vein");
    if (r.highest < m_settings.veinGuardStage)
        return Reply::refuse(err_code::ERR_TOWER_CANNOT_OCCUPY_VEIN_BEFORE_STAGE_PASSED, "the guard stands");
    if (holder->second == session.player.roleId)
        return Reply::refuse(err_code::ERR_TOWER_ALREADY_OCCUPY, "the vein is the player's");
    if (r.occupyTimes >= m_settings.maxOccupyTimes)
        return Reply::refuse(err_code::ERR_TOWER_MAX_OCCUPY_TIMES, "no attempts left");
    // spend gives 0 on success; any other value is the error code and is passed on as it is.
    if (const std::int32_t code = session.player.spend(module_props::NUMERICAL_GOLD, m_settings.occupyPrice))
        return Reply::refuse(code, "not enough gold for the attack");
    ++r.occupyTimes;
    // The holder as the vein showed her before the fight, the defender of the report.
    mt::PBCVein before;
    // Has to run before the holder changes, or the report would show the attacker as her own
    // defender.
    fillVein(session.player, r, request->vein_id(), before);
    // The fight is computed here: the player's team takes the vein.
    const std::string loser = m_holderAccount[request->vein_id()];
    // Writes through the iterator into m_holders. The former account was copied just above, since
    // the next line overwrites it.
    holder->second = session.player.roleId;
    m_holderAccount[request->vein_id()] = session.player.account;
    mt::PBMsgTowerOccupyRes res;
    fillSelf(r, *res.mutable_self_info());
    res.mutable_self_info()->set_vein_id(request->vein_id());
    mt::PBCVeinInfo* info = res.mutable_vein_info();
    // The second filling comes after the change, so this card shows the new holder, while the copy
    // made before still shows the old one.
    fillVein(session.player, r, request->vein_id(), *info->mutable_vein());
    info->set_occupy_times(r.occupyTimes);
    info->set_max_occupy_times(m_settings.maxOccupyTimes);
    module_fight::PBFightEndReport* report = res.mutable_report();
    const module_fight::PBFightReport fought = sampleFightReport(true);
    *report->mutable_src() = fought.square().src(0);
    *report->mutable_dec() = fought.square().dec(0);
    // The sample report supplies the two sides' fighters; the ids are replaced by those of the
    // attacker and the former holder, so the report fits this vein.
    report->set_src_id(session.player.roleId);
    report->set_dec_id(before.role_display().role_id());
    report->set_fight_result(1);
    // Both sides as the result screen shows them: portraits and the cards each side fielded.
    fillDisplay(session.player, report->mutable_role_display1());
    *report->mutable_role_display2() = before.role_display();
    report->mutable_src_client()->set_name(session.player.roleName);
    report->mutable_dec_client()->set_name(before.role_display().role_name());
    for (const module_fight::PBHeroReport& hero : fought.square().src(0).herolist())
        *report->mutable_src_client()->add_herolist() = hero.heroclient();
    for (const module_fight::PBHeroReport& hero : fought.square().dec(0).herolist())
        *report->mutable_dec_client()->add_herolist() = hero.heroclient();
    // The reduced gold goes out ahead of the answer.
    Reply reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_GOLD}),
                 TestServer::frame(mt::ID_S2C_TOWER_OCCUPY_RES, res)}};
    // Only a player who lost the vein is told: the keeper has no account, so the name is empty.
    // The notice carries the card with the new holder and is sent while the mutex is still held.
    if (!loser.empty() && loser != session.player.account) {
        mt::PBMsgTowerLoseVeinNotify lost;
        *lost.mutable_vein() = info->vein();
        m_world.notify(loser, TestServer::frame(mt::ID_S2C_TOWER_LOSE_VEIN_NOTIFY, lost));
    }
    return reply;
}

Reply TowerWorld::onVeinDetail(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mt::PBMsgTowerVeinInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a vein body");
    std::lock_guard lock(m_mutex);
    const Run& r = runOf(session.player);
    // Needed before fillVein, whose at() would throw on an unknown vein id.
    if (!m_holders.count(request->vein_id()))
        return Reply::refuse(err_code::ERR_TOWER_UNKNOWN_VEIN_ID, "no such vein");
    mt::PBMsgTowerVeinInfoRes res;
    mt::PBCVeinInfo* info = res.mutable_vein_info();
    fillVein(session.player, r, request->vein_id(), *info->mutable_vein());
    addDrop(*info->mutable_drop_list(), m_settings.dropItem, 5);
    info->set_occupy_times(r.occupyTimes);
    info->set_max_occupy_times(m_settings.maxOccupyTimes);
    // The price of one attack.
    auto* price = info->mutable_consume()->add_props_list();
    price->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    price->set_props_id(module_props::NUMERICAL_GOLD);
    price->set_props_info_id(module_props::NUMERICAL_GOLD);
    price->set_props_num(m_settings.occupyPrice);
    return Reply{{TestServer::frame(mt::ID_S2C_TOWER_VEIN_INFO_RES, res)}};
}

// Reads nothing but the settings, so it needs neither a run nor the lock, and the same stage gives
// the same answer to every account.
Reply TowerWorld::onFirstPass(Session&, const ClientFrame& frame) {
    auto request = frame.as<mt::PBMsgTowerFirstPassBoxInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a stage body");
    if (!stage(request->stage_id()))
        return Reply::refuse(err_code::ERR_TOWER_UNKNOWN_STAGE_ID, "no such stage");
    mt::PBMsgTowerFirstPassBoxInfoRes res;
    res.set_stage_id(request->stage_id());
    addDrop(*res.mutable_drop_list(), m_settings.dropItem, 3);
    return Reply{{TestServer::frame(mt::ID_S2C_TOWER_FIRST_PASS_BOX_INFO_RES, res)}};
}

// Gives the account a past climb and a vein held by another player, so sweeping and attacking can
// be tried at once. It replaces any run the account had.
void addTowerSample(GameWorld& world, const std::string& account) {
    // Null if the world has no such module or it is of another type; the sample is then left out
    // without an error.
    auto* tower = dynamic_cast<TowerWorld*>(world.module("tower"));
    if (!tower) return;
    constexpr std::int32_t kHolderRole = 90101;
    // The holder's account is added once, so calling this for several accounts reuses it. It must
    // exist for the vein's card to show her own name and level.
    if (!world.account("qing")) {
        PlayerState qing = sampleAccount("qing", "Lady Qing", kHolderRole);
        qing.level = 30;
        world.addAccount(std::move(qing));
    }
    TowerWorld::Run climbed;
    climbed.highest = 3;
    climbed.occupyTimes = 1;
    tower->setRun(account, climbed);
    // Overrides the keeper on chapter 1. The account name given here is what later lets the loss
    // notice reach her.
    tower->setHolder(1, "qing", kHolderRole);
}

}  // namespace testserver
