// The list-style draw result: the results of a draw reply as widgets four to a row under a root,
// shown at scale zero, then brought in one after the other (widget i, 3 i + 0.5 s after `play`,
// at unit scale, from the root's origin to its place over 2 s). The diamond ten result screen
// shows its results this way while the crystal movie plays, one widget as each crystal's card
// leaves the stage. Also the widget maker the ten result shares.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/shop/draw/draw_result.h"

namespace engine {
class GameObject;
}
namespace module_shop {
class PBMsgShopBuyCardRes;
}

namespace features::shop {

// A result widget made from an item widget template under `parent`, at `pos`, hidden, showing
// the item (its name, its count, no tip on press).
engine::GameObject* makeResultWidget(engine::GameObject& itemTemplate, engine::GameObject* parent,
                                     const CommonItem& item, const std::string& name, ResultPos pos);

class DrawCardAnimation : public engine::Behaviour {
public:
    static constexpr double kFirstDelay = 0.5, kInterval = 3, kMoveSeconds = 2;

    // Spelled as the template's field key.
    engine::Ref<engine::GameObject> _cradsRoot, _itemTemplate;

    // The reply's results laid out (the earlier widgets go), shown at scale zero.
    void setData(const module_shop::PBMsgShopBuyCardRes& res);
    // Brings the widgets in one after the other.
    void play();
    void ShowItemCard(int index);
    void ShowHeroName(int /*itemId*/, bool /*show*/) {}
    // The first result with that item id, or null.
    const CommonItem* findItem(int id) const;
    void DestroyAllItemCard();
    // A press on a widget: its details, unless the widgets are still coming in.
    void onClickHeroCard(int index);

    const std::vector<CommonItem>& items() const { return _itemCommonArray; }
    const std::vector<engine::Ref<engine::GameObject>>& widgets() const { return m_widgets; }
    bool playing() const { return _isPlayAnim; }
    // How many widgets have been brought in since `play`.
    int arrived() const { return m_arrived; }

    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    std::vector<CommonItem> _itemCommonArray;
    std::vector<engine::Ref<engine::GameObject>> m_widgets;
    engine::Subscriptions m_subs;
    bool _isPlayAnim = false;
    int m_arrived = 0;
    int m_run = 0;  // tells a delay of an earlier play or list from the present one
};

}  // namespace features::shop
