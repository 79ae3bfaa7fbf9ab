// The scheme views: the team panel's scheme tab for the hero of the selected team slot (four
// rows with their dots, opening the scheme popup, and the upgrade, reroll and palace buttons)
// and the same rows, read-only, in another player's team from the server's detail record.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "features/growth/xinji_popup.h"
#include "features/team/team_view.h"
#include "features/team/user_views.h"
#include "protocol/module_hero.pb.h"

namespace features::growth {

// What one scheme row shows, from either source.
struct XinjiRowData {
    int id = 0;
    int level = 0;
    bool open = false;
    std::string lockText;  // own heroes only: "Xinji_Lock" with the opening level
};

// The row parts both rows share: the lock, the name and effect labels, the icon and the
// slot's element with its lock mark, second icon and dot.
class XinjiShowBase : public engine::Behaviour {
public:
    int mIndex = 0;
    int mItemId = -1;
    const SchemeIcon& icon() const { return m_icon; }
    void onDestroy() override { m_icon.release(); }
    // Empties the texts and drops the icon.
    void clear();

protected:
    void clearTexts();
    engine::GameObject* slotElement(const char* child);
    // Draws the row; stops (keeping the rest) at a missing item, level record or text.
    void draw(const XinjiRowData& data);
    SchemeIcon m_icon;
};

class TpXinjiShow : public XinjiShowBase {
public:
    int mTeamPos = -1;
    int limitLevel = 0;
    int currentLevel = 0;

    void onInitXinJi(int teamPos, int index);
    void onRefreshRedDot(bool state);
    // The upgrade button's click: the row's click when open, else the lock toast.
    void onClickThis();
    void onClick();
    bool isOpen() const { return currentLevel >= limitLevel; }
    void refresh();
};

class UserXinjiShow : public XinjiShowBase {
public:
    module_hero::PBHeroPropsInfo mProps;
    void onInitXinjiInfo(const module_hero::PBHeroPropsInfo* info, int index);
};

class TpXinji : public team::HeroTeamBase {  // the component's template name
public:
    static constexpr int mMaxCount = 4;
    static constexpr float mDistance = -105;

    TpXinji() { mType = tpType::tPxinji; }
    void setDepth(int mainDepth) override;
    void InitInfos(int teamPos) override;
    void onRefreshInfos() override {}
    void onRefreshStatus(const team::TeamPosStatus& status) override;
    void onRefreshStatus(const team::TeamPosStatus* status);

    void onClickUp();
    void onClickXl();
    void onClickHg();
    const std::vector<engine::Ref<TpXinjiShow>>& rows() const { return mTpXinJis; }

private:
    void buildRows();
    int mTeamPos = -1;
    std::vector<engine::Ref<TpXinjiShow>> mTpXinJis;
    bool m_bound = false;
};

// Another player's scheme view, filled once per detail record.
class UserXinjis : public team::UserBase {  // the component's template name
public:
    static constexpr int mMaxCount = 4;
    static constexpr float mDistance = -105;

    UserXinjis() { mType = userType::UserDetailXinjis; }
    void setDepth(int mainDepth) override;
    void InitInfos(const module_hero::PBHeroDetailInfo& Info) override;
    const std::vector<engine::Ref<UserXinjiShow>>& rows() const { return mTpXinJis; }

private:
    void buildRows();
    module_hero::PBHeroDetailInfo mDetailInfo;
    std::map<int, module_hero::PBHeroPropsInfo> mDicXinjis;
    std::vector<engine::Ref<UserXinjiShow>> mTpXinJis;
};

// Fills the team's slots that read growth tables (the awakening recipes' gains).
void installGrowthTeamServices();

// Registers the growth feature's team views and rows as template component types.
void registerGrowthTeamViews();

}  // namespace features::growth
