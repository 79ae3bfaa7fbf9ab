// The scheme popup of one hero: four slot buttons, the Upgrade tab (the scheme's level, its
// effect now and at the next level, the experience cost) and the Change tab (reroll with the
// two stones, the candidate at the level the slot's experience gives it, and the replace).
// Every action goes through one request guard; the results come back as the hero notice and
// the role values (both ending in UPDATE_ROLE_BASE_INFO) and as the reroll and replace notices.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UITexture;
}  // namespace gui
namespace module_hero {
class PBHero;
}
namespace ui {
class ScrollFrame;
}

namespace features::growth {

// One scheme icon taken from the icon atlas and held until replaced or released: an item
// picture by path, or a hero avatar when the picture is a whole number.
class SchemeIcon {
public:
    SchemeIcon() = default;
    SchemeIcon(const SchemeIcon&) = delete;
    SchemeIcon& operator=(const SchemeIcon&) = delete;
    ~SchemeIcon() { release(); }
    // Shows the picture on the textures unless it is the one held; false when the atlas has none.
    bool show(const std::string& itemRes, std::initializer_list<gui::UITexture*> textures);
    void release();
    const std::string& path() const { return m_path; }
    int resId() const { return m_resId; }

private:
    std::string m_path;
    int m_resId = -1;
};

enum class XinjiTab : int { None = 0, Upgrade = 1, Change = 2 };

class XinjiNavigationItem : public engine::Behaviour {
public:
    using OnXinjiItemClick = std::function<void(XinjiNavigationItem&)>;

    void setStatus(int xinjiId, bool unlock, int index, OnXinjiItemClick click);
    void setSelect(bool select);
    void setTabIndex(XinjiTab tab) { _tab = tab; }
    int XinjiIndex() const { return mXinjiIndex; }
    int XinjiId() const { return mXinjiId; }
    bool IsOpen() const { return mIsOpen; }
    // A click calls the popup back, except in the Change tab.
    void onClick() override;
    void onDestroy() override { m_icon.release(); }

private:
    int mXinjiIndex = 0;
    int mXinjiId = 0;
    bool mIsOpen = false;
    XinjiTab _tab = XinjiTab::None;
    OnXinjiItemClick onXinjiClick;
    SchemeIcon m_icon;
};

class XinjiUpgradePanel : public engine::Behaviour {
public:
    static constexpr int kUpgradeEffect = 9000000;

    void setData(int xinjiId, int currentLevel, int index);
    int Consume() const { return mConsume; }
    bool hasNext() const { return m_hasNext; }
    int effectsPlayed() const { return m_effects; }
    void onDestroy() override { m_icon.release(); }

private:
    engine::GameObject* part(const char* path);
    void text(const char* path, const std::string& value);
    void playEffect();

    int mXinjiId = 0;
    int mXinjiLvl = 0;
    int mXinjiIndex = 0;
    int mConsume = 0;
    bool m_hasNext = false;
    int m_effects = 0;
    SchemeIcon m_icon;
};

class XinjiChangePanel : public engine::Behaviour {
public:
    static constexpr int mXinjiStoneID = 21707;
    static constexpr int mSXinjiStoneID = 21708;
    static constexpr double mEffectTime = 0.8;
    static constexpr double mDelayTime = 0.2;
    static constexpr int kEffect = 9000000;
    static constexpr int kSound = 8087;

    // The present scheme at its level beside the candidate (below 1: none); `index` other than
    // 0 means a result has just arrived (the finishing toast and the sound).
    void setData(int xinjiId, int level, int targetId, int index);
    int XinJiId() const { return mXinjiId; }
    int TargetXinjiId() const { return mTargetId; }
    void onDestroy() override {
        m_current.release();
        m_target.release();
    }

private:
    engine::GameObject* part(const char* path);
    void text(const char* path, const std::string& value, std::optional<engine::Color> color = {});
    bool playEffect(const char* under);

    int mXinjiId = -1;
    int mTargetId = -1;
    SchemeIcon m_current, m_target;
};

class XinjiPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/XinjiPopup";
    static constexpr int kSelectEffect = 8100003;
    using TabIndex = XinjiTab;

    XinjiPopup();
    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    // The tab switch, the arrows, the slot click and the actions, as the buttons run them.
    void SetIndex(TabIndex tab);
    void step(int delta);
    void onItemClick(XinjiNavigationItem& item);
    void onUpgrade();
    void onChange(int type);
    void onReplace();

    TabIndex tab() const { return mIndex; }
    int xinjiIndex() const { return mXinjiIndex; }
    int unlockNum() const { return mUnlockNum; }
    bool btnStatus() const { return !m_guard.pending(); }
    int xlIndex() const { return mXlIndex; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    const module_hero::PBHero* hero() const;
    void setNavigation();
    void setData(bool isChangeTab);
    void setChangeData(bool isChangeTab);
    void placeMarker(int slot);
    void onXinjiChange(const core::BundlePtr& bundle);
    void onXinjiReplace();
    void toast(const std::string& text, float seconds);

    TabIndex mIndex = TabIndex::None;
    TabIndex m_firstTab = TabIndex::Upgrade;
    int mHeroPos = -1;
    int mXinjiIndex = 1;
    int mUnlockNum = 0;
    int mXlIndex = 1;
    int mTargetId = 0;
    bool m_closing = false;
    net::PendingRequest m_guard;

    engine::Ref<engine::GameObject> _tabUpgrade, _tabChange, _leftArrow, _rightArrow, _btnUpgrade, _btnReplace,
        _btnChange, _btnHardChange, _frameRoot, _XilainSelectIcon;
    engine::Ref<XinjiUpgradePanel> _upgradePanel;
    engine::Ref<XinjiChangePanel> _changePanel;
    std::array<engine::Ref<XinjiNavigationItem>, 4> _items;
    engine::Ref<ui::ScrollFrame> mScrollFrame;
};

void registerXinjiScreens();

}  // namespace features::growth
