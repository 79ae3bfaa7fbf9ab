// The title screen ("panels/title/TitlePopup"): every title of the game under its tab, each tab's
// page split into the titles the player owns and those still locked. An owned title is worn with
// its use button, a locked one links to the feature that grants it, and pressing a title shows
// its tip. The screen opens on the server's title list; a choice goes to the server, whose answer
// (TITLE_REFRESH) updates every open page and the figure's line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "features/social/title_manager.h"
#include "engine/object.h"
#include "protocol/module_title.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UIPanel;
class UISprite;
class UITexture;
class UIToggle;
}  // namespace gui
namespace db_configs {
class title_tab_config;
}

namespace features::social {

struct TitleRequests {
    // 16641, the title list; its answer opens the title screen.
    static bool TitleListReq();
    // 16643, wear title `id` (0 takes the worn title off).
    static bool TitleChooseReq(int32_t id);
};

// Registers 16642 (opens the title screen with "res") and 16644 (posts TITLE_REFRESH with "res").
void installTitleHandlers();

// One title row of a page.
class TitleItem : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> _useBtn, _goGetBtn, _cardRoot, _titleUsed, _remainTime;
    engine::Ref<gui::UISprite> _titleSpt;
    engine::Ref<gui::UILabel> _remainLabel;

    int titleId = 0;
    bool isUse = false;
    bool owned = false;
    std::function<void(bool, int)> mOnShowtip;

    void setData(const module_title::PBRoleTitle& title, std::function<void(bool, int)> onShowtip);
    // The buttons of an owned or a locked title, the in-use mark for the worn one.
    void ShowUseButtons(bool isGet);
    void onUse();
    void onGoGet();
    static void describe(engine::Fields& f);

private:
    bool m_bound = false;
};

// One tab of the title screen.
class TitleTabItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _awardName;
    engine::Ref<gui::UISprite> _awardImg;
    engine::Ref<engine::GameObject> _select, _select2, _redDot;

    int awardId = -1;
    std::function<bool(TitleTabItem&, bool)> callback;

    void setAwardName(const std::string& name);
    void setAwardIcon(const std::string& icon);
    void setRedDot(int value);
    void Select(bool on);
    bool selected() const { return m_selected; }
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    bool m_selected = false;
};

// One tab's page, made from the object template the tab names.
class TitleTemplate : public core::MonoBase {
public:
    enum class TabIndex { locked = 1, unlock = 2 };
    // A background texture shared by the pages showing it; pages that ask while it loads wait
    // on the entry and get it when it arrives.
    struct TexData {
        std::shared_ptr<engine::Texture2D> mTex;
        int mRefCount = 1;
        bool loading = false;
        std::vector<engine::Ref<TitleTemplate>> waiters;
    };
    // Radio groups of the sub-page buttons: this base plus the tab's title type.
    static constexpr int kRadioGroupBase = 24000;

    engine::Ref<TitleItem> _item;
    engine::Ref<engine::Transform> _itemUnlockRoot, _itemLockRoot;
    engine::Ref<engine::GameObject> _pageUnlock, _pageLock;
    engine::Ref<gui::UIToggle> _tabUnlock, _tabLock;
    engine::Ref<gui::UITexture> _background1;
    engine::Ref<gui::UIPanel> TexturePanel;
    // The page's own tip box.
    engine::Ref<TitleTips> _tips;

    std::map<int, module_title::PBRoleTitle> TitleDic;
    std::string mPath;
    bool mDestroy = false;
    TabIndex shownTab = TabIndex::unlock;

    static std::map<std::string, TexData>& texCache();
    static std::map<int, engine::Ref<TitleItem>>& Titles();
    static int& titleID();

    void setData(const db_configs::title_tab_config& tab, module_title::PBRoleTitleList& list);
    void setTab(TabIndex index);
    void setPanelDepth(int m);
    void setBackgroundPath(const std::string& path);
    void OnTips(bool pressed, int titleId);
    // The worn title changed to `chosen`: the old row offers "use" again, the new one is in use.
    static void applyChoice(int chosen);

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void showTexture(const std::shared_ptr<engine::Texture2D>& tex);
    static void onTextureLoaded(const std::string& path, std::shared_ptr<engine::Texture2D> tex);
    engine::Subscriptions m_subs;
    std::vector<engine::Ref<TitleItem>> m_rows;
};

class TitlePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/title/TitlePopup";

    engine::Ref<engine::GameObject> _btnClose, _leftBtn, _rightBtn;
    engine::Ref<TitleTabItem> titleTabItem;
    engine::Ref<engine::Transform> _tabRoot, _itemRoot;
    engine::Ref<gui::UIPanel> _awardPanel, _npcTalk;
    // The panel of the frame, its tabs and buttons: under the pages, above the screen below.
    engine::Ref<gui::UIPanel> _framePanel;
    engine::Ref<gui::UILabel> _talk;

    int mDepth = 0;
    float mIconSize = 0;
    int mCurAwardId = -1;
    int mCurIndex = 0;
    std::vector<engine::Ref<TitleTabItem>> mTabItems;
    std::map<int, engine::Ref<TitleTemplate>> pages;
    engine::Ref<TitleTemplate> preItem;
    module_title::PBRoleTitleList titleList;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void SetDepth(int depth) override;
    bool onTabClick(TitleTabItem& award, bool click);
    void selectItem(bool next);
    void setBattleData(int tabId, bool click);
    void setTalk(int chosen);
    void close();
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

}  // namespace features::social
