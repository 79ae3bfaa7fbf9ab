// One drop of the smithy's preview list: the currency icon of a currency drop, or the item's
// small card otherwise (never both), and its name in its quality colour with the count. It also
// serves the roll effect of the tween engine as the item its slots show.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "protocol/module_props.pb.h"
#include "script/roll_effect.h"

#include <optional>
#include <string>

namespace engine {
class Transform;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace features::items {
class ItemCard;
}  // namespace features::items

namespace features::shop {

class SmithPreviewItem final : public engine::Behaviour, public script::IRollEffectItem {
public:
    engine::Ref<engine::Transform> cardRoot;
    engine::Ref<gui::UILabel> itemNameAndNum;
    engine::Ref<gui::UISprite> m_iconSmall;

    // Shows one drop: what SetPropsInfo does.
    void setData(const module_props::PBPropsInfo* info) override { SetPropsInfo(info); }
    // Nothing for an absent drop.
    void SetPropsInfo(const module_props::PBPropsInfo* info);

    // The drop shown last, if any.
    const std::optional<module_props::PBPropsInfo>& shownDrop() const { return mShown; }
    // The count as the preview writes it: plain below ten thousand, else in ten thousands.
    static std::string countText(int64_t count);

    static void describe(engine::Fields& f);

private:
    std::optional<module_props::PBPropsInfo> mShown;
    engine::Ref<features::items::ItemCard> card;
};

// Registers SmithPreviewItem with the component types (item templates carry it, and the roll
// effect's copies need it copied); safe to call again.
void registerSmithPreviewItem();

}  // namespace features::shop
