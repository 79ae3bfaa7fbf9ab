/*
 * Answers gift codes from two directions over one shared state: phrase requests that arrive on a
 * game session, and HTTP GET requests for codes on the loopback server. The constructor registers
 * both handlers and then stores the service URL. Found phrases, taken codes and the record of
 * answers sit behind a single mutex, which both handlers and the query methods lock. The query
 * methods return copies, so a caller can go through a result while more requests come in.
 */
#include "testing/server/world/gift_code_world.h"

#include <algorithm>

#include "engine/log.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_invitecode.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/http/loopback_server.h"

namespace testserver {

GiftCodeWorld::GiftCodeWorld(GameWorld& world, GiftCodeWorldSettings settings)
    : m_settings(std::move(settings)) {
    world.handle(module_invitecode::ID_C2S_EASTER_EGG_REQ,
                 [this](Session& s, const ClientFrame& f) { return onEasterEgg(s, f); });
    // The HTTP handler holds its own copies of the settings and of the shared pointer, so it needs
    // nothing from this object. The phrase handler above captures this, so the module must live as
    // long as the world may call it.
    auto state = m_state;
    const GiftCodeWorldSettings service = m_settings;
    world.server().http().server().Get(
        kGiftCodePath, [state, service](const httplib::Request& req, httplib::Response& res) {
            const std::string user = req.get_param_value("userName");
            const std::string code = req.get_param_value("keyCode");
            int answer = service.answerUnknown;
            // One lock covers both the taking and the recording: two simultaneous requests by one
            // user cannot both be the first, and the record keeps the order of the decisions.
            std::lock_guard lock(state->mutex);
            if (service.codes.contains(code)) {
                // The insertion succeeds only for a new pair of user and code. With the default
                // settings a user's first request gets 3 and the repeat gets 1, while another user
                // still gets 3; a code outside the set keeps 2.
                answer = state->codesTaken.emplace(user, code).second ? service.answerTaken : service.answerUsed;
            }
            state->answers.push({code, answer});
            engine::Log::info("gift-code service: " + std::string(service.codes.contains(code) ? "a sample" : "an unknown") +
                              " code answered " + std::to_string(answer));
            res.set_content(std::to_string(answer), "text/plain");
        });
    m_url = world.server().http().url(kGiftCodePath);
}

Reply GiftCodeWorld::onEasterEgg(Session& session, const ClientFrame& frame) {
    auto req = frame.as<module_invitecode::PBMsgEasterEggReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an easter-egg body");
    auto phrase = m_settings.phrases.find(req->str_key());
    if (phrase == m_settings.phrases.end())
        return Reply::refuse(err_code::ERR_EASTER_EGG_WHATS_THIS, "no such phrase");
    PlayerState& player = session.player;
    std::lock_guard lock(m_state->mutex);
    // Creates an empty list for an account seen for the first time, even if the request is refused
    // further down; foundPhrases gives an empty list in either case.
    std::vector<std::string>& found = m_state->found[player.account];
    if (std::find(found.begin(), found.end(), phrase->first) != found.end())
        return Reply::refuse(err_code::ERR_EASTER_EGG_HAVE_DISCOVERED, "the phrase was found before");
    // Every item needs its own grid or a free one: all of them land in the bag, or none.
    std::int32_t newGrids = 0;
    for (const auto& [item, count] : phrase->second) newGrids += player.itemCount(item) > 0 ? 0 : 1;
    // Checked before the first addItem, so a refusal leaves both the bag and the found list as
    // they were.
    if (newGrids > player.bagLimit - static_cast<std::int32_t>(player.bag.size()))
        return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "the bag is full");
    module_invitecode::PBMsgEasterEggRes res;
    std::vector<BagItem> changed;
    for (const auto& [item, count] : phrase->second) {
        // The bag notice lists only the grids addItem returns, while the drop list names every
        // item of the phrase.
        if (std::optional<BagItem> grid = player.addItem(item, count)) changed.push_back(*grid);
        module_props::PBPropsInfo* gained = res.mutable_drop_list()->add_props_list();
        gained->set_props_type(module_props::DROP_TYPE_PROPS);
        gained->set_props_info_id(item);
        gained->set_props_num(count);
    }
    found.push_back(phrase->first);
    engine::Log::info("easter egg: '" + player.account + "' found a phrase, " +
                      std::to_string(phrase->second.size()) + " items to the bag");
    return Reply{{GameWorld::bagNotice(changed, {}), TestServer::frame(module_invitecode::ID_S2C_EASTER_EGG_RES, res)}};
}

std::vector<std::string> GiftCodeWorld::foundPhrases(const std::string& account) const {
    std::lock_guard lock(m_state->mutex);
    auto it = m_state->found.find(account);
    return it == m_state->found.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::pair<std::string, int>> GiftCodeWorld::serviceAnswers() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->answers.all();
}

std::vector<std::pair<std::string, int>> GiftCodeWorld::serviceAnswersFrom(std::size_t first, std::size_t* from) const {
    std::lock_guard lock(m_state->mutex);
    return m_state->answers.from(first, from);
}

std::size_t GiftCodeWorld::serviceAnswerCount() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->answers.total();
}

void GiftCodeWorld::keepServiceAnswers(std::size_t count) {
    std::lock_guard lock(m_state->mutex);
    m_state->answers.keep(count);
}

}  // namespace testserver
