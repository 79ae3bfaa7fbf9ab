/*
 * Serves the poems a player opens and upgrades, and the daily salary that depends on the player's
 * rank. Fixed tables give the keys, paragraphs and upgrade costs, while the results live in the
 * session's player, so the handlers share no state of their own. A poem must be opened before its
 * paragraphs can be upgraded. Changes follow the checks, and the replies put the bag or purse
 * notices ahead of the answer. Rank and salary state are sent at login and again after the salary
 * is paid.
 */
#include "testing/server/world/score_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_government.pb.h"
#include "protocol/module_guqin.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_task.pb.h"

namespace testserver {

namespace mg = module_guqin;
namespace mp = module_props;

namespace {

const ScorePoem* poemOf(std::int32_t id) {
    for (const ScorePoem& p : scorePoems())
        if (p.id == id) return &p;
    return nullptr;
}

// A paragraph has one row for each level, so both numbers are needed to find the cost of the next
// step.
const ScoreParagraph* paragraphOf(std::int32_t id, std::int32_t level) {
    for (const ScoreParagraph& p : scoreParagraphs())
        if (p.id == id && p.level == level) return &p;
    return nullptr;
}

}  // namespace

const std::vector<ScorePoem>& scorePoems() {
    // Poem 1 is opened with item 40002 and holds the single paragraph 1.
    static const std::vector<ScorePoem> poems = {{1, 40002, {1}}};
    return poems;
}

const std::vector<ScoreParagraph>& scoreParagraphs() {
    // Paragraph 1 can go from level 1 to 2; the second row has no next level and so ends the
    // climb.
    static const std::vector<ScoreParagraph> rows = {{1, 1, 40001, 1, 100, true}, {1, 2, 0, 0, 0, false}};
    return rows;
}

std::int32_t salaryOf(std::int32_t rank) { return rank * 100; }

// A rank not set yet counts as 1, so pay and notices need no special case for a new player.
std::int32_t rankOf(const PlayerState& player) { return player.governmentRank > 0 ? player.governmentRank : 1; }

// Returns true only when the rank rose, and writes the field only then. Glamour of 99 leaves a
// player at rank 1, 100 lifts them to rank 2.
bool promoteByGlamour(PlayerState& player) {
    // The glamour each rank requires, as the shipped rank table has it.
    static const std::vector<std::pair<std::int32_t, std::int64_t>> ranks = {{1, 0}, {2, 100}};
    const std::int64_t glamour = player.value(mp::NUMERICAL_ATTRACTIVE);
    std::int32_t reached = rankOf(player);
    for (const auto& [rank, need] : ranks)
        if (glamour >= need) reached = std::max(reached, rank);
    if (reached == rankOf(player)) return false;
    player.governmentRank = reached;
    return true;
}

// Login and salary payment both build the record here, so the client gets the same form from
// either.
module_government::PBGovernmentClassSalary salaryRecord(const PlayerState& player) {
    module_government::PBGovernmentClassSalary salary;
    salary.mutable_government_class()->set_lvl(rankOf(player));
    salary.set_is_get(player.salaryTaken ? 1 : 0);
    return salary;
}

ScoreWorld::ScoreWorld(GameWorld& world) {
    // Every login hears its rank and whether today's salary is taken, as the task notice brings
    // them, so accounts added after the world hold them too.
    world.addLoginNotices([](const PlayerState& player) {
        module_task::PBMsgTaskInfoNotify notice;
        *notice.mutable_government_salary() = salaryRecord(player);
        return std::vector<std::string>{TestServer::frame(module_task::ID_TASK_INFO_NOTIFY, notice)};
    });
    world.handle(mg::ID_C2S_GUQIN_INFO_REQ, &ScoreWorld::onInfo);
    world.handle(mg::ID_C2S_GUQIN_UPGRADE_REQ, &ScoreWorld::onUpgrade);
    world.handle(mg::ID_C2S_GUQIN_OPEN_POEM_REQ, &ScoreWorld::onOpen);
    world.handle(module_government::ID_MODULE_GOVERNMENT_CLASS_SALARY_GET_REQ, &ScoreWorld::onSalary);
}

Reply ScoreWorld::onInfo(Session& session, const ClientFrame&) {
    mg::PBMsgGuqinInfoRes reply;
    mg::PBGuqinData* data = reply.mutable_guqin_info();
    // Lists the opened poems alone, as copies of the stored records; a player without any gets an
    // empty list.
    for (const auto& [id, poem] : session.player.poems) *data->add_poems() = poem;
    return Reply{{TestServer::frame(mg::ID_S2C_GUQIN_INFO_RES, reply)}};
}

Reply ScoreWorld::onOpen(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mg::PBMsgGuqinOpenPoemReq>();
    if (!request) return Reply::refuse(err_code::ERR_GUQIN_PB_NULL, "not a poem opening body");
    PlayerState& player = session.player;
    const ScorePoem* poem = poemOf(request->poem_id());
    if (!poem) return Reply::refuse(err_code::ERR_GUQIN_POEM_NOT_FOUND, "no poem " + std::to_string(request->poem_id()));
    // Checked before the key is taken, so opening a poem twice costs no second key.
    if (player.poems.count(poem->id)) return Reply::refuse(err_code::ERR_GUQIN_DUP_OPEN, "the poem is open already");
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // The last check is also the first change: it takes the key and fills the two lists for the
    // bag notice.
    if (!player.takeItems(poem->keyItem, 1, changed, removed))
        return Reply::refuse(err_code::ERR_GUQIN_JIHUO_NOT_ENOUGH, "no key item " + std::to_string(poem->keyItem));
    // The reference leads to the record stored with the player, so the paragraphs added below are
    // kept. The notice and the answer copy it once it is complete.
    mg::PBPoem& open = player.poems[poem->id];
    open.set_poem_id(poem->id);
    for (std::int32_t id : poem->paragraphs) {
        mg::PBParagraph* p = open.add_paragraphs();
        p->set_paragraph_id(id);
        p->set_paragraph_level(1);
    }
    // An opened poem is announced to the role besides the answer to the opening.
    mg::PBMsgOpenNotify notice;
    *notice.mutable_poem() = open;
    mg::PBMsgGuqinOpenPoemRes reply;
    *reply.mutable_poem() = open;
    return Reply{{GameWorld::bagNotice(changed, removed), TestServer::frame(mg::ID_S2C_GUQIN_POEM_OPENED_NOTIFY, notice),
                  TestServer::frame(mg::ID_S2C_GUQIN_OPEN_POEM_RES, reply)}};
}

Reply ScoreWorld::onUpgrade(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mg::PBMsgGuqinUpgradeReq>();
    if (!request) return Reply::refuse(err_code::ERR_GUQIN_PB_NULL, "not a paragraph upgrade body");
    PlayerState& player = session.player;
    auto poem = player.poems.find(request->poem_id());
    if (poem == player.poems.end())
        return Reply::refuse(err_code::ERR_GUQIN_NOT_OPENED, "poem " + std::to_string(request->poem_id()) + " is not open");
    // Points into the stored poem, so raising the level through it changes the player's record.
    mg::PBParagraph* held = nullptr;
    for (mg::PBParagraph& p : *poem->second.mutable_paragraphs())
        if (p.paragraph_id() == request->paragraph_id()) held = &p;
    // The row of the present level carries the cost of leaving it. An unknown paragraph and a
    // level without a row both end in a null row and get the same refusal.
    const ScoreParagraph* row = held ? paragraphOf(held->paragraph_id(), held->paragraph_level()) : nullptr;
    if (!row) return Reply::refuse(err_code::ERR_GUQIN_PARAGRAPH_NOT_FOUND, "no such paragraph");
    if (!row->hasNext) return Reply::refuse(err_code::ERR_GUQIN_LEVEL_MAX, "the paragraph is at its last level");
    // The material is counted before silver is spent and taken only afterwards, so a lack of
    // either leaves both untouched. That count is also why the result of the later taking is not
    // read.
    if (player.itemCount(row->material) < row->materialCount)
        return Reply::refuse(err_code::ERR_GUQIN_NOT_ENOUGH, "not enough material");
    if (const std::int32_t code = player.spend(mp::NUMERICAL_SILVER, row->silver)) return Reply::refuse(code, "not enough silver");
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    player.takeItems(row->material, row->materialCount, changed, removed);
    // From level 1 this gives 2, whose row has no next level, so a further request is refused. The
    // answer below copies the poem after the raise.
    held->set_paragraph_level(held->paragraph_level() + 1);
    mg::PBMsgGuqinUpgradeRes reply;
    *reply.mutable_poem() = poem->second;
    return Reply{{GameWorld::bagNotice(changed, removed), GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(mg::ID_S2C_GUQIN_UPGRADE_RES, reply)}};
}

Reply ScoreWorld::onSalary(Session& session, const ClientFrame&) {
    PlayerState& player = session.player;
    if (player.salaryTaken) return Reply::refuse(err_code::ERR_TASK_GOVERNMENT_GET, "the salary is taken today");
    // Set before the salary record is built below, so that the notice reports the salary as taken.
    // Nothing in this handler resets it.
    player.salaryTaken = true;
    // The rank at the time of asking sets the pay: 100 at rank 1, 200 at rank 2.
    const std::int32_t pay = salaryOf(rankOf(player));
    player.gain(mp::NUMERICAL_SILVER, pay);
    module_government::PBMsgGetGovermentClassSalaryRes reply;
    // The drop list tells the client what was paid; the silver itself was credited by the gain
    // above, from the same amount.
    mp::PBPropsInfo* paid = reply.mutable_goverment_salary_drop()->add_props_list();
    paid->set_props_type(mp::DROP_TYPE_NUMERICAL);
    paid->set_props_id(mp::NUMERICAL_SILVER);
    paid->set_props_info_id(mp::NUMERICAL_SILVER);
    paid->set_props_num(pay);
    // The task notice carries the salary record now taken, which the task list redraws.
    module_task::PBMsgTaskInfoNotify notice;
    *notice.mutable_government_salary() = salaryRecord(player);
    return Reply{{GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(module_government::ID_MODULE_GOVERNMENT_CLASS_SALARY_GET_RES, reply),
                  TestServer::frame(module_task::ID_TASK_INFO_NOTIFY, notice)}};
}

}  // namespace testserver
