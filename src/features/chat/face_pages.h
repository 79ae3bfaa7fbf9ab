// The faces and emoji pages' arithmetic: the sets (three face sets of 8 a page, the emoji of 24
// a page), the number of each item, its grid place, the page dots and the snap of a dragged
// strip. The popup's faces page builds its items from it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace engine {
class Fields;
}

namespace features::chat {

struct FaceSetInfo {
    std::string id;  // "qm", "vt", "hh", "emoji"
    int items = 0;
    int perPage = 0;
    int perRow = 0;
    float cellWidth = 0, cellHeight = 0;
    engine::Vec2 firstPage;
    bool emoji = false;
};

struct FacePages {
    static constexpr float kPageDistance = 640;
    static constexpr float kSnapOffset = 100;
    // The set of a tab id; the "qm" set for an unknown one.
    static const FaceSetInfo& set(std::string_view id);
    static int pageCount(const FaceSetInfo& set);
    static int itemsOnPage(const FaceSetInfo& set, int page);
    // Item i (from 0) of page p (from 1) is number i + per-page × (p − 1) + 1.
    static int itemNumber(const FaceSetInfo& set, int i, int page) { return i + set.perPage * (page - 1) + 1; }
    // Relative to its page: columns centred, rows downwards.
    static engine::Vec2 gridPosition(const FaceSetInfo& set, int i);
    static float dotX(int k, int count) { return 50.f * (static_cast<float>(k) - static_cast<float>(count - 1) / 2); }
    // The page the strip settles on after a drag that left it `offset` from the current page.
    static int snapTarget(int current, float offset, int pageCount);
    // The marker a whole-message face sends ("#qm_5#") and the one an emoji inserts ("#12s#";
    // a name that is no number inserts marker 0).
    static std::string faceMarker(const FaceSetInfo& set, int number) { return "#" + set.id + "_" + std::to_string(number) + "#"; }
    static std::string emojiMarker(std::string_view name);
};

// The face picker inside the chat popup: four tabs (three face sets sent as whole messages,
// the emoji inserted into the typed line), pages built as the strip is dragged (the current
// one and its two neighbours at most), snapped a page at a time, with a row of page dots.
class FacePageManager : public engine::Behaviour {
public:
    static constexpr const char* kFaceItemPath = "panels/ChatFaceItem";
    static constexpr const char* kEmojiItemPath = "panels/ChatEmojiItem";
    static constexpr const char* kPointItemPath = "panels/ChatFacePoint";
    static constexpr double kTweenTime = 0.2;

    engine::Ref<engine::GameObject> mFaceContainer;  // the drag area
    engine::Ref<engine::GameObject> mDragRoot;       // the strip of pages
    engine::Ref<engine::GameObject> mTabRoot;        // the tabs, each named by its set's id
    engine::Ref<engine::GameObject> mFaceMask;       // the area outside the panel
    engine::Ref<engine::GameObject> mPonitRoot;      // the page dots

    // What a click does: a whole-message face goes to `sendFace`, an emoji marker to
    // `insertText`; `hidden` runs when the panel hides (the popup gives its input the focus).
    std::function<void(const std::string& marker)> sendFace;
    std::function<void(const std::string& marker)> insertText;
    std::function<void()> hidden;

    // Every face may be used (the faces have no locks yet).
    static bool UnlockFaceCheck(std::string_view faceName, bool notice) { return true; }

    void awake() override;
    void start() override;
    void SetView(bool show);
    bool shown() const { return m_shown; }
    void OnChangeFace(const std::string& id);
    // The drag area's press (builds the neighbours) and release (snaps).
    void onFacePress(bool pressed);
    void onFaceDrag(engine::Vec2 delta);
    void FaceClick(engine::GameObject& item);

    int mCurPageNum = -1;
    int mCurFaceNum = -1;
    int mCurAllFaceNum = 0;
    std::string mCurPageId;
    const std::map<int, engine::Ref<engine::GameObject>>& pages() const { return mPagesDic; }
    const std::vector<engine::Ref<engine::GameObject>>& facePoints() const { return m_points; }
    static void describe(engine::Fields& f);

private:
    void ensureTabs();
    void buildPage(int page);
    void RefreshPoint(int count, int current);
    void settle(int target);
    void fade(float to, bool deactivate);

    std::map<int, engine::Ref<engine::GameObject>> mPagesDic;
    std::vector<engine::Ref<engine::GameObject>> m_points;
    engine::Subscriptions m_subs;
    bool m_tabsBound = false;
    bool m_shown = false;
};

// The frame animation of one face: the children "1" to "10" shown one at a time every 0.15 s,
// round and round; two faces carry an overlay shown on some frames.
class FaceAniMationCtrl : public engine::Behaviour {
public:
    static constexpr double frameTime = 0.15;
    void awake() override;
    void update() override;
    // One step of `delta` seconds (the update's work).
    void step(double delta);
    void SetView(bool show);
    int curFrame = -1;
    const std::string& name() const { return mAniName; }
    size_t frameCount() const { return transList.size(); }
    // Whether the overlay shows on a frame (from 1) of the face of that name.
    static bool specialShown(std::string_view faceName, int frame);

private:
    void showFrame();
    std::vector<engine::Ref<engine::GameObject>> transList;
    engine::Ref<engine::GameObject> special;
    std::string mAniName;
    double mTime = 0;
};

// The older face markup: "#1#" to "#21#" as animated pictures, and the font, colour and blank
// wrappers of that markup.
struct FaceSwitch {
    static constexpr int symbolsCount = 21;
    static constexpr int kSymbolFps = 3;
    // Whether the whole text is one of the markers.
    static bool CheckFace(std::string_view text);
    // Every marker replaced by its picture markup; "" for "".
    static std::string ToFace(std::string_view text);
    static std::string ToSize(std::string_view text, int size);
    static std::string ToColor(std::string_view text, std::string_view color);
    static std::string ToBlank(std::string_view text);
    // The picture markup of marker k (1 to 21).
    static std::string symbol(int k);
};

}  // namespace features::chat
