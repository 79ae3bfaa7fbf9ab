// The shared title tip: its attribute rows and background height, the percentage and plain
// values, the placement above or below the finger, the worn title read at the press, and a
// release before the box was placed, and no box for a player who wears no title.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "features/social/title_manager.h"
#include "config/properity_config.h"
#include "gui/event_listener.h"
#include "gui/panel.h"
#include "gui/ui_camera.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_title.pb.h"
#include "social_fixture.h"

namespace socialtest {
namespace {

using features::social::TitleTipManager;
using features::social::TitleTips;

module_define::PBTitleDisplay title(int id, std::initializer_list<std::pair<int, int>> attrs) {
    module_define::PBTitleDisplay t;
    t.set_title_id(id);
    for (auto [key, value] : attrs) {
        auto* p = t.mutable_property()->add_property();
        p->set_key(key);
        p->set_value(value);
    }
    return t;
}

std::vector<std::string> rowTexts(const TitleTips& tips) {
    std::vector<std::string> out;
    for (const auto& row : tips.properitys) out.push_back(row->_left->text());
    return out;
}

class TitleTipTest : public SocialTest {
protected:
    TitleTipTest() { config::ProtoManager::Instance().setProto(std::make_shared<config::ProperityConfig>(), true); }
    TitleTips* tips() { return TitleTipManager::Instance().Tips(); }
    static float alpha(TitleTips* box) { return box->getComponent<gui::UIPanel>()->alpha(); }
    ShippedTitles tables{world};
};

TEST_F(TitleTipTest, AttributeRowsSizeTheBoxAndShowPercentagesInWholeUnits) {
    TitleTips* box = tips();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject()->parent(), TitleTipManager::Instance().tipsParent()->gameObject())
        << "hangs under the alert layer's tip parent";

    // Life 100 (plain), critical rate 1250 (a percentage), and a key without a record.
    box->setData(title(1, {{1, 100}, {5, 1250}, {9999, 3}}), {320, 480});
    ASSERT_EQ(box->properitys.size(), 3u);
    EXPECT_EQ(box->m_Background->height(), 230 + 3 * 38);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(box->properitys[i]->transform().localPosition().y, 38.0f * i);
    const auto texts = rowTexts(*box);
    EXPECT_EQ(texts[0], "[fff270]" + core::LanguageUtil::Get("Xinji_Type_Property", {"Life", "100"}) + "[-]");
    EXPECT_EQ(texts[1], "[fff270]" + core::LanguageUtil::Get("Xinji_Type_Property", {"Critical rate", "12%"}) + "[-]");
    EXPECT_EQ(texts[2], "") << "an attribute without a record leaves its row empty";
    EXPECT_EQ(box->_conditions->text(), "[fff270]Entered the palace.[-]");
    EXPECT_EQ(box->_remainTime->text(), core::LanguageUtil::Get("Title_Tip_Time_Other", {"Forever"}));

    // A title without attributes: the one "no attribute" row; the earlier rows are gone.
    box->m_Background->setHeight(230);
    box->setData(title(1, {}), {320, 480});
    ASSERT_EQ(box->properitys.size(), 1u);
    EXPECT_EQ(rowTexts(*box)[0], "[fff270]" + core::LanguageUtil::Get("Guild_Title_0") + "[-]");
    EXPECT_EQ(box->m_Background->height(), 230);
    EXPECT_EQ(box->m_Background->width(), 345) << "a short text keeps the narrow box";
}

TEST_F(TitleTipTest, TheBoxGoesBelowTheFingerNearTheTopAndAboveItLower) {
    TitleTips* box = tips();
    ASSERT_NE(box, nullptr);
    // The touch point in the box's parent, as the placement computes it.
    auto local = [&](engine::Vec2 touch) {
        engine::Vec3 p = engine::Camera::main()
                             ? engine::Camera::main()->screenToWorldPoint({touch.x, touch.y, 0})
                             : gui::UICamera::mainCamera()->cachedCamera()->screenToWorldPoint({touch.x, touch.y, 0});
        return box->gameObject()->parent()->transform().inverseTransformPoint(p);
    };
    struct Case {
        float touchY;
        bool below;
    };
    for (Case c : {Case{900, true}, Case{100, false}}) {
        box->setData(title(1, {{1, 100}}), {300, c.touchY});
        frames(1);
        EXPECT_FLOAT_EQ(alpha(box), 0) << "waits for the labels to measure";
        frames(1);
        ASSERT_EQ(box->mIsShow, -1) << "placed on the second frame";
        const engine::Vec3 at = box->transform().localPosition();
        const float py = local({300, c.touchY}).y;
        EXPECT_FLOAT_EQ(at.x, 232) << "a worn title's tip";
        EXPECT_FLOAT_EQ(at.y, c.below ? py - (230 + 38) - 20 : py + 60) << "touch y " << c.touchY;
        TitleTipManager::Instance().OnTips(false, nullptr);
    }
    box->setData(9999, 0, {}, {}, {300, 100});
    frames(2);
    EXPECT_FLOAT_EQ(box->transform().localPosition().x, -88) << "the title screen's tip";
}

TEST_F(TitleTipTest, ASelfBadgeShowsTheTitleWornAtThePressAndAQuickReleaseNeverShows) {
    app::PlayerData& player = app::PlayerData::Instance();
    player.titleDisplay = title(1, {});
    engine::GameObject* badge = engine::GameObject::create("Badge");
    TitleTipManager::RegisterTipEvent(*badge, title(1, {}), true);
    player.titleDisplay = title(21, {{2, 40}});
    gui::UIEventListener::Get(*badge)->onPress(true);
    TitleTips* box = tips();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->_conditions->text(), "[fff270]Cleared the lantern stages.[-]");
    ASSERT_EQ(box->properitys.size(), 1u);
    gui::UIEventListener::Get(*badge)->onPress(false);
    EXPECT_TRUE(box->properitys.empty()) << "a release clears the rows";
    frames(6);
    EXPECT_FLOAT_EQ(alpha(box), 0) << "released before placement: never shown";

    // A player who wears no title (none, or a record of id 0) gets no box at all.
    for (bool none : {true, false}) {
        if (none) player.titleDisplay.reset();
        else player.titleDisplay = title(0, {});
        gui::UIEventListener::Get(*badge)->onPress(true);
        EXPECT_EQ(box->mIsShow, -1) << (none ? "no record" : "id 0") << ": nothing to place";
        EXPECT_TRUE(box->properitys.empty()) << "no \"no attribute\" row";
        frames(3);
        EXPECT_FLOAT_EQ(alpha(box), 0);
        gui::UIEventListener::Get(*badge)->onPress(false);
    }

    // Another role's badge keeps the title it was made with.
    engine::GameObject* other = engine::GameObject::create("Other");
    TitleTipManager::RegisterTipEvent(*other, title(1, {}), false);
    gui::UIEventListener::Get(*other)->onPress(true);
    EXPECT_EQ(box->_conditions->text(), "[fff270]Entered the palace.[-]");
}

}  // namespace
}  // namespace socialtest
