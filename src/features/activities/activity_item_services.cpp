/*
 * Fills two slots of the shared ItemsServices with questions to the activity registry, asked
 * afresh on each call.
 */
#include "features/activities/activity_item_services.h"

#include "features/activities/active_data.h"
#include "features/items/items_services.h"
#include "protocol/module_core.pb.h"

namespace features::activities {

void installActivityItemServices() {
    items::ItemsServices& s = items::itemsServices();
    s.activityExists = [](int activityId) {
        return ActiveData::Instance().getActive(activityId) != nullptr;
    };
    s.activityOpen = [](int activityId) {
        const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(activityId);
        // An activity that is not listed counts as closed.
        return cell && cell->ActiveOpenData.open() != 0;
    };
}

}  // namespace features::activities
