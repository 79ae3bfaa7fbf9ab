// The records the screens ask the shipped tables for by fixed ids, and the pictures they load by
// fixed names from the sample downloads: each is there, so no screen of the sandbox falls back
// or shows nothing where its picture or sound belongs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

#include "content_files.h"
#include "features/activities/award_gain_popups.h"
#include "features/challenges/tower_page.h"
#include "features/growth/qinpu_panel.h"
#include "features/items/item_toast.h"
#include "features/palace/palace_model.h"
#include "features/palace/palace_own_popups.h"
#include "features/shop/shops/shop_popup.h"

namespace {

const std::filesystem::path kContent(VERMILION_CONTENT_DIR);

// The keys of a shipped table.
std::set<int> keysOf(const char* table, const char* key) {
    const auto rows = nlohmann::json::parse(contenttest::readFile(kContent / "tables" / table), nullptr, false);
    std::set<int> keys;
    if (!rows.is_array()) return keys;
    for (const auto& row : rows) keys.insert(row.value(key, 0));
    return keys;
}

struct Asked {
    int id;
    const char* who;
};

TEST(ShippedRecords, TheSoundsTheScreensPlayAreInTheAudioTable) {
    using Palace = features::palace::CPalaceStruggleManager;
    const Asked asked[] = {
        {Palace::AUDIO_PALACE_SELF, "the own palaces"},
        {Palace::AUDIO_PALACE_GOTARGET, "a rival's palace"},
        {Palace::AUDIO_PALACE_SEARCHNEXT, "the next rival"},
        {Palace::AUDIO_PALACE_STARTPRODUCE, "a palace run started"},
        {Palace::AUDIO_PALACE_FINISHPRODUCE, "a palace run finished"},
        {Palace::AUDIO_PALACE_CLICKHAREM, "a heroine of the palace"},
        {Palace::AUDIO_PALACE_ZHAXIAOREN, "a curse"},
        {Palace::AUDIO_PALACE_XIADU, "a curse"},
        {Palace::AUDIO_PALACE_YIZHANGHONG, "a curse"},
        {Palace::AUDIO_PALACE_ZHANGGU, "a curse"},
        {Palace::AUDIO_PALACE_YELAIXIANG, "a blessing"},
        {Palace::AUDIO_PALACE_QINGAN, "a blessing"},
        {Palace::AUDIO_PALACE_WIN, "a palace battle won"},
        {Palace::AUDIO_PALACE_LOSE, "a palace battle lost"},
        {features::growth::QinpuPanel::kAudio, "the music scores screen"},
        {features::items::ItemToast::kPreciousSound, "a precious gain"},
        {features::challenges::ActiveTemplateTower::kSoundHolder, "a plate tapped"},
        {103, "the guild match's report popup"},
        {8033, "a festival lantern's word"},
        {8078, "a festival lantern tapped"},
    };
    const std::set<int> audio = keysOf("audio_config.json", "AudioKey");
    for (const Asked& a : asked) EXPECT_EQ(audio.count(a.id), 1u) << a.id << ": " << a.who;
}

TEST(ShippedRecords, TheFiguresTheScreensShowAreInThePictureTable) {
    const std::set<int> pictures = keysOf("hero_res_config.json", "ResId");
    for (const Asked& a : {Asked{34041, "the guild match's bidding list"},
                           Asked{34701, "the cross-server match's bidding list"},
                           Asked{2002, "the guild boss's portrait"}})
        EXPECT_EQ(pictures.count(a.id), 1u) << a.id << ": " << a.who;
}

// A loaded name's "." becomes "_" where the name ends in a picture's extension, as the address
// helper looks it up.
TEST(ShippedRecords, TheFixedPicturesAreInTheSampleDownloads) {
    const char* const asked[] = {
        features::shop::ShopPopup::kBannerPicture,
        features::palace::HaremPopup::kBackground,
        features::activities::AwardSelectPopup::kCardBackground,
        "textures/backgrounds/bg_jinluandiannei.jpg",  // the quiz's hall
    };
    for (std::string name : asked) {
        if (name.ends_with(".jpg") || name.ends_with(".png")) name[name.size() - 4] = '_';
        EXPECT_TRUE(std::filesystem::is_regular_file(kContent / "downloads" / name)) << name;
    }
}

}  // namespace
