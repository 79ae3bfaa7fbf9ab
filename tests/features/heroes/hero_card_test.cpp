// The hero card in its four sizes: qualities on frames and backgrounds, pictures from the icon
// atlas, the render-texture atlas and the texture loader, face photos with their files, and
// late answers for content the card no longer shows.
#include "features/heroes/hero_card.h"

#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/world.h"
#include "features/heroes/hero_orientation.h"
#include "features/heroes/hero_photo.h"
#include "features/heroes/hero_texture_specify.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "protocol/module_define.pb.h"

#include "hero_widgets_fixture.h"

#include "ui/widgets/ui_widget_depth_fixer.h"

namespace {

using features::heroes::HeroCard;
using Size = HeroCard::CardSize;

// Adds card helpers to the shared heroes fixture, which brings the log, the temporary folder,
// picture() and frames(). Loads finish only while frames run, so tests set a card up, call
// frames() and then look at the result; checks placed before frames() look at the card while it
// still waits.
class HeroCardTest : public herowidgetstest::HeroesTest {
protected:
    // Uses EXPECT because the ASSERT macros need a function that returns void. A failed creation
    // is reported here, but the null still reaches the caller.
    HeroCard* make(Size size) {
        HeroCard* card = HeroCard::createHeroCard(size);
        EXPECT_NE(card, nullptr);
        return card;
    }
    // The card keeps its frame, background and picture as plain widgets, since battle sizes draw
    // frames with sprites and small and large cards with textures. Asking for the wrong kind gives
    // null.
    static gui::UISprite* sprite(const engine::Ref<gui::UIWidget>& w) {
        return dynamic_cast<gui::UISprite*>(w.get());
    }
    static gui::UITexture* texture(const engine::Ref<gui::UIWidget>& w) {
        return dynamic_cast<gui::UITexture*>(w.get());
    }
    // Counts the holders of an icon in the atlas. An icon the atlas does not know also counts as
    // 0, so a check for 0 cannot tell a released icon from one that was never there.
    static int holds(const std::string& path) {
        const auto* icon = assets::IconAtlas::Instance().find(path);
        return icon ? icon->refCount() : 0;
    }
    // Turns the face-photo feature on for the logged-in player.
    void photosOn() { app::PlayerData::Instance().isPhotoDataOpen = true; }
};

TEST_F(HeroCardTest, EachSizeComesFromItsTemplateAndOtherSizesGiveNoCard) {
    for (Size s : {Size::Small, Size::Embattle, Size::Large, Size::Team}) {
        HeroCard* card = make(s);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->size, s);
        EXPECT_TRUE(card->ItemImg && card->frame && card->background0);
    }
    // A number that matches no size gives null instead of falling back to some default card.
    EXPECT_EQ(HeroCard::createHeroCard(4), nullptr);
    EXPECT_EQ(HeroCard::createHeroCard(-1), nullptr);
}

// The small-card pool: created once under its root, a small card taken from it is detached,
// active, out of its old panel and at depth 0; the other sizes and an empty pool make new cards.
TEST_F(HeroCardTest, SmallCardsComeFromThePoolOnceItIsCreated) {
    engine::GameObject* holder = engine::GameObject::create("Holder");
    engine::GameObject* poolRoot = engine::GameObject::create("PoolRoot");
    HeroCard* card = make(Size::Small);
    ASSERT_NE(card, nullptr);
    // A refused card is left as it was and still belongs to the caller, which is why the same card
    // can be offered again further down.
    EXPECT_FALSE(HeroCard::returnToPool(*card)) << "no pool yet";

    HeroCard::initCardPool(nullptr);
    EXPECT_TRUE(log.contains("card pool init fail : invalid parameter"));
    EXPECT_FALSE(HeroCard::returnToPool(*card)) << "a missing root creates no pool";
    HeroCard::initCardPool(&poolRoot->transform());
    // The pool keeps its first root. A second call only logs, and the parent check after the
    // return proves that holder did not replace poolRoot.
    HeroCard::initCardPool(&holder->transform());
    EXPECT_TRUE(log.contains("card pool init fail : already inited..."));

    // The parent and the base depth of 10 give the pool something to undo; a card fresh from its
    // template could pass the later checks without any reset.
    card->transform().setParent(&holder->transform(), false);
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 10);
    ASSERT_TRUE(HeroCard::returnToPool(*card));
    EXPECT_EQ(card->transform().parent(), &poolRoot->transform()) << "the first root is kept";
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_EQ(HeroCard::pooledCards(), 1);

    HeroCard* large = make(Size::Large);
    EXPECT_FALSE(HeroCard::returnToPool(*large)) << "only small cards are pooled";
    // One small card is waiting in the pool now, and a request for another size must not be
    // answered with it.
    EXPECT_NE(make(Size::Embattle), card);

    // Taking the card out empties the pool and undoes what the return did: the card has no parent
    // and is active again.
    HeroCard* again = make(Size::Small);
    EXPECT_EQ(again, card);
    EXPECT_EQ(HeroCard::pooledCards(), 0);
    EXPECT_EQ(card->transform().parent(), nullptr);
    EXPECT_TRUE(card->gameObject()->activeSelf());
    for (gui::UIWidget* w : card->gameObject()->getComponentsInChildren<gui::UIWidget>(true))
        EXPECT_EQ(w->panel(), nullptr) << w->gameObject()->name();
    // Starts above the depths expected here, so a card without widgets would fail the check. Only
    // the lowest depth has to be 0; the others keep their distance from it, so the layers stay in
    // order.
    int lowest = 1000;
    for (gui::UIWidget* w : card->gameObject()->getComponentsInChildren<gui::UIWidget>(true))
        lowest = std::min(lowest, w->depth());
    EXPECT_EQ(lowest, 0);
    HeroCard* fresh = make(Size::Small);
    EXPECT_NE(fresh, card) << "an empty pool makes a new card";

    std::vector<HeroCard*> more;
    // All cards are made before the first is returned. With both steps in one loop, make() would
    // take the same card out again and the pool would never fill.
    for (int i = 0; i < HeroCard::pool_max; ++i) more.push_back(make(Size::Small));
    for (HeroCard* c : more) EXPECT_TRUE(HeroCard::returnToPool(*c));
    // With pool_max cards waiting, one more is refused, and it stays with the caller.
    EXPECT_FALSE(HeroCard::returnToPool(*fresh)) << "pool_max cards wait at most";
}

// Pairs a quality with the word inside its sprite names: 6 gives red, so the embattle background
// is card_bg_red_em.
struct QualityCase {
    int color;
    const char* word;  // empty: the quality is ignored
};

TEST_F(HeroCardTest, BattleSizesNameTheirSpritesByQualityAndIgnoreQualitiesOutsideOneToSeven) {
    const QualityCase cases[] = {{1, "gray"},   {2, "green"}, {3, "blue"}, {4, "purple"},
                                 {5, "orange"}, {6, "red"},   {7, "orange"}, {0, ""}, {8, ""}};
    for (Size s : {Size::Embattle, Size::Team}) {
        HeroCard* card = make(s);
        // Starts from a valid quality, so there is always an earlier state for an ignored one to
        // leave in place.
        card->setCardColor(2);
        for (const QualityCase& c : cases) {
            SCOPED_TRACE(c.color);
            // Read before the change, because the cases build on each other: 0 and 8 come after 7,
            // so the card must still report 7 and keep its orange background.
            const int before = card->CardColor();
            const std::string bgBefore = sprite(card->background0)->spriteName();
            card->setCardColor(c.color);
            if (*c.word == 0) {
                EXPECT_EQ(card->CardColor(), before);
                EXPECT_EQ(sprite(card->background0)->spriteName(), bgBefore);
                continue;
            }
            EXPECT_EQ(card->CardColor(), c.color);
            // Battle sizes share the _em ending and use bare sprite names. Small and large cards
            // use full icon paths ending in _s.png and _l.png. Quality 7 has no word of its own
            // and shares orange with 5.
            EXPECT_EQ(sprite(card->background0)->spriteName(), std::string("card_bg_") + c.word + "_em");
            EXPECT_EQ(sprite(card->frame)->spriteName(), std::string("card_frame_") + c.word + "_em");
        }
    }
}

TEST_F(HeroCardTest, SmallAndLargeCardsHoldTheirFrameItemsAndGiveThemBack) {
    const std::string base = "textures/icons/item/frame/";
    HeroCard* small = make(Size::Small);
    small->setCardColor(3);
    EXPECT_EQ(small->bgItem(), base + "card_bg_blue_s.png");
    EXPECT_EQ(small->frameItem(), base + "card_frame_blue_s.png");
    // Background and frame are held as two separate icons, so each has its own count and each must
    // be given back.
    EXPECT_EQ(holds(base + "card_bg_blue_s.png"), 1);
    EXPECT_EQ(holds(base + "card_frame_blue_s.png"), 1);
    EXPECT_EQ(texture(small->frame)->material(), assets::IconAtlas::Instance().material(false));

    // A new quality gives the old items back before taking the new ones.
    small->setCardColor(4);
    // The counts drop to 0 because this card was the only holder. A card that skipped this step
    // would add one more hold with every change of quality.
    EXPECT_EQ(holds(base + "card_bg_blue_s.png"), 0);
    EXPECT_EQ(holds(base + "card_frame_blue_s.png"), 0);
    EXPECT_EQ(holds(base + "card_bg_purple_s.png"), 1);

    HeroCard* large = make(Size::Large);
    // With this flag on, the background gets the atlas's material(true); the small card above,
    // without it, has material(false) on its frame.
    large->frameSaturation = true;
    large->setCardColor(6);
    EXPECT_EQ(large->bgItem(), base + "card_bg_red_l.png");
    EXPECT_EQ(texture(large->background0)->material(), assets::IconAtlas::Instance().material(true));

    // Destroying a card must also release its icons; the counts are read right after, without
    // running a frame.
    engine::destroyNow(small->gameObject());
    engine::destroyNow(large->gameObject());
    EXPECT_EQ(holds(base + "card_bg_purple_s.png"), 0);
    EXPECT_EQ(holds(base + "card_frame_purple_s.png"), 0);
    EXPECT_EQ(holds(base + "card_bg_red_l.png"), 0);
}

TEST_F(HeroCardTest, AHeroFillsNameDetailQualityAndAvatarAndAMissingOneFallsBackOnlyWithShowDefault) {
    HeroCard* card = make(Size::Small);
    // heroId with an argument sets the hero, and without one reads it. Hero 1001 has quality 3 and
    // picture 12, so the small card holds the icon h12 at once, with no frame needed.
    card->heroId(1001);
    EXPECT_TRUE(card->valid());
    EXPECT_EQ(card->CardName(), "Li");
    EXPECT_EQ(card->CardDetail(), "detail 2");
    EXPECT_EQ(card->CardColor(), 3);
    EXPECT_EQ(card->resId(), 12);
    EXPECT_EQ(card->avatarResId(), 12);
    EXPECT_TRUE(card->loaded());
    EXPECT_EQ(holds("textures/icons/hero/h12"), 1);

    // Unknown without the default: name, detail, quality and picture stay.
    card->heroId(999);
    EXPECT_FALSE(card->valid());
    // The unknown id is stored even though nothing is found for it, so heroId() alone does not say
    // that the card shows that hero; valid() does.
    EXPECT_EQ(card->heroId(), 999);
    EXPECT_EQ(card->CardName(), "Li");
    EXPECT_EQ(card->resId(), 12);

    // With showDefault on, an unknown hero falls back to picture 1 and quality 1. The change of
    // picture also releases h12, which the card had kept through the failed lookup before.
    card->showDefault = true;
    card->heroId(998);
    EXPECT_EQ(card->resId(), 1);
    EXPECT_EQ(card->CardColor(), 1);
    EXPECT_EQ(holds("textures/icons/hero/h12"), 0);
    EXPECT_EQ(holds("textures/icons/hero/h1"), 1);

    // An npc replaces what the card shows but not the stored hero id, so heroId() still reads 998
    // while the name, quality and picture come from npc 501.
    card->npcId(501);
    EXPECT_EQ(card->npcId(), 501);
    EXPECT_EQ(card->heroId(), 998);
    EXPECT_EQ(card->CardName(), "Guard");
    EXPECT_EQ(card->CardColor(), 6);
    EXPECT_EQ(card->resId(), 13);
}

TEST_F(HeroCardTest, TheFrameColourAppliesOnlyToACardWithoutAHero) {
    HeroCard* card = make(Size::Small);
    card->setCardFrameColor(4);
    EXPECT_EQ(card->CardColor(), 4);
    // Hero 300101 brings quality 5. The call that follows asks for 4 and has no effect, since a
    // hero's own quality wins over a frame colour.
    card->heroId(300101);
    card->setCardFrameColor(4);
    EXPECT_EQ(card->CardColor(), 5);
}

TEST_F(HeroCardTest, GreyModeSetsTheSaturationOfPictureFrameAndBackgroundAndSurvivesANewPicture) {
    HeroCard* card = make(Size::Small);
    // Grey is switched on before there is a picture, so the card has to remember it and apply it
    // again when the hero fills the widgets.
    card->isGray(true);
    card->heroId(1001);
    EXPECT_FLOAT_EQ(card->ItemImg->saturation(), 0);
    EXPECT_FLOAT_EQ(card->frame->saturation(), 0);
    EXPECT_FLOAT_EQ(card->background0->saturation(), 0);
    card->isGray(false);
    EXPECT_FLOAT_EQ(card->ItemImg->saturation(), 1);
}

TEST_F(HeroCardTest, BattleCardsShowTheirPictureFromTheRenderTextureAtlas) {
    // Hero 1001 has picture 12. Battle cards look for it under b12, while the large cards further
    // down use h12.
    picture("textures/heros/b12", 8, 8);
    HeroCard* card = make(Size::Embattle);
    card->heroId(1001);
    // Unlike the small card's icon, this picture is not ready in the same call; loaded() stays
    // false until frames have run.
    EXPECT_FALSE(card->loaded());
    frames();
    ASSERT_TRUE(card->loaded());
    EXPECT_NE(card->ItemImg->material(), nullptr);
    EXPECT_TRUE(card->ItemImg->gameObject()->activeSelf());
}

TEST_F(HeroCardTest, ALargeCardCropsItsPictureAndGivesLentTexturesBackInsteadOfDestroyingThem) {
    picture("textures/heros/h12", 512, 1024);
    picture("textures/heros/h13", 16, 16);
    HeroCard* first = make(Size::Large);
    HeroCard* second = make(Size::Large);
    first->heroId(1001);
    second->heroId(1001);
    frames();
    ASSERT_TRUE(first->loaded() && second->loaded());
    // The crop is 200 by 300 pixels starting at (100, 674), divided by the picture's own size of
    // 512 by 1024. That gives x 0.195, y 0.658, width 0.391 and height 0.293. The crop ends at 674
    // + 300 = 974, which is 50 pixels short of the full height.
    const engine::Rect uv = first->ItemImg->uvRect();
    EXPECT_FLOAT_EQ(uv.x, 100.0f / 512);
    EXPECT_FLOAT_EQ(uv.y, 674.0f / 1024);
    EXPECT_FLOAT_EQ(uv.width, 200.0f / 512);
    EXPECT_FLOAT_EQ(uv.height, 300.0f / 1024);
    // Both cards get the same texture object and the loader counts two users. Neither card may
    // destroy it, because the other still draws it.
    auto shared = first->largeTexture();
    ASSERT_EQ(shared, second->largeTexture());
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/h12"), 2);

    // Another hero on the first card and the first card's end: the picture the second card
    // still shows stays alive.
    first->heroId(1002);
    frames();
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/h12"), 1);
    // The first card has moved on to h13 and was its only user, so its end brings that count to 0
    // and leaves h12 with the second card.
    engine::destroyNow(first->gameObject());
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/h13"), 0);
    EXPECT_TRUE(engine::Ref<engine::Texture2D>(shared.get()));
    EXPECT_EQ(second->ItemImg->mainTexture(), shared);
}

TEST_F(HeroCardTest, ALargePictureArrivingAfterTheCardMovedOnIsGivenBack) {
    picture("textures/heros/h12", 64, 64);
    picture("textures/heros/h13", 64, 64);
    HeroCard* card = make(Size::Large);
    card->heroId(1001);
    card->heroId(1002);  // before the first picture came
    frames();
    // The h12 picture still arrives, but the card wants h13 by then. A late answer has to hand its
    // hold back, or h12 would stay counted with nobody showing it.
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/h12"), 0);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/h13"), 1);
    EXPECT_EQ(card->largeTexture()->name(), "h13");
}

// One step of the face version: the current value, whether the player uses an own photo, and the
// value expected next.
struct VersionCase {
    int current;
    bool useSelf;
    int next;
};

TEST_F(HeroCardTest, TheNextFaceVersionCountsUpWrapsAndCarriesTheOwnPhotoBit) {
    // Bit 0 marks an own photo and the bits above it count. 5 is count 2 with the bit set; the
    // next count is 3, giving 6, or 7 with the bit. 204798 is count 102399, after which the count
    // starts again at 0 and only the bit is left: 1.
    const VersionCase cases[] = {{204798, true, 1}, {5, true, 7}, {5, false, 6}, {0, false, 2}};
    for (const VersionCase& c : cases) {
        EXPECT_EQ(features::heroes::HeroPhotoLoad::nextFaceVersion(c.current, c.useSelf), c.next)
            << c.current << (c.useSelf ? " self" : "");
    }
}

TEST_F(HeroCardTest, APlayersAvatarIsTheMainHeroWithoutThePhotoBitAndTheStoredPhotoWithIt) {
    photosOn();
    module_define::PBRoleDisplay role;
    role.set_erating_id(12);
    role.set_role_id(34);
    role.set_main_hero_id(300101);
    role.set_face_id(1002);
    // 6 has bit 0 clear, so no photo is looked for. The card takes the main hero's id but shows
    // the picture of face hero 1002.
    role.set_face_version(6);
    HeroCard* card = make(Size::Small);
    card->SetHeroCardFace(&role);
    EXPECT_EQ(card->heroId(), 300101);
    EXPECT_EQ(card->resId(), 13);  // the face hero's picture
    EXPECT_TRUE(card->photoName().empty());

    // With bit 0 the stored file is shown; the address is never asked for.
    core::LanguageUtil::Init("PhotoUrl = file:///nowhere/{0}/{1}/{2}\n");
    // The name is made of the role's erating_id 12, its role_id 34 and the face version 7, the
    // same three values that fill the address checked below.
    const std::string file = "photo/12_34_7.png";
    ASSERT_TRUE(
        engine::FileSystem::writeBytes(features::heroes::HeroPhotoLoad::getTextureSavePath(file),
                                       engine::Texture2D(32, 32).encodeToPNG()));
    // The same role with bit 0 set: 7 is 6 plus the photo bit.
    role.set_face_version(7);
    card->SetHeroCardFace(&role);
    EXPECT_EQ(card->photoName(), "file:///nowhere/12/34/7");
    frames();
    ASSERT_TRUE(card->loaded());
    ASSERT_NE(card->ItemImg->mainTexture(), nullptr);
    // 32 is the width of the file written above, which shows that the stored photo is on the card
    // and not an avatar.
    EXPECT_EQ(card->ItemImg->mainTexture()->width(), 32);
    // A photo is a texture of its own and not part of the atlas, so the card has to drop the atlas
    // material and draw with the common shader.
    EXPECT_EQ(card->ItemImg->material(), nullptr);
    EXPECT_EQ(card->ItemImg->shader(), engine::Shader::find(HeroCard::kCommonShader));
    EXPECT_EQ(card->CardName(), "Lead");

    card->SetHeroCardFace(nullptr);
    EXPECT_TRUE(log.contains("PBRoleDisplay is null  "));
}

TEST_F(HeroCardTest, ASlowPhotoArrivingAfterTheCardShowsAnotherHeroIsDroppedAndDestroyed) {
    photosOn();
    picture("remote/face", 16, 16);
    HeroCard* card = make(Size::Small);
    // The arguments are the address, the hero to fall back on and the name under which the photo
    // is stored.
    card->setResPhotoName("file://" + (folder.root / "remote/face").string(), 1001,
                          "photo/1_2_3.png");
    EXPECT_FALSE(card->photoName().empty());
    card->heroId(1002);  // a reused row shows its next hero before the photo came
    EXPECT_TRUE(card->photoName().empty());
    // Taken right after the switch to hero 1002, so the checks after frames() show whether the
    // late photo touched the picture.
    const auto avatarMaterial = card->ItemImg->material();
    frames();
    EXPECT_EQ(card->heroId(), 1002);
    EXPECT_EQ(card->ItemImg->material(), avatarMaterial);
    // With an atlas material the widget shows that material's texture; a leftover photo would show
    // up here as a different one.
    EXPECT_EQ(card->ItemImg->mainTexture(), avatarMaterial->mainTexture());
    // Nobody stored the photo either: the card no longer wanted it.
    EXPECT_FALSE(engine::FileSystem::exists(
        features::heroes::HeroPhotoLoad::getTextureSavePath("photo/1_2_3.png")));
}

TEST_F(HeroCardTest, ADownloadedPhotoIsStoredAndOlderFacesOfTheRoleGo) {
    photosOn();
    picture("remote/face", 16, 16);
    const auto save = [](const std::string& p) {
        return features::heroes::HeroPhotoLoad::getTextureSavePath(p);
    };
    ASSERT_TRUE(engine::FileSystem::writeText(save("photo/1_2_1.png"), "old"));
    // The name begins with the same characters as role 2's files, 1_2, but belongs to role 22. The
    // cleanup must match up to the underscore after the role id, or it would delete another
    // player's photo.
    ASSERT_TRUE(engine::FileSystem::writeText(save("photo/1_22_1.png"), "other role"));
    HeroCard* card = make(Size::Small);
    card->setResPhotoName("file://" + (folder.root / "remote/face").string(), 1001, "photo/1_2_3.png");
    frames();
    ASSERT_TRUE(card->loaded());
    EXPECT_TRUE(engine::FileSystem::exists(save("photo/1_2_3.png")));
    EXPECT_FALSE(engine::FileSystem::exists(save("photo/1_2_1.png")));
    EXPECT_TRUE(engine::FileSystem::exists(save("photo/1_22_1.png")));

    // The photo is the card's own texture: a hero avatar afterwards destroys it.
    auto photo = card->ItemImg->mainTexture();
    card->heroId(1002);
    // The test still holds a shared_ptr, so a false Ref means that the card destroyed the photo
    // itself. That is right only for photos; pictures from the loader are given back instead.
    EXPECT_FALSE(engine::Ref<engine::Texture>(photo.get()));
    EXPECT_NE(card->ItemImg->material(), nullptr);
}

TEST_F(HeroCardTest, APhotoThatFailsOrIsTooLargeFallsBackToTheHerosAvatar) {
    photosOn();
    // Only the width is large here; one side over the limit is enough to turn a photo down.
    picture("remote/huge", 2048, 16);
    HeroCard* card = make(Size::Small);
    card->setResPhotoName("file://" + (folder.root / "remote/missing").string(), 1001, "photo/1_2_3.png");
    frames();
    // After a failed load the card clears the photo name and shows the avatar of the fallback
    // hero, 1001, whose picture is 12.
    EXPECT_TRUE(card->photoName().empty());
    EXPECT_EQ(card->resId(), 12);
    EXPECT_TRUE(log.contains(" load tex is null, url :  file://"));

    card->setResPhotoName("file://" + (folder.root / "remote/huge").string(), 1001, "photo/1_2_5.png");
    frames();
    EXPECT_EQ(card->resId(), 12);
    EXPECT_NE(card->ItemImg->material(), nullptr);
    // A photo that is turned down must not be stored either, or it would be found on disk the next
    // time.
    EXPECT_FALSE(engine::FileSystem::exists(
        features::heroes::HeroPhotoLoad::getTextureSavePath("photo/1_2_5.png")));
}

TEST_F(HeroCardTest, AStoredPhotoThatDoesNotDecodeIsDeletedAndDownloadedAgain) {
    photosOn();
    picture("remote/face", 16, 16);
    const std::string stored =
        features::heroes::HeroPhotoLoad::getTextureSavePath("photo/1_2_3.png");
    // A file with the right name but no picture in it. Left in place, it would be found first
    // every time and the role's photo would never show.
    ASSERT_TRUE(engine::FileSystem::writeText(stored, "not a picture"));
    HeroCard* card = make(Size::Small);
    card->setResPhotoName("file://" + (folder.root / "remote/face").string(), 1001, "photo/1_2_3.png");
    // Two loads follow one another here, first the stored file and then the download.
    frames(6);
    ASSERT_TRUE(card->loaded());
    ASSERT_NE(card->ItemImg->mainTexture(), nullptr);
    // 16 is the width of the remote picture, so the card shows the downloaded copy.
    EXPECT_EQ(card->ItemImg->mainTexture()->width(), 16);
    auto bytes = engine::FileSystem::readBytes(stored);
    ASSERT_TRUE(bytes);
    EXPECT_NE(std::string(bytes->begin(), bytes->end()), "not a picture");
}

TEST_F(HeroCardTest, PhotosAreForSmallCardsWithTheFeatureOn) {
    HeroCard* card = make(Size::Small);
    card->heroId(1001);
    // With the feature off the whole call is ignored, including the fallback hero, so the card
    // stays on 1001 and does not move to 1002.
    card->setResPhotoName("file:///x", 1002, "photo/1_2_3.png");  // feature off
    EXPECT_EQ(card->heroId(), 1001);
    photosOn();
    HeroCard* large = make(Size::Large);
    // The feature is on now, but the card has the wrong size: neither the photo nor hero 1002
    // reaches it.
    large->setResPhotoName("file:///x", 1002, "photo/1_2_3.png");
    EXPECT_EQ(large->CardName(), "");
    card->setResPhotoName("", 1002, "photo/1_2_3.png");
    EXPECT_EQ(card->heroId(), 1002);
}

TEST_F(HeroCardTest, TheCardFactoryMakesSmallHeroCards) {
    // The second argument tells whether the id is an npc, and the third being true puts the
    // picture on the atlas's material(true).
    ui::CardBase* card = ui::CardCreater::CreateHeroCard(1001, false, true);
    auto* hero = dynamic_cast<HeroCard*>(card);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->size, Size::Small);
    EXPECT_EQ(hero->heroId(), 1001);
    EXPECT_EQ(hero->ItemImg->material(), assets::IconAtlas::Instance().material(true));
    // The same call with the npc flag set reads 501 as an npc id and gives the Guard, just as
    // npcId(501) does on a card.
    auto* npc = dynamic_cast<HeroCard*>(ui::CardCreater::CreateHeroCard(501, true));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->CardName(), "Guard");
}

TEST_F(HeroCardTest, TheOrientationRingFollowsTheQuality) {
    // Qualities 0 and 7 both get the ring of quality 1. This differs from the card frames, where 7
    // counts as orange and 0 is ignored.
    const std::pair<int, const char*> rings[] = {{0, "icon_baiquan"}, {1, "icon_baiquan"},
                                                 {2, "icon_lv"},      {3, "icon_lan"},
                                                 {4, "icon_zi"},      {5, "icon_jin"},
                                                 {6, "icon_hong"},    {7, "icon_baiquan"}};
    engine::GameObject* go = engine::GameObject::create("Orientation");
    auto* o = go->addComponent<features::heroes::HeroOrientation>();
    o->m_spriteIcon = engine::GameObject::create("Icon", go)->addComponent<gui::UISprite>();
    o->m_spriteSlot = engine::GameObject::create("Ring", go)->addComponent<gui::UISprite>();
    for (auto [color, ring] : rings) {
        // Only the third value, the quality, changes between the rounds, so the ring can follow
        // nothing else.
        o->SetData(features::heroes::HeroCardInfo{1, "x", color, 1, 1});
        EXPECT_EQ(o->m_spriteSlot->spriteName(), ring) << color;
    }
    EXPECT_TRUE(o->m_spriteIcon->gameObject()->activeSelf());
    // No data hides the hero icon, so a reused ring does not keep showing the hero it had before.
    o->SetData(std::nullopt);
    EXPECT_FALSE(o->m_spriteIcon->gameObject()->activeSelf());
}

TEST_F(HeroCardTest, TheHeroTextureGivesBackWhatItReplacesAndWhatArrivesAfterItsEnd) {
    picture("textures/heros/h12", 8, 8);
    picture("textures/heros/b12", 8, 8);
    engine::GameObject* go = engine::GameObject::create("Picture");
    // The UITexture is added before the component that fills it, so it is already there when that
    // component is created.
    go->addComponent<gui::UITexture>();
    auto* spec = go->addComponent<features::heroes::HeroTextureSpecify>();
    spec->m_TextureType = features::heroes::HeroTextureType::Body;
    spec->SetHeroResId(12);
    frames();
    EXPECT_EQ(spec->path(), "textures/heros/h12");
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/h12"), 1);
    // The old picture must be released when the new one takes over, so the count moves from h12 to
    // b12.
    spec->SetHeroResPath("textures/heros/b12");
    frames();
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/h12"), 0);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/b12"), 1);

    spec->SetHeroResPath("textures/heros/h12");
    // The object ends while h12 is still on its way and b12 is on show. Both have to be given
    // back: b12 by the destruction and h12 when it arrives with nobody left to show it.
    engine::destroyNow(go);
    frames();
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/h12"), 0);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/b12"), 0);

    auto* lone =
        engine::GameObject::create("Lone")->addComponent<features::heroes::HeroTextureSpecify>();
    // No picture was written for 77, so the request ends in a log line that names the number.
    lone->SetHeroResId(77);
    EXPECT_TRUE(log.contains("Cannot find the hero res : 77"));
}

}  // namespace
