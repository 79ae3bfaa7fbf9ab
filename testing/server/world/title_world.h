// The title world: the titles each account owns (with their kinds) and the one it wears. The
// list answers every title the world knows, owned or not; wearing a title the account does not
// own is refused with the title code of the error schema, and 0 takes the worn title off; the
// worn title goes out in the role's values (the numerical notice) before the answer to a choice
// and after the role base of each login. The
// role's visibility settings (VIP level and title shown to others) are kept here too: a change
// of a known type is answered with the new value, an unknown type or value is refused.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "testing/server/world/game_world.h"

namespace testserver {

class TitleWorld : public WorldModule {
public:
    explicit TitleWorld(GameWorld& world);
    std::string name() const override { return "titles"; }

    // A title the world knows, of kind `type`; `owner` (when not empty) owns it.
    void addTitle(std::int32_t id, std::int32_t type, const std::string& owner = {});
    std::int32_t worn(const std::string& account) const;
    // The account's visibility setting of `type` (1 VIP level, 2 title); 1 shows, the default.
    std::int32_t setting(const std::string& account, std::int32_t type) const;

private:
    Reply onList(Session&, const ClientFrame&);
    Reply onChoose(Session&, const ClientFrame&);
    Reply onSettings(Session&, const ClientFrame&);

    mutable std::mutex m_mutex;
    std::map<std::int32_t, std::int32_t> m_titles;                    // id -> kind
    std::map<std::string, std::map<std::int32_t, bool>> m_owned;      // account -> ids
    std::map<std::string, std::int32_t> m_worn;
    std::map<std::pair<std::string, std::int32_t>, std::int32_t> m_settings;
};

}  // namespace testserver
