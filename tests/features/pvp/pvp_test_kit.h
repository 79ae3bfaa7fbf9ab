// What several PvP tests share: the role id the road tests play, and where the popups and the
// plunder screens open in the UI root.
#pragma once

#include <cstdint>
#include <string>

namespace pvptest {

inline constexpr int32_t kRoleId = 777001;

inline const std::string kPopups = "UIRoot/PopupCanvas/";
inline const std::string kPlunderMain = "UIRoot/PopupCanvas/PlunderPopup(Clone)/";
inline const std::string kPlunderTargets = "UIRoot/PopupCanvas/PlunderTargetSelectPopup(Clone)/";
inline const std::string kPlunderResult = "UIRoot/PopupCanvas/PlunderResultPopup(Clone)/";
inline const std::string kPlunderCards = "UIRoot/PopupCanvas/PlunderTurnCardPopup(Clone)/";
inline const std::string kPlunderMulti = "UIRoot/PopupCanvas/PlunderMultiResultPopup(Clone)/";

}  // namespace pvptest
