// The smithy's selection popup ("panels/ItemSelectPopup"): the candidates of the smithy's mode
// as tickable entries on a hero page and a soul page, up to the mode's limit. Ticking an entry
// of the other kind switches the working mode and starts the working selection again. Nothing
// reaches the smithy model before confirm: it then takes the mode and the selection at once,
// so closing without confirm leaves the model and the smithy's slots as they were.
#pragma once

#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/shop/smithy/cache_smith_data.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
}
namespace features::items {
class SelectableItem;
}  // namespace features::items

namespace features::shop {

class ItemSelectPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ItemSelectPopup";
    using SmithType = CacheSmithData::SmithType;

    engine::Ref<engine::GameObject> _tabHero, _tabSoul, _closeBtn, _confirmBtn, _pageHero, _pageSoul;
    engine::Ref<gui::UILabel> _tabHeroLable, _labelAmount, _title, _ChooseTip;
    engine::Ref<features::items::SelectableItem> _heroProto, _soulProto;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    // A tick on an entry of `kind`.
    void ClickItem(SmithType kind, features::items::SelectableItem& item);
    // Shows the page of a kind (MeltHero: heroes, MeltSoul: souls).
    void ShowPage(SmithType kind);
    void confirm();
    void close();

    const std::vector<int>& workingSelection() const { return tempList; }
    SmithType workingMode() const { return mMode; }
    const std::vector<engine::Ref<features::items::SelectableItem>>& heroItems() const {
        return m_heroItems;
    }
    const std::vector<engine::Ref<features::items::SelectableItem>>& soulItems() const {
        return m_soulItems;
    }

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    // The amount label.
    void refresh() override;

private:
    int limit() const { return mMode == SmithType::Rebirth ? 1 : CacheSmithData::kMeltLimit; }
    bool selected(int pos) const;
    void buildHeroes(const std::vector<module_hero::PBHero>* list, bool ticks);
    void buildSouls(const std::vector<module_props::PBPropsGrid2>& list, bool souls);
    features::items::SelectableItem* copyOf(features::items::SelectableItem& proto, int index);

    CacheSmithData* cacheData = nullptr;
    SmithType tabIndex = SmithType::None;
    SmithType mMode = SmithType::None;
    std::vector<int> tempList;
    std::vector<engine::Ref<features::items::SelectableItem>> m_heroItems, m_soulItems;
};

void registerItemSelectPopup();

}  // namespace features::shop
