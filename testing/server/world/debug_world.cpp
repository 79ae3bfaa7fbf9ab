/*
 * Files each accepted console line under its account, and lets the server's side read the lines
 * back or bound how many are kept. One mutex covers both the records and the bound, and readers
 * get copies.
 */
#include "testing/server/world/debug_world.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"

namespace testserver {

DebugWorld::DebugWorld(GameWorld& world) {
    world.handle(module_core::ID_COMMON_DEBUG,
                 [this](Session& s, const ClientFrame& f) { return onCommand(s, f); });
}

Reply DebugWorld::onCommand(Session& session, const ClientFrame& frame) {
    auto request = frame.as<module_core::PBDebugCommandReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a debug command body");
    if (!session.player.debugCommands)
        return Reply::refuse(err_code::ERR_MODULE_CLOSED_IN_CFG, "debug commands are off for the account");
    std::lock_guard lock(m_mutex);
    RecordWindow<std::string>& record = m_commands[session.player.account];
    // The record may have just been created without a bound, so the current one is set before the
    // line goes in.
    record.keep(m_keptCommands);
    record.push(request->command());
    return Reply{};
}

std::vector<std::string> DebugWorld::commands(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    // Looking up with find keeps a question about an unknown account from creating a record.
    const auto it = m_commands.find(account);
    return it == m_commands.end() ? std::vector<std::string>{} : it->second.all();
}

std::size_t DebugWorld::commandCount(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_commands.find(account);
    return it == m_commands.end() ? 0 : it->second.total();
}

void DebugWorld::keepCommands(std::size_t count) {
    std::lock_guard lock(m_mutex);
    m_keptCommands = count;
    // Existing records are cut at once; later ones get the bound in onCommand.
    for (auto& [account, record] : m_commands) record.keep(count);
}

}  // namespace testserver
