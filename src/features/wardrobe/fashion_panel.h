// The fashion screen ("panels/FashionPanel", a scene panel): the player's fashions on the
// carousel and the icon strip, and the suits page with each suit's pieces and bonuses. It asks
// for the fashion entries on opening, applies the fashion replies (19300 to 19304), and once a
// second sends one synchronise request for the fashions whose time has run out, each once per
// opening of the screen (again after a renewal).
#pragma once

#include <array>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/fashion_data/fashion_manager.h"
#include "app/fashion_data/fashion_suit_config.h"
#include "features/wardrobe/fashion_mine.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"

namespace module_fashion {
class PBMsgEnterFashionRes;
}

namespace features::wardrobe {

// One piece of a suit row.
class FashionSingle {
public:
    void SetData(engine::GameObject* go, int fashionId);
    void SetMaskActive(bool active);
    int fashionId = 0;
    bool masked() const { return m_mask && m_mask->activeSelf(); }
    engine::GameObject* go() const { return m_go ? m_go.get() : nullptr; }

private:
    engine::Ref<engine::GameObject> m_go;
    engine::Ref<engine::GameObject> m_mask;
};

// One suit row: its pieces, bonus labels and active mark.
class FashionSuitItem {
public:
    static constexpr float kPieceWidth = 120;
    // The x of bonus label i of n.
    static int labelX(int i, int n) { return -230 + 460 * (i + 1) / (n + 1); }

    void setData(engine::GameObject* row, app::fashion_data::FashionSuitConfig::DataPtr suit,
                 std::function<void(int)> onPiece);
    // The active mark, from the screen's entries (ownership) and the player's (status).
    void UpdateSuitStatus(bool active);
    // The pieces' masks: held pieces (status 1 to 3) show unmasked.
    void UpdateFashionItemStatus();
    // Whether every piece has an entry among `entries` and is owned for ever or still counting.
    bool CheakFashion(const app::fashion_data::FashionList& entries) const;
    void OnClickSingleItem(int fashionId);
    int suitId() const { return m_suit ? m_suit->SuitId : 0; }
    bool activeMark() const { return m_active && m_active->activeSelf(); }
    const std::vector<FashionSingle>& pieces() const { return m_pieces; }
    engine::GameObject* go() const { return m_go ? m_go.get() : nullptr; }

private:
    engine::Ref<engine::GameObject> m_go;
    engine::Ref<engine::GameObject> m_active;
    app::fashion_data::FashionSuitConfig::DataPtr m_suit;
    std::vector<FashionSingle> m_pieces;
    std::function<void(int)> m_onPiece;
};

// The suits page.
class FashionShow {
public:
    static constexpr float kRowHeight = 160;
    static constexpr float kFirstRowY = -337;

    // Builds one row per suit under `content`, removing the rows of an earlier build.
    void CreateItems(engine::GameObject* content, std::function<void(int)> onPiece);
    // The suit of the worn fashion, 0 for none.
    int nowActiveSuit(int wornId) const;
    void CheakAllSuit(int wornId, const app::fashion_data::FashionList& entries);
    void refreshActiveSuit(int wornId, const app::fashion_data::FashionList& entries);
    const std::vector<FashionSuitItem>& rows() const { return m_rows; }

private:
    std::vector<FashionSuitItem> m_rows;
};

class FashionPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/FashionPanel";
    static constexpr int kBackground = 18;

    void onEnable() override;
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    bool onBackKey() override;
    void PreDestroy() override;

    // Owned fashions first (an entry among the screen's entries), each part kept in its order.
    static void SortFashionByStatus(std::vector<FashionHeroItem>& items,
                                    const app::fashion_data::FashionList& entries);
    // By the definitions' Sort, highest first; equal values keep their order.
    static void sortData(std::vector<FashionHeroItem>& items);

    void GotoTargetFashionCard(int fashionId);
    void MyFashionPage();
    void FashionShowPage();
    bool inited() const { return m_Inited; }
    bool showingSuits() const { return m_showPage; }
    int wornId() const { return m_wornId; }
    const app::fashion_data::FashionList& entries() const { return m_entries; }
    FashionMine& mine() { return m_mine; }
    FashionIconPanel& icons() { return m_icons; }
    const FashionShow& show() const { return m_show; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void HandleMessage(int32_t msgId, const core::BundlePtr& bundle);
    void onEnter(const module_fashion::PBMsgEnterFashionRes& res);
    void rebuildList();
    void scanExpired();
    void createFashionTime();

    bool m_Inited = false;
    bool m_sceneReady = false;
    bool m_showPage = false;
    bool m_scanned = false;
    double m_scanTime = 0;
    int m_wornId = 0;
    int m_defaultId = 0;
    app::fashion_data::FashionList m_entries;
    std::set<int> synchronized;
    FashionMine m_mine;
    FashionIconPanel m_icons;
    FashionShow m_show;
    std::array<engine::GameObject*, 3> m_cards{};
    engine::GameObject* m_iconContent = nullptr;
    engine::GameObject* m_suitContent = nullptr;
    engine::GameObject* m_minePage = nullptr;
    engine::GameObject* m_showPageRoot = nullptr;
    engine::GameObject* m_btnBack = nullptr;
    engine::GameObject* m_btnUse = nullptr;
    engine::GameObject* m_btnNext = nullptr;
    engine::GameObject* m_btnPrev = nullptr;
    engine::GameObject* m_tabMine = nullptr;
    engine::GameObject* m_tabShow = nullptr;
    gui::UILabel* m_useLabel = nullptr;
    gui::UILabel* m_noProps = nullptr;
    std::array<gui::UILabel*, 4> m_props{};
    float m_clipWidth = 560;
};

}  // namespace features::wardrobe
