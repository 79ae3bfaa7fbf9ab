// The story's screens: the comic ("panels/StoryComicPopup"), played one cell a tap; the talk
// ("panels/NpcTalkPopup"), a chain of title cards, narration and dialogue nodes; and the review
// ("panels/StoryReview/StoryReviewPopup"), where the stories already reached play again. The
// comic and the talk hold the banner lanes while they are open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "engine/object.h"
#include "features/guide/story_config.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace guide {

// Holds (disable) or releases the banner lanes and the mini chat under a key, once each way.
class LaneHold {
public:
    void hold(const std::string& key);
    void release();
    ~LaneHold() { release(); }

private:
    std::string m_key;
};

class StoryComicPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/StoryComicPopup";

    struct Cell {
        int pageIndex = 0;
        bool lastOfPage = false;
        std::shared_ptr<const db_configs::DBComicCell> record;
    };

    // One tap: the next cell enters, or the comic ends after the last.
    void OnClickNext();
    void End();
    bool onBackKey() override { return true; }

    int triggerId() const { return m_triggerId; }
    int shownCells() const { return m_index; }
    const std::vector<Cell>& cells() const { return m_cells; }
    bool shareVisible() const;
    const std::string& cellText() const { return m_cellText; }

    void update() override;
    void PreDestroy() override;
    static void describe(engine::Fields& f) { PanelBase::describe(f); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    void load();
    void close();

    engine::Ref<engine::GameObject> m_tap, m_share;
    engine::Ref<gui::UILabel> m_text;
    std::vector<Cell> m_cells;
    std::string m_cellText;
    int m_triggerId = 0;
    int m_index = 0;  // cells shown
    bool m_endWhenStarted = false;
    bool m_ended = false;
    LaneHold m_lanes;
};

class NpcTalkPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/NpcTalkPopup";
    // The title card's timeline: background, opening, pause, subtitle, fade.
    static constexpr double kTitleCardSeconds = 5.0;

    // The letterbox mask height for the layout's fixed screen height (150 without one).
    static int maskHeightFor(double fixedScreenHeight);

    void OnClickNext();
    void CompleteStory();
    bool onBackKey() override { return false; }

    int nodeIndex() const { return mNodeIndex; }
    int nodeType() const;
    bool canNext() const { return m_canNext; }
    const std::string& speaker() const { return m_speaker; }
    const std::string& words() const { return m_words; }

    void update() override;
    void PreDestroy() override;
    static void describe(engine::Fields& f) { PanelBase::describe(f); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    void fillNode();
    void pass();

    engine::Ref<engine::GameObject> m_tap, m_skip;
    engine::Ref<gui::UILabel> m_speakerLabel, m_wordsLabel;
    std::shared_ptr<const StoryConfig::StoryData> m_story;
    std::vector<std::shared_ptr<const db_configs::DBTalkNode>> m_nodes;
    int mNodeIndex = 0;
    double m_stayTime = 0;
    double m_titleLeft = -1;  // the running title card's time left
    bool m_canNext = false;
    bool m_ended = false;
    std::string m_speaker, m_words;
    LaneHold m_lanes;
};

class StoryReviewPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/StoryReview/StoryReviewPopup";

    struct ReviewItem {
        int itemId = 0;
        int storyId = 0;
        std::string title;
        int colour = 0;
        bool IsComic = false;
        bool unlocked = false;
        bool isNew = false;
    };

    // The highest chapter open: the last open stage minus 100, and chapter 1 at least.
    static int highestChapter(int lastStageId);
    // A chapter's items, locked or not, sorted: unlocked first, comics before talks, then id.
    static std::vector<ReviewItem> chapterItems(int chapterId, int highest);
    // The frame colour of an item colour: -1 counts as 4, below 1 none (0), above 6 as 6.
    static int frameColour(int itemColour);

    void ShowChapter(int chapterId);
    void OnClickItem(const ReviewItem& item);
    void OnClickPrev() { ShowChapter(m_chapter - 1); }
    void OnClickNext() { ShowChapter(m_chapter + 1); }
    int chapter() const { return m_chapter; }
    int highest() const { return m_highest; }
    bool prevEnabled() const { return m_chapter > 1; }
    bool nextEnabled() const { return m_chapter < m_highest; }
    const std::vector<ReviewItem>& items() const { return m_items; }
    bool onBackKey() override;

    static void describe(engine::Fields& f) { PanelBase::describe(f); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    engine::Ref<engine::GameObject> m_prev, m_next, m_close;
    engine::Ref<gui::UILabel> m_title, m_list;
    int m_chapter = 1;
    int m_highest = 1;
    std::vector<ReviewItem> m_items;
};

void registerStoryComponents();

}  // namespace guide
