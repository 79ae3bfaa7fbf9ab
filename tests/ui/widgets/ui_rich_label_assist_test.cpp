#include "ui/widgets/ui_rich_label_assist.h"

#include <string>

#include "engine/world.h"
#include "gui/panel.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_rich_label.h"
#include "widget_fixture.h"

namespace {

class RichLabelAssist : public widgettest::WidgetTest {};

TEST_F(RichLabelAssist, DrawsEachEmoticonOnItsPlaceholderInTextOrder) {
    ui::RichText engine_;
    ui::RichTextSettings settings;
    settings.dynamicFont = std::make_shared<gui::DynamicFont>("test");
    settings.faceAtlas = atlas();
    settings.rectWidth = 200;
    settings.alignment = ui::RichTextAlignment::Center;
    engine_.load(settings);
    engine_.Update();
    std::vector<engine::Vec3> verts;
    std::vector<engine::Vec2> uvs;
    std::vector<engine::Color> cols;
    auto faces = engine_.Print(U"#b#a#icon#\n#nothing##b#", verts, uvs, cols);
    ASSERT_EQ(faces.size(), 3u);

    auto* parent = make("Panel");
    parent->addComponent<gui::UIPanel>()->setAlpha(0.25f);
    auto* assist =
        engine::GameObject::create("Assist", parent)->addComponent<ui::UIRichLabelAssist>();
    assist->setAtlas(atlas());
    assist->setColor({1, 1, 1, 0.8f});
    faces.push_back({"missing", 0, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}});
    assist->setFaces(faces);
    assist->updateGeometry();
    const auto& g = assist->geometry();
    ASSERT_EQ(g.quadCount(), 3);  // the missing sprite is skipped
    for (int q = 0; q < 3; ++q) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(g.verts[q * 4 + k], verts[faces[q].index + k]) << q;  // aligned
        }
    }
    // "icon" is (0, 0, 20, 10) in the 100 x 200 texture.
    expectQuad(g, 1, {g.verts[4].x, g.verts[4].y, g.verts[6].x, g.verts[6].y},
               {0, 0.95f, 0.2f, 1});
    for (const engine::Color& c : g.cols) EXPECT_EQ(c, engine::Color(1, 1, 1, 0.8f));
    EXPECT_EQ(assist->material(), atlas()->spriteMaterial());

    assist->setFaces({});  // an empty text clears the emoticons
    assist->updateGeometry();
    EXPECT_FALSE(assist->hasVertices());
}

// A text with item icons reads as the player sees it: each mark the overlay's atlas holds is an
// icon, an empty mark (an item without a small icon) goes with its space, any other '#' is text.
TEST_F(RichLabelAssist, IconTextsReadAsTheirIconsAndWords) {
    auto* label = make("Price")->addComponent<ui::UIRichLabel>();
    ASSERT_NE(label->richLableAssist(), nullptr);
    label->richLableAssist()->setAtlas(atlas());
    struct Case {
        const char* text;
        const char* reads;
    };
    for (const Case& c : {Case{"#icon# 20", "[icon icon] 20"},
                          Case{"## Jasmine tea: 2/1", "Jasmine tea: 2/1"},
                          Case{"Spend ##3", "Spend 3"},
                          Case{"[ff0000]#b#[-] x#icon#", "[icon b] x[icon icon]"},
                          Case{"#nothing# 5", "#nothing# 5"},
                          Case{"#nothing#icon# 1", "#nothing[icon icon] 1"},
                          Case{"Rank #1 of #2", "Rank #1 of #2"}}) {
        ui::setIconText(label, c.text);
        EXPECT_EQ(ui::readingOf(*label), c.reads) << c.text;
    }
    EXPECT_EQ(label->richLableAssist()->atlas(), atlas()) << "an atlas of its own stays";
    EXPECT_GT(label->richLableAssist()->depth(), label->depth()) << "icons above the label";

    auto* bare = make("Bare")->addComponent<ui::UIRichLabel>();
    bare->setText("#icon# 20");
    bare->richLableAssist()->setAtlas(nullptr);
    EXPECT_EQ(ui::readingOf(*bare), "#icon# 20") << "without an atlas no mark is an icon";
}

// A label whose object waits for destruction (its screen left in this frame) may still be drawn
// once: it makes no new overlay there, and a live label keeps the one it has.
TEST_F(RichLabelAssist, ALabelGoingAwayMakesNoNewOverlay) {
    auto* row = make("Row");
    auto* label = engine::GameObject::create("Bid", row)->addComponent<ui::UIRichLabel>();
    ui::UIRichLabelAssist* overlay = label->richLableAssist();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(label->richLableAssist(), overlay) << "a live label keeps its overlay";
    engine::destroy(row);
    // The draw of the last frame asks for the overlay, which went with the row.
    EXPECT_EQ(label->richLableAssist(), nullptr);
    EXPECT_FALSE(log.contains("not added")) << log.text();
    EXPECT_EQ(label->transform().childCount(), 1) << "no second overlay under the label";
}

}  // namespace
