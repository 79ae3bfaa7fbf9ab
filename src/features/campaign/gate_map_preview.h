// The award preview of a star chest or a stage box on the chapter map: the task award popup
// with the drop list, the talk text of the kind and whether it was taken already.
#pragma once

namespace module_drop {
class PBDropList;
}

namespace features::campaign {

enum class AwardPreview { StarChest, StageBox };

// Opens "panels/TaskActiveAwardPopup" with "award" (a PBTaskActiveAward holding the list),
// "talk" and, only when taken, "gotten" = true; nothing for an absent list.
void PreviewAward(const module_drop::PBDropList* drops, AwardPreview kind, bool gotten);

}  // namespace features::campaign
