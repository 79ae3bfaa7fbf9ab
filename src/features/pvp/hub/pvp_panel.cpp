/*
 * Builds the PvP hub: a list with an entry per listed mode, where a tap sends that mode's own
 * request. PvpPanel filters the configuration rows, clones the template under the grid and hands
 * each row to the clone's PvpItem through SetData. SetData stores the row before it calls
 * calcCount, because the status text is made from those stored fields; a later message for the
 * mode runs calcCount again. Background pictures arrive asynchronously and are held by the entry
 * until it is destroyed. Presses and drags on an entry are passed up to the list.
 */
#include "features/pvp/hub/pvp_panel.h"

#include <algorithm>

#include "app/game_status.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/activities/active_data.h"
#include "features/campaign/pve_player_data.h"
#include "features/challenges/challenge_requests.h"
#include "features/guildmatch/match_manager.h"
#include "features/items/item_config.h"
#include "features/pvp/arena/arena_net.h"
#include "features/pvp/arena/pvp_services.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "features/pvp/hub/pvp_entries.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/pvp_config.h"
#include "features/pvp/question_panel.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "net/net_manager.h"
#include "protocol/module_arts_exam.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/scene_wait.h"
#include "assets/scenes/scene_manager.h"

namespace features::pvp {

namespace {

using T = PvpConfig::PvpType;
// The two activity ids are looked up in ActiveData by calcCount to find the state of the guild
// modes.
constexpr int kGuildMatchActivity = 53;
constexpr int kGuildGlobalMatchActivity = 64;
// The item whose configured name fills "{0}" of the plunder entry's count text.
constexpr int kPlunderToken = 21706;
constexpr const char* kPvpPanelPath = "panels/PvpPanel";

using gsa_ui::text;

// "{0}" and "{1}" of a table's format text.
std::string format2(std::string format, const std::string& a, const std::string& b) {
    // Fills "{0}" first and then "{1}", wherever they occur: "{0}/{1}" with 3 and 5 gives "3/5".
    // The search resumes behind the inserted value, so a value that contains its own tag cannot
    // loop forever.
    for (auto [tag, value] : {std::pair<const char*, const std::string*>{"{0}", &a}, {"{1}", &b}}) {
        for (size_t at = format.find(tag); at != std::string::npos;
             at = format.find(tag, at + value->size()))
            format.replace(at, 3, *value);
    }
    return format;
}

int dotCount(int type) {
    // The status source is an optional hook; until it is set, the count is 0.
    return pvpServices().pvpDotStatus ? pvpServices().pvpDotStatus(type) : 0;
}

}  // namespace

// ---- entry requests ----

void PvpEntries::PlunderEnter(int propsId) { PlunderRequest::PlunderEnter(propsId); }

void PvpEntries::EnterKungfu() {
    challenges::challenge_request::enterKungfu();
}

void PvpEntries::StartQuestion() { QuizRequest::StartQuestion(); }

void PvpEntries::EnterGsa() { GSAUICommon::EnterGsa(); }

// ---- one entry ----

void PvpItem::awake() {
    // The handlers capture this reference and test it before use, so an event that comes after the
    // entry has gone does nothing.
    engine::Ref<PvpItem> self(this);
    auto* listener = gui::UIEventListener::Get(*gameObject());
    m_subs += listener->subscribeClick([self](engine::GameObject&) { if (self) self->OnClick(); }, this);
    m_subs += listener->subscribePress(
        [self](engine::GameObject&, bool pressed) { if (self) self->OnPress(pressed); }, this);
    m_subs += listener->subscribeDrag(
        [self](engine::GameObject&, engine::Vec2 delta) { if (self) self->OnDrag(delta); }, this);
}

gui::UILabel* PvpItem::label(const char* path) {
    engine::Transform* t = cachedTransform()->find(path);
    // Null covers both a missing child and a child without a label, so callers test the result
    // once.
    return t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
}

void PvpItem::setIsOpen(bool open) {
    mIsOpen = open;
    // Lock and Tip are opposites: one is shown exactly when the other is hidden.
    if (auto* lock = label("Lock")) lock->gameObject()->setActive(!open);
    if (auto* tip = label("Tip")) tip->gameObject()->setActive(open);
}

void PvpItem::SetData(int pvpType, std::shared_ptr<const db_configs::pvp_config> config) {
    // Without a row the entry keeps its prefab look and subscribes to nothing beyond the input
    // handlers from awake.
    if (!config) return;
    mConfig = config;
    mPvpType = pvpType;
    mCountFormat = config->pvpcount();
    mMaxNum = config->pvpmaxnum();
    // The picture arrives later; an entry gone by then gives it back at once.
    assets::TextureLoader::LoadQueue<engine::Ref<PvpItem>>(
        "textures/pvp/" + config->pvpbackground(),
        [](std::shared_ptr<engine::Texture2D> texture, engine::Ref<PvpItem> self) {
            // A failed load leaves the background widget as it was.
            if (!texture) return;
            if (!self) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            self->onBackground(std::move(texture));
        },
        engine::Ref<PvpItem>(this), true);
    if (auto* tip = label("Tip")) tip->setText(config->pvptip());
    if (auto* lock = label("Lock")) lock->setText(text("Pvp_Lock_Tip"));
    // Must come before calcCount, which reads mIsOpen to decide between the lock text and the
    // mode's own text.
    setIsOpen(config->isopen() > 0);
    if (!mIsOpen) {
        if (engine::Transform* bg = cachedTransform()->find("Bg"))
            if (auto* texture = bg->gameObject()->getComponent<gui::UITexture>())
                texture->setSaturation(0);
        // OnClick does not look at mIsOpen; switching the collider off is what keeps taps from
        // reaching a closed entry.
        if (auto* box = gameObject()->getComponent<engine::BoxCollider>()) box->setEnabled(false);
    }
    calcCount();
    // Stays 0 for modes whose count text does not follow a message, such as WorldBoss with its
    // fixed text; those are worked out once, by the call above. The subscription is added on each
    // SetData call, and CreateItems makes that call once per entry.
    int refresh = 0;
    if (pvpType == T::Arena || pvpType == T::GuildMatch || pvpType == T::GuildGlobalMatch)
        refresh = core::MsgID::ACTIVE_DATA_REFRESH;
    else if (pvpType == T::Plunder) refresh = core::MsgID::PACK_UPDATE;
    else if (pvpType == T::Military) refresh = core::MsgID::MILITARY_RESET;
    if (refresh != 0) {
        engine::Ref<PvpItem> self(this);
        m_subs += core::MsgManager::Instance().subscribe(
            refresh, [self](int32_t, const core::BundlePtr&) { if (self) self->calcCount(); }, this,
            "PvpItem");
    }
}

void PvpItem::onBackground(std::shared_ptr<engine::Texture2D> texture) {
    engine::Transform* bg = cachedTransform()->find("Bg");
    auto* widget = bg ? bg->gameObject()->getComponent<gui::UITexture>() : nullptr;
    if (!widget) {
        // With no widget to show it, the picture is given back here, because onDestroy releases
        // just what m_texture holds.
        assets::TextureLoader::Unload(texture);
        return;
    }
    widget->setShaderName("Unlit/Transparent Colored Saturation");
    widget->setMainTexture(texture);
    widget->setDimensions(texture->width(), texture->height());
    // Moved last, since the lines above still read the texture. From here on the entry owes one
    // Unload, paid in onDestroy.
    m_texture = std::move(texture);
}

void PvpItem::onDestroy() {
    if (m_texture) assets::TextureLoader::Unload(m_texture);
    // Cleared after the release so that the same texture cannot be unloaded twice.
    m_texture = nullptr;
}

std::string PvpItem::getGuildMatchStat(int stat) {
    // Status 5 and anything outside 0..6 give an empty string, which blanks the Count label in
    // calcCount.
    switch (stat) {
        case 0: return text("GuildMatch_PvpItem_None");
        case 1: return text("GuildMatch_PvpItem_Bid");
        case 2: return text("GuildMatch_PvpItem_SetSquare");
        case 3: return text("GuildMatch_PvpItem_Fight");
        case 4:
        case 6: return text("GuildMatch_PvpItem_FightEnd");
        default: return {};
    }
}

std::string PvpItem::getGuildGlobalMatchStat(int stat, int matchType) {
    // Indexed directly by the status, so the order of the names is part of the logic: 2 is the
    // bid, 3 to 6 the line-up of the four stages, 7 to 10 their fights. Statuses 0 and 1 share a
    // text.
    static constexpr const char* kByStat[] = {
        "GuildGlobalMatch_PvpItem_None", "GuildGlobalMatch_PvpItem_None",
        "GuildGlobalMatch_PvpItem_Bid", "GuildGlobalMatch_PvpItem_ScoreSetSquare",
        "GuildGlobalMatch_PvpItem_QuarterFinalSetSquare",
        "GuildGlobalMatch_PvpItem_SemiFinalSetSquare", "GuildGlobalMatch_PvpItem_FinalSetSquare",
        "GuildGlobalMatch_PvpItem_ScoreFight", "GuildGlobalMatch_PvpItem_QuarterFinalFight",
        "GuildGlobalMatch_PvpItem_SemiFinalFight", "GuildGlobalMatch_PvpItem_FinalFight"};
    if (stat >= 0 && stat <= 10) return text(kByStat[stat]);
    // From 11 to 13 the status no longer tells the stages apart, so the match type picks the text:
    // status 12 with type 3 gives the semi-final's end. Below 11 the match type is ignored.
    if (stat >= 11 && stat <= 13) {
        switch (matchType) {
            case 1: return text("GuildGlobalMatch_PvpItem_FightEnd_Score");
            case 2: return text("GuildGlobalMatch_PvpItem_FightEnd_QuarterFinal");
            case 3: return text("GuildGlobalMatch_PvpItem_FightEnd_SemiFinal");
            case 4: return text("GuildGlobalMatch_PvpItem_FightEnd_Final");
            default: return {};
        }
    }
    return {};
}

void PvpItem::calcCount() {
    gui::UILabel* count = label("Count");
    if (!count) return;
    // The checks run from the strongest lock down: closed in the table, then the level
    // requirement, then the mode's own text. The first that applies writes the label and returns.
    if (!mIsOpen) {
        count->setText(text("Pvp_Lock"));
        count->setColor(core::ConstDefine::_COLOR_RED);
        return;
    }
    int openLevel = 0;
    // The call also fills openLevel, the level named in the lock text.
    if (!app::PlayerData::Instance().getPvpOpenStatus(mPvpType, openLevel)) {
        count->setText(text("Pvp_Lock_Level", {std::to_string(openLevel)}));
        count->setColor(core::ConstDefine::_COLOR_RED);
        return;
    }
    if (auto* tip = label("Tip")) tip->gameObject()->setActive(true);
    const int n = dotCount(mPvpType);
    const activities::ActiveData& actives = activities::ActiveData::Instance();
    switch (mPvpType) {
        case T::Arena:
        case T::Military:
            // Here "{0}" is the current number and "{1}" the configured maximum; plunder below
            // puts a name in "{0}" and the number in "{1}".
            count->setText(format2(mCountFormat, std::to_string(n), std::to_string(mMaxNum)));
            break;
        case T::Plunder: {
            auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
            auto token = items ? items->getItemConfigData(kPlunderToken) : nullptr;
            // If the item table or the token is missing, the name is left empty and the number is
            // still shown.
            count->setText(format2(mCountFormat, token ? token->ItemName : "", std::to_string(n)));
            break;
        }
        case T::ImperialExamination: count->setText(text("ImperialExamination_Tips")); break;
        case T::GuildMatch: {
            const auto* cell = actives.getActive(kGuildMatchActivity);
            // No activity data yet: the label keeps its text until ACTIVE_DATA_REFRESH runs this
            // again.
            if (!cell) break;
            // An open value of 0 means stopped, whatever the parameters say. Otherwise the status
            // is parameter 0, read after checking that there is one.
            if (cell->ActiveOpenData.open() == 0) count->setText(text("GuildMatch_PvpItem_Stop"));
            else if (cell->ActiveOpenData.param_size() > 0)
                count->setText(getGuildMatchStat(cell->ActiveOpenData.param(0)));
            break;
        }
        case T::WorldBoss: count->setText(text("World_Boss_OpenTime_Tips")); break;
        case T::Pve: count->setText(text("Pve_Open_Time")); break;
        case T::GuildGlobalMatch: {
            const auto* cell = actives.getActive(kGuildGlobalMatchActivity);
            if (!cell) break;
            const auto& open = cell->ActiveOpenData;
            // Status and match type are parameters 0 and 2: read only when both are there.
            if (open.open() == 0) count->setText(text("GuildMatch_PvpItem_Stop"));
            else if (open.param_size() >= 3)
                count->setText(getGuildGlobalMatchStat(open.param(0), open.param(2)));
            break;
        }
        // GlobalSingleArena ends up here, so past the two lock checks its Count label keeps the
        // text it already had.
        default: break;
    }
}

void PvpItem::OnClick() {
    switch (mPvpType) {
        case T::Arena: ArenaRequest::EnterArena(); break;
        case T::Plunder: PvpEntries::PlunderEnter(0); break;
        case T::Military: PvpEntries::EnterKungfu(); break;
        case T::ImperialExamination: PvpEntries::StartQuestion(); break;
        case T::GuildMatch:
            // Both guild modes pass this panel's own path along with the request.
            guildmatch::GuildMatchManager::Instance().GuildMatchGetInfo(kPvpPanelPath);
            break;
        case T::WorldBoss:
            challenges::challenge_request::EnterWorldBossReq(0);
            break;
        case T::Pve:
            campaign::pve_request::NowMyProgressReq();
            break;
        case T::GuildGlobalMatch:
            guildmatch::GuildGlobalMatchManager::Instance().GuildGlobalMatchGetInfo(kPvpPanelPath);
            break;
        case T::GlobalSingleArena: PvpEntries::EnterGsa(); break;
        default: break;
    }
    // Sent after any tap, including one on a type the switch does not handle, so a guide step
    // waiting for it moves on.
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
}

void PvpItem::OnDrag(engine::Vec2 delta) {
    // CreateItems puts entries under List/Grid, so the parent is the grid and the grandparent the
    // list. The entry's own listener receives the drag, and without this forwarding the list would
    // not hear of it.
    engine::Transform* parent = cachedTransform()->parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand) engine::deliver(*grand->gameObject(), engine::Message::drag(delta));
}

void PvpItem::OnPress(bool pressed) {
    // Goes to the same grandparent as OnDrag, so the list gets the press and release that frame a
    // drag.
    engine::Transform* parent = cachedTransform()->parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand) engine::deliver(*grand->gameObject(), engine::Message::press(pressed));
}

// ---- the hub ----

void PvpPanel::awake() {
    PanelBase::awake();
    ui::changeSceneAndWait(*this, assets::SceneManager::SCENE_MAIN);
}

void PvpPanel::bindWidgets() {
    // The template sits inside the grid that also receives the clones, which is why CreateItems
    // hides it at the end.
    m_template = engine::Ref(bindObject("List/Grid/Template"));
    m_parent = engine::Ref(bindObject("List/Grid"));
    m_btnClose = engine::Ref(bind<gui::UIButton>("ButtonClose"));
}

void PvpPanel::bindEvents() {
    onClick(m_btnClose.get(), [this] { onBackKey(); });
}

std::vector<std::shared_ptr<const db_configs::pvp_config>> PvpPanel::listedRows() {
    auto table = config::ProtoManager::Instance().getProto<PvpConfig>();
    // A missing table gives an empty list, and the hub then opens without entries.
    if (!table) return {};
    std::vector<std::shared_ptr<const db_configs::pvp_config>> rows = table->getAllPvpConfig();
    if (!app::GameStatus::liberalExamOpen()) {
        auto quiz = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
            return row->pvptype() == T::ImperialExamination;
        });
        // Drops the first quiz row while the exam is closed; the check guards against a table
        // without one.
        if (quiz != rows.end()) rows.erase(quiz);
    }
    std::vector<std::shared_ptr<const db_configs::pvp_config>> kept;
    for (const auto& row : rows) {
        // Rows with an activity id below 1 depend on no activity and are kept without a lookup.
        if (row->activeid() < 1) {
            kept.push_back(row);
            continue;
        }
        const auto* cell = activities::ActiveData::Instance().getActive(row->activeid());
        // An activity with open value 0 is still listed, and calcCount can then mark a guild mode
        // as stopped; a negative value or missing data hides the row. The table's order is
        // preserved.
        if (cell && cell->ActiveOpenData.open() >= 0) kept.push_back(row);
    }
    return kept;
}

void PvpPanel::initialize(const core::BundlePtr&) {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(8008);
    CreateItems();
}

void PvpPanel::CreateItems() {
    // Builds at most once. The flag is set after the widget checks, so a call that found no
    // template or grid leaves a later one free to build.
    if (m_built || !m_template || !m_parent) return;
    m_built = true;
    // The template's collider height is the row spacing; without a collider mItemSize keeps its
    // earlier value.
    if (auto* box = m_template->getComponent<engine::BoxCollider>()) mItemSize = box->size().y;
    const auto rows = listedRows();
    int k = 0;
    for (const auto& row : rows) {
        // Counting starts at 1, so the first row sits one full height below the grid's origin:
        // with a height of 100 the rows are at -100, -200, -300.
        ++k;
        engine::GameObject* clone = engine::instantiate(*m_template, m_parent.get());
        clone->setName("Item" + std::to_string(row->pvptype()));
        clone->setActive(true);
        clone->transform().setLocalScale({1, 1, 1});
        clone->transform().setLocalPosition({0, -static_cast<float>(k) * mItemSize, 0});
        // A clone without the component still takes its place in the list but gets no data and is
        // not in m_items.
        if (auto* item = clone->getComponent<PvpItem>()) {
            item->SetData(row->pvptype(), row);
            m_items.emplace_back(item);
        }
    }
    m_template->setActive(false);
}

std::vector<PvpItem*> PvpPanel::items() const {
    std::vector<PvpItem*> list;
    // References whose entry has been destroyed are skipped, so the result can be shorter than
    // m_items.
    for (const auto& item : m_items)
        if (item) list.push_back(item.get());
    return list;
}

bool PvpPanel::onBackKey() {
    // The close button calls this method too, so both ways out lead to the main menu.
    ui::PanelManager::Instance().ChangePanel(kMainMenuPanel);
    return true;
}

}  // namespace features::pvp
