/*
 * Fills a card from a table record and fetches its picture by the route its size calls for: the
 * icon atlas for Small, the render-texture atlas for Embattle and Team, the texture loader for
 * Large. The content setters start a new generation, write name, detail and quality at once, then
 * ask for the picture, whose answer may come later; the callbacks compare generations before they
 * touch the card. What is taken from the icon atlas or the loader is remembered by id, path or
 * pointer, so that it can be given back on replacement and in onDestroy. Small cards can also wait
 * in one shared pool.
 */
#include "features/heroes/hero_card.h"
#include "engine/web_request.h"

#include <array>
#include <deque>

#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/atlas/render_texture_atlas.h"
#include "assets/textures/texture_loader.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/base/layer_services.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_photo.h"
#include "gui/sprite.h"
#include "gui/widget.h"
#include "gui/texture_widget.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "protocol/module_define.pb.h"

namespace features::heroes {

namespace {

// The colour word of a quality; empty outside 1 to 7 (7 is drawn like 5).
std::string qualityWord(int color) {
    // Index 0 is a filler that keeps quality and index equal: 3 gives "blue", and 7 gives "orange"
    // as 5 does.
    static constexpr std::array<const char*, 8> kWords{
        "", "gray", "green", "blue", "purple", "orange", "red", "orange"};
    // Tested before the cast, because a negative colour turned into size_t would index far past
    // the eight entries.
    if (color < 1 || color > 7) return {};
    return kWords[static_cast<size_t>(color)];
}

bool photoFeatureOn() {
    return app::PlayerData::isInstance() && app::PlayerData::Instance().isPhotoDataOpen;
}

// The small cards waiting for reuse; it exists only once initCardPool has run.
struct CardPool {
    // Kept apart from root: the Ref can turn null while this stays true, so users of the pool test
    // both.
    bool inited = false;
    engine::Ref<engine::Transform> root;
    // An entry turns null when its card is destroyed while waiting, so the queue's length alone
    // does not tell how many cards can be handed out.
    std::deque<engine::Ref<HeroCard>> cards;
};

// A function-local static is built on first use, so the pool is there whatever the order of static
// initialisation.
CardPool& cardPool() {
    static CardPool pool;
    return pool;
}

// Back to no pool with the rest of the layer (features::base::services().reset()).
[[maybe_unused]] const bool kFiledCardPool =
    base::services().onReset("features::HeroCard card pool", [] { cardPool() = CardPool{}; });

// The first live card of the queue, made ready to show: out of the pool's root, active, its
// widgets out of the panel they were registered with and re-based to depth 0.
HeroCard* takeFromPool() {
    CardPool& pool = cardPool();
    if (!pool.inited || !pool.root) return nullptr;
    // Dead entries are popped on the way: from null, null, A the loop returns A and leaves the
    // queue empty. With no live card the answer is null, and createHeroCard builds one from the
    // template.
    while (!pool.cards.empty()) {
        engine::Ref<HeroCard> card = pool.cards.front();
        pool.cards.pop_front();
        if (!card) continue;
        card->transform().setParent(nullptr, false);
        card->gameObject()->setActive(true);
        for (gui::UIWidget* widget : card->gameObject()->getComponentsInChildren<gui::UIWidget>(true))
            widget->removeFromPanel();
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 0);
        return card.get();
    }
    return nullptr;
}

}  // namespace

void HeroCard::initCardPool(engine::Transform* poolRoot) {
    CardPool& pool = cardPool();
    // A pool that is already set up keeps its root and its waiting cards. After the layer reset
    // the flag is false again, so a new root is accepted.
    if (pool.inited) {
        engine::Log::warning("card pool init fail : already inited...");
        return;
    }
    if (!poolRoot) {
        engine::Log::error("card pool init fail : invalid parameter");
        return;
    }
    pool.inited = true;
    pool.root = engine::Ref<engine::Transform>(poolRoot);
}

bool HeroCard::returnToPool(HeroCard& card) {
    CardPool& pool = cardPool();
    // Dead entries go before the count is taken; otherwise 15 entries with 4 destroyed cards would
    // refuse a card although 11 are waiting.
    std::erase_if(pool.cards, [](const engine::Ref<HeroCard>& c) { return !c; });
    if (!pool.inited || !pool.root || card.size != CardSize::Small ||
        static_cast<int>(pool.cards.size()) >= pool_max) {
        return false;
    }
    // A card handed back twice counts as returned but is queued once. Two entries would let
    // takeFromPool give the same card to two owners.
    for (const auto& waiting : pool.cards)
        if (waiting.get() == &card) return true;
    card.gameObject()->setActive(false);
    card.transform().setParent(pool.root.get(), false);
    pool.cards.emplace_back(&card);
    return true;
}

int HeroCard::pooledCards() {
    CardPool& pool = cardPool();
    std::erase_if(pool.cards, [](const engine::Ref<HeroCard>& c) { return !c; });
    return static_cast<int>(pool.cards.size());
}

HeroCard* HeroCard::attachSmallCard(engine::Transform& parent, int baseDepth) {
    HeroCard* card = createHeroCard(CardSize::Small);
    if (!card) return nullptr;
    card->transform().setParent(&parent, false);
    // Position and scale are set explicitly because a pooled card can bring along those of its
    // last use.
    card->transform().setLocalPosition({0, 0, 0});
    card->transform().setLocalScale({1, 1, 1});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), baseDepth);
    return card;
}

HeroCard* HeroCard::createHeroCard(int cardSize) {
    // The number indexes kTemplates directly, so the range test must cover its four entries and
    // their order must follow CardSize: 2 gives "card/HeroCardL".
    if (cardSize < 0 || cardSize > 3) return nullptr;
    if (cardSize == static_cast<int>(CardSize::Small)) {
        if (HeroCard* pooled = takeFromPool()) return pooled;
    }
    engine::GameObject* go = engine::Templates::instantiate(kTemplates[cardSize]);
    if (!go) return nullptr;
    HeroCard* card = go->getComponent<HeroCard>();
    // An object without the component is of no use to the caller, so it is destroyed here instead
    // of staying in the world, and the null card is returned.
    if (!card) {
        engine::Log::error(std::string("Template '") + kTemplates[cardSize] + "' has no HeroCard");
        engine::destroyNow(go);
    }
    return card;
}

HeroCard* HeroCard::createHeroCard(CardSize cardSize) {
    return createHeroCard(static_cast<int>(cardSize));
}

// Clears the photo address too, so a caller that wants one must set mPhotoName afterwards. Nested
// calls simply count on: heroId moves the generation from 4 to 5, its resId call to 6, and the
// picture is asked for under 6.
uint64_t HeroCard::newContent() {
    mPhotoName.clear();
    return ++m_generation;
}

// Starts no new generation, so setResPhotoName can call it between taking its generation and
// starting the load.
void HeroCard::showRecord(const HeroCardInfo& info) {
    mValid = true;
    mDetail = herotables::orientationDetail(info.orientationId);
    setCardColor(info.color);
    mName = info.name;
}

// With showDefault the card falls back to picture 1 and quality 1, which is gray. Without it the
// old look stays, and valid() is what tells that no record was found.
void HeroCard::showMissing() {
    mValid = false;
    if (showDefault) {
        resId(1);
        setCardColor(1);
    }
}

void HeroCard::showWithPicture(const std::optional<HeroCardInfo>& info) {
    if (!info) {
        showMissing();
        return;
    }
    showRecord(*info);
    resId(info->resId);
}

void HeroCard::heroId(int value) {
    newContent();
    auto info = herotables::hero(value);
    // Stored even when the table has no such hero: heroId() tells what was asked for, valid()
    // whether it was found.
    mHeroId = value;
    showWithPicture(info);
}

void HeroCard::npcId(int value) {
    newContent();
    auto info = herotables::npc(value);
    mNpcId = value;
    showWithPicture(info);
}

void HeroCard::setHeroCard(int hId, int faceId, int fashionId) {
    newContent();
    auto info = herotables::hero(hId);
    mHeroId = hId;
    if (!info) {
        showMissing();
        return;
    }
    showRecord(*info);
    auto face = faceId > 0 ? herotables::hero(faceId) : std::nullopt;
    // The face hero counts only if it exists and has a different picture. With hero picture 10 and
    // face picture 12 the card shows 12; with no face, or one whose picture is 10 as well, the
    // fashion decides through getTargetResId.
    if (face && face->resId != info->resId) {
        resId(face->resId);
    } else {
        resId(playerphoto::getTargetResId(hId, fashionId));
    }
}

// The flag is kept because the picture may arrive later; the methods that apply a small, large or
// photo picture call this again with it.
void HeroCard::isGray(bool gray) {
    mIsGray = gray;
    setSaturation(gray ? 0.0f : 1.0f);
}

// Clearing the paths after the release keeps a second call from giving the same item back twice.
// Without an atlas the paths are just forgotten.
void HeroCard::releaseFrameItems() {
    if (!assets::IconAtlas::isInstance()) {
        mBg0Path.clear();
        mFramePath.clear();
        return;
    }
    if (!mBg0Path.empty()) assets::IconAtlas::Instance().releaseItem(mBg0Path);
    if (!mFramePath.empty()) assets::IconAtlas::Instance().releaseItem(mFramePath);
    mBg0Path.clear();
    mFramePath.clear();
}

void HeroCard::setCardColor(int color) {
    const std::string word = qualityWord(color);
    // An unknown quality leaves before anything is released, so the current colour and frame items
    // stay.
    if (word.empty()) return;
    mColor = color;
    // Must come before takeItem, which overwrites the held path; the old item could not be
    // released after that.
    releaseFrameItems();
    gui::UIWidget* bg = background0 ? background0.get() : nullptr;
    gui::UIWidget* fr = frame ? frame.get() : nullptr;
    if (size == CardSize::Small || size == CardSize::Large) {
        // Quality 3 on a small card gives "card_bg_blue_s" and "card_frame_blue_s"; Large ends in
        // "_l", and the branch for the other two sizes in "_em".
        const std::string suffix = size == CardSize::Small ? "_s" : "_l";
        // One atlas item on a texture widget; the path is held only when the atlas gave it.
        auto takeItem = [this](gui::UITexture& widget, const std::string& name, std::string& held) {
            const std::string path = std::string(FRAME_BASE) + "frame/" + name + ".png";
            std::shared_ptr<engine::Material> material;
            engine::Rect uv;
            assets::IconAtlas& atlas = assets::IconAtlas::Instance();
            const bool got = frameSaturation ? atlas.getItemSaturation(path, material, uv)
                                             : atlas.getItem(path, material, uv);
            if (!got) return;
            widget.setMaterial(material);
            widget.setUvRect(uv);
            held = path;
        };
        if (auto* tex = dynamic_cast<gui::UITexture*>(bg)) takeItem(*tex, "card_bg_" + word + suffix, mBg0Path);
        // The frame may be a texture widget or a sprite. A sprite just switches its name, so there
        // is no path to hold or release for it.
        if (auto* tex = dynamic_cast<gui::UITexture*>(fr)) {
            takeItem(*tex, "card_frame_" + word + suffix, mFramePath);
        } else if (auto* sprite = dynamic_cast<gui::UISprite*>(fr)) {
            sprite->setSpriteName("card_frame_" + word + suffix);
        }
    } else {
        if (auto* sprite = dynamic_cast<gui::UISprite*>(bg)) sprite->setSpriteName("card_bg_" + word + "_em");
        if (auto* sprite = dynamic_cast<gui::UISprite*>(fr)) sprite->setSpriteName("card_frame_" + word + "_em");
    }
    recordColor();
}

void HeroCard::setCardFrameColor(int frameColor) {
    // mHeroId starts at -1, and 0 counts as no hero too, hence the test against 1.
    if (mHeroId < 1) setCardColor(frameColor);
}

// -1 means that no avatar is held. Setting it back makes repeated calls release an avatar once.
void HeroCard::releaseAvatar() {
    if (mAvatarResId >= 0 && assets::IconAtlas::isInstance())
        assets::IconAtlas::Instance().releaseHeroAvatar(mAvatarResId);
    mAvatarResId = -1;
}

void HeroCard::dropPhotoTexture() {
    if (!m_photoTex) return;
    // The widget lets go of the photo and its shader before the texture is destroyed, or it would
    // go on pointing at a dead texture. If it shows another texture by now, it is left alone.
    if (ItemImg && ItemImg->mainTexture() == m_photoTex) {
        ItemImg->setMainTexture(nullptr);
        ItemImg->setShader(nullptr);
    }
    engine::destroy(m_photoTex.get());
    m_photoTex.reset();
}

void HeroCard::resId(int value) {
    // Callers may come here directly, so a photo or picture still on its way for older content is
    // turned away from here on.
    newContent();
    mResId = value;
    mLoaded = false;
    switch (size) {
        case CardSize::Small: {
            // Works from mAvatarResId, so it has to run before the new id is recorded below.
            releaseAvatar();
            std::shared_ptr<engine::Material> material;
            engine::Rect uv;
            assets::IconAtlas& atlas = assets::IconAtlas::Instance();
            const bool got = contentSaturation ? atlas.getHeroAvatarSaturation(value, material, uv)
                                               : atlas.getHeroAvatar(value, material, uv);
            // A refused avatar leaves mAvatarResId at -1, so nothing is released later that was
            // never taken.
            if (!got) return;
            applySmallPicture(material, uv);
            // Recorded even if the card has no picture widget, because the atlas has handed the
            // avatar out either way.
            mAvatarResId = value;
            break;
        }
        case CardSize::Embattle:
        case CardSize::Team:
            loadBattlePicture(value);
            break;
        case CardSize::Large:
            loadLargePicture(value);
            break;
    }
}

void HeroCard::applySmallPicture(const std::shared_ptr<engine::Material>& material, engine::Rect uv) {
    if (!ItemImg) return;
    // A face photo was shown as the widget's own texture: it goes now.
    dropPhotoTexture();
    if (material) {
        ItemImg->setMaterial(material);
        ItemImg->setUvRect(uv);
    }
    ItemImg->gameObject()->setActive(true);
    mLoaded = true;
    isGray(mIsGray);
}

void HeroCard::loadBattlePicture(int value) {
    auto picture = herotables::picture(value);
    // An empty name still carries its folder prefix, so the bare folder means that there is
    // nothing to load.
    if (!picture || picture->battleImage == "textures/heros/") return;
    engine::Ref<HeroCard> self(this);
    // The callback keeps this number by value. If the card moves from one hero to another before
    // the answer, the numbers differ and the first hero's picture is dropped.
    const uint64_t gen = m_generation;
    assets::RenderTextureAtlas::Instance()->getUITexture(
        picture->battleImage,
        [self, gen](const std::shared_ptr<engine::Material>& material, engine::Rect uv) {
            if (!self || !self->wants(gen) || !self->ItemImg) return;
            self->ItemImg->setMaterial(material);
            self->ItemImg->setUvRect(uv);
            self->ItemImg->gameObject()->setActive(material != nullptr);
            self->mLoaded = true;
        });
}

void HeroCard::loadLargePicture(int value) {
    auto picture = herotables::picture(value);
    if (!picture) return;
    engine::Ref<HeroCard> self(this);
    const uint64_t gen = m_generation;
    // Copied into the callback, since the picture record is local and gone when the texture
    // arrives.
    const engine::Vec4 rect = picture->rectBig;
    assets::TextureLoader::Load<int>(
        picture->imageName,
        [self, gen, rect](std::shared_ptr<engine::Texture2D> tex, int) {
            // Lent by the loader: an answer nobody shows goes back to it.
            if (!self || !self->wants(gen)) {
                if (tex) assets::TextureLoader::Unload(tex);
                return;
            }
            self->onLargeLoaded(tex, rect);
        },
        value);
}

void HeroCard::onLargeLoaded(const std::shared_ptr<engine::Texture2D>& tex, engine::Vec4 r) {
    if (ItemImg) {
        ItemImg->setMainTexture(tex);
        engine::Rect uv{0, 0, 1, 1};
        // Width and height become divisors, so both must be above 0; otherwise the whole texture
        // is shown.
        if (tex && tex->width() > 0 && tex->height() > 0) {
            const float w = static_cast<float>(tex->width());
            const float h = static_cast<float>(tex->height());
            // Turns pixels from the top left into fractions from the bottom left. For a 1000 x
            // 1000 texture and the rectangle (100, 50, 400, 600), v is (1000 - 600 - 50) / 1000 =
            // 0.35, and the result is (0.1, 0.35, 0.4, 0.6).
            uv = engine::Rect(r.x / w, (h - r.w - r.y) / h, r.z / w, r.w / h);
        }
        ItemImg->setUvRect(uv);
    }
    // The previous texture goes back after the widget has received the new one, so the widget is
    // not left pointing at a returned texture.
    if (mTexLarge) assets::TextureLoader::Unload(mTexLarge);
    mTexLarge = tex;
    if (ItemImg) ItemImg->gameObject()->setActive(true);
    mLoaded = true;
    isGray(mIsGray);
}

// Looks a shader up on first need and keeps it for the card's later photos; contentSaturation
// picks which of the two.
std::shared_ptr<engine::Shader> HeroCard::pictureShader() {
    if (contentSaturation) {
        if (!mSatShader) mSatShader = engine::Shader::find(kSaturationShader);
        return mSatShader;
    }
    if (!mCommonShader) mCommonShader = engine::Shader::find(kCommonShader);
    return mCommonShader;
}

void HeroCard::SetHeroCardFace(const module_define::PBRoleDisplay* role) {
    if (!role) {
        engine::Log::error("PBRoleDisplay is null  ");
        return;
    }
    // Both tests must pass for the photo: version 5 is odd and goes on to checkSelfPhoto, while
    // version 4 goes straight to the hero picture.
    if ((role->face_version() & 1) != 0 && playerphoto::checkSelfPhoto(role->face_version())) {
        setResPhotoName(
            playerphoto::getPathById(role->erating_id(), role->role_id(), role->face_version()),
            role->main_hero_id(),
            playerphoto::getPhotoName(role->erating_id(), role->role_id(), role->face_version()));
        return;
    }
    setHeroCard(role->main_hero_id(), role->face_id(), role->fashion_id());
}

void HeroCard::setResPhotoName(int hId) {
    const auto serverId = playerphoto::selfServerId();
    if (!serverId || !app::PlayerData::isInstance()) {
        // The file name is built from numbers only; without a numeric server id there is none.
        heroId(hId);
        return;
    }
    const app::PlayerData& player = app::PlayerData::Instance();
    setResPhotoName(playerphoto::getPathById(*serverId, player.roleId, player.Face_Version), hId,
                    playerphoto::getPhotoName(*serverId, player.roleId, player.Face_Version));
}

void HeroCard::setResPhotoName(const std::string& photoName, int hId, const std::string& namePath) {
    // Taken before mPhotoName is set, because newContent clears that name.
    const uint64_t gen = newContent();
    mPhotoName = photoName;
    if (!photoFeatureOn() || size != CardSize::Small) return;
    if (photoName.empty()) {
        heroId(hId);
        return;
    }
    auto info = herotables::hero(hId);
    if (!info) {
        mValid = false;
        if (showDefault) setCardColor(1);
        return;
    }
    // Remembered for onPhoto, which shows this picture if the photo cannot be loaded.
    mMemResId = info->resId;
    showRecord(*info);
    const std::string local = HeroPhotoLoad::getTextureSavePath(namePath);
    // A stored copy saves the download; its path is built from namePath, not from the address.
    if (engine::FileSystem::isFile(local)) {
        loadPhoto(engine::FileSystem::toFileUrl(local), namePath, true, gen);
    } else {
        loadPhoto(photoName, namePath, false, gen);
    }
}

void HeroCard::loadPhoto(const std::string& url, const std::string& namePath, bool fromFile,
                         uint64_t gen) {
    engine::Ref<HeroCard> self(this);
    assets::TextureLoader::LoadDefinePhoto<std::string>(
        url,
        [self, gen, namePath, fromFile](std::shared_ptr<engine::Texture2D> tex, const std::string& at) {
            // Photos are not cached by the loader: one nobody shows is destroyed.
            if (!self || !self->wants(gen) || !self->ItemImg) {
                if (tex) engine::destroy(tex.get());
                return;
            }
            self->onPhoto(std::move(tex), at, namePath, fromFile);
        },
        url);
}

void HeroCard::onPhoto(std::shared_ptr<engine::Texture2D> tex, const std::string& url,
                       const std::string& namePath, bool fromFile) {
    // The size check covers stored and downloaded photos alike. A refused one is destroyed and
    // then handled as if nothing had arrived.
    if (tex && !HeroPhotoLoad::acceptablePhoto(*tex)) {
        engine::Log::error(" photo refused, size " + std::to_string(tex->width()) + "x" +
                           std::to_string(tex->height()) + " : " + namePath);
        engine::destroy(tex.get());
        tex.reset();
    }
    if (!tex && fromFile) {
        // A stored file that does not decode is taken as missing: it goes, and the photo is
        // downloaded again.
        engine::FileSystem::deleteFile(HeroPhotoLoad::getTextureSavePath(namePath));
        // The retry belongs to the same content, so it keeps the generation. Passing false ends
        // the chain: a failed download reaches the next branch and does not come back here.
        loadPhoto(mPhotoName, namePath, false, m_generation);
        return;
    }
    if (!tex) {
        resId(mMemResId);
        engine::Log::error(" load tex is null, url :  " + engine::redactUrl(url));
        return;
    }
    // Only a fresh download is handed on for storing; one read from the file is there already.
    if (!fromFile) HeroPhotoLoad::AddRoleFace(tex, namePath);
    // Runs before m_photoTex is overwritten, which would lose the old photo, and before the widget
    // gets its new texture and shader, which this call might otherwise clear.
    dropPhotoTexture();
    ItemImg->setMaterial(nullptr);
    ItemImg->setMainTexture(tex);
    ItemImg->setShader(pictureShader());
    ItemImg->setUvRect(engine::Rect(0, 0, 1, 1));
    m_photoTex = std::move(tex);
    ItemImg->gameObject()->setActive(true);
    mLoaded = true;
    isGray(mIsGray);
}

void HeroCard::onDestroy() {
    // Makes wants() false, so answers that arrive from now on are given back or destroyed by their
    // callbacks.
    mDestroyed = true;
    if (mTexLarge) assets::TextureLoader::Unload(mTexLarge);
    mTexLarge.reset();
    if (size == CardSize::Small) releaseAvatar();
    releaseFrameItems();
    if (m_photoTex) {
        engine::destroy(m_photoTex.get());
        m_photoTex.reset();
    }
}

void HeroCard::describe(engine::Fields& f) {
    // The base class registers its fields first, then the two that a template can set for this
    // class are added.
    CardBase::describe(f);
    f.value("size", &HeroCard::size).value("showDefault", &HeroCard::showDefault);
}

}  // namespace features::heroes
