// The item card: the square widget that shows one item on every screen (its picture, a
// background and frame in its quality colour, the soul mark and a keepsake's kind), in three
// sizes, each a new instance of its template. Pictures come from the shared icon atlas or, for
// the big pictures of equipment, from the texture loader; the card releases what it took.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math.h"
#include "features/items/item_config.h"
#include "ui/widgets/card_base.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace features::items {

class ItemCard : public ui::CardBase {
public:
    enum class CardSize : int32_t { Small = 0, Center = 1, Large = 2 };
    // Empty-slot kinds: their negative values are written as the item id.
    enum class EmptyType : int32_t {
        None = 0,
        Weapon = -2,
        Clothes = -3,
        Hat = -4,
        Shoes = -5,
        Jewelry = -6,
        Ring = -7,
    };

    // The item whose picture follows the gender of the heroine at team index 0.
    static constexpr int32_t mRoleSoulId = 40010;
    static constexpr const char* mRoleResMan = "30010";
    static constexpr const char* mRoleResWomam = "30020";  // the name other code uses

    // A new unparented card of the size, or null for another size or a template that does not
    // load (logged by the engine).
    static ItemCard* createItemCard(CardSize cardSize);
    static const char* templatePath(CardSize cardSize);

    engine::Ref<gui::UISprite> _token;
    bool checkFragment = false;

    int ItemId() const { return mItemId; }
    void setItemId(int value);
    int FragmentId() const { return mFragment; }
    void setFragmentId(int value) { setItemId(value); }
    EmptyType Empty() const { return mEmpty; }
    void setEmpty(EmptyType kind);
    bool IsSoul() const { return isSoul; }
    void setIsSoul(bool value);
    CardSize Size() const { return mSize; }
    void setSize(CardSize size) { mSize = size; }
    const std::string& resId() const { return mResId; }
    void setResId(const std::string& value);
    std::shared_ptr<const ItemConfig::ItemConfigData> ConfigData() const { return mConfigData; }
    void setConfigData(std::shared_ptr<const ItemConfig::ItemConfigData> data) {
        mConfigData = std::move(data);
    }
    bool bigPicture() const { return loadBigRes; }
    // A jigsaw piece: the picture shows the piece's part of the whole jigsaw picture.
    int KingId() const { return mKingId; }
    void setKingId(int piece);

    std::string CardName() const override { return mName; }
    std::string CardDetail() const override { return mDetail; }
    int CardColor() const override { return mColor; }
    bool loaded() const override { return mLoaded; }
    bool valid() const override { return mValid; }

    // The quality colour's frame and background; outside 1..7 (absolute) nothing changes.
    void setCardColor(int color);
    // The keepsake-kind sprite of an item, empty without a known definition.
    static std::string setTokenType(int tokenId);

    // The picture's completion handlers: an atlas entry, or a whole texture requested for
    // `param`. A texture that arrives for a picture the card no longer shows is given back.
    void onSmallImgLoaded(std::shared_ptr<engine::Material> material, engine::Rect uv);
    void onImgLoaded(std::shared_ptr<engine::Texture2D> texture, const std::string& param);

    void onDestroy() override;
    static void describe(engine::Fields& f);

    // Atlas paths the card holds (tests, inspection).
    const std::string& itemPath() const { return mItemPath; }
    const std::string& bg0Path() const { return mBg0Path; }
    const std::string& framePath() const { return mFramePath; }
    int avatarResId() const { return mAvatarResId; }

private:
    void setFrameAndBg(const std::string& frameName, const std::string& bgName);
    void releasePicture();

    int mItemId = -1;
    std::string mResId;
    int mColor = -1;
    int mFragment = -1;
    int mKingId = -1;
    bool mLoaded = false;
    bool mValid = false;
    std::string mName;
    std::string mDetail;
    CardSize mSize = CardSize::Small;
    EmptyType mEmpty = EmptyType::None;
    int mAvatarResId = -1;
    std::string mItemPath;
    std::string mBg0Path;
    std::string mFramePath;
    bool loadBigRes = false;
    bool isSoul = false;
    std::shared_ptr<const ItemConfig::ItemConfigData> mConfigData;
};

}  // namespace features::items
