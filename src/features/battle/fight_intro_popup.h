// The hunt battle's introduction "panels/FightIntroPopup": the stage picture, the story, the
// drops, the enemy heroes, the formation and the fight button, from the battle's table row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "features/battle/battle_intro.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UITexture;
}  // namespace gui

namespace features::battle {

class FightIntroPopup : public ui::PanelBase {
public:
    struct Entry {
        int32_t type = 0;
        int32_t id = 0;
    };

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // Copies of the item template under `parent`, 150 apart around x = 0.
    void CreateItems(const std::vector<Entry>& entries, engine::GameObject* parent);
    void RefreshDescribe(const IntroBattleRow& row);
    void OnBattle();
    void OnBuZhen();
    void OnBack();

    int32_t battleId = 0;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The picture, the texts and the drop and enemy cards of the battle's row; the template as
    // it is while the row or its picture record is missing.
    void refresh() override;

private:
    engine::Ref<engine::GameObject> m_itemTemplate;
    engine::Ref<engine::GameObject> m_formationRoot;
    engine::Ref<engine::GameObject> m_dropRoot;
    engine::Ref<engine::GameObject> m_npcRoot;
    engine::Ref<gui::UITexture> m_stage;
    engine::Ref<gui::UILabel> m_content;
    engine::Ref<gui::UILabel> m_subTitle;
    engine::Ref<gui::UIButton> m_close;
    engine::Ref<gui::UIButton> m_fight;

    // Decoded from the battle's row once: shown only with both the row and its picture.
    std::optional<IntroBattleRow> m_row;
    std::string m_battleImage;
    std::vector<Entry> m_drops;
    std::vector<Entry> m_enemies;
    // The card copies drawn last, replaced on every redraw.
    std::vector<engine::Ref<engine::GameObject>> m_copies;
};

}  // namespace features::battle
