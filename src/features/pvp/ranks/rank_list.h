// The rank lists: one tabbed popup ("panels/RankListPopup") over the server's rankings, twenty
// rows a page paged locally, the player's own rank, and the reply that opens it or, while it is
// open, switches it to the replied type's tab. A type without a tab is logged and changes
// nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/mono_base.h"
#include "engine/object.h"
#include "protocol/message_id.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_rank.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace ui {
class CardBase;
}
namespace module_core {
class PBMsgHeroDetailInfoRes;
}
namespace module_rank {
class PBMsgGetRankInfoRes;
class PBS2CRankList;
class PBS2CRankInfo;
}  // namespace module_rank

namespace features::pvp {

inline constexpr const char* kRankListPopup = "panels/RankListPopup";
// The tab strip's moving root, inside its clipping, draggable panel.
inline constexpr const char* kTabStrip = "Menu/Offset/Strip/Tabs";

struct RankRequest {
    // 1281 with the type; the reply opens the lists.
    static void onEnterRank(int type);
    // 1281 as a range request; no screen sends it.
    static void onSelectRank(int type, int beginIndex, int num, int param);
};

inline constexpr const char* kUserTeamPopup = "panels/UserTeamPopup";

struct RankReceive {
    static void onRankInfos(protocol::MessageId, std::shared_ptr<module_rank::PBMsgGetRankInfoRes>);
    // Another player's heroes: their read-only team opens only when this client asked for
    // that player's details (app::onRoleInfo); a reply nobody asked for is logged and dropped.
};
void installRankHandlers();

// The sixteen tabs in their order: the rank type each shows and the caption of the player's own
// value beside it.
struct RankTab {
    int type = 0;
    const char* caption = "";
    // The row class of the tab, also the name of its row template under "List/Templates".
    const char* row = "";
};
const std::vector<RankTab>& rankTabs();
// The tab position (1 to 16) of a type; 0 for a type without a tab.
int rankTabPosition(int type);

// The paging rules of one tab: pages of twenty, page tabs at 1, 21, 41, 61 and 81.
struct RankPaging {
    static constexpr int perCount = 20;
    // The start of a page tab k (0 to 4) and whether it is shown for `count` entries.
    static int pageStart(int k) { return 1 + perCount * k; }
    static bool pageShown(int k, int count) { return pageStart(k) <= count; }
    // The start actually filled: a start more than one page past the end keeps the old one.
    static int clampStart(int start, int count, int current);
    // The strip's x for a tab position.
    static float stripX(int position);
};

// One rank row. The base fills what every row shares (rank, background, ids, name, click); the
// row class of a tab fills its own values and its card in InitInfo.
class RanksItemBase : public core::MonoBase {
public:
    void onSetRanks(int num, int selfNum, const module_rank::PBS2CRankInfo& info, int tabType);
    // The row's own part, after the common one; the bundle carries {"data": the entry}.
    virtual void InitInfo(int num, const core::BundlePtr& bundle);
    int rank() const { return m_rank; }
    bool isSelf() const { return m_self; }
    bool isRoleRow() const { return isRole; }
    const ui::CardBase* shownCard() const { return m_card.get(); }
    void OnClick();
    // Presses and drags go on to the list (mGoDragPanel, else the row's grandparent).
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    engine::Ref<engine::GameObject> mGoDragPanel;
    static engine::Color backgroundFor(int num, int selfNum);

protected:
    // The row's card under "ItemRoot", made on the first fill and kept.
    ui::CardBase* card();
    engine::GameObject* dragTarget();
    // The card and the name: the NPC team's leader and name, or the player's face and name
    // (with the server's name before it when `serverPrefix`), coloured by quality.
    void fillCardAndName(bool serverPrefix);
    void setText(const char* path, const std::string& value);
    // The guild's member count.
    void fillMemberCount(const core::BundlePtr& bundle);
    // The badge sprite named by `mSpriteTitle` and the rank; the rank text hides.
    void fillRankBadge(int num, const core::BundlePtr& bundle);

    module_rank::PBS2CRankInfo rInfo;
    module_define::PBRoleDisplay rDisplay;
    bool m_IsNpc = false;
    int mRoleId = -1;
    int mGuildId = 0;
    // False on guild rows: a click asks for the guild's card.
    bool isRole = true;
    std::string mSpriteTitle;

private:
    int m_rank = 0;
    bool m_self = false;
    engine::Ref<ui::CardBase> m_card;
    engine::Subscriptions m_subs;
};

class RankListPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    // Shows a list on its tab from `begin` on; false (logged, nothing changed) for a type
    // without a tab.
    bool showList(std::shared_ptr<const module_rank::PBS2CRankList> list, int begin);
    void showPage(int start);
    int currentTab() const { return mCurIndex; }
    int currentStart() const;
    int rowCount() const;
    std::vector<int> shownRanks() const;
    // The rows of the shown tab, hidden ones included.
    const std::vector<engine::Ref<RanksItemBase>>& rows() const { return mListRanksItems; }

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void refreshPaging();
    std::vector<engine::Ref<gui::UIButton>> m_tabButtons, m_pageButtons;
    engine::Ref<gui::UIButton> mButtonBack, mBtnPreview, mBtnNext;
    engine::Ref<gui::UILabel> mLabelRankNum, mLabelParm, mLabelParmNum;
    engine::Ref<engine::GameObject> mDragRoot, mRankRoot, mGoItem;
    // The rows of each row class, made from that class's template and reused by every tab
    // and page that shows it.
    std::map<std::string, std::vector<engine::Ref<RanksItemBase>>> m_rowsByClass;
    std::vector<engine::Ref<RanksItemBase>> mListRanksItems;  // the rows of the shown tab
    std::shared_ptr<const module_rank::PBS2CRankList> mRankList;
    std::map<int, int> m_startByTab;  // every tab shown keeps its page
    int mCurIndex = 0;
};

}  // namespace features::pvp
