// The hero detail popup: one hero's name, quality, orientation, values, battle picture, skills,
// talents, series introduction and bonds on four tabs; either one of the player's own heroes
// by pack position (the server's values) or any hero by id (the table's base values). From it
// the player swaps the hero in the teams, looks for its souls or hears a voice line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine
namespace gui {
class UILabel;
class UITexture;
}  // namespace gui
namespace ui {
class ScrollFrame;
class UIRadioButton;
}  // namespace ui

namespace features::heroes {

class HeroOrientation;
class TpDetailJoins;
class TpTeamTalent;

class HeroDetailInfoPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/HeroDetailInfoPopup";

    enum class BtnType : int { none = 0, back = 1, changeHero = 2, getSoul = 3 };
    enum class TabType : int { None = 0, Infos = 1, Skill = 2, Talent = 3, Joins = 4 };

    // Bundle: "heroId" (a table hero) or "packpos" (an owned one), "btntype", "tabtype". With
    // neither hero found the popup logs and closes.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onDestroy() override;

    void SetTabIndex(TabType type);
    TabType tabType() const { return mTabType; }
    int heroId() const { return mHeroId; }
    bool isSoul() const { return IsSoul; }
    // The voice line last asked for (0 when none).
    int lastSound() const { return m_lastSound; }

    // Bound widgets (inspection).
    engine::Ref<gui::UILabel> mLabelName, mLabelBattle, mLabelBlood, mLabelAtc, mLabelwDef,
        mLabelfDef, mLabelAtcType, mLabelZz, mLabelIntroduce;
    engine::Ref<gui::UILabel> mLabelCommonTitle, mLabelCommonDes, mLabelSpeTitle, mLabelSpeDes;
    engine::Ref<gui::UITexture> mTexBg, mTexRoleCard, mTexCommon, mTexSpecil;
    engine::Ref<engine::GameObject> mBtnChangeHero, mBtnGetSoul, mBtnPlaySound;
    engine::Ref<HeroOrientation> mHeroOrientation;
    engine::Ref<TpDetailJoins> mDetailJoin;
    engine::Ref<TpTeamTalent> mTeamTalent;
    engine::Ref<ui::UIRadioButton> mBtnTabInfos, m_tabSkill, m_tabTalent, mBtnTabJoins;
    engine::Ref<engine::GameObject> mPanelInfos, m_panelSkill, m_panelTalent, mPanelJoins;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The hero's figures, pictures, skills and talents, and the pages of the chosen tab.
    void refresh() override;

private:
    // The hero the bundle names, its soul and voice lines; false when there is none.
    bool resolve();
    void fill();
    void drawTabs();
    void fillSkill(int skillId, int index);
    void loadPicture(const engine::Ref<gui::UITexture>& widget, const std::string& path);
    void onChangeHero();
    void onGetSoul();
    void onPlaySound();
    void close();

    BtnType mBtnType = BtnType::back;
    int mPackPos = -1;
    int mHeroId = -1;
    bool IsSoul = false;
    bool isJoinInit = false;
    TabType mTabType = TabType::None;
    TabType m_requestedTab = TabType::Infos;
    std::string mIconPath1, mIconPath2;
    std::vector<int> mSounds;
    int m_lastSound = 0;
    int m_soulId = 0;
    // The two pictures shown, lent by the texture loader.
    std::shared_ptr<engine::Texture2D> m_roleCardTex, m_bgTex;
    std::string m_roleCardPath, m_bgPath;
    bool m_resolved = false;
    engine::Ref<ui::ScrollFrame> m_frame;
};

}  // namespace features::heroes
