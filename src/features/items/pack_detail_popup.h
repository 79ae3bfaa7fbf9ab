// The item detail of a bag entry ("panels/PackDetailPopup"): the dispatch that decides what a
// click on a bag grid does (consumables and boxes to the amount picker or to the shop for their
// key, equipment fragments to their compose popup, everything else to the detail popup), and
// the detail popup with its price, sell button and the right-hand action chosen by the item's
// kind.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "features/items/item_type.h"
#include "features/items/pack_popup.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
}

namespace features::items {

// Shows the grid's card, name and count and the attribute rows of the detail.
class PackDetailItem : public PackItemBase {
public:
    using Attr = std::pair<int, float>;  // attribute type, value

    std::vector<engine::Ref<gui::UILabel>> _attrsMap;

    // Returns the description: the card's detail text, used as a format with the attribute
    // values (whole numbers) when attributes are given.
    std::string setData(int id, int infoId, int type, int num,
                        const std::optional<std::vector<Attr>>& attrs, int pos);
    static void describe(engine::Fields& f);
};

class PackDetailPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/PackDetailPopup";
    static constexpr int kStandAlonePos = -10086;
    static constexpr int kPlunderFragmentType = 6;
    static constexpr int kSilver = 2;  // the price currency (a player value type)

    struct DetailData {
        int infoId = 0;
        int type = 0;
        int num = 0;
        ItemType itemType = ItemType::None;
        int id = 0;
        int pos = 0;
        // The whole grid's price: above 0 a sale price, below 0 a purchase price, 0 not for sale.
        int64_t price = 0;
        int priceType = 0;
        std::optional<std::vector<PackDetailItem::Attr>> attrs;
    };

    engine::Ref<gui::UILabel> _priceNum;
    engine::Ref<gui::UILabel> _priceLabel;
    engine::Ref<gui::UILabel> _detail;
    engine::Ref<gui::UISprite> _priceIcon;
    engine::Ref<gui::UILabel> _btnRightLabel;
    engine::Ref<gui::UILabel> _btnLeftLabel;
    engine::Ref<PackDetailItem> _item;
    engine::Ref<gui::UIButton> _btnClose;
    engine::Ref<gui::UIButton> _btnCustomLeft;
    engine::Ref<gui::UIButton> _btnCustomRight;
    engine::Ref<engine::GameObject> _notForSale;

    // What a click on a bag entry does; a position not in the bag stands for a plunder fragment.
    static void showDetailPopup(int itemId, int pos, int itemNum);
    static void showDetailPopup(const GridPtr& grid);
    // How many of an item can be used when each use needs one `related` item.
    static int useLimit(int id, int num, int related, int& relatedNum);

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onBtnCustomRightClick();
    void onBtnCustomLeftClick();

    bool hasRightAction() const { return static_cast<bool>(mBtnRightCustomCallback); }
    bool hasLeftAction() const { return static_cast<bool>(mBtnLeftCustomCallback); }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    // The item, its price and the two actions of the decoded detail.
    void refresh() override;

private:
    void close();
    // The buttons at their places and the actions emptied, before a redraw chooses them.
    void init();
    // The right action by kind; sets the right name and empties the left key where the kind
    // has no sale.
    void chooseActions(const DetailData& data, std::string& rightName, std::string& leftKey);
    void chooseOtherAction(int itemId, std::string& rightName);

    DetailData m_data;
    std::function<bool()> mBtnRightCustomCallback;
    std::function<void()> mBtnLeftCustomCallback;
};

}  // namespace features::items
