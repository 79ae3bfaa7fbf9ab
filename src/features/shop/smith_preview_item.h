// One drop of the smithy's preview list (an item icon or card with its count). This form keeps
// the drop it was given; drawing it is the smithy screen's work. It also serves the roll effect
// of the tween engine as the item its slots show.
#pragma once

#include "engine/component.h"
#include "protocol/module_props.pb.h"
#include "script/roll_effect.h"

#include <optional>

namespace shop {

class SmithPreviewItem final : public engine::Behaviour, public script::IRollEffectItem {
public:
    // Shows one drop: what SetPropsInfo does.
    void setData(const module_props::PBPropsInfo* info) override { SetPropsInfo(info); }
    // Nothing for an absent drop.
    void SetPropsInfo(const module_props::PBPropsInfo* info);

    // The drop shown last, if any.
    const std::optional<module_props::PBPropsInfo>& shownDrop() const { return mShown; }

private:
    std::optional<module_props::PBPropsInfo> mShown;
};

// Registers SmithPreviewItem with the component types (item templates carry it, and the roll
// effect's copies need it copied); safe to call again.
void registerSmithPreviewItem();

}  // namespace shop
