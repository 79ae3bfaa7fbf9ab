// What the layout pass keeps from one frame to the next, and that each kept result is dropped
// when any input to it changes: a label's wrapped text and its glyph request, the list of
// anchored rectangles, a panel's render queues and clip vectors, and draw calls written over in
// place instead of rebuilt. Every case compares with what nothing kept gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/transform.h"
#include "gui/anchor.h"
#include "gui/font.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using gui::UIDrawCall;
using gui::UILabel;
using gui::UIPanel;
using gui::UISprite;
using gui::UIWidget;
using Overflow = gui::UILabel::Overflow;

namespace {

class LayoutCache : public guitest::DrawTest {};

// ---- the label's layout ----

struct LabelSettings {
    // At size 20 the visible text is 410 wide, far more than two lines of 120, so the default box
    // of 120 x 40 makes ShrinkContent scale it. The tag, the Chinese characters and the spaces
    // bring in colour parsing and both kinds of line break.
    std::string text = "Level [ffcc00]12[-] reward 中文 and a few more words";
    int width = 120;
    int height = 40;
    int fontSize = 20;
    int spacingX = 0;
    int spacingY = 0;
    int maxLines = 0;
    Overflow overflow = Overflow::ShrinkContent;
    int overflowWidth = 0;
    bool encoding = true;
    gui::FontStyle style = gui::FontStyle::Normal;
};

// Runs every setter, also for settings that did not change. A label that already holds a layout
// thus gets new values just where a case differs, and it ends with the same settings as a new
// label given the same struct.
void apply(UILabel& l, const LabelSettings& s) {
    l.setOverflowMethod(s.overflow);
    l.setOverflowWidth(s.overflowWidth);
    l.setFontSize(s.fontSize);
    l.setFontStyle(s.style);
    l.setSpacing(s.spacingX, s.spacingY);
    l.setMaxLineCount(s.maxLines);
    l.setSupportEncoding(s.encoding);
    l.setDimensions(s.width, s.height);
    l.setText(s.text);
}

// Holds copies, not references, so a result taken before a frame can be compared with the label
// after it.
struct LabelResult {
    std::string processed;
    Vec2 printed;
    int width, height;
    float scale;
    bool fits;
    std::vector<Vec3> verts;
    std::vector<Vec2> uvs;
};

LabelResult resultOf(UILabel& l) {
    return {l.processedText(), l.printedSize(), l.width(), l.height(), l.fontScale(), l.fits(),
            l.geometry().verts, l.geometry().uvs};
}

// Each case lays out one label, changes a setting, and compares it with a second label that was
// created with the final settings and has no earlier layout to reuse. An input missing from the
// check for reuse shows up as a difference between the two.
TEST_F(LayoutCache, LabelLayoutFollowsEveryInputItReads) {
    auto* panelGo = make("Panel");
    panelGo->addComponent<UIPanel>();
    struct Case {
        const char* what;
        // Edits the settings and not a label, so that the kept label and the fresh one receive the
        // same change.
        std::function<void(LabelSettings&)> change;
    };
    // The case of equal length turns "Level" into "Mevel": every advance stays the same, so a
    // layout reused by length or by size would still have the right positions, and only the
    // characters and their texture rectangles would be wrong.
    const Case cases[] = {
        {"text", [](LabelSettings& s) { s.text = "Short"; }},
        {"same length text", [](LabelSettings& s) { s.text[0] = 'M'; }},
        {"width", [](LabelSettings& s) { s.width = 60; }},
        {"height under clamping",
         [](LabelSettings& s) {
             // The height is changed under ClampContent, where it decides how many lines stay: 40
             // holds two lines of 20, and 20 holds one.
             s.overflow = Overflow::ClampContent;
             s.height = 20;
         }},
        {"font size", [](LabelSettings& s) { s.fontSize = 16; }},
        {"font style", [](LabelSettings& s) { s.style = gui::FontStyle::Bold; }},
        {"spacing x", [](LabelSettings& s) { s.spacingX = 3; }},
        {"spacing y", [](LabelSettings& s) { s.spacingY = 6; }},
        {"line count", [](LabelSettings& s) { s.maxLines = 1; }},
        {"overflow", [](LabelSettings& s) { s.overflow = Overflow::ResizeHeight; }},
        {"overflow width",
         [](LabelSettings& s) {
             // The overflow width is tried together with ResizeFreely, the method that wraps at
             // it.
             s.overflow = Overflow::ResizeFreely;
             s.overflowWidth = 90;
         }},
        {"encoding", [](LabelSettings& s) { s.encoding = false; }},
        {"empty text", [](LabelSettings& s) { s.text.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the defaults in each case, so the changes do not add up.
        LabelSettings settings;
        auto* kept = make("Kept", panelGo)->addComponent<UILabel>();
        kept->setFontPath("fonts/Default");
        apply(*kept, settings);
        // This frame lays the label out, so there is something to reuse when the setting changes.
        frame();
        // Marked changed with nothing changed: the same result.
        LabelResult before = resultOf(*kept);
        kept->markAsChanged();
        frame();
        EXPECT_EQ(resultOf(*kept).processed, before.processed);
        EXPECT_EQ(resultOf(*kept).verts, before.verts);

        c.change(settings);
        apply(*kept, settings);
        // Sits under the same panel at the same default position, so its vertices can be compared
        // directly with those of the kept label.
        auto* fresh = make("Fresh", panelGo)->addComponent<UILabel>();
        fresh->setFontPath("fonts/Default");
        apply(*fresh, settings);
        frame();
        LabelResult got = resultOf(*kept), want = resultOf(*fresh);
        EXPECT_EQ(got.processed, want.processed);
        EXPECT_EQ(got.printed, want.printed);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.scale, want.scale);
        EXPECT_EQ(got.fits, want.fits);
        EXPECT_EQ(got.verts, want.verts);
        EXPECT_EQ(got.uvs, want.uvs);
        // Both go at once, which leaves the panel empty for the next case.
        engine::destroyNow(kept->gameObject());
        engine::destroyNow(fresh->gameObject());
    }
}

TEST_F(LayoutCache, LabelAsksForItsGlyphsAgainAfterTheFontTextureDroppedThem) {
    auto* panelGo = make("Panel");
    panelGo->addComponent<UIPanel>();
    // A font of its own: the process-wide ones keep their glyphs from test to test.
    auto font = std::make_shared<gui::DynamicFont>("LayoutCacheFont");
    auto* label = make("Label", panelGo)->addComponent<UILabel>();
    label->setTrueTypeFont(font);
    label->setFontSize(20);
    label->setOverflowMethod(Overflow::ResizeFreely);
    label->setText("ab");
    frame();
    // Two quads of four vertices, one for each letter.
    ASSERT_EQ(label->geometry().verts.size(), 8u);
    const int rebuilds = font->textureRebuildCount();

    // 64 glyphs at size 256 fill the largest texture; beside the label's first row they do not
    // fit, so the texture starts again with them alone and the label's glyphs are gone.
    std::string big;
    // The run from 'A' also takes in 'a' and 'b', but at size 256. Glyphs are kept per size, so
    // these do not replace the label's own at size 20.
    for (char32_t c = U'A'; c < U'A' + 64; ++c) gui::appendUtf8(big, c);
    font->requestCharactersInTexture(big, 256);
    ASSERT_GT(font->textureRebuildCount(), rebuilds);
    gui::CharacterInfo info;
    // Without this premise the check after the next frame would pass even if the label had asked
    // for nothing.
    ASSERT_FALSE(font->getCharacterInfo(U'a', info, 20));

    // The rebuild marked the label for a refill, whose request brings its glyphs back.
    frame();
    // The label's text, size and style are the same as before. A request skipped because none of
    // them changed would leave the glyph missing here.
    EXPECT_TRUE(font->getCharacterInfo(U'a', info, 20));
    EXPECT_EQ(label->geometry().verts.size(), 8u);
}

// ---- anchors ----

TEST_F(LayoutCache, AnchorsGivenTargetsLaterAreFollowedAndRemovedOnesAreNot) {
    auto* root = make("Root");
    root->addComponent<UIPanel>();
    auto* target = make("Target", root)->addComponent<UIWidget>();
    target->setDimensions(100, 50);
    auto* follower = make("Follower", root)->addComponent<UIWidget>();
    follower->setDimensions(10, 10);
    frame();
    frame();
    // With no target on any side, two frames must pass without a single anchor update.
    EXPECT_EQ(follower->anchorUpdateCount(), 0);

    // Set through the anchor's own setter.
    follower->leftAnchor().set(&target->transform(), 0, 0);
    // Relative 0 is the target's left edge and 1 its right edge, so with zero offsets the follower
    // takes the target's width of 100. Its height is not anchored yet.
    follower->rightAnchor().set(&target->transform(), 1, 0);
    frame();
    EXPECT_EQ(follower->width(), 100);

    // Assigned to the target field directly.
    follower->bottomAnchor().target = &target->transform();
    // Writing the fields goes past the setter used above, so resetAnchors follows before the frame
    // that has to notice the new targets.
    follower->bottomAnchor().relative = 0;
    follower->topAnchor().target = &target->transform();
    follower->topAnchor().relative = 1;
    follower->resetAnchors();
    frame();
    EXPECT_EQ(follower->height(), 50);

    // Without targets the follower keeps its size as the target changes.
    follower->setAnchor(nullptr);
    // Read after the anchors are removed and before the target is resized. Any later rise would
    // mean that the follower is still being laid out.
    const int64_t updates = follower->anchorUpdateCount();
    target->setDimensions(300, 80);
    frame();
    EXPECT_EQ(follower->anchorUpdateCount(), updates);
    EXPECT_EQ(follower->width(), 100);

    // A rectangle enabled later with its anchors set is laid out in its first frame.
    auto* lateGo = make("Late", root);
    // Switched off before the widget is added, so the widget is not active in any frame until the
    // object is switched on. Its anchors are set meanwhile, and one frame passes without it.
    lateGo->setActive(false);
    auto* late = lateGo->addComponent<UIWidget>();
    late->setAnchor(&target->transform());
    frame();
    lateGo->setActive(true);
    frame();
    // The target's present size, 300 x 80, and not the 100 x 50 it began with.
    EXPECT_EQ(late->width(), 300);
    EXPECT_EQ(late->height(), 80);
}

TEST_F(LayoutCache, ResizingLabelWithoutATargetIsNotAnchoredEachFrame) {
    auto* root = make("Root");
    root->addComponent<UIPanel>();
    auto* label = make("Label", root)->addComponent<UILabel>();
    label->setFontPath("fonts/Default");
    label->setOverflowMethod(Overflow::ResizeHeight);
    label->setText("two words");
    // Counts as anchored vertically (its height follows its text), yet has nothing to follow.
    EXPECT_TRUE(label->isAnchored());
    // Fractions that a float holds exactly. If the anchor pass placed the label again and rounded
    // it to whole units, the comparison at the end would show it.
    label->transform().setLocalPosition({10.5f, 3.25f, 0});
    frame();
    frame();
    EXPECT_EQ(label->anchorUpdateCount(), 0);
    EXPECT_EQ(label->transform().localPosition(), Vec3(10.5f, 3.25f, 0));
}

// ---- render queues ----

TEST_F(LayoutCache, RenderQueuesAndClipVectorsFollowEveryInputOfTheAssignment) {
    auto* backGo = make("Back");
    auto* back = backGo->addComponent<UIPanel>();
    auto* frontGo = make("Front");
    auto* front = frontGo->addComponent<UIPanel>();
    // The greater depth puts the front panel after the back one, so its queue numbers continue
    // where those of the back panel end.
    front->setDepth(1);
    auto sprite = [&](engine::GameObject* parent, int depth, std::shared_ptr<gui::UIAtlas> a) {
        auto* s = make("S" + std::to_string(depth), parent)->addComponent<UISprite>();
        s->setAtlas(std::move(a));
        s->setSpriteName("a");
        s->setDepth(depth);
        s->setDimensions(20, 10);
        return s;
    };
    // The two atlases keep the back panel's sprites in separate draw calls, which take 3000 and
    // 3001 and leave 3002 for the front panel. A third sprite of the first atlas added above them
    // cannot join the first call, because the other atlas lies between.
    sprite(backGo, 1, atlas());
    sprite(backGo, 2, otherAtlas());
    sprite(frontGo, 1, atlas());
    frame();
    // Also checks that the material carries the same number as the draw call, since a changed
    // number has to reach both.
    auto queues = [](UIPanel* p) {
        std::vector<int> q;
        for (const auto& dc : p->drawCalls()) {
            q.push_back(dc->renderQueue());
            EXPECT_EQ(dc->dynamicMaterial()->renderQueue(), dc->renderQueue());
        }
        return q;
    };
    EXPECT_EQ(queues(front), (std::vector<int>{3002}));

    // One more call below moves the front panel's numbering.
    sprite(backGo, 3, atlas());
    frame();
    EXPECT_EQ(queues(back), (std::vector<int>{3000, 3001, 3002}));
    EXPECT_EQ(queues(front), (std::vector<int>{3003}));

    // A start set by hand takes the front panel out of the running numbering: 3500 in place of
    // 3003.
    front->setStartingRenderQueue(3500);
    frame();
    EXPECT_EQ(queues(front), (std::vector<int>{3500}));

    // Under Explicit the number does not advance from call to call, so all three share 4000. Back
    // under Automatic, the panel must drop that start and count from 3000 again.
    back->setRenderQueue(UIPanel::RenderQueue::Explicit);
    back->setStartingRenderQueue(4000);
    frame();
    EXPECT_EQ(queues(back), (std::vector<int>{4000, 4000, 4000}));
    back->setRenderQueue(UIPanel::RenderQueue::Automatic);
    frame();
    EXPECT_EQ(queues(back), (std::vector<int>{3000, 3001, 3002}));

    // Soft clipping: the clip vectors follow the region, its offset and the softness.
    front->setClipping(gui::Clipping::SoftClip);
    front->setBaseClipRegion({0, 0, 200, 100});
    front->setClipSoftness({10, 20});
    frame();
    // Looked up anew on each use, because a frame may replace the draw call or its material.
    auto material = [&] { return front->drawCalls().at(0)->dynamicMaterial(); };
    // The last two components are one over half the region's size: 1 / 100 and 1 / 50.
    EXPECT_EQ(material()->getVector("_ClipRange0"), Vec4(0, 0, 0.01f, 0.02f));
    // The first two components are the region's size over the softness: 200 / 10 = 20 and 100 / 20
    // = 5. With the softness of 40 and 50 set below they become 5 and 2.
    EXPECT_EQ(material()->getVector("_ClipArgs0"), Vec4(20, 5, 0, 1));
    front->setClipSoftness({40, 50});
    frame();
    EXPECT_EQ(material()->getVector("_ClipArgs0"), Vec4(5, 2, 0, 1));
    front->setClipOffset({50, 0});
    frame();
    // The offset enters negated and in units of half the width: -50 / 100 = -0.5. The scale stays
    // as it was.
    EXPECT_EQ(material()->getVector("_ClipRange0"), Vec4(-0.5f, 0, 0.01f, 0.02f));
}

// ---- draw calls written over in place ----

struct CallImage {
    std::vector<UIWidget*> widgets;
    std::vector<Vec3> verts;
    std::vector<Vec2> uvs, uv2;
    std::vector<Color> cols;
    std::vector<int> indices;
    int queue;
    std::shared_ptr<engine::Texture> texture;
    // Compares every field, the floats exactly. Widgets and textures are compared by pointer, so
    // an equal-looking texture that is another object counts as a difference.
    bool operator==(const CallImage&) const = default;
};

struct Picture {
    std::vector<CallImage> calls;
    // The active list's order, by panel and index within it: draw calls of equal queue are
    // drawn in that order.
    std::vector<std::pair<UIPanel*, int>> active;
    bool operator==(const Picture&) const = default;
};

// Copies all that the panels draw, so that the picture outlives the frame that writes over or
// replaces the draw calls.
Picture pictureOf(const std::vector<UIPanel*>& panels) {
    Picture p;
    for (UIPanel* panel : panels) {
        for (const auto& dc : panel->drawCalls()) {
            p.calls.push_back({dc->widgets(), dc->verts(), dc->uvs(), dc->uv2(), dc->cols(),
                               dc->indices(), dc->renderQueue(), dc->mainTexture()});
        }
    }
    for (const auto& dc : UIDrawCall::activeList()) {
        const auto& own = dc->panel()->drawCalls();
        // Names a draw call by its place in its panel's list and not by its address, because a
        // rebuild may create new objects for the same calls. A call that its panel does not list
        // would get the list's size as its index.
        int index = static_cast<int>(std::find(own.begin(), own.end(), dc) - own.begin());
        p.active.emplace_back(dc->panel(), index);
    }
    return p;
}

TEST_F(LayoutCache, DrawCallsWrittenOverInPlaceMatchARebuild) {
    // Two panels drawn at the same queue, so that the active list's order shows.
    std::vector<UIPanel*> panels;
    std::vector<UISprite*> sprites;
    std::vector<UILabel*> labels;
    for (int p = 0; p < 2; ++p) {
        auto* go = make("Panel" + std::to_string(p));
        auto* panel = go->addComponent<UIPanel>();
        panel->setDepth(p);
        // Neither panel is given a starting queue, so both draw at the same one and the active
        // list alone decides their order.
        panel->setRenderQueue(UIPanel::RenderQueue::Explicit);
        panels.push_back(panel);
        for (int i = 0; i < 6; ++i) {
            auto* w = make("W" + std::to_string(i), go);
            w->transform().setLocalPosition({static_cast<float>(i) * 30, 0, 0});
            // Widgets 2 and 5 are labels. In depth order the materials run other atlas, atlas,
            // font, atlas, other atlas, font, so no two neighbours share one and every widget
            // begins a draw call of its own.
            if (i % 3 == 2) {
                auto* l = w->addComponent<UILabel>();
                l->setFontPath("fonts/Default");
                l->setFontSize(20);
                l->setOverflowMethod(Overflow::ResizeFreely);
                l->setText("ab");
                l->setDepth(i);
                labels.push_back(l);
            } else {
                auto* s = w->addComponent<UISprite>();
                s->setAtlas(i % 2 ? atlas() : otherAtlas());
                s->setSpriteName(i == 0 ? "sliced" : "a");
                s->setType(i == 0 ? UISprite::Type::Sliced : UISprite::Type::Simple);
                s->setDimensions(24, 24);
                s->setDepth(i);
                sprites.push_back(s);
            }
        }
    }
    frame();
    // All three belong to the first panel. Until the last case the second panel does not change,
    // so its draw calls must keep their place in the active list.
    UISprite* sliced = sprites[0];
    UISprite* simple = sprites[1];
    UILabel* label = labels[0];
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up, each case starting from what the last one left. "cd" fills the same 8
    // vertices as "ab", while "abcdef" needs 24 and no longer fits the old count. Hiding a widget,
    // showing it again and moving it to its lower neighbour's atlas change which widgets a draw
    // call holds.
    const Case cases[] = {
        {"a widget moved", [&] { simple->transform().setLocalPosition({7, 3, 0}); }},
        {"a widget turned",
         [&] { simple->transform().setLocalRotation(engine::Quat::euler({0, 0, 30})); }},
        {"a colour", [&] { simple->setColor(Color(1, 0, 0, 1)); }},
        {"an alpha", [&] { label->setAlpha(0.5f); }},
        {"a saturation", [&] { sliced->setSaturation(0.2f); }},
        {"a sliced size", [&] { sliced->setDimensions(40, 30); }},
        {"another sprite of the atlas", [&] { simple->setSpriteName("tile"); }},
        {"a text of as many glyphs", [&] { label->setText("cd"); }},
        {"a longer text", [&] { label->setText("abcdef"); }},
        {"a hidden widget", [&] { simple->setAlpha(0); }},
        {"a shown widget", [&] { simple->setAlpha(1); }},
        {"another atlas", [&] { simple->setAtlas(otherAtlas()); }},
        {"a panel alpha", [&] { panels[0]->setAlpha(0.5f); }},
        {"a panel moved", [&] { panels[0]->transform().setLocalPosition({0, 40, 0}); }},
        {"several widgets", [&] {
             // Reaches both panels, so two of them are updated in one frame.
             for (UISprite* s : sprites) s->setColor(Color(0, 1, 0, 1));
             for (UILabel* l : labels) l->setText("zz");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int64_t> counts;
        // Taken before the change, to tell afterwards which panels it touched.
        for (UIPanel* p : panels) counts.push_back(p->changeCount());
        c.change();
        frame();
        // Must be copied before anything is marked dirty, since the next frame draws the rebuilt
        // version of the same state.
        Picture kept = pictureOf(panels);
        // What the same frame draws when each panel that changed rebuilds everything.
        for (size_t i = 0; i < panels.size(); ++i) {
            // An unchanged panel is left alone: rebuilding it as well could move its calls within
            // the active list, and the two orders would then differ for a reason that has nothing
            // to do with the case.
            if (panels[i]->changeCount() != counts[i]) panels[i]->setDirty();
        }
        frame();
        Picture rebuilt = pictureOf(panels);
        EXPECT_TRUE(kept.calls == rebuilt.calls);
        EXPECT_EQ(kept.active, rebuilt.active);
    }
}

}  // namespace
