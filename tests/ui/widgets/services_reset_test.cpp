// The widgets' installed card maker goes back to none with the one reset call.
#include <gtest/gtest.h>

#include "engine/services.h"
#include "ui/widgets/card_creater.h"

namespace {

// The test needs a maker to install, not working cards, so the setters do nothing and the two
// creating methods return null.
struct NoCards : ui::ICardMaker {
    ui::CardBase* newSmallHeroCard() override { return nullptr; }
    ui::CardBase* newSmallItemCard() override { return nullptr; }
    void setHeroId(ui::CardBase&, int32_t) override {}
    void setNpcId(ui::CardBase&, int32_t) override {}
    void setItem(ui::CardBase&, int32_t, bool) override {}
    void setHeroCardFace(ui::CardBase&, const module_define::PBRoleDisplay&) override {}
};

TEST(WidgetServicesTest, TheInstalledCardMakerIsGoneAfterTheOneCall) {
    ui::CardCreater::install(std::make_shared<NoCards>());
    // Without this check the last one would also pass if install() had never taken effect.
    ASSERT_TRUE(ui::CardCreater::installed());

    engine::resetAllServices();

    EXPECT_FALSE(ui::CardCreater::installed());
}

}  // namespace
