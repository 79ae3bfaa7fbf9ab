// What the bag asks of the equipment and keepsake tables: the wear slot of an equipment item and
// the keepsake definition of a keepsake.
#pragma once

namespace features::equipment {

void installEquipmentItemServices();

}  // namespace features::equipment
