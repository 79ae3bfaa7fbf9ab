/*
 * Packs pictures and rendered text into one shared render texture and hands callers a material
 * plus the UV rect of their piece. A request is keyed by its content: a placed key is answered at
 * once, a key in progress gathers further handlers, and a new key starts a load or a label copy.
 * Loaded pictures are drawn into a cell immediately, while labels wait for update() to draw them
 * in one batch, and answer() then calls the waiting handlers. Positions are kept in layout units
 * (mWidth x mHeight), which need not equal the texture's pixel size. If the storage is lost,
 * update() redraws each remembered entry at its old place, so rects already handed out stay valid.
 */
#include "assets/atlas/render_texture_atlas.h"

#include "assets/atlas/color_buffer.h"
#include "assets/layer_services.h"
#include "assets/mesh/image_3d.h"
#include "assets/textures/texture_loader.h"
#include "assets/textures/texture_tool.h"
#include "core/const_define.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/safe_call.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/ui_camera.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace assets {

namespace {

// Function-local, so the slot is built on first use, whatever the order of static initialisation.
engine::Ref<RenderTextureAtlas>& atlasSlot() {
    static engine::Ref<RenderTextureAtlas> instance;
    return instance;
}

// Halves go away from zero: 2.5 gives 3.
int nearest(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

// Creates the host object on first use but not the render texture; that waits for init() or for
// the first picture or label to be placed.
RenderTextureAtlas* RenderTextureAtlas::Instance() {
    if (RenderTextureAtlas* atlas = atlasSlot().get()) return atlas;
    engine::GameObject* go = engine::GameObject::create(kObjectName);
    engine::dontDestroyOnLoad(go);
    auto* atlas = go->addComponent<RenderTextureAtlas>();
    atlasSlot() = engine::Ref<RenderTextureAtlas>(atlas);
    return atlas;
}

RenderTextureAtlas* RenderTextureAtlas::existing() {
    return atlasSlot().get();
}

// Goes through existing() so that a reset does not create an atlas merely to clear it.
void RenderTextureAtlas::ClearInstance() {
    if (RenderTextureAtlas* atlas = existing()) atlas->clear();
}

// Side of the square render texture in pixels. A screen 480 wide gets 1024; 481 and wider, or no
// world at all, gets 1536.
int RenderTextureAtlas::getAtlasSize() {
    const engine::World* world = engine::World::currentOrNull();
    return world && world->screenWidth() < 481 ? 1024 : 1536;
}

engine::RenderTextureFormat RenderTextureAtlas::getAtlasFormat() {
    return TextureTool::GetRenderTextureFormat();
}

// The texture takes its size from the screen but the layout is a fixed atlas_calc_size square, so
// cell positions do not depend on the device. default_mask is passed as a layer number: init()
// shifts 1 by it to form the culling mask.
void RenderTextureAtlas::ensureInited() {
    if (!mInited) {
        init(getAtlasSize(), getAtlasSize(), atlas_calc_size, atlas_calc_size, getAtlasFormat(),
             default_mask);
    }
}

// Shared by init() and redrawAll(). The small cleared texture is stretched over the whole target,
// so drawing starts from known contents. The RenderTexture object itself is kept, which leaves
// both materials pointing at it.
void RenderTextureAtlas::createStorage() {
    mRenderTexture->create();
    mRenderTexture->discardContents(false, true);
    std::shared_ptr<engine::Texture2D> cleared = ColorBuffer::CreateClearedTexture2D(32);
    engine::Graphics::blit(cleared, mRenderTexture.get());
    cleared->destroy();
}

// Builds the storage, camera, canvas, drawer and label source. On an initialised atlas the
// arguments are ignored until clear() has run. Scene objects are made only if absent, since
// clear() leaves them in place for the next init().
RenderTextureAtlas* RenderTextureAtlas::init(int width, int height, int calcW, int calcH,
                                             engine::RenderTextureFormat format, int layer) {
    if (mInited) return this;
    // Checked before any member changes, so a rejected size leaves the atlas as it was.
    if (calcW < min_texture_size || calcW > max_texture_size || calcH < min_texture_size ||
        calcH > max_texture_size) {
        throw std::invalid_argument("invalid size or mask");
    }
    mWidth = calcW;
    mHeight = calcH;
    mLayer = layer;
    mRenderTexture = std::make_shared<engine::RenderTexture>(width, height, 0, format);
    mRenderTexture->setName("RenderTextureAtlas");
    createStorage();

    if (!mCamera) {
        auto* camera = gameObject()->addComponent<engine::Camera>();
        gameObject()->addComponent<gui::UICamera>();
        mCamera = engine::Ref<engine::Camera>(camera);
    }
    engine::Camera* camera = mCamera.get();
    // Disabled so that it does not draw by itself each frame; it renders only through
    // TextureTool::CameraRender.
    camera->setEnabled(false);
    // The formula for c below divides by 360, not 180, because it needs half this angle in
    // radians: 60 degrees gives the tangent of 30, about 0.577 times canvas_z.
    camera->setFieldOfView(60);
    // Clearing depth alone keeps the colours, so a new picture is added to those already in the
    // texture instead of replacing them.
    camera->setClearFlags(engine::CameraClearFlags::Depth);
    camera->setCullingMask(1 << layer);
    camera->setFarClipPlane(
        0.5f * std::sqrt(static_cast<float>(mWidth * mWidth + mHeight * mHeight + 400)));
    // Half the view height at the drawing plane's distance.
    const float c =
        canvas_z * std::tan(camera->fieldOfView() * std::numbers::pi_v<float> / 360.0f);

    if (!mCanvas) {
        engine::GameObject* canvas = engine::GameObject::create("Canvas", gameObject());
        canvas->addComponent<gui::UIPanel>();
        mCanvas = engine::Ref<engine::GameObject>(canvas);
    }
    engine::GameObject* canvas = mCanvas.get();
    canvas->setLayer(layer);
    // The canvas origin is the view's lower-left corner and one canvas unit one layout unit.
    canvas->transform().setLocalPosition(
        {static_cast<float>(mWidth) * -c / static_cast<float>(mHeight), -c, canvas_z});
    canvas->transform().setLocalRotation(engine::Quat::identity());
    // mHeight units of this size add up to 2 * c, the full height of the view.
    const float unit = 2 * c / static_cast<float>(mHeight);
    canvas->transform().setLocalScale({unit, unit, unit});

    if (!mImage3D) {
        engine::GameObject* drawer = engine::GameObject::create("Image", canvas);
        drawer->addComponent<engine::MeshFilter>();
        drawer->addComponent<engine::MeshRenderer>();
        mImage3D = engine::Ref<Image3D>(drawer->addComponent<Image3D>());
    }
    Image3D* drawer = mImage3D.get();
    drawer->transform().setLocalRotation(engine::Quat::identity());
    drawer->transform().setLocalScale({1, 1, 1});
    drawer->gameObject()->setLayer(layer);
    // Anchored at the corner, so add_texture() can use a cell's x and y directly as the drawer's
    // position.
    drawer->setAnchor({0, 0});
    // Active only during its own draw in add_texture(); otherwise the last picture would be drawn
    // again with each label batch.
    drawer->gameObject()->setActive(false);

    if (!mUILabel) {
        if (engine::GameObject* copy = engine::Templates::instantiate(kLabelTemplate, canvas)) {
            mUILabel = engine::Ref<gui::UILabel>(copy->getComponent<gui::UILabel>());
            // A copy without a label component is of no use and would stay under the canvas.
            if (!mUILabel) engine::destroyNow(copy);
        }
        if (!mUILabel) {
            engine::Log::errorf("render texture atlas: label template \"{}\" has no label",
                                kLabelTemplate);
        }
    }
    // Without a label source the atlas still serves pictures; add_label_texture() then answers
    // each request with a default rect.
    if (gui::UILabel* label = mUILabel.get()) {
        mHalfWidth = label->width() / 2;
        mHalfHight = label->height() / 2;
        // How many labels stack in one label cell, by whole-number division: a cell 256 high with
        // labels 60 high would hold 4.
        mLabelTextureMaxH = label->height() > 0 ? texture_label_size / label->height() : 1;
        label->transform().setLocalRotation(engine::Quat::identity());
        label->transform().setLocalScale({1, 1, 1});
        label->gameObject()->setLayer(layer);
        // This instance is only a source for copies, so it stays empty and inactive.
        label->setText("");
        label->gameObject()->setActive(false);
    }
    mLabelTextureIndex = 1;
    mMarkDatas.clear();
    mMarkChange = false;
    mMarkWaitFrame = false;
    mDownward = false;

    // Normal cells start at the top right corner and large cells at the bottom left, so the two
    // kinds grow towards each other and share the free space between them.
    mNormalPosition[0] = mWidth;
    mNormalPosition[1] = mHeight - texture_normal_size;
    mMaxPosition[0] = 0;
    mMaxPosition[1] = 0;
    mUdivisor = 1.0f / static_cast<float>(mWidth);
    mVdivisor = 1.0f / static_cast<float>(mHeight);
    mMaterial1 = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent"));
    mMaterial1->setMainTexture(mRenderTexture);
    mMaterial2 =
        std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent Colored"));
    mMaterial2->setMainTexture(mRenderTexture);
    m_page = AtlasPage(mWidth, mHeight);
    // Set last: an exception earlier in init() leaves the atlas uninitialised, and the next call
    // tries again.
    mInited = true;
    engine::Log::debug("render texture atlas inited");
    return this;
}

// Drops pictures, labels and waiting handlers without calling the handlers. Rects and materials
// handed out earlier must not be used afterwards, as the texture and both materials are destroyed.
// Does nothing on an atlas that is not initialised.
void RenderTextureAtlas::clear() {
    if (!mInited) return;
    mHandlers.clear();
    mHashTexture.clear();
    mLabelTexture.clear();
    m_page.clear();
    // Loads still running carry the old number, so onTexture2DLoaded() unloads their result
    // instead of placing it in the new atlas.
    ++m_generation;
    if (engine::Camera* camera = mCamera.get()) {
        camera->setEnabled(false);
        camera->setTargetTexture(nullptr);
    }
    if (mRenderTexture) mRenderTexture->destroy();
    mRenderTexture.reset();
    if (mMaterial1) mMaterial1->destroy();
    if (mMaterial2) mMaterial2->destroy();
    mMaterial1.reset();
    mMaterial2.reset();
    mDownward = false;
    mLabelTextureIndex = 1;
    mHalfWidth = 0;
    mHalfHight = 0;
    mLabelTextureMaxH = 1;
    mMarkChange = false;
    mMarkWaitFrame = false;
    // These copies wait for a render that will not come now, so they are destroyed here instead of
    // in renderLabel().
    for (RenderingLabel& waiting : mMarkDatas) engine::destroy(waiting.label.get());
    mMarkDatas.clear();
    mInited = false;
    engine::Log::debug("render texture atlas cleared");
}

// Both materials show the same texture and differ only in shader. The pointer is null before
// init() and after clear().
const std::shared_ptr<engine::Material>& RenderTextureAtlas::materialFor(eShaderType type) const {
    return type == eShaderType::Transparent ? mMaterial1 : mMaterial2;
}

void RenderTextureAtlas::getTexture(const std::string& path, TextureLoadedHandler handler,
                                    int width, int height) {
    std::optional<LoadedHandler> wrapped;
    if (handler) wrapped = LoadedHandler{std::move(handler), eShaderType::Transparent};
    gettexture(path, std::move(wrapped), width, height, false);
}

void RenderTextureAtlas::getUITexture(const std::string& path, TextureLoadedHandler handler,
                                      int width, int height) {
    std::optional<LoadedHandler> wrapped;
    if (handler) wrapped = LoadedHandler{std::move(handler), eShaderType::TransparentColored};
    gettexture(path, std::move(wrapped), width, height, false);
}

// Common path of both picture requests and of the redraw. With reload set, the check for a placed
// picture is skipped, so the source is loaded and drawn again into its old cell. An empty handler
// still loads the picture.
void RenderTextureAtlas::gettexture(const std::string& path, std::optional<LoadedHandler> handler,
                                    int width, int height, bool reload) {
    const LoadTextureParam param{path, width, height};
    const std::string key = param.key();
    // A load for this key is already running; joining its list avoids a second load.
    if (auto waiting = mHandlers.find(key); waiting != mHandlers.end()) {
        if (handler) waiting->second.push_back(std::move(*handler));
        return;
    }
    if (!reload) {
        if (auto placed = mHashTexture.find(key); placed != mHashTexture.end()) {
            if (handler) {
                const engine::Rect uv = placed->second.uv;
                engine::safeCall(this, "atlas handler of " + key,
                                 [&] { handler->handler(materialFor(handler->type), uv); });
            }
            return;
        }
    }
    // The entry is made even without a handler, because its presence marks the key as loading. It
    // must exist before the load is queued, since answer() looks for it.
    std::vector<LoadedHandler>& list = mHandlers[key];
    if (handler) list.push_back(std::move(*handler));
    // The load may finish after the atlas is gone. The callback then finds the reference empty and
    // only unloads the texture.
    engine::Ref<RenderTextureAtlas> self(this);
    const uint64_t generation = m_generation;
    TextureLoader::LoadQueue<LoadTextureParam>(
        path,
        [self, generation](std::shared_ptr<engine::Texture2D> texture, LoadTextureParam p) {
            if (RenderTextureAtlas* atlas = self.get()) {
                atlas->onTexture2DLoaded(std::move(texture), p, generation);
            } else if (texture) {
                TextureLoader::Unload(texture);
            }
        },
        param, false, true, true);
}

// Places a loaded picture, releases the source and answers the waiting handlers. They are called
// on failure too, with a default rect, so a handler must be ready for that; the material is null
// as well if nothing has initialised the atlas yet.
void RenderTextureAtlas::onTexture2DLoaded(std::shared_ptr<engine::Texture2D> texture,
                                           const LoadTextureParam& param, uint64_t generation) {
    const std::string key = param.key();
    if (generation != m_generation) {
        // Asked before the atlas was cleared: nobody waits for it any more.
        if (texture) TextureLoader::Unload(texture);
        return;
    }
    engine::Rect uv;
    if (!texture) {
        engine::Log::warning("tex not found...   path : " + param.path);
    } else {
        int w = param.width, h = param.height;
        bool resized = true;
        // A size below 1 in either direction means the picture's own size. Both values are then
        // replaced, so 64 x 0 does not keep the 64.
        if (w < 1 || h < 1) {
            w = texture->width();
            h = texture->height();
            resized = false;
        }
        engine::safeCall(this, "atlas picture " + key,
                         [&] { uv = add_texture(texture, param.path, key, w, h, resized); });
        // Only after add_texture() has drawn it: the atlas now has its own copy of the pixels.
        TextureLoader::Unload(texture);
    }
    answer(key, uv);
}

// Calls the handlers waiting for a key. Redrawn labels have none, so a missing entry is normal.
void RenderTextureAtlas::answer(const std::string& key, engine::Rect uv) {
    auto waiting = mHandlers.find(key);
    if (waiting == mHandlers.end()) return;
    // The list is taken out and its entry erased before any call, so a handler may ask for the
    // same key again without changing the list being walked.
    std::vector<LoadedHandler> handlers = std::move(waiting->second);
    mHandlers.erase(waiting);
    engine::Ref<RenderTextureAtlas> self(this);
    for (LoadedHandler& h : handlers) {
        // A handler may destroy the atlas; the remaining ones are then not called.
        if (!self) return;
        engine::safeCall(this, "atlas handler of " + key,
                         [&] { h.handler(materialFor(h.type), uv); });
    }
}

engine::Rect RenderTextureAtlas::addTexture(const std::shared_ptr<engine::Texture>& texture) {
    return addTexture(texture, texture->width(), texture->height());
}

// Places a texture at once, without handlers. The key is name and size, such as "icon_64x32", so
// two different textures with equal name and size share one cell and the second gets the first
// one's rect.
engine::Rect RenderTextureAtlas::addTexture(const std::shared_ptr<engine::Texture>& texture,
                                            int width, int height) {
    const std::string key =
        texture->name() + "_" + std::to_string(width) + "x" + std::to_string(height);
    if (auto placed = mHashTexture.find(key); placed != mHashTexture.end()) {
        return placed->second.uv;
    }
    return add_texture(texture, std::string(), key, width, height, true);
}

// Reserves a cell for a picture, or returns nothing if it exceeds the largest cell or the page has
// no room. The next cursor positions are worked out in copies and stored only once the cell is
// known to fit.
std::optional<AtlasCell> RenderTextureAtlas::checkTexture(int width, int hight) {
    if (width > texture_max_size || hight > texture_max_size) return std::nullopt;
    AtlasCell cell;
    int nextMax[2] = {mMaxPosition[0], mMaxPosition[1]};
    int nextNormal[2] = {mNormalPosition[0], mNormalPosition[1]};
    bool nextDownward = mDownward;
    // One long side is enough: a narrow picture taller than a normal cell still takes a large one.
    if (width > texture_normal_size || hight > texture_normal_size) {
        cell = {mMaxPosition[0], mMaxPosition[1], texture_max_size};
        nextMax[0] += texture_max_size;
        // Large cells run left to right, then up a row. In a layout 1024 wide with cells of 256,
        // the one at x = 768 moves the cursor to 1024, past the limit of 768, so the next starts
        // at x = 0, 256 higher.
        if (nextMax[0] > mWidth - texture_max_size) {
            nextMax[0] = 0;
            nextMax[1] += texture_max_size;
        }
    } else {
        // Normal cells are placed in pairs, upper then lower, moving left. With a 512 x 512 layout
        // and cells of 128 the order is (384, 384), (384, 256), (256, 384), (256, 256) and so on.
        if (!mDownward) {
            cell = {mNormalPosition[0] - texture_normal_size, mNormalPosition[1],
                    texture_normal_size};
            nextNormal[0] = cell.x;
        } else {
            cell = {mNormalPosition[0], mNormalPosition[1] - texture_normal_size,
                    texture_normal_size};
            // The pair at the left edge is complete, so the cursor returns to the right edge two
            // rows down; in the same example y goes from 384 to 128.
            if (cell.x - texture_normal_size < 0) {
                nextNormal[0] = mWidth;
                nextNormal[1] = mNormalPosition[1] - 2 * texture_normal_size;
            }
        }
        nextDownward = !mDownward;
    }
    // The page is full when the cell leaves the layout or meets a placed cell; the cursors stay.
    if (!m_page.fits(cell)) return std::nullopt;
    mMaxPosition[0] = nextMax[0];
    mMaxPosition[1] = nextMax[1];
    mNormalPosition[0] = nextNormal[0];
    mNormalPosition[1] = nextNormal[1];
    mDownward = nextDownward;
    m_page.add(cell);
    return cell;
}

// Draws a picture into its cell and returns its UV rect, which covers w x h and not the whole
// cell. A key already placed is drawn again at its old position. A picture larger than the layout
// throws; one that finds no cell gives a warning and a default rect.
engine::Rect RenderTextureAtlas::add_texture(const std::shared_ptr<engine::Texture>& texture,
                                             const std::string& path, const std::string& key,
                                             int w, int h, bool resized) {
    ensureInited();
    if (w > mWidth || h > mHeight) throw std::invalid_argument("image too large");
    int x = 0, y = 0;
    const auto placed = mHashTexture.find(key);
    if (placed != mHashTexture.end()) {
        // Turns the stored UV back into layout units. Rounding matters, as a product such as
        // 383.99997 would be cut to 383 by a plain cast.
        x = nearest(placed->second.uv.x * static_cast<float>(mWidth));
        y = nearest(placed->second.uv.y * static_cast<float>(mHeight));
    } else {
        const std::optional<AtlasCell> cell = checkTexture(w, h);
        if (!cell) {
            engine::Log::warning("image size out of range");
            return {};
        }
        x = cell->x;
        y = cell->y;
    }
    const engine::Rect uv(static_cast<float>(x) * mUdivisor, static_cast<float>(y) * mVdivisor,
                          static_cast<float>(w) * mUdivisor, static_cast<float>(h) * mVdivisor);

    if (Image3D* drawer = mImage3D.get()) {
        drawer->transform().setLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
        drawer->transform().setLocalScale({static_cast<float>(w), static_cast<float>(h), 1});
        drawer->setTexture(texture);
        drawer->gameObject()->setActive(true);
        drawer->resetMesh();
        if (engine::Camera* camera = mCamera.get()) TextureTool::CameraRender(*camera, mRenderTexture);
        drawer->gameObject()->setActive(false);
        // Lets go of the source, which the caller may unload right after this.
        drawer->setTexture(nullptr);
        ++m_pictureDraws;
    }

    if (placed == mHashTexture.end()) {
        TextureData data;
        data.path = path;
        // A picture without a path cannot be loaded again, so the entry keeps its texture alive
        // for redrawAll().
        if (path.empty()) data.texture = texture;
        data.uv = uv;
        // With -1 a later reload takes the picture's own size again.
        data.width = resized ? w : -1;
        data.height = resized ? h : -1;
        mHashTexture.emplace(key, std::move(data));
    }
    return uv;
}

// Handlers of a new label are called once it has been drawn, some frames later, or at once if it
// cannot be placed. Text and colour number form the key.
void RenderTextureAtlas::getLabelTexture(const std::string& label, int color,
                                         TextureLoadedHandler handler) {
    const std::string key = label + "_" + std::to_string(color);
    // Must come before the lookup in mLabelTexture: a label is entered there when requested, so
    // until it is drawn only this list shows that its pixels are not ready.
    if (auto waiting = mHandlers.find(key); waiting != mHandlers.end()) {
        if (handler) waiting->second.push_back({std::move(handler), eShaderType::Transparent});
        return;
    }
    if (auto placed = mLabelTexture.find(key); placed != mLabelTexture.end()) {
        if (handler) {
            const engine::Rect uv = placed->second.uv;
            engine::safeCall(this, "atlas handler of " + key, [&] { handler(mMaterial1, uv); });
        }
        return;
    }
    std::vector<LoadedHandler>& list = mHandlers[key];
    if (handler) list.push_back({std::move(handler), eShaderType::Transparent});
    add_label_texture(label, color, key);
}

// Reserves a place for the label, or reuses the old one on a redraw, and sets up a copy of the
// source label there. Nothing is drawn yet; renderLabel() does that and answers the key. Both
// failures answer immediately, so no handler is left waiting.
engine::Rect RenderTextureAtlas::add_label_texture(const std::string& label, int color,
                                                   const std::string& key) {
    ensureInited();
    gui::UILabel* source = mUILabel.get();
    if (!source) {
        answer(key, {});
        return {};
    }
    const auto placed = mLabelTexture.find(key);
    engine::Vec2 pos;
    if (placed != mLabelTexture.end()) {
        // For label entries these two fields hold the position in layout units, not a size.
        pos = {static_cast<float>(placed->second.width), static_cast<float>(placed->second.height)};
    } else {
        const std::optional<engine::Vec2> free = getLabelTexturePos();
        if (!free) {
            engine::Log::warning("image size out of range");
            answer(key, {});
            return {};
        }
        pos = *free;
    }
    engine::GameObject* copy = engine::instantiate(*source->gameObject(), mCanvas.get());
    // The place found is a lower-left corner while the label is positioned by its centre, hence
    // the added halves.
    copy->transform().setLocalPosition(
        {pos.x + static_cast<float>(mHalfWidth), pos.y + static_cast<float>(mHalfHight), 0});
    copy->transform().setLocalScale({1, 1, 1});
    if (auto* widget = copy->getComponent<gui::UILabel>()) {
        widget->setText(label);
        widget->setColor(core::ConstDefine::GetColor(color));
    }
    copy->setActive(true);
    mMarkChange = true;

    engine::Rect uv;
    if (placed == mLabelTexture.end()) {
        const float d = texture_label_border * static_cast<float>(getAtlasSize());
        uv = engine::Rect(pos.x * mUdivisor, (pos.y + d) * mVdivisor,
                          static_cast<float>(source->width()) * mUdivisor,
                          static_cast<float>(source->height()) * mVdivisor);
        TextureData data;
        data.path = key;
        data.uv = uv;
        data.width = static_cast<int>(pos.x);
        data.height = static_cast<int>(pos.y);
        data.labelText = label;
        data.labelColor = color;
        mLabelTexture.emplace(key, std::move(data));
    } else {
        uv = placed->second.uv;
    }
    mMarkDatas.push_back({key, engine::Ref<engine::GameObject>(copy), uv});
    return uv;
}

// Finds the next free row in the current label cell, opening a new cell when there is none or it
// is full. Rows are counted from the number of labels stored, so this relies on labels not being
// removed one by one.
std::optional<engine::Vec2> RenderTextureAtlas::getLabelTexturePos() {
    const int labelHeight = mUILabel ? mUILabel->height() : 0;
    auto name = [this] { return "labelTexture" + std::to_string(mLabelTextureIndex); };
    const auto cell = mHashTexture.find(name());
    if (cell == mHashTexture.end()) return setLabelTexture(name());
    const int count = static_cast<int>(mLabelTexture.size());
    if (count < mLabelTextureMaxH * mLabelTextureIndex) {
        // Rows used by earlier cells are subtracted: with 4 labels per cell, the second cell
        // current and 5 labels stored, the row is 5 - 4 = 1.
        const int row = count - mLabelTextureMaxH * (mLabelTextureIndex - 1);
        return engine::Vec2(static_cast<float>(nearest(cell->second.uv.x)),
                            static_cast<float>(nearest(cell->second.uv.y +
                                                       static_cast<float>(labelHeight * row))));
    }
    ++mLabelTextureIndex;
    const std::optional<engine::Vec2> next = setLabelTexture(name());
    if (!next) --mLabelTextureIndex;  // no room for another cell: the current one stays
    return next;
}

// Reserves a cell for labels and files it among the pictures. Unlike picture entries, its uv holds
// layout units and not fractions, which is why getLabelTexturePos() uses it undivided.
std::optional<engine::Vec2> RenderTextureAtlas::setLabelTexture(const std::string& name) {
    const std::optional<AtlasCell> cell = checkTexture(texture_label_size, texture_label_size);
    if (!cell) return std::nullopt;
    TextureData data;
    data.path = name;
    data.uv = engine::Rect(static_cast<float>(cell->x), static_cast<float>(cell->y),
                           texture_label_size, texture_label_size);
    data.width = texture_label_size;
    data.height = texture_label_size;
    // Tells redrawAll() that the entry only reserves space and has no picture to load.
    data.labelCell = true;
    mHashTexture.emplace(name, std::move(data));
    return engine::Vec2(static_cast<float>(cell->x), static_cast<float>(cell->y));
}

// Draws all waiting label copies with one camera render, then answers their keys and destroys the
// copies.
void RenderTextureAtlas::renderLabel() {
    if (engine::Camera* camera = mCamera.get()) TextureTool::CameraRender(*camera, mRenderTexture);
    // The list is emptied and the flags reset before any handler runs, so a label requested from a
    // handler joins a new batch and is not lost.
    std::vector<RenderingLabel> drawn = std::move(mMarkDatas);
    mMarkDatas.clear();
    mMarkChange = false;
    mMarkWaitFrame = false;
    for (RenderingLabel& label : drawn) {
        answer(label.key, label.uv);
        engine::destroy(label.label.get());
    }
}

// Fills new storage with the contents of the old. Pictures with a kept texture are drawn at once,
// those with a path are loaded again, and labels join the next batch. No handler is needed, as the
// rects do not change.
void RenderTextureAtlas::redrawAll() {
    createStorage();
    // Copies: the redraws below look entries up again.
    const std::map<std::string, TextureData> pictures = mHashTexture;
    for (const auto& [key, data] : pictures) {
        if (data.texture) {
            engine::safeCall(this, "atlas picture " + key, [&] {
                add_texture(data.texture, std::string(), key, data.width, data.height, true);
            });
        } else if (!data.labelCell) {
            gettexture(data.path, std::nullopt, data.width, data.height, true);
        }
    }
    const std::map<std::string, TextureData> labels = mLabelTexture;
    for (const auto& [key, data] : labels) add_label_texture(data.labelText, data.labelColor, key);
}

void RenderTextureAtlas::update() {
    // redrawAll() creates the storage again, so this does not repeat on the next frame.
    if (mInited && mRenderTexture && !mRenderTexture->isCreated()) redrawAll();
    if (!mMarkChange) return;
    // The first update that sees new labels only notes them; the next one draws them, which gives
    // the fresh copies a frame in between.
    if (!mMarkWaitFrame) {
        mMarkWaitFrame = true;
        return;
    }
    renderLabel();
}

// Releasing is enough here: update() finds the texture not created and starts the redraw.
void RenderTextureAtlas::onApplicationPause(bool paused) {
    // Back from the background: the device's copy is gone, so the next frame redraws it all.
    if (!paused && mInited && mRenderTexture) mRenderTexture->release();
}

void RenderTextureAtlas::onDestroy() {
    clear();
}

}  // namespace assets

// Back to its defaults with the rest of the layer (assets::services().reset()).
namespace {
// The constant exists for its initialiser, which registers the reset hook during static
// initialisation; its value is not read.
[[maybe_unused]] const bool kFiledRenderTextureAtlas0 = assets::services().onReset(
    "assets::RenderTextureAtlas", [] { assets::RenderTextureAtlas::ClearInstance(); });
}  // namespace
