#include "features/heroes/hero_detail_views.h"

#include <algorithm>

#include "features/items/hero_picture.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_join_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/heroes/hero_join_calc.h"
#include "gui/label.h"
#include "protocol/module_hero.pb.h"

namespace features {

namespace {

template <typename T>
std::shared_ptr<T> loader() {
    return config::ProtoManager::Instance().getProto<T>();
}

std::shared_ptr<const db_configs::equip_join_config> equipJoin(int id) {
    if (!config::DBProtoManager::isInstance()) return nullptr;
    return config::DBProtoManager::Instance().GetItem<db_configs::equip_join_config>(
        config::ConfigFile::equip_join_config, config::DBProtoManager::keyText(id));
}

// One label row per text under the view, replacing the rows of the last fill.
// Marked rows (active bonds) are green, the others grey; with no marks every row keeps the
// label's colour.
void drawRows(engine::Behaviour& view, const std::vector<std::string>& texts, float rowHeight,
              const std::vector<bool>& marks = {}) {
    engine::GameObject* root = view.gameObject();
    for (int i = static_cast<int>(root->transform().childCount()) - 1; i >= 0; --i) {
        engine::GameObject* child = root->transform().child(i)->gameObject();
        if (child->name().rfind("Row_", 0) == 0) engine::destroyNow(child);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        engine::GameObject* row = engine::GameObject::create("Row_" + std::to_string(i), root);
        row->setLayer(root->layer());
        row->transform().setLocalPosition({0, -rowHeight * static_cast<float>(i), 0});
        auto* label = row->addComponent<gui::UILabel>();
        label->setText(texts[i]);
        if (i < marks.size())
            label->setColor(marks[i] ? engine::Color{0.3f, 0.9f, 0.3f, 1} : engine::Color{0.6f, 0.6f, 0.6f, 1});
    }
}

}  // namespace

void TpDetailJoins::SetContent(int hId, int pos) {
    ++fills;
    fromServer = false;
    heroId = hId;
    heroPos = pos;
    m_joins.clear();
    HeroConfig::DataPtr record = heroRecord(hId);
    auto seriesTable = loader<HeroSeriesConfig>();
    auto series = record && seriesTable ? seriesTable->GetHeroJoinSeriesDataNew(record->seriesId) : nullptr;
    if (series) {
        // The calculator's list for a team member: its equipment bonds are marked on a copy, so
        // the team's stored lists would show worn equipment bonds inactive.
        std::vector<module_hero::PBJoin> marked;
        if (pos > 0) {
            for (const HeroTeamJoinData& data : HeroJoinCalc::Instance().GetHeroTeamJoinDatas())
                if (data.heroPos == pos) marked = data.joinList;
        }
        auto isActive = [&marked](int id, module_hero::E_JOIN_TYPE type) {
            return std::any_of(marked.begin(), marked.end(), [&](const module_hero::PBJoin& j) {
                return j.join_series_id() == id && j.join_type() == type && j.join_id_size() > 0;
            });
        };
        auto bonds = loader<HeroJoinSeriesConfig>();
        for (int id : series->herojoins()) {
            DetailJoin join{id, false, {}, {}, isActive(id, module_hero::E_HERO_JOIN)};
            if (bonds) join.name = bonds->GetHeroJoinSeriesData(id)->joinname();
            if (bonds) join.desc = bonds->GetHeroJoinSeriesData(id)->totaldesc();
            m_joins.push_back(std::move(join));
        }
        for (int id : series->equipjoins()) {
            DetailJoin join{id, true, {}, {}, isActive(id, module_hero::E_EQUIP_JOIN)};
            if (auto e = equipJoin(id)) {
                join.name = e->name();
                join.desc = e->joindesc();
            }
            m_joins.push_back(std::move(join));
        }
    }
    draw();
}

void TpDetailJoins::SetContent(const module_card_luck::PBCardLuckInfo&, int pos) {
    ++fills;
    fromServer = true;
    heroId = 0;
    heroPos = pos;
    m_joins.clear();
    draw();
}

void TpDetailJoins::draw() {
    std::vector<std::string> texts;
    std::vector<bool> marks;
    for (const DetailJoin& j : m_joins) {
        texts.push_back(j.name + " " + j.desc);
        marks.push_back(j.active);
    }
    drawRows(*this, texts, kRowHeight, marks);
}

float TpTeamTalent::SetTalentDetails(int series, int evo) {
    seriesId = series;
    evolution = evo;
    m_talents.clear();
    auto heroes = loader<HeroConfig>();
    auto talents = loader<HeroTalentConfig>();
    if (heroes) {
        for (const HeroConfig::DataPtr& hero : heroes->getHerosDataBySeriesId(series).value_or(std::vector<HeroConfig::DataPtr>{})) {
            if (!hero || hero->talentId <= 0 || hero->evolution > evo) continue;
            Talent t{hero->talentId, hero->evolution, {}, {}};
            if (auto data = talents ? talents->getHeroTalentData(hero->talentId) : nullptr) {
                t.name = data->talentName;
                t.desc = data->desc;
            }
            m_talents.push_back(std::move(t));
        }
    }
    std::stable_sort(m_talents.begin(), m_talents.end(),
                     [](const Talent& a, const Talent& b) { return a.evolution < b.evolution; });
    std::vector<std::string> texts;
    for (const Talent& t : m_talents) texts.push_back(t.name + " " + t.desc);
    drawRows(*this, texts, kRowHeight);
    return kRowHeight * static_cast<float>(m_talents.size());
}

}  // namespace features
