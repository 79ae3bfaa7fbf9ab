/*
 * Gives each icon path a slot in a shared render texture and fills the slot when the picture's
 * load completes. Records move between three places: the map of held icons, the list of idle ones
 * whose pictures are still drawn, and a pool of blank records for reuse. A request looks in the
 * first two before it claims a slot and starts a load; a release moves the record to idle at zero
 * references. If the render texture loses its storage, a check run on resume and on late update
 * recreates it and loads the held icons again.
 */
#include "assets/atlas/icon_atlas.h"

#include "assets/layer_services.h"
#include "assets/textures/texture_loader.h"
#include "core/life_circle_callback.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/world.h"

#include <fmt/format.h>

#include <algorithm>

namespace assets {

namespace {

// The pool is static, so it is shared by successive atlas instances and outlives each of them.
std::vector<std::shared_ptr<IconAtlas::IconData>>& recordPool() {
    static std::vector<std::shared_ptr<IconAtlas::IconData>> pool;
    return pool;
}

IconAtlas::HeroIconLookup& heroIconLookup() {
    static IconAtlas::HeroIconLookup lookup;
    return lookup;
}

// The real edge of the render texture. Slot positions and uvs are still worked out against 1024,
// and because uvs are fractions they fit a storage of any size.
int& storageSize() {
    static int size = IconAtlas::RENDERTEXTURE_WIDTH;
    return size;
}

// The blit shader's rectangle is passed as two corners, low x and y then high x and y, not as a
// position and a size.
engine::Vec4 drawRect(engine::Rect uv) { return {uv.x, uv.y, uv.x + uv.width, uv.y + uv.height}; }

}  // namespace

// The count starts at 0 even for a reused record; get_icon retains it right afterwards, which
// makes the first holder's count 1.
std::shared_ptr<IconAtlas::IconData> IconAtlas::IconData::create(std::string path, bool isLocal,
                                                                 int x, int y, engine::Rect uv) {
    std::vector<std::shared_ptr<IconData>>& pool = recordPool();
    std::shared_ptr<IconData> record;
    if (pool.empty()) {
        record = std::make_shared<IconData>();
    } else {
        record = pool.back();
        pool.pop_back();
    }
    record->mPath = std::move(path);
    record->mIsLocal = isLocal;
    record->mX = x;
    record->mY = y;
    record->mUV = uv;
    record->mRefCount = 0;
    return record;
}

void IconAtlas::IconData::destroy() {
    mRefCount = 0;
    mPath.clear();
    // The pool keeps shared handles, so the atlas pushes this record's handle itself.
}

size_t IconAtlas::IconData::pooled() { return recordPool().size(); }

void IconAtlas::installHeroIconLookup(HeroIconLookup lookup) {
    heroIconLookup() = std::move(lookup);
}

IconAtlas::IconAtlas() {
    const int size = storageSize();
    mRenderTexture = std::make_shared<engine::RenderTexture>(size, size, 0,
                                                             engine::RenderTextureFormat::ARGB32);
    mRenderTexture->setName("icon atlas rendertexture");
    mBlitMaterial = std::make_shared<engine::Material>(
        engine::Shader::find("RenderTextureShader/Draw Width Rect"));
    mMaterialParamId = engine::Shader::propertyToID("_DrawRect");
    createStorage();
    mMaterial1 =
        std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent Colored"));
    mMaterial1->setMainTexture(mRenderTexture);
    mMaterial2 = std::make_shared<engine::Material>(
        engine::Shader::find("Unlit/Transparent Colored Saturation"));
    mMaterial2->setMainTexture(mRenderTexture);
    core::MsgManager::Instance().AddMsgHandler(core::MsgID::ON_APPLICATION_RESUME, this);
    // The per-frame check needs a world to hold its object. Without one, the resume message is the
    // trigger that remains.
    if (engine::World::currentOrNull() != nullptr) {
        engine::GameObject* checker = engine::GameObject::create("IconAtlas Checker");
        engine::dontDestroyOnLoad(checker);
        // The callback holds a weak handle to mAlive, so a late update that comes after the atlas
        // is gone does not touch this.
        std::weak_ptr<bool> alive = mAlive;
        core::LifeCircleCallback::Get(checker)->onLateUpdate = [this, alive](auto&) {
            if (!alive.expired()) checkRenderTexture();
        };
        mChecker = checker;
    }
}

IconAtlas::~IconAtlas() {
    // Goes first, so that load and late-update callbacks see the atlas as gone before anything
    // else is torn down.
    mAlive.reset();
    if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
    if (engine::GameObject* checker = mChecker.get()) engine::destroy(checker);
    if (mRenderTexture) mRenderTexture->destroy();
}

void IconAtlas::resetForTests(int size) {
    // The size is stored before the instance is dropped, so the next constructor reads the new
    // value. Sizes below 1 become 1.
    storageSize() = std::max(1, size);
    clearInstance();
    heroIconLookup() = nullptr;
}

void IconAtlas::createStorage() {
    mRenderTexture->create();
    mRenderTexture->discardContents(true, true);
    // New storage has undefined contents, so the whole surface is blanked. This blit passes no
    // material and therefore no slot rectangle.
    engine::Graphics::blit(clearTexture(), mRenderTexture.get());
}

const std::shared_ptr<engine::Texture2D>& IconAtlas::clearTexture() {
    if (!mClearTexture) {
        mClearTexture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::ARGB32,
                                                            false);
        mClearTexture->setName("clear texture for icon atlas");
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) mClearTexture->setPixel(x, y, engine::Color::clear());
        mClearTexture->apply(false, true);
    }
    return mClearTexture;
}

// Held icons are found by hash and idle ones by a walk through the list. onImgLoaded relies on
// both being covered, so a picture that arrives after its icon was released is still drawn.
const IconAtlas::IconData* IconAtlas::find(const std::string& path) const {
    if (auto it = mCurrentIcons.find(path); it != mCurrentIcons.end()) return it->second.get();
    for (const auto& record : mUnusedIcons)
        if (record->path() == path) return record.get();
    return nullptr;
}

// The uv is valid at once, though the slot stays blank until the load completes. Saturation picks
// only the material, so a plain and a saturated request for one path share a slot and a count.
// isLocal matters only when the path is new; a record already known keeps its own.
bool IconAtlas::get_icon(const std::string& path, bool isLocal,
                         std::shared_ptr<engine::Material>& material, engine::Rect& uv,
                         bool saturation) {
    std::shared_ptr<IconData> record;
    if (auto it = mCurrentIcons.find(path); it != mCurrentIcons.end()) {
        record = it->second;
    } else if (auto idle = std::find_if(mUnusedIcons.begin(), mUnusedIcons.end(),
                                        [&](const auto& r) { return r->path() == path; });
               idle != mUnusedIcons.end()) {
        // Copies the handle before the erase, which would otherwise drop the list's reference. The
        // picture is still in its slot, so no load is needed.
        record = *idle;
        mUnusedIcons.erase(idle);
        mCurrentIcons.emplace(path, record);
    } else {
        int x = 0;
        int y = 0;
        if (!getNewIconPosition(x, y)) {
            material = nullptr;
            uv = engine::Rect{0, 0, 0, 0};
            engine::Log::error("icon atlas no free space...");
            return false;
        }
        record = IconData::create(path, isLocal, x, y,
                                  engine::Rect{static_cast<float>(x) * mWidthDiv,
                                               static_cast<float>(y) * mHeightDiv, mSizeX, mSizeY});
        // The record must be in the map before the load starts: a load that completed inside the
        // call would otherwise fail the find check in onImgLoaded and not be drawn.
        mCurrentIcons.emplace(path, record);
        startLoad(record);
    }
    record->retain();
    material = saturation ? mMaterial2 : mMaterial1;
    uv = record->uv();
    return true;
}

void IconAtlas::startLoad(const std::shared_ptr<IconData>& record) {
    std::weak_ptr<bool> alive = mAlive;
    struct Pending {
        std::shared_ptr<IconData> record;
        // The path is kept beside the record because the record can be renamed or reused while the
        // load runs; onImgLoaded compares the two.
        std::string path;
    };
    auto done = [this, alive](std::shared_ptr<engine::Texture2D> texture, Pending p) {
        // With the atlas gone, the texture is handed back right here, without touching any member.
        if (alive.expired()) {
            if (texture && p.record->isLocal()) {
                TextureLoader::Unload(texture);
            } else if (texture) {
                texture->destroy();
            }
            return;
        }
        onImgLoaded(std::move(texture), p.record, p.path);
    };
    if (record->isLocal()) {
        TextureLoader::LoadQueue<Pending>(record->path(), done, Pending{record, record->path()},
                                          false, true, true);
    } else {
        TextureLoader::LoadDefinePhoto<Pending>(record->path(), done,
                                                Pending{record, record->path()}, false, true);
    }
}

// Fresh slots come first, left to right and row by row, then the slot that has been idle longest.
// With a pitch of 93, x runs 0, 93 and so on to 930, because 930 + 93 = 1023 still fits in 1024.
// That gives 11 columns, and the rows work the same way.
bool IconAtlas::getNewIconPosition(int& x, int& y) {
    if (mCurX + kPitch <= RENDERTEXTURE_WIDTH) {
        x = mCurX;
        y = mCurY;
        mCurX += kPitch;
        return true;
    }
    if (mCurY + kPitch <= RENDERTEXTURE_HEIGHT) {
        // After the last row at 930 this moves mCurY to 1023, where the inner test fails. Later
        // calls then fail the outer test too and go straight to the idle list.
        mCurY += kPitch;
        if (mCurY + kPitch <= RENDERTEXTURE_HEIGHT) {
            x = 0;
            y = mCurY;
            mCurX = kPitch;
            return true;
        }
    }
    if (mUnusedIcons.empty()) {
        x = -1;
        y = -1;
        return false;
    }
    std::shared_ptr<IconData> idle = mUnusedIcons.front();
    mUnusedIcons.erase(mUnusedIcons.begin());
    x = idle->x();
    y = idle->y();
    // The new icon's uv is in use before its picture arrives, so the old picture has to be wiped
    // now or it would show under the new name.
    drawInto(clearTexture(), idle->uv());
    idle->destroy();
    // The caller's IconData::create takes from the back of the pool, so this same object usually
    // becomes the new icon's record. A load still running for the old path then holds a record
    // with another name.
    recordPool().push_back(idle);
    return true;
}

void IconAtlas::drawInto(const std::shared_ptr<engine::Texture2D>& texture, engine::Rect uv) {
    // Only one slot is drawn over, and the rest of the texture has to survive the draw.
    mRenderTexture->markRestoreExpected();
    mBlitMaterial->setVector(mMaterialParamId, drawRect(uv));
    engine::Graphics::blit(texture, mRenderTexture.get(), mBlitMaterial.get());
}

void IconAtlas::onImgLoaded(std::shared_ptr<engine::Texture2D> texture,
                            const std::shared_ptr<IconData>& record, const std::string& path) {
    const bool isLocal = record->isLocal();
    // A record handed back to the pool and reused before its load arrived belongs to another
    // picture now: drawing the old one would paint over the new icon's slot.
    const bool stillOurs = record->path() == path && find(path) == record.get();
    std::shared_ptr<engine::Texture2D> drawn = texture;
    if (!drawn) {
        engine::Log::error("Fail to load texture : " + path);
        // A failed load draws the clear picture, so the slot is blank and the icon stays held with
        // its reference count unchanged.
        drawn = clearTexture();
    }
    // Without storage the draw is skipped; rebuildRenderTexture loads the held icons again once it
    // is back.
    if (stillOurs && mRenderTexture->isCreated()) drawInto(drawn, record->uv());
    if (texture && texture != mClearTexture) {
        if (isLocal) {
            TextureLoader::Unload(texture);
        } else {
            texture->destroy();
        }
    }
}

void IconAtlas::release_icon(const std::string& path) {
    auto it = mCurrentIcons.find(path);
    if (it == mCurrentIcons.end()) return;
    // Records in the map have at least one reference, so the count stops at exactly 0 here and the
    // record goes to the back of the idle list. Another release of the path finds nothing and is
    // ignored.
    if (!it->second->release()) {
        mUnusedIcons.push_back(it->second);
        mCurrentIcons.erase(it);
    }
}

bool IconAtlas::avatarOf(int resId, std::shared_ptr<engine::Material>& material, engine::Rect& uv,
                         bool saturation) {
    const HeroIconLookup& lookup = heroIconLookup();
    std::optional<std::string> icon = lookup ? lookup(resId) : std::nullopt;
    if (!icon) {
        material = nullptr;
        // An unknown hero gets a null material and the full rectangle, unlike a full atlas, where
        // get_icon gives an empty one.
        uv = engine::Rect{0, 0, 1, 1};
        return false;
    }
    return get_icon(*icon, true, material, uv, saturation);
}

bool IconAtlas::getHeroAvatar(int resId, std::shared_ptr<engine::Material>& material,
                              engine::Rect& uv) {
    return avatarOf(resId, material, uv, false);
}

bool IconAtlas::getHeroAvatarSaturation(int resId, std::shared_ptr<engine::Material>& material,
                                        engine::Rect& uv) {
    return avatarOf(resId, material, uv, true);
}

void IconAtlas::releaseHeroAvatar(int resId) {
    // The atlas keeps no hero ids, so the name is looked up again and must match the one used for
    // the get.
    const HeroIconLookup& lookup = heroIconLookup();
    if (std::optional<std::string> icon = lookup ? lookup(resId) : std::nullopt) release_icon(*icon);
}

void IconAtlas::HandleMessage(int32_t msgID, const core::BundlePtr&) {
    if (msgID == core::MsgID::ON_APPLICATION_RESUME) checkRenderTexture();
}

void IconAtlas::checkRenderTexture() {
    if (!mRenderTexture->isCreated()) rebuildRenderTexture();
}

// Storage comes first, since onImgLoaded draws only when it exists. Held records keep their slots
// and counts, so the uvs callers already have stay right.
void IconAtlas::rebuildRenderTexture() {
    createStorage();
    mMaterial1->setMainTexture(mRenderTexture);
    mMaterial2->setMainTexture(mRenderTexture);
    for (const auto& [path, record] : mCurrentIcons) startLoad(record);
    // Idle pictures are lost with the storage: their slots stay for reuse under names no request
    // can match.
    for (size_t i = 0; i < mUnusedIcons.size(); ++i) mUnusedIcons[i]->path(fmt::format("//{}//", i));
}

}  // namespace assets

// Back to its defaults with the rest of the layer (assets::services().reset()).
namespace {
// Set during static initialisation, for the sake of filing the hook. The default argument puts the
// storage edge back to 1024.
[[maybe_unused]] const bool kFiledIconAtlas0 = assets::services().onReset(
    "assets::IconAtlas storage", [] { assets::IconAtlas::resetForTests(); });
[[maybe_unused]] const bool kFiledIconAtlas1 =
    assets::services().onReset("assets::IconAtlas hero icon lookup",
                               [] { assets::IconAtlas::installHeroIconLookup(nullptr); });
}  // namespace
