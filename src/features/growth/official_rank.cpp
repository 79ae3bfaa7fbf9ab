/*
 * Looks up rank rows by level, turns them into the title text, and handles the salary reply and
 * the rank-up popup. Rank rows are copied once into a cache that the title lookup reads. The
 * salary request goes out through the task code, and its reply comes back to
 * onGetGovernmentSalary. The rank-up check works on a flag in the cached task data.
 */
#include "features/growth/official_rank.h"

#include <vector>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "engine/log.h"
#include "features/growth/government_class_config.h"
#include "features/items/gain_prop_popup.h"
#include "features/tasks/task_list.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_government.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::growth {

std::shared_ptr<const GovernmentClassConfig::GovernmentClassConfigData>
GovernmentClassConfig::getGovernmentConfigData(int level, bool) {
    // Found levels are served from mConfigs as the same shared object. A level without a record
    // returns null and is not remembered, so the next call asks getRecord again.
    if (auto it = mConfigs.find(level); it != mConfigs.end()) return it->second;
    auto row = getRecord(level);
    if (!row) return nullptr;
    auto data = std::make_shared<GovernmentClassConfigData>();
    data->ClassLevel = row->classlevel();
    data->Glamourm = row->glamour();
    data->Hp = row->hp();
    data->Att = row->att();
    data->Def = row->def();
    data->Salary = row->salary();
    data->ClassName = row->classname();
    data->MaleName = row->malename();
    data->FemaleName = row->femalename();
    mConfigs.emplace(level, data);
    return data;
}

std::string OfficialRank::getGovernmentClassName(int level, int gender) {
    auto ranks = config::ProtoManager::Instance().getProto<GovernmentClassConfig>();
    auto data = ranks ? ranks->getGovernmentConfigData(level) : nullptr;
    if (!data) return {};
    // Any gender other than kFemale takes the male name, including the 0 that leadGender returns
    // when it finds no hero row.
    return data->ClassName + (gender == kFemale ? data->FemaleName : data->MaleName);
}

int OfficialRank::leadGender() {
    app::PlayerData& player = app::PlayerData::Instance();
    if (!player.heroTeam) return 0;
    const module_hero::PBHero* hero = player.getHeroPkgInfoAt(player.heroTeam->getHeroPosAtTeamIndex(0));
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto row = hero && heroes ? heroes->getHeroConfigData(hero->base_info().hero_id()) : nullptr;
    return row ? row->gender : 0;
}

bool OfficialRank::GetGovernmentClassSalary() {
    return tasks::task_request::GetGovernmentClassSalary();
}

void OfficialRank::onGetGovernmentSalary(protocol::MessageId,
                                         std::shared_ptr<module_government::PBMsgGetGovermentClassSalaryRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // An unset drop message reads as an empty one, so the popup then opens with an empty list.
    const auto& props = res->goverment_salary_drop().props_list();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("props", std::vector<module_props::PBPropsInfo>(props.begin(), props.end()));
    ui::PanelManager::Instance().ShowPopup(items::GainPropPopup::kPath, bundle);
}

bool OfficialRank::checkGovernmentLevelUp() {
    tasks::CachedTaskData& tasks = tasks::CachedTaskData::Instance();
    if (!tasks.governmentUp) return false;
    // The flag is cleared before the popup opens, so one raised flag opens it once; a second call
    // returns false until the flag is set again.
    tasks.governmentUp = false;
    ui::PanelManager::Instance().ShowPopup(kUpPopup);
    return true;
}

}  // namespace features::growth
