// The music-score cache: the poems the player holds with their paragraph levels, by poem id,
// and the readiness rule behind the home's dot. The role base fills it at login, the score
// replies change it, logout drops it. Also the three score requests and their replies.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "protocol/message_id.h"
#include "protocol/module_guqin.pb.h"

namespace net {
class PendingRequest;
}

namespace features::growth {

class QinpuData : public core::Singleton<QinpuData> {
public:
    bool IsUnlocked(int poemId) const { return m_Dict.count(poemId) != 0; }
    // The poems in poem id order.
    std::vector<module_guqin::PBPoem> Poems() const;
    // Replaces the poems: a repeated poem id is logged and the first kept; null clears them.
    void SetGuqinData(const module_guqin::PBGuqinData* data);
    // Stores one poem under its id, replacing or adding; null changes nothing.
    void ModifyPoemData(const module_guqin::PBPoem* poem);
    // Whether some locked poem's unlock item is in the bag (worn items counted).
    bool CanUnlockPoem() const;
    bool CanUnlockPoem(int id) const;
    // The poems on which an action is ready, each mapped to 1: a locked poem whose unlock item
    // is held, an open one with a paragraph that has a next level and its first material.
    std::map<int, int> GetPoemStatus() const;

    const std::map<int, module_guqin::PBPoem>& poems() const { return m_Dict; }
    const module_guqin::PBPoem* poem(int poemId) const;

    // The info and open replies open their screens only for a request this client sent.
    void markInfoAsked() { m_infoAsked = true; }
    bool takeInfoAsked() { return std::exchange(m_infoAsked, false); }
    void markOpenAsked(int poemId) { m_openAsked.insert(poemId); }
    bool takeOpenAsked(int poemId) { return m_openAsked.erase(poemId) != 0; }

private:
    friend class core::Singleton<QinpuData>;
    QinpuData() = default;
    std::map<int, module_guqin::PBPoem> m_Dict;
    bool m_infoAsked = false;
    std::set<int> m_openAsked;
};

class QinpuRequests {
public:
    static constexpr const char* kPanel = "panels/QinpuPanel";
    static constexpr const char* kContentPopup = "panels/QinpuContentPopup";
    // The entry of the home's music button and the item screens: a toast below the level of
    // "QINPU_OPEN", else the information request, whose reply opens the score panel.
    static void ShowQinpuPanel();
    // 15665: the scores' information, whose reply opens the score panel.
    static bool GuqinInfoReq();
    // 15667 and 15670, each through the caller's guard.
    static bool GuqinUpgradeReq(int poemId, int paragraphId, net::PendingRequest& guard);
    static bool GuqinOpenPoemReq(int poemId, net::PendingRequest& guard);
};

class QinpuReceive {
public:
    // 15666: the cache, then the score panel when this client asked.
    static void OnGuqinInfoRes(protocol::MessageId, std::shared_ptr<module_guqin::PBMsgGuqinInfoRes> res);
    // 15668: the poem, then QINPU_UPGRADE_RES {"res"}.
    static void OnGuqinUpgradeRes(protocol::MessageId, std::shared_ptr<module_guqin::PBMsgGuqinUpgradeRes> res);
    // 15669: the poem opened elsewhere goes into the cache.
    static void OnGuqinOpenNotify(protocol::MessageId, std::shared_ptr<module_guqin::PBMsgOpenNotify> res);
    // 15671: the poem, QINPU_UNLOCK_RES {"res"}, then the poem played when this client asked.
    static void OnGuqinOpenPoemRes(protocol::MessageId, std::shared_ptr<module_guqin::PBMsgGuqinOpenPoemRes> res);
};

// The role base hands its music scores to the cache, and logout drops it; the item screens'
// music entry is registered.
void installQinpuData();

}  // namespace features::growth
