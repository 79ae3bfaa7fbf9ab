/*
 * Turns palace state into what the screens draw: bean fills, sprite names, log text, pictures, and
 * the placing of the VIP row and title. Two parts remember something between calls: VipRowAnchor
 * counts frames after a mark, and showTargetTitle keeps its widget in the caller's reference. Hero
 * and curse records are looked up through ProtoManager on each call, and a missing one leads to
 * absent text or a false result. Role names in the log summary go through safeName before they
 * enter markup.
 */
#include "features/palace/palace_display.h"

#include "assets/audio_manager.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "gui/atlas.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_rich_label_assist.h"

#include <algorithm>
#include <cstdlib>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "features/palace/naughty_config.h"
#include "features/social/title_manager.h"
#include "features/items/item_config.h"
#include "gui/markup_escape.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_palace.pb.h"

namespace features::palace {

ProduceBeans produceBeans(double elapsed, double total, int periods, int robbed) {
    ProduceBeans beans;
    if (total <= 0) return beans;
    const double ratio = elapsed / total;
    // Each bean covers a fifth of the run. With elapsed 50 of total 100 the ratio is 0.5, so beans
    // 0 and 1 are full, bean 2 is half full, (0.5 - 0.4) / 0.2, and beans 3 and 4 clamp to 0.
    for (int k = 0; k < 5; ++k)
        beans.fill[k] = static_cast<float>(std::clamp((ratio - 0.2 * k) / 0.2, 0.0, 1.0));
    // Runs after the fill because it overwrites it. With periods 3 and robbed 2, p takes the
    // values 1 and 2, so the second and third beans are emptied and marked.
    for (int i = 0; i < robbed; ++i) {
        const int p = periods - robbed + i;
        // More robberies than periods make p negative (periods 1 and robbed 2 start at -1), and
        // more than five periods would index past the array; both are skipped.
        if (p < 0 || p >= 5) continue;
        beans.fill[p] = 0;
        beans.marks.push_back(p);
    }
    return beans;
}

std::vector<std::string> vipSprites(int level) {
    std::vector<std::string> sprites;
    if (level == 0) return sprites;
    sprites.push_back("txt_vip_label");
    if (level < 0) return sprites;
    // Level 12 gives txt_vip_label, txt_vip_1, txt_vip_2. Negative levels have already returned,
    // so a minus sign never becomes part of a sprite name.
    for (char digit : std::to_string(level)) sprites.push_back(std::string("txt_vip_") + digit);
    return sprites;
}

std::string safeName(const std::string& name) { return gui::escapeMarkup(name); }

std::string operaLogSummary(std::vector<module_palace::PBPalaceOperaLog> log,
                            const std::string& prefix, int count) {
    // The log came in by value, so sorting it leaves the caller's list in its own order.
    std::stable_sort(log.begin(), log.end(),
                     [](const auto& a, const auto& b) { return a.time() > b.time(); });
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto curses = config::ProtoManager::Instance().getProto<features::palace::NaughtyConfig>();
    std::string text;
    const int shown = std::min<int>(count, static_cast<int>(log.size()));
    for (int i = 0; i < shown; ++i) {
        const module_palace::PBPalaceOperaLog& entry = log[i];
        auto hero = heroes ? heroes->getHeroConfigData(entry.role_display().face_id()) : nullptr;
        if (hero) {
            const std::string colour(core::ConstDefine::GetColorString(hero->color));
            const std::string name = safeName(entry.role_display().role_name());
            const std::string gain = std::to_string(std::abs(entry.gain()));
            std::shared_ptr<const db_configs::naughty_config> curse;
            const bool cursed = entry.curse_debuff_id() > 0;
            // A curse entry needs its record whatever its id, a plunder only when a curse came
            // with it. Together with the early return below, this guarantees that every branch of
            // the switch that reads `curse` has one.
            const bool needsCurse =
                entry.opera_type() == module_palace::E_PALACE_OPERA_TYPE_CURSE ||
                (entry.opera_type() == module_palace::E_PALACE_OPERA_TYPE_PLUNDER && cursed);
            if (needsCurse) {
                curse = curses ? curses->getNaughtyConfig(entry.curse_debuff_id()) : nullptr;
                if (!curse) return {};
            }
            switch (entry.opera_type()) {
                case module_palace::E_PALACE_OPERA_TYPE_BLESS:
                    text += core::LanguageUtil::Get(prefix + "BlessLog", {colour, name, gain});
                    break;
                case module_palace::E_PALACE_OPERA_TYPE_CURSE:
                    text += core::LanguageUtil::Get(
                        prefix + "NaughtyLog", {colour, name, curse->normaltitle(), curse->passivedes()});
                    break;
                case module_palace::E_PALACE_OPERA_TYPE_PLUNDER:
                    if (entry.success() && cursed)
                        text += core::LanguageUtil::Get(prefix + "RobAfterNaughtyLog",
                                                        {colour, name, curse->normaltitle(),
                                                         curse->naughtydes(), gain});
                    else if (entry.success())
                        text += core::LanguageUtil::Get(prefix + "RobLog", {colour, name, gain});
                    else if (cursed)
                        text += core::LanguageUtil::Get(prefix + "RobLoseAfterNaughtyLog",
                                                        {colour, name, curse->normaltitle()});
                    else
                        text += core::LanguageUtil::Get(prefix + "RobLoseLog", {colour, name, gain});
                    break;
                default: break;
            }
        }
        // Compares with `count`, not `shown`: with count 3 and two entries both lines end in a
        // break, while with three entries the last has none.
        if (i < count - 1) text += "\n";
    }
    return text;
}

void VipRowAnchor::step(gui::UIWidget* row, engine::GameObject* month, engine::GameObject* name,
                        features::social::TitleSpt* title) {
    if (!m_on) return;
    // Counted before the tests, so the first step after mark() is frame 1 and a title frame of 0
    // never matches.
    ++m_frame;
    if (m_frame >= m_first && m_frame <= m_last && row) {
        // Chosen again on each frame in range, so a month-card mark switched on or off between
        // those frames still moves the row to the right neighbour.
        engine::GameObject* beside = month && month->activeSelf() ? month : name;
        if (beside) {
            // The row starts a little right of what it follows.
            row->leftAnchor().set(&beside->transform(), 1, 4);
            row->resetAndUpdateAnchors();
        }
    }
    if (m_frame == m_titleFrame && title) title->UpdateAnchors();
    // Waits for the later of the two jobs: with last 2 and title frame 3 the row is anchored up to
    // frame 2, the title laid out at 3, and counting stops there.
    if (m_frame >= std::max(m_last, m_titleFrame)) {
        m_on = false;
        m_frame = 0;
    }
}

features::social::TitleSpt* showTargetTitle(engine::Ref<features::social::TitleSpt>& kept,
                                            engine::GameObject* holder, gui::UIWidget* vipRow,
                                            const module_define::PBRoleDisplay& role) {
    // Points into `role`, so it is valid only as long as the caller's record; null when the role
    // has no title.
    const module_define::PBTitleDisplay* title = role.has_title_display() ? &role.title_display() : nullptr;
    // A widget that is still alive is only refreshed; `holder` and `vipRow` matter just for the
    // creation below.
    if (features::social::TitleSpt* spt = kept.get()) {
        spt->Refresh(title, false);
        return spt;
    }
    if (holder == nullptr) return nullptr;
    features::social::TitleSpt* spt = features::social::TitleManager::Creattitle(
        &holder->transform(), -2, vipRow ? vipRow->depth() : 0, title, false);
    if (spt == nullptr) return nullptr;
    // The title follows the VIP row, a little to its right.
    if (gui::UIWidget* w = spt->widget(); w && vipRow) w->leftAnchor().set(&vipRow->gameObject()->transform(), 1, 8);
    // Stored only after creation succeeded, so a failed attempt is made again on the next call.
    kept = spt;
    return spt;
}

bool showHeroPicture(gui::UITexture* widget, int heroId, bool portrait) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    auto res = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    // The hero's resId leads to the picture record, which holds both paths; a break anywhere in
    // this chain returns before the widget is touched.
    auto look = hero && res ? res->getHeroResConfigData(hero->resId) : nullptr;
    if (!look) return false;
    return showTexture(widget, portrait ? look->imageName : look->battleImage);
}

bool showTexture(gui::UITexture* widget, const std::string& path) {
    // The path is tested as a 2D texture before loading, so another kind of resource is refused
    // here.
    if (!widget || path.empty() || !engine::Resources::isTexture2D(path)) return false;
    auto texture = engine::Resources::loadTexture(path);
    if (!texture) return false;
    widget->setMainTexture(texture);
    return true;
}

engine::GameObject* rowScrollTarget(engine::Transform& row) {
    engine::Transform* parent = row.parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    // Null when the row has fewer than two ancestors, so the result needs a test before use.
    return grand ? grand->gameObject() : nullptr;
}

void playTalk(int id) {
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayTalkSound(id);
}

std::string inlineItemIcon(int itemId) {
    const std::string sprite = features::items::itemSmallIcon(itemId);
    // Without the empty check an item with no icon would put a bare "##" into the text.
    return sprite.empty() ? std::string() : "#" + sprite + "#";
}

void setRichText(const engine::Ref<ui::UIRichLabel>& label, const std::string& text) {
    // The item icons the texts name live in the common atlas.
    ui::setIconText(label.get(), text);
}

}  // namespace features::palace
