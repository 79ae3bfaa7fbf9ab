// The icon-strip hub shared by the award hub and the activity-battles hub: a horizontal strip of
// activity icons above one page per activity. Pages are made from their object template the
// first time their activity is chosen, set up once (background, depth, data), then hidden by
// scale and shown again; a page goes only when its activity leaves the list (or with the hub).
// A choice by tap slides the new page in 640 units over 0.25 s while the effects switch is on;
// otherwise the page is placed at once. The strip scrolls so that the chosen icon is in view.
// Every fill refreshes each icon's lock status and sprite, and every choice hides the page shown
// before, so two pages never overlap. The hubs differ through the hooks of `IconStripHub`.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/activities/active_data.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture;
class Texture2D;
class Transform;
}  // namespace engine
namespace gui {
class UIButton;
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui
namespace ui {
class UIDragableObject;
}

namespace features::activities {

// What the strip needs of one listed activity; the hubs keep their own records beside it.
struct HubEntry {
    int32_t id = 0;
    int32_t sort = 0;
    int32_t realSort = 0;
    int32_t redDot = 0;
    std::string name;
    std::string icon;
    std::string background;
    std::string effect;
    std::string openTimeDetail;
};

// Sorts a hub's records by their sort key, ascending (equal keys keep their order), and
// numbers their positions from 0.
template <typename Record>
void sortAndNumber(std::vector<Record>& list, int32_t Record::*sort, int32_t Record::*realSort) {
    std::stable_sort(list.begin(), list.end(),
                     [sort](const Record& a, const Record& b) { return a.*sort < b.*sort; });
    for (size_t i = 0; i < list.size(); ++i) list[i].*realSort = static_cast<int32_t>(i);
}

// The base of every hub page. The background picture is loaded when the page is set up and
// handed back to the loader on destruction; one that arrives after destruction is handed back
// at once. Pages hold their bus registrations in `m_subs`, which end with the page.
class HubPage : public core::MonoBase {
public:
    engine::Ref<gui::UITexture> _background1;

    // Stores the path and loads it into the background when that widget is present and active.
    void setBackgroundPath(const std::string& path);
    // The loader's answer for `path`.
    void onLoaded(std::shared_ptr<engine::Texture2D> texture, const std::string& path);
    // The page's own UI panel goes just below the hub's, the panels nested in it along with it.
    virtual void setPanelDepth(int mainDepth);
    const std::string& backgroundPath() const { return mPath; }
    bool destroyed() const { return mDestroy; }
    const std::shared_ptr<engine::Texture2D>& loadedBackground() const { return mLoaded; }

    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    engine::Subscriptions m_subs;

private:
    std::string mPath;
    std::shared_ptr<engine::Texture2D> mLoaded;
    bool mDestroy = false;
};

// One icon of the strip. Its lock status picks the sprite (the lock "icon_suo" for LEVEL,
// NotUntilTime and OverTime); drags and presses go on to the strip so that dragging over an icon
// scrolls it.
class HubIcon : public core::MonoBase {
public:
    using UnLockStatus = ActiveData::UnLockStatus;
    using OnClickCallback = std::function<bool(HubIcon& icon, bool click)>;
    static constexpr const char* kLockSprite = "icon_suo";

    int32_t awardId = -1;
    int32_t RealSort = 0;
    OnClickCallback callback;
    engine::Ref<engine::GameObject> _awardPopup;

    void setUnLockStatus(UnLockStatus status) { unLockStatus = status; }
    UnLockStatus status() const { return unLockStatus; }
    void setAwardName(const std::string& name);
    const std::string& AwardName() const { return awardName; }
    virtual void setRedDot(int32_t value);
    int32_t RedDot() const { return redDot; }
    // The lock sprite while locked, else the icon's own; sized to the atlas entry when found.
    void setAwardIcon(const std::string& sprite);
    const std::string& AwardIcon() const { return awardIcon; }
    const std::string& shownSprite() const;
    virtual void Select(bool on);
    // An effect object on the icon, set once at creation (the base shows none).
    virtual void setEffect(const std::string& path) { (void)path; }
    bool selected() const;
    std::string openTimeDetail;

    void onClick() override;
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);

protected:
    engine::GameObject* part(const char* path);
    UnLockStatus unLockStatus = UnLockStatus::NONE;
    std::string awardName;
    std::string awardIcon;
    int32_t redDot = 0;
};

// The hub screen. Widgets (by path): "Strip/AwardPanel" (the clipped strip with its drag behaviour),
// its "IconRoot" with the inactive icon template "IconRoot/AwardIcon" (its box
// collider's width is the icon pitch), "Pages" (the pages' parent), "BtnBack", "BtnLeft",
// "BtnRight" and the optional title "ActiveName".
class IconStripHub : public ui::PanelBase {
public:
    using UnLockStatus = ActiveData::UnLockStatus;
    static constexpr float kSlideX = 640;
    static constexpr float kPageChangeDuration = 0.25f;
    // The icons' depth along the ray: in front of the strip's drag area (z 0).
    static constexpr float kIconZ = -1.0f;

    // Scale one or zero; the page stays alive and keeps its registrations while hidden.
    static void setShown(engine::GameObject* page, bool shown);

    int32_t curAwardId() const { return mCurAwardId; }
    int32_t curIndex() const { return mCurIndex; }
    bool setDataing() const { return mSetDataing; }
    const std::vector<HubEntry>& entries() const { return mEntries; }
    // The icons in strip order, and the made pages by activity id.
    std::vector<HubIcon*> icons() const;
    HubIcon* icon(int32_t id) const;
    engine::GameObject* pageObject(int32_t id) const;
    engine::GameObject* shownPage() const { return mPerAward.get(); }
    engine::Transform* iconRoot() const;
    float panelWidth() const { return mPanelWidth; }

    // The strip's scroll for the icon at `sort`: the target x, or none when the icon is in view.
    struct ScrollInput {
        float iconWidth, x, startX, panelWidth;
    };
    static std::optional<float> scrollTarget(const ScrollInput& in, int32_t sort);

    // Chooses the icon (true when it became current); `click` for a tap or an arrow step.
    bool onAwardClick(HubIcon& icon, bool click, bool refresh = false);
    // The arrow steps.
    void selectItem(bool next);
    void SetDepth(int depth) override;
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    // The listed activities, sorted, with realSort set.
    virtual std::vector<HubEntry> buildList() = 0;
    // The page template's path of the activity ("" for none).
    virtual std::string pageTemplate(int32_t id) const = 0;
    // Hands the page its record, once.
    virtual void setPageData(engine::GameObject& page, const HubEntry& entry) = 0;
    // Whether a page opens while its activity is not yet or no longer running (else a toast of
    // the opening times).
    virtual bool timeLockedOpens() const = 0;
    // After every fill, with the number of listed activities.
    virtual void resetStrip(size_t count) = 0;
    // After a choice became current.
    virtual void afterChoice(const HubEntry& entry, bool click, bool refresh) {}
    // The music to restore on back.
    virtual void onBack() {}
    // A listed icon chosen after it left the list.
    virtual void onUnlisted() {}

    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void onDestroy() override;
    // The id the bundle asks for first (-1 for none).
    virtual int32_t askedId(const core::BundlePtr& bundle) const = 0;

    // Rebuilds the list and updates the icons (the refresh on ACTIVE_DATA_REFRESH).
    void refreshData();
    void setAwardData(bool refresh);
    const HubEntry* entry(int32_t id) const;
    void close();

    engine::Ref<engine::GameObject> _awardPanel, _awardIcon, _itemRoot;
    engine::Ref<engine::Transform> _iconRoot;
    engine::Ref<gui::UIButton> _btnBack, _leftBtn, _rightBtn;
    engine::Ref<gui::UILabel> _activeName;
    engine::Ref<ui::UIDragableObject> _iconDrag;

private:
    void createIcon(const HubEntry& entry);
    void applyIcon(HubIcon& icon, const HubEntry& entry);
    void iconMove(int32_t sort);
    engine::GameObject* takePage(const HubEntry& entry, bool& made);
    void setupPage(engine::GameObject& page, const HubEntry& entry);
    void setBattleData(const HubEntry& entry, bool click);
    void setBattleDataAnim(const HubEntry& entry, bool fromRight);
    void slide(engine::GameObject& page, engine::Vec3 to, bool finishActive, bool clearsFlag);

    std::vector<HubEntry> mEntries;
    // In creation order (the strip's order for the arrows).
    std::vector<std::pair<int32_t, engine::Ref<HubIcon>>> mIcons;
    bool mIconsMade = false;
    std::map<int32_t, engine::Ref<engine::GameObject>> mPages;
    engine::Ref<engine::GameObject> mPerAward;
    int32_t mCurAwardId = -1;
    int32_t mCurIndex = -1;
    bool mSetDataing = false;
    int mDepth = 0;
    bool mDepthSet = false;
    float mIconWidth = 0;
    float mIconStartPositionX = 0;
    float mPanelWidth = 0;
};

}  // namespace features::activities
