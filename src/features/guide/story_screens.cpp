#include "features/guide/story_screens.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/text.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "assets/audio_manager.h"
#include "features/guide/comic_cell_config.h"
#include "features/guide/comic_pages.h"
#include "features/guide/comic_node_config.h"
#include "features/guide/comic_tpl_config.h"
#include "features/guide/comic_trigger_config.h"
#include "features/guide/guide_services.h"
#include "features/guide/story_manager.h"
#include "features/guide/story_review.h"
#include "features/guide/talk_node_config.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"

namespace guide {

namespace {

template <typename Loader>
std::shared_ptr<Loader> loader() {
    return config::ProtoManager::Instance().getProto<Loader>();
}

bool isInteger(const std::string& text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    return std::all_of(text.begin() + i, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---- lanes ----

void LaneHold::hold(const std::string& key) {
    if (!m_key.empty()) return;
    m_key = key;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    panels.setBroadcastDisable(key);
    panels.setLoudSpeakerBroadcastDisable(key);
    guideServices().holdMiniChat(key.c_str(), true);
}

void LaneHold::release() {
    if (m_key.empty()) return;
    const std::string key = std::move(m_key);
    m_key.clear();
    if (!ui::PanelManager::isInstance()) return;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    panels.setBroadcastEnable(key);
    panels.setLoudSpeakerBroadcastEnable(key);
    guideServices().holdMiniChat(key.c_str(), false);
}

// ---- the comic ----

void StoryComicPopup::bindWidgets() {
    m_tap = bindObject("Tap");
    m_share = bindObject("BtnShare");
    m_text = bind<gui::UILabel>("Cell/Text");
    m_holder = bindObject("Holder");
    m_cellTemplate = bindObject("CellTemplate");
    m_nodeTemplate = bindObject("NodeTemplate");
    if (m_cellTemplate) m_cellTemplate->setActive(false);
    if (m_nodeTemplate) m_nodeTemplate->setActive(false);
}

void StoryComicPopup::bindEvents() {
    onClick(m_tap.get(), [this] { OnClickNext(); });
    onClick(m_share.get(), [] { guideServices().shareScreenshot(); });
    // The first battle was skipped: the comic's continuation is dropped and nothing recorded.
    subscribe(core::MsgID::CUT_FIRST_BATTLE, [this](int32_t, const core::BundlePtr&) {
        if (m_ended) return;
        m_ended = true;
        if (StoryManager::isInstance()) StoryManager::Instance().ClearFirstBattleStory();
        close();
    });
}

void StoryComicPopup::initialize(const core::BundlePtr& bundle) {
    m_lanes.hold("StoryComic");
    m_triggerId = bundle ? bundle->getValue<int>("triggerId") : 0;
    load();
    // Nothing to play: the comic ends once it has started, after whoever opened it saw it open.
    m_endWhenStarted = m_cells.empty();
    refresh();
}

void StoryComicPopup::load() {
    m_cells.clear();
    auto triggers = loader<ComicTriggerConfig>();
    auto record = triggers ? triggers->GetComicTrigger(m_triggerId) : nullptr;
    if (!record) {
        engine::Log::error("Can not find the DBComicTrigger by id : " + std::to_string(m_triggerId));
        return;
    }
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayMusic(record->music());
    auto tpls = loader<ComicTplConfig>();
    auto cells = loader<ComicCellConfig>();
    int page = 0;
    for (int tplId : record->tplid()) {
        auto tpl = tpls ? tpls->getRecord(tplId) : nullptr;
        if (!tpl) {
            engine::Log::error("comic page not found, skipped : " + std::to_string(tplId));
            continue;
        }
        if (tpl->tpltype() < 1 || tpl->tpltype() > 3) {
            engine::Log::error("comic page of unknown layout, skipped : " + std::to_string(tplId) +
                               " layout " + std::to_string(tpl->tpltype()));
            continue;
        }
        const size_t first = m_cells.size();
        for (int slot = 0; slot < tpl->cellid_size(); ++slot) {
            const int cellId = tpl->cellid(slot);
            auto cell = cells ? cells->getRecord(cellId) : nullptr;
            if (!cell) {
                engine::Log::error("comic cell not found, skipped : " + std::to_string(cellId));
                continue;
            }
            m_cells.push_back({page, false, cell, slot, tpl});
        }
        if (m_cells.size() > first) {
            m_cells.back().lastOfPage = true;
            ++page;
        }
    }
}

bool StoryComicPopup::shareVisible() const {
    if (m_triggerId >= 300201 && m_triggerId <= 300204) return false;
    return m_index > 0 && m_index <= static_cast<int>(m_cells.size()) &&
           m_cells[m_index - 1].lastOfPage;
}

void StoryComicPopup::OnClickNext() {
    if (m_ended) return;
    if (m_index >= static_cast<int>(m_cells.size())) {
        End();
        return;
    }
    ++m_index;
    showCell(m_cells[m_index - 1]);
    refresh();
}

void StoryComicPopup::showCell(const Cell& cell) {
    if (!m_holder) return;
    // A new page replaces the previous one's cells; the next cell's entrance starts at once,
    // whether or not the previous one has ended.
    if (!m_page || m_pageShown != cell.pageIndex) {
        if (m_page) {
            m_page->Clear();
            engine::destroyNow(m_page.get());
        }
        m_page = addComicLayout(*m_holder, cell.page ? cell.page->tpltype() : 0);
        m_pageShown = cell.pageIndex;
        if (!m_page) return;
        m_page->Init(m_cellTemplate.get(), m_nodeTemplate.get(), cell.page);
    }
    m_page->ShowCell(cell.slot, cell.record);
}

void StoryComicPopup::refresh() {
    m_cellText.clear();
    if (m_index > 0 && m_index <= static_cast<int>(m_cells.size())) {
        const auto& cell = *m_cells[m_index - 1].record;
        m_cellText = cell.content();
        auto nodes = loader<ComicNodeConfig>();
        for (int nodeId : {cell.herotalk1(), cell.herotalk2()}) {
            auto node = nodeId > 0 && nodes ? nodes->getRecord(nodeId) : nullptr;
            if (node) m_cellText += "\n" + node->heroname() + ": " + node->words();
        }
    }
    if (m_text) m_text->setText(m_cellText);
    if (m_share) m_share->setActive(shareVisible());
}

void StoryComicPopup::update() {
    if (m_endWhenStarted && !m_ended) {
        m_endWhenStarted = false;
        End();
    }
}

void StoryComicPopup::End() {
    if (m_ended) return;
    m_ended = true;
    m_lanes.release();
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayTalkSound("stop");
    close();
    // The trigger is always released, so the back key and later stories never stay locked;
    // comic 1 (the first battle's) is only not recorded.
    if (StoryManager::isInstance()) StoryManager::Instance().CompleteComicId(m_triggerId, m_triggerId != 1);
}

void StoryComicPopup::close() {
    m_lanes.release();
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void StoryComicPopup::PreDestroy() {
    m_lanes.release();
    PanelBase::PreDestroy();
}

// ---- the talk ----

int NpcTalkPopup::maskHeightFor(double fixedScreenHeight) {
    if (fixedScreenHeight <= 0) return 150;
    return (static_cast<int>(fixedScreenHeight) - 660) >> 1;
}

void NpcTalkPopup::bindWidgets() {
    m_tap = bindObject("Tap");
    m_skip = bindObject("BtnSkip");
    m_speakerLabel = bind<gui::UILabel>("Dialog/Name");
    m_wordsLabel = bind<gui::UILabel>("Dialog/Words");
}

void NpcTalkPopup::bindEvents() {
    onClick(m_tap.get(), [this] { OnClickNext(); });
    onClick(m_skip.get(), [this] { CompleteStory(); });
}

void NpcTalkPopup::initialize(const core::BundlePtr& bundle) {
    m_lanes.hold("NpcTalk");
    m_story = bundle ? bundle->getValue<std::shared_ptr<const StoryConfig::StoryData>>("story") : nullptr;
    m_nodes.clear();
    auto nodes = loader<TalkNodeConfig>();
    if (m_story) {
        for (int id : m_story->nodes) {
            auto node = nodes ? nodes->getRecord(id) : nullptr;
            if (!node) {
                engine::Log::error("@Ce hua, can not find the talk_node_config : " + std::to_string(id));
                continue;
            }
            m_nodes.push_back(node);
        }
    }
    mNodeIndex = 0;
    fillNode();
}

int NpcTalkPopup::nodeType() const {
    if (mNodeIndex < 0 || mNodeIndex >= static_cast<int>(m_nodes.size())) return -1;
    return m_nodes[mNodeIndex]->type();
}

void NpcTalkPopup::fillNode() {
    if (m_ended) return;
    if (mNodeIndex >= static_cast<int>(m_nodes.size())) {
        CompleteStory();
        return;
    }
    const db_configs::DBTalkNode& node = *m_nodes[mNodeIndex];
    m_stayTime = node.staytime() * 0.001;
    m_titleLeft = -1;
    m_speaker.clear();
    m_words.clear();
    const std::string& roleName = app::PlayerData::Instance().roleName;
    switch (node.type()) {
    case 0:  // title card: passing waits for its timeline
        m_canNext = false;
        m_titleLeft = kTitleCardSeconds;
        m_speaker = node.stringparam1();
        m_words = node.stringparam2();
        break;
    case 1:  // narration
        m_canNext = true;
        m_words = core::text::expandNewLines(node.stringparam1());
        break;
    case 2:  // dialogue
        m_canNext = true;
        m_speaker = isInteger(node.stringparam1()) ? roleName : node.stringparam1();
        m_words = core::text::replaceAll(node.stringparam2(), "{0}", roleName);
        break;
    default: m_canNext = false; break;
    }
    refresh();
    // An empty narration passes by itself once its stay is over.
    if (node.type() == 1 && node.stringparam1().empty() && m_stayTime <= 0) pass();
}

void NpcTalkPopup::refresh() {
    if (m_speakerLabel) m_speakerLabel->setText(m_speaker);
    if (m_wordsLabel) m_wordsLabel->setText(m_words);
}

void NpcTalkPopup::update() {
    const double dt = world().time().deltaTime();
    if (m_stayTime > 0) m_stayTime -= dt;
    if (m_titleLeft > 0) {
        m_titleLeft -= dt;
        if (m_titleLeft <= 0) {
            m_canNext = true;
            if (m_stayTime <= 0) pass();
        }
    }
    if (!m_ended && m_canNext && m_stayTime <= 0 && nodeType() == 1 &&
        m_nodes[mNodeIndex]->stringparam1().empty())
        pass();
}

void NpcTalkPopup::OnClickNext() {
    if (!m_canNext || m_stayTime > 0) return;
    pass();
}

void NpcTalkPopup::pass() {
    ++mNodeIndex;
    fillNode();
}

void NpcTalkPopup::CompleteStory() {
    if (m_ended) return;
    m_ended = true;
    m_lanes.release();
    ui::PanelManager::Instance().ClosePopup(gameObject());
    if (StoryManager::isInstance()) StoryManager::Instance().CompleteStoryId(m_story ? m_story->talkId : 0);
}

void NpcTalkPopup::PreDestroy() {
    m_lanes.release();
    PanelBase::PreDestroy();
}

void registerStoryComponents() {
    engine::ComponentTypes::add<StoryComicPopup>("StoryComicPopup");
    engine::ComponentTypes::add<NpcTalkPopup>("NpcTalkPopup");
    registerComicComponents();
    registerStoryReviewComponents();
}

}  // namespace guide
