// More of the gallery's samples, beside the ones of gallery.cpp: bundles and states for screens
// that draw nothing without them, and the data the screens around a part give it once it is
// made (a bar's text, a card's heroine, a page's rows). Each is what the game itself would give.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/bundle.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_props.pb.h"

namespace engine {
class GameObject;
}

namespace client::gallery_samples {

// The sample player's pieces, as gallery.cpp lays them (defined there).
module_props::PBPropsInfo sampleProps(int type, int id, int count, int infoId = 0);
// The display record of a player of the sample guild: 0 is the sample player.
module_define::PBRoleDisplay sampleRoleAt(int index);

// Bundles of screens that open with one, by template path.
const std::map<std::string, std::function<core::BundlePtr()>>& moreBundles();
// States laid in a feature's manager before a screen opens, by template path.
const std::map<std::string, std::function<void()>>& moreStates();
// What the screen around a part gives it once the part is made, by template path.
const std::map<std::string, std::function<void(engine::GameObject&)>>& partFills();

}  // namespace client::gallery_samples
