// The hero card: one hero, non-player hero or player's avatar as a card in one of four sizes,
// with its quality frame and background, its picture, grey mode and, on small cards, a
// player's face photo. Pictures arrive later through the atlases and the texture loader; every
// content change starts a new generation, so an answer for what the card showed before is
// given back instead of shown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/heroes/hero_card_tables.h"
#include "ui/widgets/card_base.h"

namespace engine {
class Material;
class Shader;
class Texture2D;
class Transform;
}  // namespace engine

namespace module_define {
class PBRoleDisplay;
}

namespace features::heroes {

class HeroCard : public ui::CardBase {
public:
    enum class CardSize : int { Small = 0, Embattle = 1, Large = 2, Team = 3 };

    static constexpr const char* kTemplates[4] = {"card/HeroCardS", "card/HeroCardE",
                                                  "card/HeroCardL", "card/HeroCardT"};
    static constexpr const char* kSaturationShader = "Unlit/Transparent Colored Saturation";
    static constexpr const char* kCommonShader = "Unlit/Transparent Colored";

    CardSize size = CardSize::Small;
    bool showDefault = false;

    // The most small cards the pool keeps waiting.
    static constexpr int pool_max = 15;  // the class-level name other card code knows

    // A new unparented card of the size from its template; null for a size outside 0 to 3 or
    // a template that does not load. A small card is taken from the pool first when the pool
    // holds one.
    static HeroCard* createHeroCard(CardSize cardSize);
    static HeroCard* createHeroCard(int cardSize);
    // A new small card under the parent at its origin, unit scale, its widgets re-based to
    // `baseDepth`; null when the template does not load.
    static HeroCard* attachSmallCard(engine::Transform& parent, int baseDepth);
    // Creates the empty pool of small cards, kept waiting under `poolRoot`; a second call or
    // a missing root logs and changes nothing.
    static void initCardPool(engine::Transform* poolRoot);
    // Puts a small card back into the pool, inactive under the pool's root; false, and the
    // card left where it is, without a pool, for another size or with pool_max cards waiting.
    static bool returnToPool(HeroCard& card);
    static int pooledCards();

    std::string CardName() const override { return mName; }
    std::string CardDetail() const override { return mDetail; }
    int CardColor() const override { return mColor; }
    bool loaded() const override { return mLoaded; }
    bool valid() const override { return mValid; }

    int heroId() const { return mHeroId; }
    void heroId(int value);
    int npcId() const { return mNpcId; }
    void npcId(int value);
    int resId() const { return mResId; }
    void resId(int value);
    void isGray(bool gray);
    bool isGray() const { return mIsGray; }

    void setCardColor(int color);
    // Applies the quality only while the card shows no hero.
    void setCardFrameColor(int frameColor);
    // A hero with the picture of a chosen face hero, or of the worn fashion.
    void setHeroCard(int hId, int faceId, int fashionId);
    // A player's avatar: the face photo when the player shows one, else the main hero.
    void SetHeroCardFace(const module_define::PBRoleDisplay* role);
    // The local player's own face photo, with hId as the hero behind it.
    void setResPhotoName(int hId);
    // The face photo at the address, cached in the file namePath under the data folder.
    void setResPhotoName(const std::string& photoName, int hId, const std::string& namePath);

    // Inspection.
    const std::string& photoName() const { return mPhotoName; }
    int avatarResId() const { return mAvatarResId; }
    const std::string& bgItem() const { return mBg0Path; }
    const std::string& frameItem() const { return mFramePath; }
    const std::shared_ptr<engine::Texture2D>& largeTexture() const { return mTexLarge; }

    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    // Name, detail and quality of a found record.
    void showRecord(const HeroCardInfo& info);
    void showMissing();
    // A found record with its own picture, or the missing-record look.
    void showWithPicture(const std::optional<HeroCardInfo>& info);
    // A new content generation: answers for older ones are dropped.
    uint64_t newContent();
    // The card still wants an answer asked for in generation `gen`.
    bool wants(uint64_t gen) const { return !mDestroyed && gen == m_generation; }
    void releaseAvatar();
    void releaseFrameItems();
    void dropPhotoTexture();
    void applySmallPicture(const std::shared_ptr<engine::Material>& material, engine::Rect uv);
    void loadBattlePicture(int value);
    void loadLargePicture(int value);
    void onLargeLoaded(const std::shared_ptr<engine::Texture2D>& tex, engine::Vec4 rectBig);
    void loadPhoto(const std::string& url, const std::string& namePath, bool fromFile,
                   uint64_t gen);
    void onPhoto(std::shared_ptr<engine::Texture2D> tex, const std::string& url,
                 const std::string& namePath, bool fromFile);
    std::shared_ptr<engine::Shader> pictureShader();

    int mHeroId = -1;
    int mNpcId = -1;
    int mResId = -1;
    int mMemResId = -1;
    int mAvatarResId = -1;
    int mColor = -1;
    std::string mDetail;
    std::string mPhotoName;
    bool mLoaded = false;
    bool mValid = false;
    std::string mName;
    bool mIsGray = false;
    bool mDestroyed = false;
    // Lent by the texture loader: given back, never destroyed.
    std::shared_ptr<engine::Texture2D> mTexLarge;
    // A downloaded face photo: the card's own, destroyed when replaced.
    std::shared_ptr<engine::Texture2D> m_photoTex;
    std::shared_ptr<engine::Shader> mSatShader;
    std::shared_ptr<engine::Shader> mCommonShader;
    std::string mBg0Path;
    std::string mFramePath;
    uint64_t m_generation = 0;
};

}  // namespace features::heroes
