// The interface-effect table's loader: records by id, and ids without a record remembered.
#include "config/db_configs.pb.h"
#include "ui/widgets/ui_effect_config.h"

#include <gtest/gtest.h>

#include "../../config/config_fixture.h"

namespace {

using config::ConfigFile;

class UIEffectConfigTest : public configtest::ConfigTest {
protected:
    void loadEffects(const std::vector<std::pair<int32_t, std::string>>& effects) {
        config::ConfigPackageBuilder builder;
        for (const auto& [id, url] : effects) {
            db_configs::ui_effect_config record;
            record.set_effectid(id);
            record.set_effecturl(url);
            record.set_effectname("effect " + std::to_string(id));
            ASSERT_TRUE(builder.add(ConfigFile::ui_effect_config, record));
        }
        config::DBProtoManager::clearInstance();
        writePackage(builder.build());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    }
};

TEST_F(UIEffectConfigTest, AMissingIdIsRememberedAndNotLookedUpAgain) {
    ASSERT_NO_FATAL_FAILURE(loadEffects({{7, "effect/ui/star"}}));
    ui::UIEffectConfig effects;
    auto star = effects.getEffect(7);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->effecturl(), "effect/ui/star");
    EXPECT_EQ(effects.GetEffecetUrl(7), "effect/ui/star");
    EXPECT_EQ(effects.getEffect(8), nullptr);

    // The table gains id 8 on a later load: the loader that missed it keeps answering none for
    // it (and no path), while the record it found stays; a new loader finds 8.
    ASSERT_NO_FATAL_FAILURE(loadEffects({{7, "effect/ui/star"}, {8, "effect/ui/moon"}}));
    EXPECT_EQ(effects.getEffect(8), nullptr);
    EXPECT_EQ(effects.GetEffecetUrl(8), "");
    EXPECT_EQ(effects.getEffect(7), star);
    ui::UIEffectConfig fresh;
    ASSERT_NE(fresh.getEffect(8), nullptr);
    EXPECT_EQ(fresh.GetEffecetUrl(8), "effect/ui/moon");
}

TEST_F(UIEffectConfigTest, WithoutTheTableEveryIdIsMissing) {
    ASSERT_NO_FATAL_FAILURE(loadEffects({}));
    ui::UIEffectConfig effects;
    EXPECT_EQ(effects.getEffect(1), nullptr);
    EXPECT_EQ(effects.getEffect(1), nullptr);
    EXPECT_EQ(effects.GetEffecetUrl(1), "");
}

}  // namespace
