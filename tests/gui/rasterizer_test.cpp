// The software rasteriser, read back pixel by pixel on a tiny screen: a sprite, clipped panels
// (nested too, with the touches they let through) and a label under a UI root seen by an
// orthographic UI camera, and the flat stand-ins of a 3D scene under them; and the kept frame of
// a window, redrawn in part, against a whole redraw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "gui/font.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/panel.h"
#include "gui/rasterizer.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/ui_camera.h"

namespace {

using engine::Color;
using engine::GameObject;

class RasterizerTest : public guitest::DrawTest {
protected:
    RasterizerTest() {
        world.setScreenSize(kW, kH);
        root = make("UIRoot");
        root->addComponent<gui::UIRoot>()->updateScale();
        GameObject* cam = make("Camera");
        cam->transform().setPosition({0, 0, -10});
        auto* camera = cam->addComponent<engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(1);
        cam->addComponent<gui::UICamera>();
        panelGo = make("Panel", root);
        panel = panelGo->addComponent<gui::UIPanel>();
        // The test atlas in solid red.
        atlas()->texture()->store().fill(Color{1, 0, 0, 1});
    }
    ~RasterizerTest() override { gui::UIRasterizer::setFontFile(gui::UIRasterizer::kDefaultFontFile); }

    // A widget over a texture whose texels are not a number (a half-float render texture's),
    // which leaves its pixels see-through; null if the texture cannot be made.
    gui::UITexture* seeThroughWidget() {
        auto odd = std::make_shared<engine::RenderTexture>(4, 4, 0, engine::RenderTextureFormat::ARGBHalf);
        if (!odd->create()) return nullptr;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        odd->store().fill(Color{nan, 0.5f, 0.5f, nan});
        auto material = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent Colored"));
        material->setMainTexture(odd);
        auto* w = make("Odd", panelGo)->addComponent<gui::UITexture>();
        w->setMaterial(material);
        w->setDimensions(100, 100);
        return w;
    }
    gui::UISprite* sprite(GameObject* parent, int w, int h, engine::Vec3 at = {}) {
        GameObject* go = make("Sprite", parent);
        go->transform().setLocalPosition(at);
        auto* s = go->addComponent<gui::UISprite>();
        s->setAtlas(atlas());
        s->setSpriteName("tile");
        s->setDimensions(w, h);
        return s;
    }
    gui::UILabel* label(const std::string& text, int size) {
        auto* l = make("Label", panelGo)->addComponent<gui::UILabel>();
        l->setFontPath("fonts/Default");
        l->setFontSize(size);
        l->setOverflowMethod(gui::UILabel::Overflow::ResizeFreely);
        l->setText(text);
        return l;
    }
    // The frame's pixel at an offset in UI pixels from the screen's centre.
    Color at(const std::shared_ptr<engine::Texture2D>& image, int dx, int dy) const {
        return image->getPixel(kW / 2 + dx, kH / 2 + dy);
    }
    std::shared_ptr<engine::Texture2D> render() {
        frame();
        return gui::UIRasterizer::render(kW, kH, Color{0, 0, 1, 1});
    }

    // A texture widget drawing `texture` (point-sampled) with a material of the shader.
    gui::UITexture* picture(std::shared_ptr<engine::Texture2D> texture, const char* shader,
                            int size) {
        texture->setFilterMode(engine::FilterMode::Point);
        texture->apply();
        auto material = std::make_shared<engine::Material>(engine::Shader::find(shader));
        material->setMainTexture(texture);
        auto* w = make("Picture", panelGo)->addComponent<gui::UITexture>();
        w->setMaterial(material);
        w->setDimensions(size, size);
        return w;
    }
    static std::shared_ptr<engine::Texture2D> solid(int side, Color c) {
        auto t = std::make_shared<engine::Texture2D>(side, side, engine::TextureFormat::RGBA32, false);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) t->setPixel(x, y, c);
        return t;
    }

    static constexpr int kW = 64, kH = 96;
    GameObject* root = nullptr;
    GameObject* panelGo = nullptr;
    gui::UIPanel* panel = nullptr;
};

TEST_F(RasterizerTest, SpriteIsDrawnWithItsTextureAndColourOverTheBackground) {
    gui::UISprite* s = sprite(panelGo, 20, 20);
    s->setColor(Color{1, 1, 1, 0.5f});
    auto image = render();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), kW);
    EXPECT_EQ(image->height(), kH);
    // 20 UI pixels of a 960-high design on a 96-pixel screen: 2 screen pixels.
    Color inside = at(image, 0, 0);
    EXPECT_NEAR(inside.r, 0.5f, 0.02f);
    EXPECT_NEAR(inside.b, 0.5f, 0.02f);
    EXPECT_NEAR(inside.a, 1.0f, 0.02f);
    EXPECT_EQ(at(image, 4, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(at(image, 0, -4), (Color{0, 0, 1, 1}));
    EXPECT_FALSE(gui::UIRasterizer::render(0, 10));
}

// A large see-through square turned by several angles, on rows long enough to be filled as runs:
// every pixel whose centre lies inside it is mixed once (the two triangles sharing its diagonal
// never both take a pixel), and none outside is touched. Pixels whose centre lies within a
// rounding's reach of an edge are left out.
TEST_F(RasterizerTest, ATurnedSquareCoversThePixelsInsideItOnceAndNoOthers) {
    gui::UISprite* s = sprite(panelGo, 440, 440);
    s->setColor(Color{1, 1, 1, 0.5f});
    engine::Camera* camera = engine::Camera::allCameras().front();
    for (const float degrees : {0.0f, 17.0f, 45.0f, 73.5f, 120.0f, 200.0f, 333.0f}) {
        SCOPED_TRACE(degrees);
        s->gameObject()->transform().setLocalRotation(engine::Quat::euler(0, 0, degrees));
        auto image = render();
        ASSERT_TRUE(image);
        std::array<std::array<double, 2>, 4> corner{};
        const gui::Corners world = s->worldCorners();
        for (size_t i = 0; i < 4; ++i) {
            const engine::Vec3 vp = camera->worldToViewportPoint(world[i]);
            corner[i] = {static_cast<double>(vp.x) * kW, static_cast<double>(vp.y) * kH};
        }
        // The corners' turn: clockwise corners give distances inside of the other sign.
        double turn = 0;
        for (size_t i = 0; i < 4; ++i) {
            const auto& p = corner[i];
            const auto& q = corner[(i + 1) % 4];
            turn += p[0] * q[1] - q[0] * p[1];
        }
        const double sign = turn > 0 ? 1 : -1;
        int inside = 0, outside = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // The centre's least distance inside the sides.
                double least = std::numeric_limits<double>::max();
                for (size_t i = 0; i < 4; ++i) {
                    const auto& p = corner[i];
                    const auto& q = corner[(i + 1) % 4];
                    const double ex = q[0] - p[0], ey = q[1] - p[1];
                    const double d = (ex * (y + 0.5 - p[1]) - ey * (x + 0.5 - p[0])) / std::hypot(ex, ey);
                    least = std::min(least, sign * d);
                }
                const Color c = image->getPixel(x, y);
                if (least > 1e-3) {
                    ++inside;
                    EXPECT_NEAR(c.r, 0.5f, 0.01f) << "inside at " << x << "," << y;
                    EXPECT_NEAR(c.b, 0.5f, 0.01f) << "inside at " << x << "," << y;
                } else if (least < -1e-3) {
                    ++outside;
                    EXPECT_EQ(c, (Color{0, 0, 1, 1})) << "outside at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(inside, 1000);
        EXPECT_GT(outside, 1000);
    }
}

// Sprites over a texture of noise beside plain runs, turned, tinted and see-through, on rows long
// enough to be filled several pixels at a time: four lanes, the widest the processor has and one
// pixel at a time give the same picture to the bit.
TEST_F(RasterizerTest, SpritesFilledSeveralPixelsAtOnceMatchThemFilledOneByOne) {
    engine::PixelStore& texels = atlas()->texture()->store();
    std::uint32_t seed = 7;
    for (int y = 0; y < texels.height(); ++y) {
        for (int x = 0; x < texels.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            const auto level = [&](int shift) { return static_cast<float>((seed >> shift) & 0xFF) / 255.0f; };
            texels.set(x, y, x % 7 < 3 ? Color{0.2f, 0.6f, 0.4f, 1} : Color{level(8), level(16), level(24), level(4)});
        }
    }
    struct Placed {
        engine::Vec3 at;
        float degrees;
        Color color;
        int w, h;
    };
    for (const Placed& p : {Placed{{0, 0, 0}, 0, {1, 1, 1, 1}, 520, 760}, Placed{{60, -80, 0}, 17, {0.9f, 0.5f, 1, 0.7f}, 480, 300},
                            Placed{{-40, 90, 0}, 45, {1, 1, 1, 0.4f}, 600, 240}, Placed{{0, 0, 0}, 90, {0.3f, 1, 1, 1}, 300, 560}}) {
        gui::UISprite* s = sprite(panelGo, p.w, p.h, p.at);
        s->setColor(p.color);
        s->gameObject()->transform().setLocalRotation(engine::Quat::euler(0, 0, p.degrees));
    }
    frame();
    const auto drawn = [&](int most) {
        gui::UIRasterizer::limitLanes(most);
        const auto image = gui::UIRasterizer::render(kW, kH, Color{0, 0, 1, 1});
        gui::UIRasterizer::limitLanes(0);
        const uint8_t* levels = image ? image->store().bytes8() : nullptr;
        return levels ? std::vector<uint8_t>(levels, levels + kW * kH * 4) : std::vector<uint8_t>{};
    };
    const std::vector<uint8_t> one = drawn(1);
    ASSERT_EQ(one.size(), static_cast<size_t>(kW * kH * 4));
    EXPECT_EQ(drawn(4), one) << "four lanes";
    EXPECT_EQ(drawn(0), one) << "the widest lanes";
    int covered = 0;
    for (size_t i = 0; i < one.size(); i += 4) covered += one[i] != 0 || one[i + 1] != 0 || one[i + 2] != 255;
    EXPECT_GT(covered, kW * kH / 2) << "the sprites cover most of the screen";
}

// The screenshot's file is the PNG of the frame render() draws, pixel for pixel (its rows are
// encoded while the rows below them are drawn): without alpha, the frame being opaque, unless a
// pixel of it is see-through after all; a file that cannot be written answers false.
TEST_F(RasterizerTest, TheCapturedFileIsThePngOfTheRenderedFrame) {
    gui::UISprite* s = sprite(panelGo, 300, 200, {40, -60, 0});
    s->setColor(Color{1, 1, 1, 0.7f});
    label("Capture", 40);
    frame();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                     ("vermilion_capture_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "frame.png";
    // The file's colour type (2 RGB, 6 RGBA), and whether its pixels are the rendered frame's.
    const auto captured = [&](int& colourType) {
        const auto image = gui::UIRasterizer::render(kW, kH);
        if (!image || !gui::UIRasterizer::capture(world, file)) return false;
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        colourType = written.size() > 25 ? written[25] : -1;
        engine::Texture2D decoded(1, 1);
        if (!decoded.loadImage(written) || decoded.width() != kW || decoded.height() != kH) return false;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (decoded.getPixel(x, y) != image->getPixel(x, y)) return false;
        return true;
    };
    int colourType = 0;
    EXPECT_TRUE(captured(colourType));
    EXPECT_EQ(colourType, 2) << "an opaque frame is written without alpha";

    // A texel that is not a number (a half-float render texture's) leaves its pixels
    // see-through: the file keeps the alpha.
    gui::UITexture* w = seeThroughWidget();
    ASSERT_TRUE(w);
    frame();
    EXPECT_TRUE(captured(colourType));
    EXPECT_EQ(colourType, 6);

    std::filesystem::create_directories(dir / "taken");
    EXPECT_FALSE(gui::UIRasterizer::capture(world, dir / "taken")) << "a folder stands where the file would go";
    std::filesystem::remove_all(dir);
}

// The fill's helper threads are the program's: a child of fork(), which has none of them, draws
// the frame on its own thread, the same picture.
TEST_F(RasterizerTest, AForkedChildWithoutTheHelperThreadsDrawsTheSamePicture) {
    sprite(panelGo, 300, 200, {40, -60, 0});
    label("Forked", 40);
    frame();
    // Large enough to be filled in bands on several threads.
    constexpr int kWide = 640, kTall = 960;
    const auto image = gui::UIRasterizer::render(kWide, kTall);
    ASSERT_TRUE(image);
    const std::vector<Color> pixels = image->getPixels();
    EXPECT_EXIT(
        {
            const auto again = gui::UIRasterizer::render(kWide, kTall);
            std::_Exit(again && again->getPixels() == pixels ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RasterizerTest, ASpriteWithoutItsPictureShowsAsAMagentaBox) {
    gui::UISprite* s = sprite(panelGo, 40, 40);
    s->setSpriteName("not_in_the_atlas");
    auto image = render();
    ASSERT_TRUE(image);
    EXPECT_EQ(at(image, 0, 0), gui::UISprite::kMissingColor);
    EXPECT_EQ(at(image, 6, 0), (Color{0, 0, 1, 1})) << "only the sprite's own rectangle";
    EXPECT_EQ(log.count("has no sprite 'not_in_the_atlas'"), 1) << log.text();
}

TEST_F(RasterizerTest, AWidgetFarOffTheScreenIsSkippedWithoutOverflow) {
    // Its corners project to screen coordinates far beyond what an int holds.
    gui::UISprite* far = sprite(panelGo, 20, 20, {-4e12f, 3e12f, 0});
    far->setDimensions(1 << 20, 1 << 20);
    sprite(panelGo, 20, 20);
    auto image = render();
    ASSERT_TRUE(image);
    EXPECT_NEAR(at(image, 0, 0).r, 1.0f, 0.02f) << "the sprite on the screen is still drawn";
    EXPECT_EQ(at(image, 20, 30), (Color{0, 0, 1, 1}));
}

TEST_F(RasterizerTest, ClippedPanelCutsItsContentToTheRegion) {
    panel->setClipping(gui::Clipping::SoftClip);
    panel->setBaseClipRegion({0, 0, 100, 100});
    panel->setClipSoftness({0, 0});
    sprite(panelGo, 300, 300);
    auto image = render();
    ASSERT_TRUE(image);
    EXPECT_EQ(at(image, 0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(at(image, 4, 4), (Color{1, 0, 0, 1}));
    // Beyond 50 UI pixels (5 screen pixels) from the centre the sprite is cut.
    EXPECT_EQ(at(image, 8, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(at(image, 0, -8), (Color{0, 0, 1, 1}));
}

// A list inside a clipped window, its rows with panels of their own (as cards and rows often
// have): a row half past the window's edge is drawn only inside the window's clip, and a touch
// on its part outside reaches what lies below it there.
TEST_F(RasterizerTest, ANestedPanelIsCutToEveryClipAboveItAndTakesNoTouchOutside) {
    struct Case {
        const char* what;
        gui::Clipping rowClipping;
        engine::Vec4 rowRegion;
    } cases[] = {
        {"a row panel without a clip of its own", gui::Clipping::None, {}},
        {"a row panel clipping a larger region", gui::Clipping::SoftClip, {0, 0, 600, 600}},
        {"a row panel that only constrains", gui::Clipping::ConstrainButDontClip, {0, 0, 600, 600}},
    };
    GameObject* below = make("Below", panelGo);
    below->addComponent<engine::BoxCollider>()->setSize({640, 960, 0});
    // UI units from the screen's centre to screen pixels: 10 units a pixel.
    auto screenAt = [](float x, float y) { return engine::Vec2{kW / 2 + x / 10, kH / 2 + y / 10}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* window = make("Window", panelGo);
        auto* windowPanel = window->addComponent<gui::UIPanel>();
        windowPanel->setDepth(1);
        windowPanel->setClipping(gui::Clipping::SoftClip);
        windowPanel->setBaseClipRegion({0, 0, 200, 200});
        windowPanel->setClipSoftness({0, 0});
        GameObject* row = make("Row", window);
        auto* rowPanel = row->addComponent<gui::UIPanel>();
        rowPanel->setDepth(2);
        rowPanel->setClipping(c.rowClipping);
        if (c.rowClipping != gui::Clipping::None) {
            rowPanel->setBaseClipRegion(c.rowRegion);
            rowPanel->setClipSoftness({0, 0});
        }
        // From 50 to 150 up: its upper half lies past the window's edge at 100.
        gui::UISprite* item = sprite(row, 100, 100, {0, 100, 0});
        item->gameObject()->addComponent<engine::BoxCollider>()->setSize({100, 100, 0});

        auto image = render();
        ASSERT_TRUE(image);
        EXPECT_EQ(at(image, 0, 7), (Color{1, 0, 0, 1})) << "inside the window";
        EXPECT_EQ(at(image, 0, 13), (Color{0, 0, 1, 1}))
            << "past the window's edge: the background";
        gui::UICamera::Hit hit;
        ASSERT_TRUE(gui::UICamera::raycast(screenAt(0, 75), hit));
        EXPECT_EQ(hit.object, item->gameObject());
        ASSERT_TRUE(gui::UICamera::raycast(screenAt(0, 135), hit));
        EXPECT_EQ(hit.object, below) << hit.object->path();
        engine::destroyNow(window);
    }
}

TEST_F(RasterizerTest, LabelGlyphsComeFromTheFontFileInsideTheirCells) {
    world.setScreenSize(640, 960);
    gui::UILabel* l = label("HH", 200);
    l->setColor(Color{1, 1, 1, 1});
    frame();
    auto image = gui::UIRasterizer::render(320, 480, Color{0, 0, 0, 1});
    ASSERT_TRUE(image);
    // Two 100-pixel cells centred on the screen, drawn at half size; an "H" leaves more of
    // its cell dark than it lights.
    int lit = 0, dark = 0;
    for (int x = 110; x < 210; ++x) {
        for (int y = 190; y < 290; ++y) {
            (image->getPixel(x, y).r > 0.5f ? lit : dark)++;
        }
    }
    EXPECT_GT(lit, 500);
    EXPECT_GT(dark, lit);
    EXPECT_EQ(image->getPixel(50, 240), (Color{0, 0, 0, 1}));
    EXPECT_EQ(log.count("cannot read the font"), 0);
}

TEST_F(RasterizerTest, MissingFontFileDrawsSolidBoxesWithOneWarning) {
    gui::UIRasterizer::setFontFile("/nonexistent/font.ttf");
    world.setScreenSize(640, 960);
    label("HH", 200);
    frame();
    auto image = gui::UIRasterizer::render(320, 480, Color{0, 0, 0, 1});
    ASSERT_TRUE(image);
    gui::UIRasterizer::render(320, 480);
    // Inside the box of the first cell, well within the glyph rectangle.
    EXPECT_GT(image->getPixel(135, 240).r, 0.9f);
    EXPECT_GT(image->getPixel(185, 250).r, 0.9f);
    EXPECT_EQ(log.count("cannot read the font file '/nonexistent/font.ttf'"), 1);
}

// A font's texture painted again after more glyphs (and another size) join it holds what a paint
// from the outlines gives, also after something else wrote to it; another font file repaints the
// glyphs from its own face.
TEST_F(RasterizerTest, AFontRepaintedAfterGlyphsJoinIsTheSameAsOnePaintedFromTheOutlines) {
    auto font = gui::DynamicFont::get("RasterizerRepaintFont");
    font->requestCharactersInTexture("Hg", 40);
    gui::UIRasterizer::paintGlyphs(*font);
    font->requestCharactersInTexture("Hgx", 40);
    font->requestCharactersInTexture("Hg", 24);
    gui::UIRasterizer::paintGlyphs(*font);
    const std::vector<Color> repainted = font->texture()->getPixels();
    EXPECT_TRUE(std::ranges::any_of(repainted, [](const Color& c) { return c.a > 0.5f; }));
    // The same file set again: every glyph from its outline.
    gui::UIRasterizer::setFontFile(gui::UIRasterizer::fontFile());
    gui::UIRasterizer::paintGlyphs(*font);
    EXPECT_TRUE(font->texture()->getPixels() == repainted);
    // A write to the texture by anything else: the next paint paints it whole again.
    font->texture()->store().set(3, 5, Color{1, 0, 0, 1});
    font->requestCharactersInTexture("HgxW", 40);
    gui::UIRasterizer::paintGlyphs(*font);
    const std::vector<Color> afterWrite = font->texture()->getPixels();
    EXPECT_TRUE(std::ranges::none_of(afterWrite, [](const Color& c) { return c.g < 0.5f; }));
    gui::UIRasterizer::setFontFile(gui::UIRasterizer::fontFile());
    gui::UIRasterizer::paintGlyphs(*font);
    EXPECT_TRUE(font->texture()->getPixels() == afterWrite);
    gui::UIRasterizer::setFontFile("/nonexistent/font.ttf");
    gui::UIRasterizer::paintGlyphs(*font);
    EXPECT_FALSE(font->texture()->getPixels() == afterWrite) << "a missing face's boxes";
}

// Saturation-capable shaders grey towards the luminance and add the brightening; others keep
// the colours whatever the widget asks.
TEST_F(RasterizerTest, SaturationShadersGreyAndBrightenTheirWidgets) {
    struct Case {
        const char* shader;
        float saturation, brighten;
        Color expected;
    } cases[] = {
        {"Unlit/Transparent Colored Saturation", 1, 0, {1, 0, 0, 1}},
        {"Unlit/Transparent Colored Saturation", 0, 0, {0.299f, 0.299f, 0.299f, 1}},
        {"Unlit/Transparent Colored Saturation", 0.5f, 0.2f, {0.8495f, 0.3495f, 0.3495f, 1}},
        {"Unlit/Transparent Colored", 0, 0, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        gui::UITexture* w = picture(solid(1, Color{1, 0, 0, 1}), c.shader, 100);
        w->setSaturation(c.saturation);
        w->setBrighten(c.brighten);
        Color got = at(render(), 0, 0);
        SCOPED_TRACE(std::string(c.shader) + " at saturation " + std::to_string(c.saturation));
        EXPECT_NEAR(got.r, c.expected.r, 0.01f);
        EXPECT_NEAR(got.g, c.expected.g, 0.01f);
        EXPECT_NEAR(got.b, c.expected.b, 0.01f);
        engine::destroy(w->gameObject());
    }
}

// The blur shader averages the taps around each point: one white texel among eight black ones
// comes out at a ninth, the plain shader keeps it white.
TEST_F(RasterizerTest, TheBlurShaderAveragesTheNeighbouringTexels) {
    for (bool blur : {false, true}) {
        auto texture = solid(3, Color{0, 0, 0, 1});
        texture->setPixel(1, 1, Color{1, 1, 1, 1});
        gui::UITexture* w =
            picture(texture, blur ? "Unlit/Transparent Colored Blur Saturation"
                                  : "Unlit/Transparent Colored", 300);
        w->material()->setFloat("_OffsetX", 1.0f / 3);
        w->material()->setFloat("_OffsetY", 1.0f / 3);
        Color got = at(render(), 0, 0);
        EXPECT_NEAR(got.r, blur ? 1.0f / 9 : 1.0f, 0.01f) << (blur ? "blurred" : "plain");
        EXPECT_NEAR(got.a, 1.0f, 0.01f);
        engine::destroy(w->gameObject());
    }
}

}  // namespace

// ---- the 3D scene's flat stand-ins ----

// A perspective scene camera at the origin looking down +z, over the UI root's camera, seeing
// only the scene's layer; the stand-ins drawn there.
class SceneRasterizerTest : public RasterizerTest {
protected:
    static constexpr int kScene = 8;

    SceneRasterizerTest() {
        GameObject* eye = make("SceneCamera");
        eye->setLayer(kScene);
        sceneCamera = eye->addComponent<engine::Camera>();
        sceneCamera->setFieldOfView(60);
        sceneCamera->setCullingMask(1 << kScene);
        // Deeper than the UI camera: the UI must still lie over the scene.
        sceneCamera->setDepth(5);
    }

    engine::FlatStandIn* standIn(const std::string& name, engine::Vec3 at, engine::Vec2 size,
                                 std::shared_ptr<engine::Texture2D> picture = nullptr) {
        GameObject* go = make(name);
        go->setLayer(kScene);
        go->transform().setPosition(at);
        auto* s = go->addComponent<engine::FlatStandIn>();
        s->setSize(size);
        s->setPicture(std::move(picture));
        return s;
    }
    // A pixel of the frame by its column and row from the lower left.
    static Color px(const std::shared_ptr<engine::Texture2D>& image, int x, int y) {
        return image->getPixel(x, y);
    }

    engine::Camera* sceneCamera = nullptr;
};

TEST_F(SceneRasterizerTest, BackdropAndPicturesLieUnderTheUi) {
    const Color yellow{1, 1, 0, 1}, green{0, 1, 0, 1};
    standIn("Background", {0, 0, 50}, {1, 1}, solid(4, yellow))->setBackdrop(true);
    // 2 x 2 units at 10 in front: +-1 / (10 tan 30 deg) of the half height, x by the aspect:
    // columns 24..40 and rows 40..56 of the 64 x 96 frame.
    standIn("Fighter", {0, 0, 10}, {2, 2}, solid(4, green));
    sprite(panelGo, 20, 20);
    auto image = render();
    ASSERT_TRUE(image);
    EXPECT_EQ(px(image, 1, 1), yellow) << "the backdrop covers the camera's whole view";
    EXPECT_EQ(px(image, 62, 94), yellow);
    EXPECT_EQ(px(image, 37, 53), green) << "the fighter's picture at its projected place";
    EXPECT_EQ(px(image, 25, 41), green);
    EXPECT_EQ(px(image, 42, 48), yellow) << "only the quad's own rectangle";
    EXPECT_EQ(px(image, 32, 58), yellow);
    EXPECT_NEAR(px(image, 32, 48).r, 1.0f, 0.02f) << "the UI sprite over the scene";
    EXPECT_NEAR(px(image, 32, 48).g, 0.0f, 0.02f);
}

TEST_F(SceneRasterizerTest, NearerQuadsCoverFartherOnesAndUnseenOnesAreLeftOut) {
    const Color blue{0, 0, 1, 1};
    // Made nearest first, so that only the depth sort can put it on top.
    standIn("Near", {0, 0, 5}, {0.5f, 0.5f}, solid(4, Color{1, 0, 1, 1}));
    standIn("Far", {0, 0, 10}, {2, 2}, solid(4, Color{0, 1, 0, 1}));
    standIn("Behind", {0, 0, -5}, {50, 50}, solid(4, Color{1, 1, 1, 1}));
    standIn("OtherLayer", {0, 0, 8}, {50, 50}, solid(4, Color{1, 1, 1, 1}))->gameObject()->setLayer(3);
    standIn("Inactive", {0, 0, 7}, {50, 50}, solid(4, Color{1, 1, 1, 1}))->gameObject()->setActive(false);
    auto image = render();
    ASSERT_TRUE(image);
    EXPECT_EQ(px(image, 32, 48), (Color{1, 0, 1, 1}));
    EXPECT_EQ(px(image, 37, 53), (Color{0, 1, 0, 1}));
    EXPECT_EQ(px(image, 2, 2), blue) << "behind the camera, on an unseen layer or inactive: not drawn";
    EXPECT_EQ(px(image, 60, 90), blue);

    // The UI camera draws widgets only: without the scene camera nothing of the scene shows.
    sceneCamera->setEnabled(false);
    image = render();
    EXPECT_EQ(px(image, 32, 48), blue);
}

TEST_F(SceneRasterizerTest, WithoutAPictureACardInTheNamesColourWithItsBarAndNamePlate) {
    engine::FlatStandIn* card = standIn("Fighter", {0, 0, 10}, {2, 2});
    card->setBar(0.5f);
    auto image = render();
    ASSERT_TRUE(image);
    const Color face = px(image, 32, 48), frame = px(image, 24, 48);
    EXPECT_NEAR(face.a, 1.0f, 0.01f);
    EXPECT_NE(face, (Color{0, 0, 1, 1})) << "the card is drawn";
    EXPECT_LT(frame.r + frame.g + frame.b, face.r + face.g + face.b) << "a darker frame";
    // The bar just under the card (rows 35..38, its fill rows 36 and 37): green on the left half only.
    const Color filled = px(image, 27, 37), empty = px(image, 38, 37);
    EXPECT_GT(filled.g, 0.7f);
    EXPECT_LT(filled.r, 0.4f);
    EXPECT_LT(empty.g, 0.3f);
    // Another name, another colour: two fighters are told apart.
    card->gameObject()->setName("Another");
    EXPECT_NE(render()->getPixel(32, 48), face);

    // A name plate: white glyphs over a dark band across the card's lower part (the card tinted
    // black, so that only the glyphs are light).
    card->setBar(std::nullopt);
    card->setSize({6, 8});
    card->setTint(Color{0, 0, 0, 1});
    auto lightBelowTheMiddle = [](const std::shared_ptr<engine::Texture2D>& img) {
        int n = 0;
        for (int y = 0; y < kH / 2; ++y)
            for (int x = 0; x < kW; ++x) {
                const Color c = img->getPixel(x, y);
                if (c.r > 0.5f && c.g > 0.5f && c.b > 0.5f) ++n;
            }
        return n;
    };
    EXPECT_EQ(lightBelowTheMiddle(render()), 0);
    card->setLabel("Lan Ruo");
    EXPECT_GT(lightBelowTheMiddle(render()), 5);
}

// A see-through card is mixed over whatever lies under each pixel: over a ground of two colours,
// each half of its face shows its own half of the ground, the face over the frame over it.
TEST_F(SceneRasterizerTest, ASeeThroughCardIsMixedOverTheGroundUnderEachPixel) {
    const Color left{1, 1, 0, 1}, right{0, 0.2f, 1, 1};
    auto ground = std::make_shared<engine::Texture2D>(2, 1, engine::TextureFormat::RGBA32, false);
    ground->setPixel(0, 0, left);
    ground->setPixel(1, 0, right);
    standIn("Background", {0, 0, 50}, {1, 1}, ground)->setBackdrop(true);
    engine::FlatStandIn* card = standIn("Fighter", {0, 0, 10}, {2, 2});
    // Opaque first, for the face's and the frame's own colours.
    auto image = render();
    ASSERT_TRUE(image);
    const Color face = px(image, 30, 48), frame = px(image, 24, 48);
    card->setTint(Color{1, 1, 1, 0.5f});
    image = render();
    for (const auto& [x, under] : {std::pair{28, left}, std::pair{30, left}, std::pair{31, left},
                                   std::pair{32, right}, std::pair{33, right}, std::pair{36, right}}) {
        const Color got = px(image, x, 48);
        const auto want = [&](float f, float fr, float g) { return 0.5f * f + 0.25f * fr + 0.25f * g; };
        EXPECT_NEAR(got.r, want(face.r, frame.r, under.r), 0.02f) << "column " << x;
        EXPECT_NEAR(got.g, want(face.g, frame.g, under.g), 0.02f) << "column " << x;
        EXPECT_NEAR(got.b, want(face.b, frame.b, under.b), 0.02f) << "column " << x;
    }
    EXPECT_EQ(px(image, 10, 48), left) << "outside the card, the ground as it is";
    EXPECT_EQ(px(image, 50, 48), right);
}

// ---- the kept frame of a window ----

// A 320 x 480 picture of a 640 x 960 screen: a backdrop and a fighter of the scene under a
// panel of two sprites and a label, changed step by step as a player's clicks would change it.
class KeptFrameTest : public SceneRasterizerTest {
protected:
    static constexpr int kFw = 320, kFh = 480;

    KeptFrameTest() {
        world.setScreenSize(640, 960);
        standIn("Background", {0, 0, 50}, {1, 1}, solid(4, Color{0.2f, 0.3f, 0.2f, 1}))->setBackdrop(true);
        fighter = standIn("Fighter", {0, -1, 10}, {2, 2});
        fighter->setLabel("Lan Ruo");
        moved = sprite(panelGo, 120, 80, {-150, 200, 0});
        hidden = sprite(panelGo, 100, 100, {150, -200, 0});
        hidden->setColor(Color{0, 1, 0, 0.5f});
        text = label("Palace", 40);
        text->setColor(Color{1, 1, 0.5f, 1});
    }

    // The partial picture and a whole one drawn afresh must agree in every pixel, in floats and
    // as the window's bytes.
    void expectSameAsAFullRedraw(const std::string& step) {
        gui::UIKeptFrame whole;
        whole.setPartial(false);
        whole.update(kFw, kFh, kBackground);
        const std::span<const Color> want = whole.pixels();
        const std::span<const Color> got = kept.pixels();
        ASSERT_EQ(got.size(), want.size()) << step;
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i] == want[i]) continue;
            if (differing++ == 0) first = i;
        }
        EXPECT_EQ(differing, 0u) << step << ": first at column " << first % kFw << ", row " << first / kFw;
        EXPECT_TRUE(kept.topDownRgba() == whole.topDownRgba()) << step << ": the window's bytes";
    }
    long long redrawnArea() const {
        long long area = 0;
        for (const engine::PixelRect& r : kept.lastUpdate().regions) area += static_cast<long long>(r.width) * r.height;
        return area;
    }

    static constexpr Color kBackground{0, 0, 0.2f, 1};
    gui::UIKeptFrame kept;
    engine::FlatStandIn* fighter = nullptr;
    gui::UISprite* moved = nullptr;
    gui::UISprite* hidden = nullptr;
    gui::UILabel* text = nullptr;
};

TEST_F(KeptFrameTest, RedrawsOnlyWhatChangedAndMatchesAFullRedrawAfterEachChange) {
    GameObject* popup = nullptr;
    gui::UIPanel* window = nullptr;
    // Part: a small part of the frame; Region: some of it, not all; Some: any part of it, as long
    // as the pixels agree.
    enum class Redraw { None, Part, Region, Some, Whole };
    struct Step {
        const char* what;
        std::function<void()> change;
        Redraw expected;
    } steps[] = {
        {"the first picture", [] {}, Redraw::Whole},
        {"nothing changed", [] {}, Redraw::None},
        {"a widget moved", [&] { moved->transform().setLocalPosition({-100, 260, 0}); }, Redraw::Part},
        {"a widget hidden", [&] { hidden->gameObject()->setActive(false); }, Redraw::Part},
        {"a label's text changed", [&] { text->setText("Palace gates"); }, Redraw::Part},
        {"a widget's colour changed", [&] { moved->setColor(Color{1, 1, 1, 0.4f}); }, Redraw::Part},
        {"a popup opened",
         [&] {
             popup = make("Popup", root);
             popup->addComponent<gui::UIPanel>()->setDepth(10);
             sprite(popup, 300, 200, {0, 100, 0})->setColor(Color{0.3f, 0.3f, 0.9f, 0.8f});
             auto* title = make("Title", popup)->addComponent<gui::UILabel>();
             title->setFontPath("fonts/Default");
             title->setFontSize(30);
             title->setOverflowMethod(gui::UILabel::Overflow::ResizeFreely);
             title->setText("Award");
             title->transform().setLocalPosition({0, 150, 0});
         },
         Redraw::Part},
        {"the popup closed", [&] { engine::destroy(popup); }, Redraw::Part},
        {"a hidden widget shown again", [&] { hidden->gameObject()->setActive(true); }, Redraw::Part},
        // Every call drawn from the atlas, whole.
        {"the atlas's pixels changed", [&] { atlas()->texture()->store().fill(Color{0, 1, 1, 1}); }, Redraw::Some},
        {"a sprite drawn from another atlas",
         [&] {
             otherAtlas()->texture()->store().fill(Color{1, 0.5f, 0, 1});
             moved->setAtlas(otherAtlas());
         },
         Redraw::Part},
        {"a list opened in a clipped window",
         [&] {
             GameObject* go = make("Window", root);
             window = go->addComponent<gui::UIPanel>();
             window->setDepth(20);
             window->setClipping(gui::Clipping::SoftClip);
             window->setBaseClipRegion({0, -200, 300, 200});
             GameObject* list = make("List", go);
             list->addComponent<gui::UIPanel>()->setDepth(21);
             sprite(list, 200, 300, {0, -200, 0})->setColor(Color{1, 1, 1, 0.7f});
         },
         Redraw::Part},
        // The list's own calls stay the same; only the clip above them changed.
        {"the window's clip narrowed", [&] { window->setBaseClipRegion({0, -200, 120, 200}); },
         Redraw::Part},
        // A stand-in redraws where it was and where it is; one more redraws everything.
        {"a stand-in moved", [&] { fighter->transform().setPosition({1, -1, 10}); }, Redraw::Region},
        {"a stand-in swayed", [&] { fighter->transform().setLocalScale({1.03f, 1.03f, 1}); }, Redraw::Region},
        {"a stand-in's label changed", [&] { fighter->setLabel("Lan Xin"); }, Redraw::Region},
        {"a stand-in's picture changed", [&] { fighter->setPicture(solid(2, Color{0.9f, 0.2f, 0.2f, 1})); },
         Redraw::Region},
        {"a stand-in came", [&] { standIn("Guard", {-2, 1, 12}, {1, 1}); }, Redraw::Whole},
    };
    for (const Step& step : steps) {
        step.change();
        frame();
        kept.update(kFw, kFh, kBackground);
        const gui::UIKeptFrame::Update& update = kept.lastUpdate();
        switch (step.expected) {
            case Redraw::None:
                EXPECT_TRUE(update.regions.empty()) << step.what;
                EXPECT_FALSE(update.full) << step.what;
                break;
            case Redraw::Part:
                EXPECT_FALSE(update.full) << step.what;
                EXPECT_FALSE(update.regions.empty()) << step.what;
                EXPECT_LT(redrawnArea() * 4, kFw * kFh) << step.what << ": well under the whole frame";
                break;
            case Redraw::Region:
                EXPECT_FALSE(update.full) << step.what;
                EXPECT_FALSE(update.regions.empty()) << step.what;
                break;
            case Redraw::Some:
                EXPECT_FALSE(update.regions.empty()) << step.what;
                break;
            case Redraw::Whole:
                EXPECT_TRUE(update.full) << step.what;
                break;
        }
        expectSameAsAFullRedraw(step.what);
    }
}

// A whole frame filled in bands of rows on several threads is the one-thread picture to the bit,
// however many bands and wherever their edges fall.
TEST_F(KeptFrameTest, AFrameFilledInBandsIsTheSameAsOneFilledAlone) {
    frame();
    gui::UIKeptFrame alone;
    alone.setMostBands(1);
    alone.update(640, 960, kBackground);
    for (int bands : {2, 3, 7, 8}) {
        gui::UIKeptFrame banded;
        banded.setMostBands(bands);
        banded.update(640, 960, kBackground);
        EXPECT_TRUE(std::ranges::equal(banded.pixels(), alone.pixels())) << bands << " bands";
    }
}

// The rasteriser's texture (what a screenshot writes) holds the kept frame's pixels as an RGBA32
// texture stores them, alpha included: over an opaque background and over a see-through one, and
// over backgrounds of channels halfway between two levels or outside 0..1 (NaN too).
TEST_F(KeptFrameTest, TheRenderedTextureHoldsTheFramesPixelsAsARgba32TextureStoresThem) {
    frame();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const Color background : {kBackground, Color{0.3f, 0.1f, 0.7f, 0.25f}, Color::clear(),
                                   Color{127.5f / 255, 0.5f / 255, 254.5f / 255, 0.5f / 255},
                                   Color{-0.0f, 1.5f, inf, 1}, Color{nan, -inf, 0.5f, nan}}) {
        SCOPED_TRACE(background.a);
        gui::UIKeptFrame alone;
        alone.update(kFw, kFh, background);
        engine::Texture2D want(kFw, kFh, engine::TextureFormat::RGBA32, false);
        want.setPixels(alone.pixels());
        const auto got = gui::UIRasterizer::render(kFw, kFh, background);
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->getPixels() == want.getPixels());
        EXPECT_TRUE(got->encodeToPNG() == want.encodeToPNG());
    }
}

// A window's screenshot is its kept picture written as it stands: the pixels a capture of the
// same frame writes, after a partial update too (only the regions redrawn are converted again),
// without alpha while the frame is opaque, with it while a pixel is see-through; no picture, or a
// file that cannot be written, answers false.
TEST_F(KeptFrameTest, TheKeptPictureIsWrittenAsTheCapturedFramesPng) {
    const int width = world.screenWidth(), height = world.screenHeight();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                     ("vermilion_kept_png_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto pixelsOf = [&](const std::vector<uint8_t>& png) {
        engine::Texture2D decoded(1, 1);
        if (!decoded.loadImage(png) || decoded.width() != width || decoded.height() != height) return std::vector<Color>{};
        return decoded.getPixels();
    };
    // The colour type (2 RGB, 6 RGBA) of the kept picture's file, once its pixels are checked
    // against the capture's.
    const auto written = [&](const std::string& step) {
        SCOPED_TRACE(step);
        kept.update(width, height);
        if (!kept.writePng(dir / "kept.png") || !gui::UIRasterizer::capture(world, dir / "captured.png")) return -1;
        const std::vector<uint8_t> mine = read(dir / "kept.png"), theirs = read(dir / "captured.png");
        const std::vector<Color> pixels = pixelsOf(mine);
        EXPECT_FALSE(pixels.empty());
        EXPECT_TRUE(pixels == pixelsOf(theirs));
        return mine.size() > 25 && theirs.size() > 25 && mine[25] == theirs[25] ? mine[25] : -1;
    };
    EXPECT_FALSE(kept.writePng(dir / "kept.png")) << "nothing drawn yet";
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.png"));
    frame();
    EXPECT_EQ(written("the first picture"), 2) << "an opaque frame is written without alpha";
    moved->transform().setLocalPosition({-100, 260, 0});
    text->setText("Palace gates");
    frame();
    EXPECT_EQ(written("a widget moved, a text changed"), 2);
    EXPECT_FALSE(kept.lastUpdate().full);

    gui::UITexture* w = seeThroughWidget();
    ASSERT_TRUE(w);
    frame();
    EXPECT_EQ(written("a see-through texel"), 6) << "the alpha is kept";
    w->gameObject()->setActive(false);
    frame();
    EXPECT_EQ(written("the see-through widget hidden"), 2) << "opaque again";
    EXPECT_FALSE(kept.lastUpdate().full);

    std::filesystem::create_directories(dir / "taken");
    EXPECT_FALSE(kept.writePng(dir / "taken")) << "a folder stands where the file would go";
    std::filesystem::remove_all(dir);
}

// What a window changes about the picture's frame redraws it whole: a new size, another
// background, a call for it.
TEST_F(KeptFrameTest, ANewSizeBackgroundOrInvalidationRedrawsTheWholeFrame) {
    frame();
    kept.update(kFw, kFh, kBackground);
    kept.update(kFw, kFh, kBackground);
    EXPECT_TRUE(kept.lastUpdate().regions.empty());
    kept.update(kFw, kFh, Color::black());
    EXPECT_TRUE(kept.lastUpdate().full) << "another background";
    kept.update(kFw / 2, kFh / 2, Color::black());
    EXPECT_TRUE(kept.lastUpdate().full) << "another size";
    EXPECT_EQ(kept.width(), kFw / 2);
    kept.invalidate();
    kept.update(kFw / 2, kFh / 2, Color::black());
    EXPECT_TRUE(kept.lastUpdate().full) << "invalidated";
    kept.update(0, kFh, Color::black());
    EXPECT_TRUE(kept.pixels().empty()) << "no size, no picture";
    EXPECT_TRUE(kept.lastUpdate().regions.empty());
}

// The ideographs a player types come from the fallback font the default face lacks them for
// (fonts-wqy-microhei, which tools/bootstrap installs); a character neither font has stays a box,
// and without a readable font file every character is a box, the fallback not consulted.
TEST(FallbackFont, TheIdeographsTheDefaultFaceLacksAreDrawnFromTheFallback) {
    ASSERT_TRUE(std::filesystem::exists(gui::UIRasterizer::kFallbackFontFile))
        << gui::UIRasterizer::kFallbackFontFile << " is missing: tools/bootstrap installs it";
    struct Case {
        std::filesystem::path font;
        char32_t ch;
        bool drawn;
    };
    const std::filesystem::path missing = "/nonexistent/font.ttf";
    for (const Case& c : {Case{gui::UIRasterizer::kDefaultFontFile, U'A', true},
                          Case{gui::UIRasterizer::kDefaultFontFile, U'\u6731', true},
                          Case{gui::UIRasterizer::kDefaultFontFile, U'\U0010FFFD', false},
                          Case{missing, U'\U0010FFFD', true}}) {
        gui::UIRasterizer::setFontFile(c.font);
        EXPECT_EQ(gui::UIRasterizer::drawsCharacter(c.ch), c.drawn)
            << c.font << " U+" << std::hex << static_cast<unsigned>(c.ch);
    }
    gui::UIRasterizer::setFontFile(gui::UIRasterizer::kDefaultFontFile);
}

// Text from other players is escaped before a label shows it; what the escape writes must be
// drawn by the shipped font, or a name with a bracket or a '#' shows empty boxes.
TEST(MarkupEscapeFont, TheEscapeWritesOnlyCharactersTheFontDraws) {
    gui::UIRasterizer::setFontFile(gui::UIRasterizer::kDefaultFontFile);
    const std::string escaped = gui::escapeMarkup("[b]Ann[-] #12s# {#Name}");
    for (char32_t ch : gui::decodeUtf8(escaped))
        EXPECT_TRUE(gui::UIRasterizer::drawsCharacter(ch)) << "U+" << std::hex << static_cast<unsigned>(ch);
}
