// The greeting gift widgets a greeting screen places: a scrolling row of the player's special
// gifts for the chosen recipient, one gift cell, and the column of gifts a recipient hopes for.
#pragma once

#include <functional>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "protocol/module_props.pb.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace features::items {
class ItemCard;
}  // namespace features::items

namespace features::palace {

// The gifts in greeting order for recipient `target`: its own gifts, then those of the first
// other recipient met, then the rest, each group by item colour, highest first (equal colours
// keep their order). A gift without a special record goes with the rest.
std::vector<module_props::PBPropsGrid2> specialGiftSortByTarget(
    const std::vector<module_props::PBPropsGrid2>& gifts, int target);

class QingAnSpecialGiftItem : public core::MonoBase {
public:
    using onQingAn = std::function<void(QingAnSpecialGiftItem&)>;

    engine::Ref<gui::UILabel> _giftName, _giftNum;
    engine::Ref<gui::UISprite> _background;
    engine::Ref<engine::Transform> _iconRoot;
    engine::Ref<engine::GameObject> _select;
    onQingAn onQingan;

    // The property names are the greeting screen's.
    int ItemId() const { return itemId; }
    void ItemId(int id);
    int ItmeNum() const { return itemNum; }
    void ItmeNum(int num);
    bool IsSelect() const { return isSelect; }
    void IsSelect(bool select);
    void onClick() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<features::items::ItemCard> mCard;
    int itemId = 0;
    int itemNum = 0;
    bool isSelect = false;
};

class QingAnSpecialBox : public core::MonoBase {
public:
    engine::Ref<engine::Transform> _specialGiftRoot;
    engine::Ref<engine::GameObject> _giftSpecialItem;
    QingAnSpecialGiftItem::onQingAn clickCallback;
    std::function<void()> changeCallback;
    // The special gifts the player holds; the owning screen sets them, the box reorders them.
    std::vector<module_props::PBPropsGrid2> mSpecialGiftData;

    void setSpecialGiftData(int targetId);
    bool showDot() const { return !mSpecialGiftData.empty(); }
    void setButtonEffect(bool active);
    const std::vector<engine::Ref<QingAnSpecialGiftItem>>& cells() const {
        return mSpecialGiftList;
    }
    void awake() override;
    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<QingAnSpecialGiftItem>> mSpecialGiftList;
};

class QingAnSpecialHopeBox : public core::MonoBase {
public:
    engine::Ref<engine::Transform> _hopeRoot;

    void setSpecialHopeData(int targetId);
    const std::vector<engine::Ref<features::items::ItemCard>>& cards() const { return mHopeList; }
    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<features::items::ItemCard>> mHopeList;
};

}  // namespace features::palace
