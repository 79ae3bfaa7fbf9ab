// The item card: colours to frames per size, the picture from the atlas, the hero-picture atlas
// or a whole texture, keepsake marks, the missing item, a late picture after reuse, and the atlas
// entries given back.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/atlas/icon_atlas.h"
#include "assets/textures/texture_loader.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/web_request.h"
#include "features/items/item_card.h"
#include "features/items/register_items.h"
#include "gui/ui_root.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::ItemCard;
using Size = ItemCard::CardSize;

// The fixture adds two item rows to the ones ItemsTest brings. 31001 has a named icon and a big
// picture, while 15001 has the number "007" where an icon name would stand, so it takes another
// path to its picture.
class ItemCardTest : public ItemsTest {
protected:
    void SetUp() override {
        useWidgets();
        // The rows go into the builder ahead of loadConfig(), so the tables the cards read from
        // hold them.
        builder.add(config::ConfigFile::item_config,
                    itemRecord(31001, 3, 5, "Jade armour", "armour_icon"));
        builder.add(config::ConfigFile::item_config, itemRecord(15001, 2, 2, "Portrait", "007"));
        loadConfig();
    }
    ItemCard* make(Size size) {
        ItemCard* card = ItemCard::createItemCard(size);
        EXPECT_NE(card, nullptr);
        return card;
    }
    // Gives the reference count the atlas keeps for a path. A path the atlas does not know counts
    // as 0, so a test that expects 0 passes whether the record is gone or merely has no holder.
    static int refs(const std::string& path) {
        const auto* record = assets::IconAtlas::Instance().find(path);
        return record ? record->refCount() : 0;
    }
};

TEST_F(ItemCardTest, EachSizeIsANewInstanceOfItsTemplate) {
    ItemCard* a = make(Size::Small);
    ItemCard* b = make(Size::Small);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->gameObject(), b->gameObject());
    EXPECT_EQ(a->Size(), Size::Small);
    EXPECT_EQ(make(Size::Large)->Size(), Size::Large);
    // 5 names no card size, and the factory answers nullptr instead of falling back to another
    // template. The call goes past make(), which would report the null as a failure.
    EXPECT_EQ(ItemCard::createItemCard(static_cast<Size>(5)), nullptr);
    // -1 marks a card that was never given an item or a colour. It differs from 0, which is an id
    // callers pass to clear a card.
    EXPECT_EQ(a->ItemId(), -1);
    EXPECT_EQ(a->CardColor(), -1);
}

// One colour handed to a fresh card. `recorded` is what CardColor() returns afterwards; `bg` is
// the middle of the background path, so "card_bg_purple" stands for
// textures/icons/item/frame/card_bg_purple_s.png. An empty `bg` means that no background is
// chosen.
struct ColourCase {
    const char* name;
    int color;
    int recorded;  // -1: unchanged
    const char* bg;
};

class CardColourTest : public ItemCardTest, public ::testing::WithParamInterface<ColourCase> {};

// The colour kept and the frame chosen are checked apart because they can differ: 7 stays 7 in
// CardColor() but shares the orange background of 5, and -4 is kept as 4.
TEST_P(CardColourTest, TheQualityPicksFrameAndBackground) {
    ItemCard* card = make(Size::Small);
    ASSERT_NE(card, nullptr);
    card->setCardColor(GetParam().color);
    EXPECT_EQ(card->CardColor(), GetParam().recorded);
    if (GetParam().bg[0] != '\0') {
        EXPECT_EQ(card->bg0Path(), std::string("textures/icons/item/frame/") + GetParam().bg +
                                       "_s.png");
        // The card holds exactly one reference to its background, which it has to give back on
        // reuse or destruction.
        EXPECT_EQ(refs(card->bg0Path()), 1);
    } else {
        EXPECT_TRUE(card->bg0Path().empty());
    }
}

// 0 and 8 lie outside the accepted colours and leave the card at its initial -1. The lambda makes
// each case's name the test suffix, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, CardColourTest,
                         ::testing::Values(ColourCase{"MinusFourIsPurple", -4, 4, "card_bg_purple"},
                                           ColourCase{"FiveIsOrange", 5, 5, "card_bg_orange"},
                                           ColourCase{"SevenIsOrangeToo", 7, 7, "card_bg_orange"},
                                           ColourCase{"ZeroChangesNothing", 0, -1, ""},
                                           ColourCase{"EightChangesNothing", 8, -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemCardTest, ACentreCardNamesItsSpritesAndTakesNoAtlasEntry) {
    ItemCard* card = make(Size::Center);
    ASSERT_NE(card, nullptr);
    card->setCardColor(3);
    // The members are reached through a more general widget type. The cast yields null for any
    // other kind of widget, and the assertion below stops the test before a null is used.
    auto* bg = dynamic_cast<gui::UISprite*>(card->background0.get());
    auto* frame = dynamic_cast<gui::UISprite*>(card->frame.get());
    ASSERT_TRUE(bg && frame);
    EXPECT_EQ(bg->spriteName(), "card_bg_blue_em");
    EXPECT_EQ(frame->spriteName(), "card_frame_blue_em");
    // Empty paths show that nothing was taken from IconAtlas: this size sets sprite names ending
    // in "_em" and so has no entry to give back.
    EXPECT_TRUE(card->bg0Path().empty());
    EXPECT_TRUE(card->framePath().empty());
}

TEST_F(ItemCardTest, EquipmentShowsItsIconSmallAndItsBigPictureOtherwise) {
    ItemCard* small = make(Size::Small);
    small->setItemId(31001);
    EXPECT_TRUE(small->valid());
    EXPECT_EQ(small->CardName(), "Jade armour");
    EXPECT_FALSE(small->bigPicture());
    EXPECT_EQ(small->itemPath(), "textures/icons/item/armour_icon");
    EXPECT_TRUE(small->loaded());
    EXPECT_TRUE(small->ItemImg->gameObject()->activeSelf());

    ItemCard* large = make(Size::Large);
    large->setItemId(31001);
    EXPECT_TRUE(large->bigPicture());
    EXPECT_EQ(large->resId(), "textures/item/big");
    EXPECT_TRUE(large->itemPath().empty());
    // A big picture arrives later through onImgLoaded(), so straight after setItemId() the card
    // knows the path in resId() but does not count as loaded. The small card's atlas icon is there
    // at once.
    EXPECT_FALSE(large->loaded());
}

// An emptied slot clears its card with id 0: no look-up (and no error of a missing item), an
// invalid card without a name; an unknown id is still a missing item.
TEST_F(ItemCardTest, IdZeroClearsTheCardWithoutALookUp) {
    // The capture has to exist before the first call, since it is what both log checks read.
    engine::LogCapture log;
    ItemCard* card = make(Size::Small);
    card->setItemId(31001);
    // The card held a real item just before, so the empty name shows that 0 wipes the old state
    // and not merely that a new card has no name.
    card->setItemId(0);
    EXPECT_FALSE(card->valid());
    EXPECT_EQ(card->CardName(), "");
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "Can not find item")) << log.text();
    card->setItemId(99999);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Can not find item : 99999"));
}

// Pictures arrive with the path they were asked for, and onImgLoaded() compares it with the card's
// current resId(). Without that check, a slow load for the previous item would paint over the new
// one.
TEST_F(ItemCardTest, APictureArrivingAfterReuseIsGivenBackUnseen) {
    ItemCard* card = make(Size::Large);
    card->setItemId(31001);
    // A copy is needed, because resId() follows the card's current item and the next setItemId()
    // changes it.
    const std::string first = card->resId();
    card->setItemId(20001);  // no longer a big picture
    auto stale = std::make_shared<engine::Texture2D>(8, 8);
    card->onImgLoaded(stale, first);
    EXPECT_NE(card->ItemImg->mainTexture(), stale);
    EXPECT_EQ(card->itemPath(), "textures/icons/item/icon");

    card->setItemId(31001);
    auto fresh = std::make_shared<engine::Texture2D>(8, 8);
    // Two arrivals for the same item: the first carries a foreign path, the second the path the
    // card waits for, and it is the second that must end up on the widget and mark the card
    // loaded.
    card->onImgLoaded(std::make_shared<engine::Texture2D>(8, 8), "textures/item/other");
    card->onImgLoaded(fresh, card->resId());
    EXPECT_EQ(card->ItemImg->mainTexture(), fresh);
    EXPECT_TRUE(card->loaded());
}

TEST_F(ItemCardTest, ANumberedPictureComesFromTheHeroPictureAtlas) {
    // Stands in for the hero table with a simple rule, so that 7 becomes "hero_7". The lookup is
    // shared by the whole atlas.
    assets::IconAtlas::installHeroIconLookup(
        [](int resId) -> std::optional<std::string> { return "hero_" + std::to_string(resId); });
    ItemCard* card = make(Size::Small);
    card->setItemId(15001);
    // The icon text "007" is read as a number, so the leading zeros are gone from resId().
    // itemPath() stays empty because no item icon is used.
    EXPECT_EQ(card->resId(), "7");
    EXPECT_EQ(card->avatarResId(), 7);
    EXPECT_TRUE(card->itemPath().empty());
    // The lookup would outlive this test, so it is taken out again to keep later tests from
    // resolving numbered pictures through it.
    assets::IconAtlas::installHeroIconLookup(nullptr);
}

TEST_F(ItemCardTest, KeepsakesShowTheirKindAndOtherItemsHideTheMark) {
    // Makes 13001 the one keepsake; for other ids the service answers nullopt, which the card
    // treats as "no mark".
    features::items::itemsServices().tokenDefineOf =
        [](int id) -> std::optional<features::items::TokenDefine> {
        if (id == 13001) return features::items::TokenDefine{2, 2};
        return std::nullopt;
    };
    EXPECT_EQ(ItemCard::setTokenType(13001), "icon_fa_roudun");
    EXPECT_EQ(ItemCard::setTokenType(1), "");
    ItemCard* card = make(Size::Small);
    card->setItemId(13001);
    EXPECT_TRUE(card->_token->gameObject()->activeSelf());
    EXPECT_EQ(card->_token->spriteName(), "icon_fa_roudun");
    // The same card is reused for an ordinary item. The mark was switched on a moment ago, so
    // setItemId() must switch it off actively.
    card->setItemId(20001);
    EXPECT_FALSE(card->_token->gameObject()->activeSelf());
}

TEST_F(ItemCardTest, ReusingAndDestroyingACardGivesBackItsAtlasEntries) {
    ItemCard* card = make(Size::Small);
    card->setItemId(20001);
    // Both paths are copied while the first item is shown, as the accessors will report the next
    // item's paths after reuse.
    const std::string icon = card->itemPath();
    const std::string bg = card->bg0Path();
    EXPECT_EQ(refs(icon), 1);
    EXPECT_EQ(refs(bg), 1);
    card->setItemId(20002);  // same icon path, other colour
    // Still 1 and not 2: the card took the icon for the new item and gave back the one it held.
    // The background falls to 0 because the other colour uses another path.
    EXPECT_EQ(refs(icon), 1);
    EXPECT_EQ(refs(bg), 0);
    // Destroys the object at once instead of at the end of a frame, so the count can be checked on
    // the next line.
    engine::destroyNow(card->gameObject());
    EXPECT_EQ(refs(icon), 0);
}

TEST_F(ItemCardTest, EmptySlotsAndItemsWithoutAnyRecord) {
    ItemCard* card = make(Size::Small);
    card->setEmpty(ItemCard::EmptyType::Hat);
    // An empty slot is recorded as a negative id, -4 for Hat, which keeps it apart from real items
    // and from the 0 of a cleared card.
    EXPECT_EQ(card->ItemId(), -4);
    EXPECT_FALSE(card->valid());
    EXPECT_EQ(card->Empty(), ItemCard::EmptyType::Hat);
    // The common item stands in for the slot's picture.
    EXPECT_EQ(card->CardName(), "Common item");
}

TEST_F(ItemCardTest, AJigsawPieceShowsItsPartOfTheJigsawPicture) {
    auto jigsaw = std::make_shared<engine::Texture2D>(8, 8);
    std::vector<int> asked;
    features::items::itemsServices().jigsaw.texture = [jigsaw] { return jigsaw; };
    // Answers one fixed quarter of the picture and notes each piece asked for, so the test can see
    // both the id passed in and the rectangle passed on.
    features::items::itemsServices().jigsaw.pieceRect = [&asked](int piece) {
        asked.push_back(piece);
        return engine::Rect{0.5f, 0, 0.5f, 0.5f};
    };
    ItemCard* card = make(Size::Small);
    card->setKingId(20502);
    EXPECT_EQ(card->KingId(), 20502);
    EXPECT_EQ(card->ItemId(), 20502);
    // The piece id reaches the service once and unchanged. The card then shows the whole jigsaw
    // texture and cuts out its part through uvRect().
    EXPECT_EQ(asked, std::vector<int>{20502});
    EXPECT_EQ(card->ItemImg->mainTexture(), jigsaw);
    EXPECT_EQ(card->ItemImg->uvRect(), (engine::Rect{0.5f, 0, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace itemstest
