// The story review ("panels/StoryReview/StoryReviewPopup"): a strip of chapter icons up to the
// campaign's progress, and for the chosen chapter its stories as rows with a character icon, a
// title, a description and a review button that plays the comic or the talk again. Stories not
// seen yet are shown locked.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIScrollView;
class UISprite;
class UITexture;
}  // namespace gui

namespace features::guide {

// One review item of the item table.
struct StoryItemData {
    int ItemId = 0;
    int StoryId = 0;
    int FaceId = 0;
    std::string Title;
    std::string Describe;
    int ItemColor = 0;
};

// The items of the ids that have a record, in the order of the ids; read from the store each
// time (the item table is not one of the registered loaders).
std::vector<StoryItemData> GetStoryItemList(const std::vector<int>& ids);

// A row's character icon: the hero's avatar from the icon atlas and a frame and background in
// the item's quality colour, all given back to the atlas when replaced or destroyed.
class ReviewItemIcon : public core::MonoBase {
public:
    // "textures/icons/item/frame/<name>_s.png"
    static std::string framePathOf(const std::string& picture);
    // The frame and background pictures of a colour clamped to 1 to 6 (5 and 6 are orange).
    static std::pair<std::string, std::string> picturesOf(int colour);

    void ShowIcon(const StoryItemData& data);
    void SetColor(int colour);
    const std::string& heldFrame() const { return mFramePath; }
    const std::string& heldBackground() const { return mBgPath; }
    int heldAvatar() const { return mResId; }

    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void release();

    engine::Ref<gui::UITexture> mIcon;
    engine::Ref<gui::UITexture> background0;
    engine::Ref<gui::UITexture> frame;
    int mResId = -1;
    std::string mFramePath, mBgPath;
    std::string strFrame, strBg;
};

// One row of the review list.
class ReviewItem : public core::MonoBase {
public:
    // Whether a comic trigger record has the id (a story id is a comic's or a talk's).
    static bool IsComic(int id);

    // Fills the row; false (nothing changed) without data. A story not in the story record is
    // locked.
    bool SetReviewItem(const StoryItemData* data);
    void setLock(bool locked);
    void setNew(bool isNew);
    bool IsLock() const { return m_locked; }
    bool IsNew() const { return m_new; }
    const StoryItemData& data() const { return m_data; }
    // Plays the story again: the comic, else the talk, else a log line.
    void OnClickReview();

    void start() override;
    static void describe(engine::Fields& f);

private:
    void applyLook();

    engine::Ref<gui::UILabel> mTitle;
    engine::Ref<gui::UILabel> mDescribe;
    engine::Ref<engine::GameObject> mBtnReview;
    engine::Ref<ReviewItemIcon> mIcon;
    engine::Ref<engine::GameObject> mNewMark;
    StoryItemData m_data;
    bool m_locked = true;
    bool m_new = false;
    bool m_bound = false;
    engine::Subscriptions m_subs;
};

// One chapter of the strip: its name, picture and selection mark; a tap calls back, a drag
// or press scrolls the strip.
class StoryChapterIcon : public core::MonoBase {
public:
    std::function<bool(StoryChapterIcon&, bool)> OnClickCallback;
    int ChapterId = 0;

    void setChapterName(const std::string& name);
    // Shows the sprite at its own size when the icon's atlas has it; otherwise keeps the picture.
    void setChapterIcon(const std::string& spriteName);
    void Select(bool selected);
    bool selected() const { return m_selected; }
    // The strip that a drag or press starting on the icon scrolls.
    void setDragTarget(gui::UIScrollView* strip);

    void onClick() override;
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<gui::UILabel> mName;
    engine::Ref<gui::UISprite> mPicture;
    engine::Ref<engine::GameObject> mSelect;
    engine::Ref<gui::UIScrollView> mDragTarget;
    bool m_selected = false;
};

class StoryReviewPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/StoryReview/StoryReviewPopup";
    static constexpr float kItemStep = 130.0f;

    // A row's data with its lock and "new" mark.
    struct Entry {
        StoryItemData data;
        bool IsComic = false;
        bool unlocked = false;
        bool isNew = false;
    };

    // The highest chapter open: the last open stage minus 100, and chapter 1 at least.
    static int highestChapter(int lastStageId);
    // The locks of a chapter's items (in table order, unlocked as the story record says) and
    // their order: below the highest chapter everything is unlocked; in the highest chapter
    // everything up to the last unlocked item is, and that item is marked new. Then unlocked
    // first, comics before talks, then the item id.
    static std::vector<Entry> arrangeItems(std::vector<Entry> items, int chapterId, int highest);
    // A chapter's items from the tables with their locks, sorted.
    static std::vector<Entry> chapterItems(int chapterId, int highest);
    // The frame colour of an item colour: -1 counts as 4, below 1 none (0), above 6 as 6.
    static int frameColour(int itemColour);

    // The chapter on show; setting it shows that chapter.
    int CurrentItem() const { return m_chapter; }
    void CurrentItem(int chapterId);
    // The arrows: false goes back a chapter, true on, within the open chapters.
    void selectItem(bool next);
    // A tap on a chapter icon: another chapter is shown (true); the one on show changes nothing.
    bool OnIconItemClick(StoryChapterIcon& icon, bool);

    int highest() const { return m_highest; }
    const std::vector<Entry>& items() const { return m_items; }
    // The rows on show, in their order from the top.
    const std::vector<engine::Ref<ReviewItem>>& shownRows() const { return m_shown; }
    std::size_t pooledRows() const { return m_pool.size(); }
    StoryChapterIcon* chapterIcon(int chapterId) const;
    bool onBackKey() override;

    static void describe(engine::Fields& f) { PanelBase::describe(f); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    void makeChapterIcons();
    void placeChapterIcons();
    void showRows();

    engine::Ref<engine::GameObject> m_prev, m_next, m_close;
    engine::Ref<engine::GameObject> m_iconTemplate, m_iconRoot, m_itemTemplate, m_itemRoot;
    engine::Ref<gui::UIScrollView> m_strip;
    engine::Vec3 mTemp{};
    float mIconWidth = 0;
    std::map<int, engine::Ref<StoryChapterIcon>> mIcons;
    std::vector<engine::Ref<ReviewItem>> m_pool;
    std::vector<engine::Ref<ReviewItem>> m_shown;
    int m_chapter = 1;
    int m_highest = 1;
    int m_chapterCount = 0;
    std::vector<Entry> m_items;
};

void registerStoryReviewComponents();

}  // namespace features::guide
