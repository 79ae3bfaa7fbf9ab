/*
 * Fills the rank list rows and adapts the rank screen's layout to tall displays. A row's
 * `InitInfo` writes numbers from `rDisplay` or `rInfo` into labels found by name, then calls the
 * base's fill helpers for card and name, member count and rank badge, as its kind needs. The
 * layout half turns the screen height into a factor from 0 to 1 and blends sizes with it, once the
 * components start. `registerRankRowComponents` ties these classes to the names they are created
 * by.
 */
#include "features/pvp/ranks/rank_rows.h"

#include <string>

#include <algorithm>

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "gui/panel.h"
#include "ui/framework/ui_config.h"

namespace features::pvp {

namespace {

// Rows whose card sits further left to make room for the member count.
void shiftItemRoot(engine::Transform& row) {
    if (engine::Transform* root = row.find("ItemRoot")) {
        // The shift is relative to the present place, so a second call on the same row would move
        // it again: x 0 becomes -10, then -20. That is why it is called from `start` and not from
        // `InitInfo`.
        engine::Vec3 p = root->localPosition();
        root->setLocalPosition({p.x - 10, p.y, p.z});
    }
}

}  // namespace

// Place number and bundle are not needed here: both values come from `rDisplay`, which must hold
// this row's data before the call.
void PowerRankItem::InitInfo(int, const core::BundlePtr&) {
    setText("Level", std::to_string(rDisplay.role_lvl()));
    setText("Power", std::to_string(rDisplay.power()));
    fillCardAndName(false);
}

void LevelRankItem::InitInfo(int, const core::BundlePtr&) {
    setText("Level", std::to_string(rDisplay.role_lvl()));
    setText("Power", std::to_string(rDisplay.power()));
    fillCardAndName(false);
}

// `param()` is the list entry's ranking value, and its meaning depends on the list: a score here,
// the plunder count in `PlunderRankItem`.
void QuestionRankItem::InitInfo(int, const core::BundlePtr&) {
    setText("Score", std::to_string(rInfo.param()));
    fillCardAndName(false);
}

void GuildRankItem::start() {
    RanksItemBase::start();
    shiftItemRoot(*cachedTransform());
}

// The bundle is passed on because the member count is read with its help; the other values come
// from `rDisplay`.
void GuildRankItem::InitInfo(int, const core::BundlePtr& bundle) {
    setText("Level", std::to_string(rDisplay.role_lvl()));
    setText("Power", std::to_string(rDisplay.power()));
    fillCardAndName(true);
    fillMemberCount(bundle);
}

void GuildScoreRankItem::start() {
    RanksItemBase::start();
    shiftItemRoot(*cachedTransform());
}

void GuildScoreRankItem::InitInfo(int, const core::BundlePtr& bundle) {
    setText("Score", std::to_string(rInfo.param()));
    setText("Power", std::to_string(rDisplay.power()));
    fillCardAndName(true);
    fillMemberCount(bundle);
}

// The place number goes to the badge together with the bundle. There is no `start` override, so
// unlike the other two guild rows this one keeps its `ItemRoot` where the template put it.
void GuildFinalItem::InitInfo(int num, const core::BundlePtr& bundle) {
    setText("Power", std::to_string(rDisplay.power()));
    fillCardAndName(true);
    fillMemberCount(bundle);
    fillRankBadge(num, bundle);
}

void GuildFinalItem::describe(engine::Fields& f) { f.value("mSpriteTitle", &GuildFinalItem::mSpriteTitle); }

void roleScoreItem::start() {
    RanksItemBase::start();
    shiftItemRoot(*cachedTransform());
}

void roleScoreItem::InitInfo(int, const core::BundlePtr&) {
    setText("Score", std::to_string(rInfo.param()));
    setText("Power", std::to_string(rDisplay.power()));
    fillCardAndName(true);
}

void roleFanalItem::InitInfo(int num, const core::BundlePtr& bundle) {
    setText("Level", std::to_string(rDisplay.role_lvl()));
    setText("Power", std::to_string(rDisplay.power()));
    fillCardAndName(true);
    fillRankBadge(num, bundle);
}

void roleFanalItem::describe(engine::Fields& f) { f.value("mSpriteTitle", &roleFanalItem::mSpriteTitle); }

void PlunderRankItem::InitInfo(int, const core::BundlePtr&) {
    setText("Plunder", std::to_string(rInfo.param()));
    fillCardAndName(false);
}

// ---- layout ----

float rankClipFactor(float fixedScreenHeight) { return std::clamp((fixedScreenHeight - 960.0f) / 176.0f, 0.0f, 1.0f); }

namespace {

// Blends from `a` on a 960-high screen to `b` at 1136 and above. At 1048 the factor is 88 / 176 =
// 0.5, so 480 and 530 give 505. Without a `UIConfig` among the parents the height counts as 960
// and the result is `a`.
float lerpTall(const core::MonoBase& self, float a, float b) {
    auto* config = const_cast<core::MonoBase&>(self).gameObject()->getComponentInParent<ui::UIConfig>();
    const float t = rankClipFactor(config ? config->FixedScreenHeight() : 960.0f);
    return a + (b - a) * t;
}

}  // namespace

void RankTabDrag::start() {
    // A panel set in the layout wins over the parent. With neither, the reference stays empty and
    // the handlers below drop their events.
    if (!mGoDragPanel)
        if (engine::Transform* strip = cachedTransform()->parent()) mGoDragPanel = engine::Ref(strip->gameObject());
}

void RankTabDrag::onDrag(engine::Vec2 delta) {
    if (mGoDragPanel) engine::deliver(*mGoDragPanel, engine::Message::drag(delta));
}

// Press and release are both forwarded, so the strip sees where a drag begins and ends.
void RankTabDrag::onPress(bool pressed) {
    if (mGoDragPanel) engine::deliver(*mGoDragPanel, engine::Message::press(pressed));
}

void RankTabDrag::describe(engine::Fields& f) { f.ref("mGoDragPanel", &RankTabDrag::mGoDragPanel); }

void RankMenuClipFix::start() {
    const float h = lerpTall(*this, static_cast<float>(height), static_cast<float>(height + 100));
    if (_panel) {
        // The region is read first and just its size, z and w, is replaced, so the offset in x and
        // y stays as the layout set it.
        engine::Vec4 clip = _panel->baseClipRegion();
        auto* config = gameObject()->getComponentInParent<ui::UIConfig>();
        clip.z = config ? config->FixedScreenWidth() : 640.0f;
        clip.w = h;
        _panel->setBaseClipRegion(clip);
        if (auto* box = _panel->gameObject()->getComponent<engine::BoxCollider>()) box->setSize({580, h, 1});
    }
    // The flag limits the move to one time, so a repeated `start` would not undo a later change of
    // position.
    if (_offet && !m_moved) {
        m_moved = true;
        _offet->setLocalPosition({320, lerpTall(*this, 480, 530), 0});
    }
}

// `height` is the strip's height on a 960-high screen; a layout value replaces the default 730,
// and the tall size follows as 100 more.
void RankMenuClipFix::describe(engine::Fields& f) {
    f.ref("_panel", &RankMenuClipFix::_panel).ref("_offet", &RankMenuClipFix::_offet).value("height", &RankMenuClipFix::height);
}

// Both blockers get the same height, 220 to 300, for example 260 on a 1048-high screen; a blocker
// that is not set is skipped.
void RankItemClipFix::start() {
    const float h = lerpTall(*this, 220, 300);
    for (auto* box : {_topCollider.get(), _bottomCollider.get()})
        if (box) box->setSize({640, h, 1});
}

void RankItemClipFix::describe(engine::Fields& f) {
    f.ref("_topCollider", &RankItemClipFix::_topCollider).ref("_bottomCollider", &RankItemClipFix::_bottomCollider);
}

// Layouts find the classes by these strings, so renaming a class must leave its string alone.
void registerRankRowComponents() {
    engine::ComponentTypes::add<RankTabDrag>("RankTabDrag");
    engine::ComponentTypes::add<RankMenuClipFix>("RankMenuClipFix");
    engine::ComponentTypes::add<RankItemClipFix>("RankItemClipFix");
    engine::ComponentTypes::add<PowerRankItem>("PowerRankItem");
    engine::ComponentTypes::add<LevelRankItem>("LevelRankItem");
    engine::ComponentTypes::add<QuestionRankItem>("QuestionRankItem");
    engine::ComponentTypes::add<GuildRankItem>("GuildRankItem");
    engine::ComponentTypes::add<GuildScoreRankItem>("GuildScoreRankItem");
    engine::ComponentTypes::add<GuildFinalItem>("GuildFinalItem");
    engine::ComponentTypes::add<roleScoreItem>("roleScoreItem");
    engine::ComponentTypes::add<roleFanalItem>("roleFanalItem");
    engine::ComponentTypes::add<PlunderRankItem>("PlunderRankItem");
}

}  // namespace features::pvp
