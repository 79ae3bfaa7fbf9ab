/*
 * Keeps the poems the player holds, works out which can be opened or raised, and exchanges the
 * score messages with the server. Each reply writes the cache first and only then sends a message
 * or opens a screen, because listeners read the poems back from the cache. Info and open requests
 * leave a mark in the cache, and the reply takes that mark to decide whether a screen opens. The
 * readiness checks join three sources: the table rows, the cached poems and the item counts in the
 * bag.
 */
#include "features/growth/qinpu_data.h"

#include <string>

#include "app/app_state.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/growth/qinqu_config.h"
#include "features/growth/qinqu_node_config.h"
#include "features/items/item_navigation.h"
#include "features/items/pack_data.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "net/send_request.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::growth {

namespace {

// Item id 0 counts as none held, so a row with no unlock item never passes a test for at least
// one.
int held(int itemId) {
    return itemId == 0 ? 0 : items::PackData::Instance().GetPropNumById(itemId, true);
}

}  // namespace

// --- tables ---

QinquConfig::QinquConfig()
    : TableLoader(config::ConfigFile::qinqu_config, config::TableRead::WholeAtCreation) {
    mList = getAllRecords();
    if (mList.empty()) {
        engine::Log::error("Curren qinqu config is error.");
        return;
    }
    // With a repeated id, mDict keeps the first row while mList still holds both, so code that
    // walks the list has to deal with duplicates itself.
    for (const auto& row : mList) mDict.emplace(row->qinquid(), row);
}

std::shared_ptr<const db_configs::DBQinqu> QinquConfig::GetQinquItem(int qinquId) const {
    auto it = mDict.find(qinquId);
    if (it == mDict.end()) {
        engine::Log::error("Cannot find the qinqu : " + std::to_string(qinquId));
        return nullptr;
    }
    return it->second;
}

// Rows are loaded one at a time and kept under the id and level they carry. A missing row is not
// cached, so asking for it again goes back to getRecord. Repeated calls for a cached level return
// the same pointer, which lets callers compare nodes by pointer.
std::shared_ptr<const db_configs::DBQinquNode> QinquNodeConfig::GetQinquNode(int id, int level) {
    const auto key = std::make_pair(id, level);
    if (auto it = mConfigs.find(key); it != mConfigs.end()) return it->second;
    auto row = getRecord(id, level);
    if (row) mConfigs.emplace(std::make_pair(row->qinqunodeid(), row->level()), row);
    return row;
}

// --- the cache ---

std::vector<module_guqin::PBPoem> QinpuData::Poems() const {
    std::vector<module_guqin::PBPoem> list;
    for (const auto& [id, poem] : m_Dict) list.push_back(poem);
    return list;
}

void QinpuData::SetGuqinData(const module_guqin::PBGuqinData* data) {
    m_Dict.clear();
    if (!data) return;
    for (const module_guqin::PBPoem& poem : data->poems()) {
        if (!m_Dict.emplace(poem.poem_id(), poem).second) {
            engine::Log::error("From server data has the same key : " + std::to_string(poem.poem_id()));
        }
    }
}

void QinpuData::ModifyPoemData(const module_guqin::PBPoem* poem) {
    if (!poem) return;
    m_Dict[poem->poem_id()] = *poem;
}

// The pointer leads into the map. It stays valid while the entry exists, but SetGuqinData clears
// the map and logout drops the whole cache, so don't keep it beyond the current use.
const module_guqin::PBPoem* QinpuData::poem(int poemId) const {
    auto it = m_Dict.find(poemId);
    return it == m_Dict.end() ? nullptr : &it->second;
}

bool QinpuData::CanUnlockPoem() const {
    auto scores = config::ProtoManager::Instance().getProto<QinquConfig>();
    if (!scores) return false;
    for (const auto& row : scores->GetAllQinqu())
        if (!IsUnlocked(row->qinquid()) && held(row->unlockitemid()) >= 1) return true;
    return false;
}

// An id with no table row is logged by GetQinquItem and answers false, as does a poem that is
// already open.
bool QinpuData::CanUnlockPoem(int id) const {
    auto scores = config::ProtoManager::Instance().getProto<QinquConfig>();
    auto row = scores ? scores->GetQinquItem(id) : nullptr;
    if (!row || IsUnlocked(id)) return false;
    return held(row->unlockitemid()) >= 1;
}

// A locked poem needs one unlock item. For an open poem, one paragraph is enough: if its current
// level needs 5 of matid1 and has a next level, holding 5 makes the poem ready and holding 4 does
// not. Only this material is compared, not the node's silver cost. A poem that is not ready has no
// entry, so callers test for presence.
std::map<int, int> QinpuData::GetPoemStatus() const {
    std::map<int, int> ready;
    auto scores = config::ProtoManager::Instance().getProto<QinquConfig>();
    auto nodes = config::ProtoManager::Instance().getProto<QinquNodeConfig>();
    if (!scores) return ready;
    for (const auto& row : scores->GetAllQinqu()) {
        const int id = row->qinquid();
        const module_guqin::PBPoem* open = poem(id);
        if (!open) {
            if (held(row->unlockitemid()) >= 1) ready.emplace(id, 1);
            continue;
        }
        for (const module_guqin::PBParagraph& p : open->paragraphs()) {
            auto node = nodes ? nodes->GetQinquNode(p.paragraph_id(), p.paragraph_level()) : nullptr;
            if (node && node->nextlevelexist() > 0 && held(node->matid1()) >= node->matnum1()) {
                ready.emplace(id, 1);
                break;
            }
        }
    }
    return ready;
}

// --- requests ---

void QinpuRequests::ShowQinpuPanel() {
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    const int open = unlocks ? unlocks->GetModuleUnlockLevel("QINPU_OPEN")
                             : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    if (app::PlayerData::Instance().level < open) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("Qinpu_Require_Desc", {std::to_string(open)}), 1.0), 0);
        return;
    }
    GuqinInfoReq();
}

bool QinpuRequests::GuqinInfoReq() {
    // The mark is set before sending, so the reply handler finds it however soon the reply
    // arrives.
    QinpuData::Instance().markInfoAsked();
    net::sendRequest(module_guqin::ID_C2S_GUQIN_INFO_REQ, module_guqin::PBMsgGuqinInfoReq());
    return true;
}

bool QinpuRequests::GuqinUpgradeReq(int poemId, int paragraphId, net::PendingRequest& guard) {
    // The lambda captures the parameters by reference, so it has to run before send returns and
    // must not be stored for later.
    return guard.send([&] {
        module_guqin::PBMsgGuqinUpgradeReq request;
        request.set_poem_id(poemId);
        request.set_paragraph_id(paragraphId);
        net::sendRequest(module_guqin::ID_C2S_GUQIN_UPGRADE_REQ, request);
    });
}

bool QinpuRequests::GuqinOpenPoemReq(int poemId, net::PendingRequest& guard) {
    return guard.send([&] {
        // Marking happens inside the guarded call, so a request the guard does not run leaves no
        // mark behind that could open the popup later.
        QinpuData::Instance().markOpenAsked(poemId);
        module_guqin::PBMsgGuqinOpenPoemReq request;
        request.set_poem_id(poemId);
        net::sendRequest(module_guqin::ID_C2S_GUQIN_OPEN_POEM_REQ, request);
    });
}

// --- replies ---

void QinpuReceive::OnGuqinInfoRes(protocol::MessageId, std::shared_ptr<module_guqin::PBMsgGuqinInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    QinpuData& data = QinpuData::Instance();
    // A reply without the info block passes null, which empties the cache.
    data.SetGuqinData(res->has_guqin_info() ? &res->guqin_info() : nullptr);
    // Taking the mark also resets it. After two requests in a row, the first reply opens the panel
    // and the second only updates the cache.
    if (!data.takeInfoAsked()) {
        engine::Log::info("music score information nobody asked for: cache updated, no screen opened");
        return;
    }
    ui::PanelManager::Instance().ChangePanel(QinpuRequests::kPanel);
}

void QinpuReceive::OnGuqinUpgradeRes(protocol::MessageId, std::shared_ptr<module_guqin::PBMsgGuqinUpgradeRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The cache must be written before the message goes out, since the panel reloads its poems
    // from it when the message arrives.
    QinpuData::Instance().ModifyPoemData(res->has_poem() ? &res->poem() : nullptr);
    core::BundlePtr bundle = core::Bundle::create();
    // The explicit const pointer type is the one the panel names when it reads "res" back; change
    // both together.
    bundle->setValue("res", std::shared_ptr<const module_guqin::PBMsgGuqinUpgradeRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::QINPU_UPGRADE_RES, bundle);
}

void QinpuReceive::OnGuqinOpenNotify(protocol::MessageId, std::shared_ptr<module_guqin::PBMsgOpenNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // No message follows, so the change shows when a reader next asks the cache.
    QinpuData::Instance().ModifyPoemData(res->has_poem() ? &res->poem() : nullptr);
}

void QinpuReceive::OnGuqinOpenPoemRes(protocol::MessageId, std::shared_ptr<module_guqin::PBMsgGuqinOpenPoemRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    QinpuData& data = QinpuData::Instance();
    data.ModifyPoemData(res->has_poem() ? &res->poem() : nullptr);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const module_guqin::PBMsgGuqinOpenPoemRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::QINPU_UNLOCK_RES, bundle);
    // The unlock message goes out for each reply that passes the null check, but the content popup
    // needs both a poem in the reply and a mark for that same poem id. The mark is removed here,
    // so it opens one popup at most.
    if (!res->has_poem() || !data.takeOpenAsked(res->poem().poem_id())) return;
    core::BundlePtr open = core::Bundle::create();
    open->setValue("qinquId", res->poem().poem_id());
    ui::PanelManager::Instance().ShowPopup(QinpuRequests::kContentPopup, open);
}

void installQinpuData() {
    app::roleBaseServices().setGuqinData = [](const module_core::PBMsgRoleBaseInfoRes& res) {
        QinpuData::Instance().SetGuqinData(res.has_guqin_info() ? &res.guqin_info() : nullptr);
    };
    // Dropping the instance discards the request marks together with the poems, so neither carries
    // over to the next login.
    app::addLogoutHook("QinpuData", app::LogoutStage::Caches, [] { QinpuData::clearInstance(); });
    items::ItemEntries::set(items::entry::MusicScore,
                            [](core::BundlePtr) { QinpuRequests::ShowQinpuPanel(); });
}

}  // namespace features::growth
