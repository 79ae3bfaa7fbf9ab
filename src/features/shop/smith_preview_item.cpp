#include "features/shop/smith_preview_item.h"

#include "engine/component_types.h"

namespace shop {

void SmithPreviewItem::SetPropsInfo(const module_props::PBPropsInfo* info) {
    if (!info) return;
    mShown = *info;
}

void registerSmithPreviewItem() {
    engine::ComponentTypes::add<SmithPreviewItem>("SmithPreviewItem");
}

}  // namespace shop
