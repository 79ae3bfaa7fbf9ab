/*
 * Packs a guide trigger into a fresh bundle and sends it on the message bus; a zero heroId adds no
 * key.
 */
#include "features/items/guide_triggers.h"

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"

namespace features::items {

void sendGuideTrigger(int trigger, int heroId) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("trigger", trigger);
    if (heroId != 0) bundle->setValue("heroId", heroId);
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, bundle);
}

}  // namespace features::items
