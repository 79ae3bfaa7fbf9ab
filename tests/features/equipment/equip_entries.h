// An equipment entry as the server sends it: the pack index of the piece and the slot it is worn in.
#pragma once

#include "protocol/module_hero.pb.h"

namespace equiptest {

inline module_hero::PBHeroPropsPos entry(int index, int pos) {
    module_hero::PBHeroPropsPos e;
    e.set_props_index(index);
    e.set_props_pos(pos);
    return e;
}

}  // namespace equiptest
