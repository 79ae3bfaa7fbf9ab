/*
 * Checks the quads that the texture widgets build: sliced borders, cropped edges, a free pivot and
 * cut corners. A test sizes a widget, sets its texture and cuts, calls updateGeometry() and
 * compares corner positions with texture coordinates. Other tests cover how material, shader and
 * texture settings affect one another, where the free-pivot and the corner-cut widget follow
 * different rules.
 */
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "gui/panel.h"
#include "ui/widgets/ui_texture_cut.h"
#include "ui/widgets/ui_texture_free_pivot.h"
#include "ui/widgets/ui_texture_sliced.h"
#include "ui/widgets/ui_widget_corner_cut.h"
#include "widget_fixture.h"

#include <memory>

namespace {

using engine::Vec4;

class TextureGeometry : public widgettest::WidgetTest {
protected:
    // Shaders registered by a test go into a shared registry, which is emptied so that the next
    // test does not find them.
    ~TextureGeometry() override { engine::Shader::resetRegistry(); }

    template <typename W>
    W* widget(int w, int h, gui::Pivot pivot = gui::Pivot::Center) {
        auto* x = make("Widget")->addComponent<W>();
        x->setPivot(pivot);
        x->setDimensions(w, h);
        return x;
    }
    static std::shared_ptr<engine::Texture2D> texture(int w, int h) {
        return std::make_shared<engine::Texture2D>(w, h);
    }
};

TEST_F(TextureGeometry, SlicedTextureSplitsAtItsPixelBorders) {
    auto* s = widget<ui::UITextureSliced>(100, 100);
    s->setMainTexture(texture(64, 64));
    s->setTop(8);
    s->setBottom(8);
    s->setLeft(8);
    s->setRight(8);
    s->updateGeometry();
    const auto& g = s->geometry();
    ASSERT_EQ(g.quadCount(), 9);
    // Quad 0 is the top-left piece, 4 the middle and 8 the bottom-right; rectangles read left,
    // bottom, right, top. An 8-pixel border ends at -50 + 8 = -42 and takes 8 / 64 = 0.125 of the
    // texture.
    expectQuad(g, 0, {-50, 42, -42, 50}, {0, 0.875f, 0.125f, 1});
    expectQuad(g, 4, {-42, -42, 42, 42}, {0.125f, 0.125f, 0.875f, 0.875f});
    expectQuad(g, 8, {42, -50, 50, -42}, {0.875f, 0, 1, 0.125f});

    // Rows without height make no quads, so the middle piece becomes number 1.
    s->setTop(0);
    s->setBottom(0);
    s->updateGeometry();
    ASSERT_EQ(s->geometry().quadCount(), 3);  // the middle row only, full height
    expectQuad(s->geometry(), 1, {-42, -50, 42, 50}, {0.125f, 0, 0.875f, 1});

    // A border wider than the drawn pixels clamps its texture split, not its position.
    s->setLeft(80);
    s->updateGeometry();
    // The split is drawn at -50 + 80 = 30, while 80 / 64 lies past the end of the texture and is
    // held at 1.
    expectQuad(s->geometry(), 0, {-50, -50, 30, 50}, {0, 0, 1, 1});
}

TEST_F(TextureGeometry, CutCornersCropThePicture) {
    auto* c = widget<ui::UITextureCut>(100, 50, gui::Pivot::BottomLeft);
    c->setMainTexture(texture(16, 16));
    c->setCutTopLeft(20);
    c->updateGeometry();
    const auto& g = c->geometry();
    ASSERT_EQ(g.verts.size(), 4u);
    EXPECT_FLOAT_EQ(g.verts[1].x, 20);  // top-left moved right
    // The picture is cropped, not squeezed: 20 of 100 pixels cut away also take away 20 / 100 of
    // the texture at that corner.
    EXPECT_NEAR(g.uvs[1].x, 0.2f, 1e-6);
    EXPECT_FLOAT_EQ(g.verts[0].x, 0);
    EXPECT_FLOAT_EQ(g.verts[2].x, 100);

    c->setCutTopLeft(0);
    // The direction picks the axis: the same kind of cut now moves a corner up instead of
    // sideways, and 10 of 50 pixels again give 0.2.
    c->setCutDirection(ui::UITextureCut::eCutDirection::Vertical);
    c->setCutBottomRight(10);
    c->updateGeometry();
    EXPECT_FLOAT_EQ(c->geometry().verts[3].y, 10);
    EXPECT_NEAR(c->geometry().uvs[3].y, 0.2f, 1e-6);
    EXPECT_FLOAT_EQ(c->geometry().verts[0].y, 0);

    c->setDrawRegion({0, 0, 0, 1});  // no width: nothing rather than a division by zero
    c->updateGeometry();
    EXPECT_FALSE(c->hasVertices());
}

TEST_F(TextureGeometry, FreePivotPlacesTheQuadAroundItsOwnPivot) {
    struct Case {
        engine::Vec2 pivot;
        int textureWidth;
        Vec4 expected;
    };
    // The widget's own pivot is the centre in each row, yet the free pivot alone places the quad.
    // In the last row the odd texture width draws the right edge in by one texture pixel at the
    // drawn scale, 100 / 101.
    const Case cases[] = {{{0, 0}, 100, {0, 0, 100, 50}},
                          {{1, 1}, 100, {-100, -50, 0, 0}},
                          {{0.5f, 0.5f}, 101, {-50, -25, 50 - 100.0f / 101, 25}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textureWidth);
        auto* f = widget<ui::UITextureFreePivot>(100, 50);
        f->setMainTexture(texture(c.textureWidth, 50));
        f->setFreePivotOffset(c.pivot);
        f->updateGeometry();
        expectQuad(f->geometry(), 0, c.expected, {0, 0, 1, 1});
    }
    auto* f = widget<ui::UITextureFreePivot>(100, 50);
    f->setFreePivotOffset({1.5f, -0.2f});
    // Each part of the pivot is held between 0 and 1.
    EXPECT_EQ(f->freePivotOffset(), engine::Vec2(1, 0));
    f->updateGeometry();
    EXPECT_EQ(f->geometry().quadCount(), 1);  // drawn even without a texture
}

TEST_F(TextureGeometry, FreePivotMaterialAndShaderWritesKeepEachOther) {
    auto premultiplied = engine::Shader::registerShader("Unlit/Premultiplied Colored");
    auto plain = engine::Shader::registerShader("Unlit/Other");
    auto* f = widget<ui::UITextureFreePivot>(100, 50);
    f->setShader(plain);
    auto material = std::make_shared<engine::Material>(premultiplied);
    f->setMaterial(material);
    EXPECT_TRUE(f->premultipliedAlpha());
    // While a material is set, its shader is the one reported, and a shader written to the widget
    // does not displace it.
    f->setShader(plain);  // the material stays
    EXPECT_EQ(f->material(), material);
    EXPECT_EQ(f->shader(), premultiplied);

    // Pixel-perfect takes the texture set on the widget only.
    material->setMainTexture(texture(31, 17));
    f->makePixelPerfect();
    EXPECT_EQ(f->width(), 100);
    f->setMainTexture(texture(31, 17));
    f->makePixelPerfect();
    // Odd sizes go up to the next even one: 31 to 32 and 17 to 18.
    EXPECT_EQ(f->width(), 32);
    EXPECT_EQ(f->height(), 18);
}

struct CutCase {
    const char* name;
    std::array<int, 8> cuts;  // tl, lt, tr, rt, bl, lb, br, rb
    int quads;
};

TEST_F(TextureGeometry, CornerCutsFanOverTheOutline) {
    // A corner is cut only when both of its lengths are above zero. An outline of n points needs n
    // - 2 triangles, two to a quad and rounded up: 5 points give 3 triangles and so 2 quads, 8
    // points give 6 and so 3.
    const CutCase cases[] = {{"none", {0, 0, 0, 0, 0, 0, 0, 0}, 1},
                             {"one length only", {20, 0, 0, 0, 0, 0, 0, 0}, 1},
                             {"one corner", {20, 10, 0, 0, 0, 0, 0, 0}, 2},
                             {"two corners", {20, 10, 20, 10, 0, 0, 0, 0}, 2},
                             {"all corners", {20, 10, 20, 10, 20, 10, 20, 10}, 3}};
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = widget<ui::UITextureCornerCut>(100, 50, gui::Pivot::BottomLeft);
        w->setMainTexture(texture(8, 8));
        const auto& k = c.cuts;
        w->setCuts(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]);
        w->updateGeometry();
        const auto& g = w->geometry();
        ASSERT_EQ(g.quadCount(), c.quads);
        // Every point keeps the coordinate of an uncut rectangle at the same place.
        for (size_t i = 0; i < g.verts.size(); ++i) {
            EXPECT_NEAR(g.uvs[i].x, g.verts[i].x / 100, 1e-6);
            EXPECT_NEAR(g.uvs[i].y, g.verts[i].y / 50, 1e-6);
        }
    }
    auto* one = widget<ui::UITextureCornerCut>(100, 50, gui::Pivot::BottomLeft);
    one->setMainTexture(texture(8, 8));
    one->setCuts(20, 10, 0, 0, 0, 0, 0, 0);
    one->updateGeometry();
    // Outline (0, 40), (20, 50), (100, 50), (100, 0), (0, 0), then the first repeated.
    const auto& v = one->geometry().verts;
    // Both quads start at the first point of the outline. The second has just one triangle left to
    // cover, so it ends on (0, 40) again at v[7].
    EXPECT_EQ(v[0], engine::Vec3(0, 40, 0));
    EXPECT_EQ(v[1], engine::Vec3(20, 50, 0));
    EXPECT_EQ(v[4], engine::Vec3(0, 40, 0));
    EXPECT_EQ(v[7], engine::Vec3(0, 40, 0));
}

TEST_F(TextureGeometry, CornerCutsAreClampedToTheSizeAndStaySo) {
    auto* w = widget<ui::UITextureCornerCut>(100, 50);
    w->setCuts(150, 80);
    // Lengths along the top and bottom are limited by the width, those along the sides by the
    // height.
    EXPECT_EQ(w->cutTopLeft(), 100);
    EXPECT_EQ(w->cutRightBottom(), 50);
    w->setCuts(-5, 20);
    EXPECT_EQ(w->cutBottomRight(), 0);
    w->setCuts(80, 40);
    w->setDimensions(60, 30);
    w->markAsChanged();
    // The cuts shrank to 60 and 30 with the smaller size, and growing again does not bring back 80
    // and 40.
    w->setDimensions(200, 200);
    w->markAsChanged();
    EXPECT_EQ(w->cutTopRight(), 60);
    EXPECT_EQ(w->cutLeftTop(), 30);
}

TEST_F(TextureGeometry, CornerCutTextureComesFromTheMaterialAndPremultipliesByShaderName) {
    auto premultiplied = engine::Shader::registerShader("Unlit/Premultiplied Colored");
    auto* parent = make("Panel");
    auto* panel = parent->addComponent<gui::UIPanel>();
    panel->setAlpha(0.5f);
    auto* w = engine::GameObject::create("Cut", parent)->addComponent<ui::UITextureCornerCut>();
    w->setColor({1, 0.5f, 0, 1});
    w->updateGeometry();
    EXPECT_FALSE(w->hasVertices());  // no texture at all

    auto material = std::make_shared<engine::Material>(premultiplied);
    material->setMainTexture(texture(8, 8));
    w->setMaterial(material);
    w->updateGeometry();
    ASSERT_EQ(w->geometry().quadCount(), 1);
    // The panel halves the alpha to 0.5, which then scales the colour: 1 * 0.5 = 0.5 and 0.5 * 0.5
    // = 0.25.
    EXPECT_EQ(w->geometry().cols[0], engine::Color(0.5f, 0.25f, 0, 0.5f));

    w->setShader(engine::Shader::registerShader("Unlit/Other"));  // replaces the material
    EXPECT_EQ(w->material(), nullptr);
    EXPECT_FALSE(w->premultipliedAlpha());
}

}  // namespace
