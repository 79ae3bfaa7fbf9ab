// The title world: the titles each account owns (with their kinds) and the one it wears. The
// list answers every title the world knows, owned or not; wearing a title the account does not
// own is refused with the title code of the error schema, and 0 takes the worn title off.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "testing/server/world/game_world.h"

namespace testserver {

class TitleWorld : public WorldModule {
public:
    explicit TitleWorld(GameWorld& world);
    std::string name() const override { return "titles"; }

    // A title the world knows, of kind `type`; `owner` (when not empty) owns it.
    void addTitle(std::int32_t id, std::int32_t type, const std::string& owner = {});
    std::int32_t worn(const std::string& account) const;

private:
    Reply onList(Session&, const ClientFrame&);
    Reply onChoose(Session&, const ClientFrame&);

    mutable std::mutex m_mutex;
    std::map<std::int32_t, std::int32_t> m_titles;                    // id -> kind
    std::map<std::string, std::map<std::int32_t, bool>> m_owned;      // account -> ids
    std::map<std::string, std::int32_t> m_worn;
};

}  // namespace testserver
