// The story's screens: the comic ("panels/StoryComicPopup"), played one cell a tap, and the talk
// ("panels/NpcTalkPopup"), a chain of title cards, narration and dialogue nodes (the review that
// plays them again is in story_review.h). The comic and the talk hold the banner lanes while
// they are open.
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

class ComicTPL;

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
        int slot = 0;  // its place on the page, which picks its entrance
        std::shared_ptr<const db_configs::DBComicTpl> page;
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
    // The page layout on show (its cells, their entrances and characters), null before the
    // first tap.
    ComicTPL* page() const { return m_page.get(); }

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
    void showCell(const Cell& cell);

    engine::Ref<engine::GameObject> m_tap, m_share, m_holder, m_cellTemplate, m_nodeTemplate;
    engine::Ref<ComicTPL> m_page;
    int m_pageShown = -1;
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

void registerStoryComponents();

}  // namespace guide
