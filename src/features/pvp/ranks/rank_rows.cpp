#include "features/pvp/ranks/rank_rows.h"

#include <string>

#include "engine/component_types.h"
#include "engine/transform.h"

namespace features {

namespace {

// Rows whose card sits further left to make room for the member count.
void shiftItemRoot(engine::Transform& row) {
    if (engine::Transform* root = row.find("ItemRoot")) {
        engine::Vec3 p = root->localPosition();
        root->setLocalPosition({p.x - 10, p.y, p.z});
    }
}

}  // namespace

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

void QuestionRankItem::InitInfo(int, const core::BundlePtr&) {
    setText("Score", std::to_string(rInfo.param()));
    fillCardAndName(false);
}

void GuildRankItem::start() {
    RanksItemBase::start();
    shiftItemRoot(*cachedTransform());
}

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

void registerRankRowComponents() {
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

}  // namespace features
