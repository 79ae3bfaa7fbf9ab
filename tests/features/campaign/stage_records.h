// A stage record as the server sends it: a normal stage with its id and status.
#pragma once

#include <cstdint>
#include <memory>

#include "features/campaign/player_fb_data.h"
#include "protocol/module_battle.pb.h"

namespace campaigntest {

inline features::campaign::StageInfoPtr stage(int32_t id, int32_t status) {
    auto s = std::make_shared<module_battle::PBStageInfo>();
    s->set_id(id);
    s->set_status(status);
    s->set_battle_type(1);
    return s;
}

}  // namespace campaigntest
