// The pet change ("panels/PetChangePopup"): the player's pets except the one the team position
// already carries, by hero colour then level (highest first), each row with the pet's small card,
// its name in its colour, its level and the team member who carries it; the card opens the pet's
// information, the row's give button gives that pet to the team position. The pet notice that
// follows closes the popup while the list is shown. The fragment tab shows the roster's fragment
// page in its pet mode, where fragments are combined into pets; a combine rebuilds the list.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"

namespace module_pet {
class PBPet;
}

namespace features::wardrobe {

enum class PetTabIndex : int { PetList = 1, Fragment = 2 };

// One list row as drawn.
struct PetRow {
    int packPos = 0;
    int petId = 0;
    int level = 0;
    std::string name;  // the hero record's name in its colour; empty without a record
    std::string user;  // who carries it (empty: nobody), coloured
};

class PetListPage {
public:
    // The rows for a team position: every pet but that position's own, sorted.
    static std::vector<PetRow> rowsFor(int teamPos);
};

class PetChangePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/PetChangePopup";
    static constexpr float kRowHeight = 170;
    static constexpr int kCardDepth = 10;

    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onPetClick(int packPos);
    // The card area: the pet's information alone.
    void onPetInfo(int packPos);
    int teamPos() const { return m_teamPos; }
    PetTabIndex tab() const { return m_tab; }
    std::size_t rowCount() const { return m_rows.size(); }
    // Shows the list page or the fragment page.
    void SetTabIndex(PetTabIndex tab);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void close();
    void clearRows();
    void drawRow(engine::GameObject& go, const PetRow& row);
    void onSoulCombined(const core::BundlePtr& bundle);

    int m_teamPos = 0;
    PetTabIndex m_tab = PetTabIndex::PetList;
    engine::GameObject* m_grid = nullptr;
    engine::GameObject* m_rowTemplate = nullptr;
    engine::GameObject* m_btnClose = nullptr;
    engine::GameObject* m_btnMelt = nullptr;
    engine::GameObject* m_list = nullptr;
    engine::GameObject* m_tabList = nullptr;
    engine::GameObject* m_tabFragment = nullptr;
    engine::GameObject* m_fragment = nullptr;
    std::vector<engine::Ref<engine::GameObject>> m_rows;
};

}  // namespace features::wardrobe
