// The story's screens: the comic ("panels/StoryComicPopup"), played one cell a tap, and the talk
// ("panels/NpcTalkPopup"), a chain of title cards, narration and dialogue nodes (the review that
// plays them again is in story_review.h). The comic and the talk hold the banner lanes while
// they are open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/guide/story_config.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIPanel;
class UITexture;
}

namespace features::guide {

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
    // Whether the cell on show is the last of its page (the share button shows then).
    bool pageFinished() const;
    // The share button's object, null when none was made (sharing off, or comics 300201 to
    // 300204).
    engine::GameObject* shareButton() const { return m_shareButton.get(); }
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

    void makeShareButton();

    engine::Ref<engine::GameObject> m_tap, m_hint, m_shareAnchor, m_holder, m_cellTemplate, m_nodeTemplate;
    engine::Ref<engine::GameObject> m_shareButton;
    engine::Ref<ComicTPL> m_page;
    int m_pageShown = -1;
    std::vector<Cell> m_cells;
    int m_triggerId = 0;
    int m_index = 0;  // cells shown
    bool m_endWhenStarted = false;
    bool m_ended = false;
    LaneHold m_lanes;
};

// One character of the talk: its hero picture at its place, mirrored by its style.
class TalkBody {
public:
    // The resource of the player's own picture (resource 1).
    static constexpr int kOwnPicture = 1;
    // Resource 30020 is drawn the other way round, so its style flag is flipped.
    static bool mirrored(int resId, int style) { return (style ^ (resId == 30020 ? 1 : 0)) >= 1; }

    void bind(engine::GameObject* body);
    // Shows the picture of `resId` (1: the player's own) at `pos`; an unchanged resource is
    // neither reloaded nor moved.
    void SetData(int resId, int style, engine::Vec3 pos);
    // The speaker is drawn in front (depth 1), the other behind (-11).
    void IsSpeaker(bool speaks);
    void ClearTexture();
    int resId() const { return mResId; }
    const std::string& picture() const { return m_picture; }
    engine::GameObject* go() const { return m_go.get(); }

private:
    engine::Ref<engine::GameObject> m_go;
    int mResId = -1;
    std::string m_picture;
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
    const TalkBody& leftBody() const { return m_left; }
    const TalkBody& rightBody() const { return m_right; }
    // The centre picture on show, the title card's background asked last.
    const std::string& centrePicture() const { return mTexPath; }
    const std::string& titlePicture() const { return m_titlePicture; }
    int maskHeight() const { return mMaskHeight; }
    // The title's clip region width as it opens (2 to 400), 0 without a clip panel.
    float titleClipWidth() const;
    engine::GameObject* group(int type) const;

    void start() override;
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
    void showGroups(int type);
    void showTitleCard(const db_configs::DBTalkNode& node);
    void showCentre(const db_configs::DBTalkNode& node);
    void setUpCentre(const db_configs::DBTalkNode& node);
    void narrationStep(const db_configs::DBTalkNode& node);
    void fillDialogue(const db_configs::DBTalkNode& node);
    void openTitleClip(double elapsed);

    engine::Ref<engine::GameObject> m_tap, m_skip;
    engine::Ref<gui::UILabel> m_speakerLabel, m_wordsLabel, m_titleLabel, m_subTitleLabel, m_introLabel;
    engine::Ref<engine::GameObject> m_titleGroup, m_narrationGroup, m_dialog, m_namePlate;
    engine::Ref<engine::GameObject> m_maskTop, m_maskCenter, m_maskBottom;
    engine::Ref<gui::UITexture> m_titleBg, m_centre;
    engine::Ref<gui::UIPanel> m_titleClip;
    TalkBody m_left, m_right;
    engine::Vec3 m_leftTo{-160, -100, 0}, m_rightTo{160, -100, 0};
    std::string mTexPath, m_titlePicture;
    int mMaskHeight = 150;
    bool m_centerInited = false;
    bool m_topBtmInited = false;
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

}  // namespace features::guide
