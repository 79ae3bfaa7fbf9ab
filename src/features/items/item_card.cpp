/*
 * Fills an item card with picture, frame, background and token mark, and gives back what it
 * borrowed for them. setItemId() is the main entry: it reads the item's record, decides between
 * big and small picture, then calls setResId() and setCardColor(). Small pictures and frames are
 * held in the shared icon atlas under keys the card remembers, while big pictures are loaded as
 * separate textures that arrive through a callback. Cards can be reused, so each setter must
 * release or replace what the previous item left. The size has to be set before an item is, since
 * it picks the template, the frame names and the picture kind.
 */
#include "features/items/item_card.h"

#include <optional>
#include <string_view>

#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/textures/texture_loader.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "config/db_configs.pb.h"
#include "app/hero_data/hero_config.h"
#include "features/items/item_type.h"
#include "features/items/items_services.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "protocol/module_hero.pb.h"

namespace features::items {

namespace {

// Ends both the sprite names and the file names of frames and backgrounds, so the art must exist
// under each suffix in use.
const char* sizeSuffix(ItemCard::CardSize size) {
    switch (size) {
        case ItemCard::CardSize::Small: return "_s";
        case ItemCard::CardSize::Large: return "_l";
        case ItemCard::CardSize::Center: return "_em";
    }
    return "";
}

// Takes an item-icon atlas entry onto a texture widget; false (nothing changed) when the atlas
// has no room.
bool takeAtlasEntry(gui::UITexture& widget, const std::string& path, bool saturation) {
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    const bool got = saturation ? atlas.getItemSaturation(path, material, uv)
                                : atlas.getItem(path, material, uv);
    // The widget is touched only after the atlas has granted the entry. The caller must then
    // remember the path, because that is what the later release needs.
    if (!got) return false;
    widget.setMaterial(std::move(material));
    widget.setUvRect(uv);
    return true;
}

}  // namespace

const char* ItemCard::templatePath(CardSize cardSize) {
    switch (cardSize) {
        case CardSize::Small: return "card/ItemCardS";
        case CardSize::Center: return "card/ItemCardC";
        case CardSize::Large: return "card/ItemCardL";
    }
    return nullptr;
}

ItemCard* ItemCard::createItemCard(CardSize cardSize) {
    const char* path = templatePath(cardSize);
    if (path == nullptr) return nullptr;
    // The engine keeps each parsed template, so every size is read from disk once.
    engine::GameObject* object = engine::Templates::instantiate(path);
    if (object == nullptr) return nullptr;
    auto* card = object->getComponent<ItemCard>();
    if (card == nullptr) {
        // An object without the card component is of no use to the caller, who gets null, so it is
        // destroyed here instead of being left in the scene.
        engine::destroyNow(object);
        return nullptr;
    }
    // Must be set before the first setItemId(), which reads it to choose the big picture and the
    // frame suffix.
    card->mSize = cardSize;
    return card;
}

void ItemCard::setItemId(int value) {
    mItemId = value;
    // Id 0 is the cleared card (an emptied bag slot): nothing to look up.
    auto items = value != 0 ? config::ProtoManager::Instance().getProto<ItemConfig>() : nullptr;
    std::shared_ptr<const ItemConfig::ItemConfigData> record =
        items ? items->getItemConfigData(value) : nullptr;
    if (!record) {
        // An unknown or cleared id falls back to quality 1, the gray frame, and the card counts as
        // invalid with no name.
        setCardColor(1);
        mValid = false;
        mName.clear();
        return;
    }
    mValid = true;
    mDetail = record->ItemDescription();
    mName = record->ItemName;
    // Only equipment on a Center or Large card uses the big picture. This is decided before
    // setResId(), which branches on it.
    loadBigRes = mSize != CardSize::Small && ItemTypeIDs::getItemType(value) == ItemType::Equip;

    // This one item is drawn after the player: the hero at team index 0 decides which of two
    // pictures is used. It needs both that hero and its config record.
    if (value == mRoleSoulId) {
        const module_hero::PBHero* lead = app::PlayerData::Instance().heroAtTeamIndex(0);
        auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
        auto hero = lead && heroes ? heroes->getRecord(lead->base_info().hero_id()) : nullptr;
        if (hero) setResId(hero->sex() == 1 ? mRoleResMan : mRoleResWomam);
    } else {
        setResId(loadBigRes ? record->ItemResBig : record->ItemRes);
    }
    setCardColor(record->ItemColor);
    mConfigData = record;

    if (gui::UISprite* token = _token.get()) {
        const bool keepsake = static_cast<ItemType>(record->ItemType) == ItemType::Token;
        // Switched in both directions, so a reused card hides the mark again when the next item is
        // not a token.
        token->gameObject()->setActive(keepsake);
        if (keepsake) token->setSpriteName(setTokenType(mItemId));
    }
}

void ItemCard::setEmpty(EmptyType kind) {
    // The kind's number goes through setItemId() like an ordinary id. mValid is cleared afterwards
    // because that call sets it when a record with this number exists.
    setItemId(static_cast<int>(kind));
    mValid = false;
    mEmpty = kind;
}

void ItemCard::setIsSoul(bool value) {
    isSoul = value;
    if (gui::UISprite* mark = soul.get()) mark->gameObject()->setActive(value);
}

// Returns the atlas entries taken for the picture. Clearing each key after its release makes a
// repeated call harmless; -1 means no avatar is held, since 0 counts as an id.
void ItemCard::releasePicture() {
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    if (mAvatarResId >= 0) {
        atlas.releaseHeroAvatar(mAvatarResId);
        mAvatarResId = -1;
    }
    if (!mItemPath.empty()) {
        atlas.releaseItem(mItemPath);
        mItemPath.clear();
    }
}

void ItemCard::setKingId(int piece) {
    mKingId = piece;
    const JigsawPieces& jigsaw = itemsServices().jigsaw;
    // The jigsaw services are optional: the picture changes only when the widget and both
    // functions are there. The piece rectangle cuts one piece out of the shared texture.
    if (gui::UITexture* picture = ItemImg.get(); picture && jigsaw.texture && jigsaw.pieceRect) {
        picture->setMainTexture(jigsaw.texture());
        picture->setUvRect(jigsaw.pieceRect(piece));
    }
    // From here on mItemId holds the piece number, not an item id.
    mItemId = piece;
}

void ItemCard::setResId(const std::string& value) {
    // mResId is stored before any load starts, because onImgLoaded() compares it with the name a
    // late texture was requested under.
    mResId = value;
    mLoaded = false;
    releasePicture();
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    // A name that reads as a whole number, such as 1203, is a hero picture id and goes to the
    // avatar atlas, even when loadBigRes is set.
    if (std::optional<int32_t> heroPicture = ItemConfig::wholeNumber(value)) {
        const bool got = contentSaturation
                             ? atlas.getHeroAvatarSaturation(*heroPicture, material, uv)
                             : atlas.getHeroAvatar(*heroPicture, material, uv);
        if (got) {
            onSmallImgLoaded(std::move(material), uv);
            // The key is kept only after the atlas granted the entry, so releasePicture() never
            // returns something that was not taken.
            mAvatarResId = *heroPicture;
        }
        return;
    }
    if (loadBigRes) {
        // The load can outlive the card, so the callback holds a checked reference and unloads the
        // texture itself when the card is gone. The name travels along as the parameter.
        engine::Ref<ItemCard> self(this);
        assets::TextureLoader::Load<std::string>(
            value,
            [self](std::shared_ptr<engine::Texture2D> texture, std::string param) {
                if (ItemCard* card = self.get()) {
                    card->onImgLoaded(std::move(texture), param);
                } else if (texture) {
                    assets::TextureLoader::Unload(texture);
                }
            },
            value);
        return;
    }
    const bool got = contentSaturation ? atlas.getItemSaturation(value, material, uv)
                                       : atlas.getItem(value, material, uv);
    if (got) {
        onSmallImgLoaded(std::move(material), uv);
        mItemPath = value;
    }
}

void ItemCard::onSmallImgLoaded(std::shared_ptr<engine::Material> material, engine::Rect uv) {
    gui::UITexture* picture = ItemImg.get();
    if (picture == nullptr) return;
    picture->setMaterial(std::move(material));
    picture->setUvRect(uv);
    picture->gameObject()->setActive(true);
    mLoaded = true;
}

void ItemCard::onImgLoaded(std::shared_ptr<engine::Texture2D> texture, const std::string& param) {
    // A card reused for another item before its picture arrived shows the newer item: the
    // late texture is given back unseen.
    if (!loadBigRes || param != mResId) {
        if (texture) assets::TextureLoader::Unload(texture);
        return;
    }
    gui::UITexture* picture = ItemImg.get();
    if (picture == nullptr) {
        if (texture) assets::TextureLoader::Unload(texture);
        return;
    }
    // The loaded texture shown before is given back before its replacement goes in, as the widget
    // is the only place the card keeps it.
    if (auto old = std::dynamic_pointer_cast<engine::Texture2D>(picture->mainTexture())) {
        assets::TextureLoader::Unload(old);
    }
    picture->setMainTexture(texture);
    // A reused widget may still carry the small rectangle of an atlas entry, so the full texture
    // area is restored.
    picture->setUvRect(engine::Rect{0, 0, 1, 1});
    picture->gameObject()->setActive(texture != nullptr);
    mLoaded = true;
}

void ItemCard::setCardColor(int color) {
    // The sign is ignored: -3 becomes 3 and picks the third pair, blue. Quality 7 shares its art
    // with 5, orange, but mColor still keeps 7.
    const int quality = color < 0 ? -color : color;
    static constexpr const char* kNames[][2] = {
        {"card_bg_gray", "card_frame_gray"},     {"card_bg_green", "card_frame_green"},
        {"card_bg_blue", "card_frame_blue"},     {"card_bg_purple", "card_frame_purple"},
        {"card_bg_orange", "card_frame_orange"}, {"card_bg_red", "card_frame_red"},
        {"card_bg_orange", "card_frame_orange"},
    };
    // Zero and anything above 7 leave the present color and frame as they are; the check also
    // keeps the table index within 0 to 6.
    if (quality < 1 || quality > 7) return;
    mColor = quality;
    // The table lists the background first while setFrameAndBg() takes the frame first, hence
    // index 1 before index 0.
    setFrameAndBg(kNames[quality - 1][1], kNames[quality - 1][0]);
    recordColor();
}

void ItemCard::setFrameAndBg(const std::string& frameName, const std::string& bgName) {
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    // The old entries go back before new ones are taken, and the paths are cleared so that a
    // failed take leaves nothing to release later.
    if (!mBg0Path.empty()) atlas.releaseItem(mBg0Path);
    if (!mFramePath.empty()) atlas.releaseItem(mFramePath);
    mBg0Path.clear();
    mFramePath.clear();
    const std::string suffix = sizeSuffix(mSize);
    auto* bgSprite = dynamic_cast<gui::UISprite*>(background0.get());
    auto* frameSprite = dynamic_cast<gui::UISprite*>(frame.get());
    // Center cards only name sprites and hold no atlas entry, so their two paths stay empty.
    if (mSize == CardSize::Center) {
        if (bgSprite) bgSprite->setSpriteName(bgName + suffix);
        if (frameSprite) frameSprite->setSpriteName(frameName + suffix);
        return;
    }
    const std::string base = std::string(FRAME_BASE) + "frame/";
    if (auto* bgTexture = dynamic_cast<gui::UITexture*>(background0.get())) {
        // For a small blue card this gives the base followed by card_bg_blue_s.png.
        const std::string path = base + bgName + suffix + ".png";
        if (takeAtlasEntry(*bgTexture, path, frameSaturation)) mBg0Path = path;
    }
    if (auto* frameTexture = dynamic_cast<gui::UITexture*>(frame.get())) {
        const std::string path = base + frameName + suffix + ".png";
        if (takeAtlasEntry(*frameTexture, path, frameSaturation)) mFramePath = path;
    } else if (frameSprite) {
        frameSprite->setSpriteName(frameName + suffix);
    }
}

// Returns a sprite name and changes nothing. Only index 1 or 2 combined with property type 1 or 2
// has a sprite; other pairs, an unknown token or an absent service give an empty string.
std::string ItemCard::setTokenType(int tokenId) {
    const auto& defineOf = itemsServices().tokenDefineOf;
    std::optional<TokenDefine> define = defineOf ? defineOf(tokenId) : std::nullopt;
    if (!define) return {};
    const int index = define->TokenIndex;
    const int kind = define->TokenPropertyType;
    if (index == 1 && kind == 1) return "icon_gongji";
    if (index == 1 && kind == 2) return "icon_fa_gongji";
    if (index == 2 && kind == 1) return "icon_roudun";
    if (index == 2 && kind == 2) return "icon_fa_roudun";
    return {};
}

void ItemCard::onDestroy() {
    // Big pictures belong to the texture loader, not the atlas, so they are unloaded before the
    // atlas check below can end the function.
    if (loadBigRes) {
        if (gui::UITexture* picture = ItemImg.get()) {
            if (auto texture = std::dynamic_pointer_cast<engine::Texture2D>(picture->mainTexture())) {
                assets::TextureLoader::Unload(texture);
            }
        }
    }
    // At shutdown the atlas may be gone already; nothing is held in it then.
    if (!assets::IconAtlas::isInstance()) return;
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    if (!loadBigRes && mAvatarResId >= 0) {
        atlas.releaseHeroAvatar(mAvatarResId);
        mAvatarResId = -1;
    }
    // Each path stands for one entry still held. Clearing it after the release keeps a second pass
    // from returning the same entry again.
    for (std::string* path : {&mItemPath, &mBg0Path, &mFramePath}) {
        if (!path->empty()) atlas.releaseItem(*path);
        path->clear();
    }
}

void ItemCard::describe(engine::Fields& f) {
    CardBase::describe(f);
    f.ref("_token", &ItemCard::_token).value("checkFragment", &ItemCard::checkFragment);
}

}  // namespace features::items
