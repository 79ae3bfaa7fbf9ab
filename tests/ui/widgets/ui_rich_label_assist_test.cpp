#include "ui/widgets/ui_rich_label_assist.h"

#include "gui/panel.h"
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

}  // namespace
