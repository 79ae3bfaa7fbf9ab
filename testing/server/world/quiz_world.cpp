/*
 * Keeps one progress record per account and walks it through the configured questions by two
 * request handlers. The current-question handler reports where the account stands without moving
 * it; the commit handler judges a choice, stores it and steps the record on, so the two are meant
 * to alternate until the index passes the last question. Both handlers and the reader of past
 * choices take the same mutex, which guards the progress map; the settings are not changed after
 * construction.
 */
#include "testing/server/world/quiz_world.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_arts_exam.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace mq = module_arts_exam;

// The handlers capture this, so the quiz world has to live as long as the game world may call
// them.
QuizWorld::QuizWorld(GameWorld& world, QuizWorldSettings settings) : m_settings(std::move(settings)) {
    // Both quiz requests wait for the quiz's opening level.
    world.handle(mq::ID_ARTS_EXAM_CUR_QUEST_REQ,
                 openFromLevel(kQuizOpenLevel, err_code::ERR_ARTS_EXAM_LEVEL_NOT_REACH,
                               [this](Session& s, const ClientFrame& f) { return onCurrent(s, f); }));
    world.handle(mq::ID_ARTS_EXAM_OPTION_COMMIT_REQ,
                 openFromLevel(kQuizOpenLevel, err_code::ERR_ARTS_EXAM_LEVEL_NOT_REACH,
                               [this](Session& s, const ClientFrame& f) { return onCommit(s, f); }));
}

Reply QuizWorld::onCurrent(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    // The first request of an account creates its record here, at question index 0 with nothing
    // earned.
    Progress& p = m_progress[session.player.account];
    mq::PBMsgCurQuestRes res;
    mq::PBCurExamInfo* exam = res.mutable_cur_exam_info();
    const auto total = static_cast<std::int32_t>(m_settings.questions.size());
    exam->set_total_quest_num(total);
    mq::PBPlayerExamInfo* player = res.mutable_player_exam_info();
    player->set_total_commit_num(static_cast<std::int32_t>(p.choices.size()));
    player->set_total_right_num(p.right);
    player->set_cur_right_exp(static_cast<std::uint32_t>(p.exp));
    player->set_total_get_exp(static_cast<std::uint32_t>(p.exp));
    player->set_total_get_score(p.right * 10);
    player->set_total_get_item(p.right);
    // Past the last question there is no question to index, so the summary goes out with the
    // totals and without question, times or index. This also covers an empty question list.
    if (p.index >= m_settings.questions.size()) {
        exam->set_cur_stage(5);  // over, with the awards
        return Reply{{TestServer::frame(mq::ID_ARTS_EXAM_CUR_QUEST_RES, res)}};
    }
    const QuizQuestion& q = m_settings.questions[p.index];
    exam->set_cur_stage(2);
    std::int32_t sum = 0;
    for (std::int32_t t : m_settings.stageTime) {
        exam->add_stage_time(t);
        sum += t;
    }
    // The remaining time is the whole of the stages, not a running clock: 3 + 5 + 5 = 13 with the
    // default settings, however late the request comes.
    exam->set_remain_time(sum);
    // The index is kept from 0 and sent from 1.
    exam->set_cur_quest_index(static_cast<std::int32_t>(p.index) + 1);
    mq::PBCurQuestInfo* quest = res.mutable_cur_quest_info();
    quest->set_quest_id(q.id);
    quest->set_title_content(q.title);
    for (const std::string& option : q.options) quest->add_option_content(option);
    return Reply{{TestServer::frame(mq::ID_ARTS_EXAM_CUR_QUEST_RES, res)}};
}

Reply QuizWorld::onCommit(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mq::PBMsgOptionCommitReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a choice body");
    std::lock_guard lock(m_mutex);
    Progress& p = m_progress[session.player.account];
    if (p.index >= m_settings.questions.size())
        return Reply::refuse(err_code::ERR_ARTS_EXAM_INVALID_COMMIT_TIME, "the quiz is over");
    const QuizQuestion& q = m_settings.questions[p.index];
    // A repeated commit ends here too: once 301 is answered the index points at 302, so a second
    // choice for 301 no longer matches.
    if (request->cur_quest_id() != q.id)
        return Reply::refuse(err_code::ERR_ARTS_EXAM_INVALID_COMMIT_QUEST, "not the current question");
    const std::int32_t option = request->commit_option();
    // Options count from 1 as the right one does; with three options, 0 and 4 are both refused.
    // The checks up to here leave index, totals and choices as they were.
    if (option < 1 || option > static_cast<std::int32_t>(q.options.size()))
        return Reply::refuse(err_code::ERR_ARTS_EXAM_INVALID_OPTION, "no such option");
    p.choices.push_back(option);
    const bool right = option == q.right;
    if (right) {
        ++p.right;
        p.exp += m_settings.expPerRight;
    }
    mq::PBMsgOptionCommitRes res;
    res.set_cur_quest_id(q.id);
    res.set_commit_option(option);
    res.set_cur_right_exp(static_cast<std::uint32_t>(p.exp));
    mq::PBMsgOptionsVoteNotify votes;
    votes.set_quest_id(q.id);
    // One vote for every option and a second for the chosen one: choosing 2 of three gives 1, 2,
    // 1.
    for (std::size_t i = 0; i < q.options.size(); ++i)
        votes.add_option_vote(static_cast<std::int32_t>(i) + 1 == option ? 2 : 1);
    mq::PBMsgAnswerAwardNotify answer;
    answer.set_quest_id(q.id);
    answer.set_answer_result(right ? 1 : 0);
    answer.set_right_option(q.right);
    if (right) {
        auto* props = answer.mutable_drop_list()->add_props_list();
        props->set_props_id(m_settings.awardItem);
        props->set_props_info_id(m_settings.awardItem);
        props->set_props_type(module_props::DROP_TYPE_PROPS);
        props->set_props_num(1);
    }
    // The step on happens for right and wrong answers alike, so a question can be answered once.
    ++p.index;
    return Reply{{TestServer::frame(mq::ID_ARTS_EXAM_OPTION_COMMIT_RES, res),
                  TestServer::frame(mq::ID_ARTS_EXAM_OPTIONS_VOTE_NOTIFY, votes),
                  TestServer::frame(mq::ID_ARTS_EXAM_ANSWER_AWARD_NOTIFY, answer)}};
}

// Looks the account up with find, so asking about one that never played adds no record, and
// returns a copy that stays valid after the lock is released.
std::vector<std::int32_t> QuizWorld::choices(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_progress.find(account);
    return it == m_progress.end() ? std::vector<std::int32_t>{} : it->second.choices;
}

}  // namespace testserver
