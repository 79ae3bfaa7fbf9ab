/*
 * Runs the two story players, a comic shown cell by cell and a talk shown node by node. Both read
 * their data from the opening bundle in initialize, keep the broadcast and mini chat lanes shut
 * through LaneHold, and move an index forward on taps. The talk also moves by time: update counts
 * down the title card and the stay, and pass and fillNode show the next node. Both finish once,
 * guarded by m_ended: lanes are released, the popup is closed and StoryManager is told the id.
 * PreDestroy releases the lanes again for popups destroyed another way.
 */
#include "features/guide/story_screens.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/loader_of.h"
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
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "app/hero_data/hero_res_config.h"
#include "core/game_common.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/ui_texture_specify.h"
#include "ui/framework/panel_manager.h"

namespace features::guide {

namespace {

using config::loader;

// Accepts an optional minus and then digits alone: "12" and "-3" pass, while "", "-", "+5" and
// "1.5" do not. The length is not limited, as the text is never converted to a number.
bool isInteger(const std::string& text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    return std::all_of(text.begin() + i, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---- lanes ----

void LaneHold::hold(const std::string& key) {
    // A second hold is ignored, even under another key, so one release undoes exactly one hold.
    // The key must not be empty, because an empty m_key means that nothing is held.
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
    // Cleared before the calls below, and explicitly, because a moved-from string has no promised
    // content. Later releases then return at once, so End, close and PreDestroy can all call this.
    m_key.clear();
    // During shutdown the panel manager may already be gone; the hold is then simply forgotten.
    if (!ui::PanelManager::isInstance()) return;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    panels.setBroadcastEnable(key);
    panels.setLoudSpeakerBroadcastEnable(key);
    guideServices().holdMiniChat(key.c_str(), false);
}

// ---- the comic ----

void StoryComicPopup::bindWidgets() {
    m_tap = bindObject("Tap");
    m_hint = bindObject("Hint");
    m_shareAnchor = bindObject("ShareAnchor");
    m_holder = bindObject("Holder");
    m_cellTemplate = bindObject("CellTemplate");
    m_nodeTemplate = bindObject("NodeTemplate");
    // The templates stay hidden; showCell hands them to each new page.
    if (m_cellTemplate) m_cellTemplate->setActive(false);
    if (m_nodeTemplate) m_nodeTemplate->setActive(false);
}

void StoryComicPopup::bindEvents() {
    onClick(m_tap.get(), [this] { OnClickNext(); });
    // The first battle was skipped: the comic's continuation is dropped and nothing recorded.
    subscribe(core::MsgID::CUT_FIRST_BATTLE, [this](int32_t, const core::BundlePtr&) {
        if (m_ended) return;
        // Set before close so that a later End returns early and does not report the comic as
        // completed.
        m_ended = true;
        if (StoryManager::isInstance()) StoryManager::Instance().ClearFirstBattleStory();
        close();
    });
}

void StoryComicPopup::initialize(const core::BundlePtr& bundle) {
    m_lanes.hold("StoryComic");
    // Must be known before the next two calls: makeShareButton checks it against the unshared
    // comics and load looks up the record. Without a bundle it is 0.
    m_triggerId = bundle ? bundle->getValue<int>("triggerId") : 0;
    makeShareButton();
    load();
    // Nothing to play: the comic ends once it has started, after whoever opened it saw it open.
    m_endWhenStarted = m_cells.empty();
    refresh();
}

// Flattens the comic into one list of cells, so that a tap only has to move an index. Missing
// pages and cells are logged and left out, and the rest still plays.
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
    // Counts pages that contributed a cell, not table entries, so a skipped or empty page leaves
    // no gap in the numbers.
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
            // The slot is the cell's place in its layout and is kept when an earlier cell is
            // missing: with slot 1 not found, slots 0 and 2 are stored, not 0 and 1.
            m_cells.push_back({page, false, cell, slot, tpl});
        }
        // The mark goes on the last cell really found, so the page still counts as finished when
        // the table's final cell is missing.
        if (m_cells.size() > first) {
            m_cells.back().lastOfPage = true;
            ++page;
        }
    }
}

void StoryComicPopup::makeShareButton() {
    // The comics 300201 to 300204 are never shared.
    if (m_shareButton || (m_triggerId >= 300201 && m_triggerId <= 300204) || !m_shareAnchor) return;
    // The hint is no part of the shared picture; the button stays hidden until a page is done.
    std::vector<engine::GameObject*> hide;
    if (m_hint) hide.push_back(m_hint.get());
    engine::GameObject* button = guideServices().createShareButton(*gameObject(), *m_shareAnchor, std::move(hide));
    if (!button) return;
    m_shareButton = button;
    button->setActive(false);
}

// m_index counts the cells shown, so the latest one is at m_index - 1. If a page ends at position
// 2, this is true at m_index 3 and false again at 4. At 0 nothing has been shown yet.
bool StoryComicPopup::pageFinished() const {
    return m_index > 0 && m_index <= static_cast<int>(m_cells.size()) &&
           m_cells[m_index - 1].lastOfPage;
}

void StoryComicPopup::OnClickNext() {
    if (m_ended) return;
    // The last cell stays on screen until one more tap: with 5 cells, taps 1 to 5 show them and
    // the sixth ends the comic.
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
            // Destroyed at once, so the old layout is gone before the new one is added to the same
            // holder.
            engine::destroyNow(m_page.get());
        }
        m_page = addComicLayout(*m_holder, cell.page ? cell.page->tpltype() : 0);
        m_pageShown = cell.pageIndex;
        // m_page stays null here, so the next cell tries to build a layout again.
        if (!m_page) return;
        m_page->Init(m_cellTemplate.get(), m_nodeTemplate.get(), cell.page);
    }
    m_page->ShowCell(cell.slot, cell.record);
}

void StoryComicPopup::refresh() {
    // Runs after each tap, so the button appears with a page's last cell and goes away with the
    // next page's first.
    if (m_shareButton) m_shareButton->setActive(pageFinished());
}

void StoryComicPopup::update() {
    if (m_endWhenStarted && !m_ended) {
        m_endWhenStarted = false;
        End();
    }
}

void StoryComicPopup::End() {
    if (m_ended) return;
    // Set first, so that a second call during or after the steps below does nothing.
    m_ended = true;
    m_lanes.release();
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayTalkSound("stop");
    close();
    // The trigger is always released, so the back key and later stories never stay locked;
    // comic 1 (the first battle's) is only not recorded.
    if (StoryManager::isInstance()) StoryManager::Instance().CompleteComicId(m_triggerId, m_triggerId != 1);
}

// Leaves without telling StoryManager that the comic is complete; End does that itself after
// calling this.
void StoryComicPopup::close() {
    m_lanes.release();
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void StoryComicPopup::PreDestroy() {
    // Covers a popup destroyed without End or close; otherwise the broadcasts and the mini chat
    // would stay shut.
    m_lanes.release();
    PanelBase::PreDestroy();
}

// ---- the talk ----

namespace {
// The title card's timeline in seconds: background fades in from 0 to 1, title opens from 1 to 2,
// a pause until 3, subtitle fades in from 3 to 4, then the whole card fades out from 4 to 5.
// Delays are sums of the earlier steps, so changing one shifts all that follow.
constexpr double kTitleBgEnter = 1.0;
constexpr double kTitleTextExtern = 1.0;
constexpr double kSubTitleDelay = 1.0;
constexpr double kSubTitleShow = 1.0;
constexpr double kTitleDie = 1.0;
constexpr float kCenterMaskAlpha = 0.2f;
constexpr double kIntroTextDuration = 2.0;
constexpr double kMaskDuration = 0.3;
}  // namespace

int NpcTalkPopup::maskHeightFor(double fixedScreenHeight) {
    if (fixedScreenHeight <= 0) return 150;
    // Half of what is left beyond the talk's height, in whole units: 960 gives 150 and 1136 gives
    // 238. An unknown height of 0 falls back to 150.
    return (static_cast<int>(fixedScreenHeight) - 660) >> 1;
}

void NpcTalkPopup::bindWidgets() {
    m_tap = bindObject("Tap");
    m_skip = bindObject("BtnSkip");
    m_dialog = bindObject("Dialog");
    m_speakerLabel = bind<gui::UILabel>("Dialog/Name");
    m_wordsLabel = bind<gui::UILabel>("Dialog/Words");
    m_namePlate = bindObject("Dialog/NamePlate");
    m_left.bind(bindObject("Dialog/Left"));
    m_right.bind(bindObject("Dialog/Right"));
    // The places set in the layout are kept as the characters' targets, because SetData later
    // writes positions to these same objects.
    if (m_left.go()) m_leftTo = m_left.go()->transform().localPosition();
    if (m_right.go()) m_rightTo = m_right.go()->transform().localPosition();
    m_titleGroup = bindObject("Title");
    m_titleBg = bind<gui::UITexture>("Title/Background");
    m_titleLabel = bind<gui::UILabel>("Title/Clip/Title");
    m_subTitleLabel = bind<gui::UILabel>("Title/Clip/SubTitle");
    m_titleClip = bind<gui::UIPanel>("Title/Clip");
    m_narrationGroup = bindObject("Narration");
    m_centre = bind<gui::UITexture>("Narration/Centre");
    m_introLabel = bind<gui::UILabel>("Narration/Intro");
    m_maskTop = bindObject("TopEdge/MaskTop");
    m_maskCenter = bindObject("MaskCenter");
    m_maskBottom = bindObject("BottomEdge/MaskBottom");
}

void NpcTalkPopup::start() {
    PanelBase::start();
    if (m_introLabel) m_introLabel->setText("");
    // The letterbox masks fill what the screen has above and below the talk's 660 units.
    if (auto* config = gameObject()->getComponentInParent<ui::UIConfig>())
        mMaskHeight = maskHeightFor(config->FixedScreenHeight());
    for (engine::GameObject* mask : {m_maskTop.get(), m_maskBottom.get()}) {
        if (auto* sprite = mask ? mask->getComponent<gui::UISprite>() : nullptr)
            sprite->setDimensions(sprite->width(), mMaskHeight);
    }
}

engine::GameObject* NpcTalkPopup::group(int type) const {
    switch (type) {
    case 0: return m_titleGroup.get();
    case 1: return m_narrationGroup.get();
    case 2: return m_dialog.get();
    // A type outside 0 to 2 has no group, so showGroups then hides all three.
    default: return nullptr;
    }
}

void NpcTalkPopup::showGroups(int type) {
    for (int t = 0; t < 3; ++t)
        if (engine::GameObject* g = group(t)) g->setActive(t == type);
}

void NpcTalkPopup::bindEvents() {
    onClick(m_tap.get(), [this] { OnClickNext(); });
    // Skip ends the whole talk at once, whatever stay time or title card is still running.
    onClick(m_skip.get(), [this] { CompleteStory(); });
}

void NpcTalkPopup::initialize(const core::BundlePtr& bundle) {
    m_lanes.hold("NpcTalk");
    // ReviewItem::OnClickReview stores the story under this key; the stored type must match
    // exactly.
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
            // Only nodes that were found are kept, so mNodeIndex counts these and not the ids in
            // the story.
            m_nodes.push_back(node);
        }
    }
    mNodeIndex = 0;
    // With no story or no usable node the list is empty, and this call completes the talk straight
    // away.
    fillNode();
}

int NpcTalkPopup::nodeType() const {
    // Returns -1 once the index has run past the end, which lets update ask safely after the last
    // node.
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
    // The table holds milliseconds: 1500 becomes 1.5 seconds, which update counts down.
    m_stayTime = node.staytime() * 0.001;
    // A value of zero or below means no title card is running; the title case sets the real time.
    m_titleLeft = -1;
    m_speaker.clear();
    m_words.clear();
    const std::string& roleName = app::PlayerData::Instance().roleName;
    showGroups(node.type());
    switch (node.type()) {
    case 0:  // title card: passing waits for its timeline
        // Taps are refused until update has run m_titleLeft down and sets this to true.
        m_canNext = false;
        m_titleLeft = kTitleCardSeconds;
        m_speaker = node.stringparam1();
        m_words = node.stringparam2();
        showTitleCard(node);
        break;
    case 1:  // narration
        m_canNext = true;
        m_words = core::text::expandNewLines(node.stringparam1());
        showCentre(node);
        setUpCentre(node);
        break;
    case 2:  // dialogue
        m_canNext = true;
        // A number in place of a name stands for the player, whose role name is shown instead.
        m_speaker = isInteger(node.stringparam1()) ? roleName : node.stringparam1();
        // The role name is put in before line breaks are expanded, and it replaces every "{0}" in
        // the text.
        m_words = core::text::expandNewLines(core::text::replaceAll(node.stringparam2(), "{0}", roleName));
        fillDialogue(node);
        break;
    default: m_canNext = false; break;
    }
    refresh();
    // An empty narration passes by itself once its stay is over.
    if (node.type() == 1 && node.stringparam1().empty() && m_stayTime <= 0) pass();
}

void NpcTalkPopup::showTitleCard(const db_configs::DBTalkNode& node) {
    m_titlePicture = node.talkbgres();
    if (m_titleBg) {
        // The callback holds its own reference and tests it, because the picture may arrive after
        // the popup has gone. The fade starts on arrival, so a slow load begins later than the
        // rest of the timeline.
        engine::Ref<gui::UITexture> bg = m_titleBg;
        ui::loadPictureInto(m_titleBg.get(), m_titlePicture, [bg](bool loaded) {
            if (!bg || !loaded) return;
            bg->setAlpha(0);
            if (auto* fade = gui::TweenAlpha::Begin(*bg->gameObject(), kTitleBgEnter, 1.0f)) fade->setFrom(0.0f);
        });
    }
    if (m_titleLabel) m_titleLabel->setText(node.stringparam1());
    if (m_titleClip) {
        m_titleClip->setClipping(gui::Clipping::SoftClip);
        m_titleClip->setAlpha(0);
    }
    // Puts the clip back to its narrow slit, which matters when an earlier title card left it
    // fully open.
    openTitleClip(0);
    if (m_subTitleLabel) {
        m_subTitleLabel->setText(node.stringparam2());
        m_subTitleLabel->setAlpha(0);
        // The subtitle after the background and the title's opening, then the card fades.
        if (auto* sub = gui::TweenAlpha::Begin(*m_subTitleLabel->gameObject(), kSubTitleShow, 1.0f,
                                               kTitleBgEnter + kTitleTextExtern + kSubTitleDelay))
            sub->setFrom(0.0f);
    }
    if (m_titleGroup) {
        // An earlier card's final fade left the group at alpha 0, so without this a second title
        // card would stay invisible.
        if (auto* rect = m_titleGroup->getComponent<gui::UIWidget>()) rect->setAlpha(1);
        if (auto* die = gui::TweenAlpha::Begin(*m_titleGroup, kTitleDie, 0.0f,
                                               kTitleBgEnter + kTitleTextExtern + kSubTitleDelay + kSubTitleShow))
            die->setFrom(1.0f);
    }
}

void NpcTalkPopup::openTitleClip(double elapsed) {
    if (!m_titleClip) return;
    // After the background's entrance the title opens from a 2-unit slit to 400 x 400.
    const double t = std::clamp((elapsed - kTitleBgEnter) / kTitleTextExtern, 0.0, 1.0);
    if (elapsed >= kTitleBgEnter) m_titleClip->setAlpha(1);
    m_titleClip->setBaseClipRegion({0, 0, static_cast<float>(2 + (400 - 2) * t), 400});
}

float NpcTalkPopup::titleClipWidth() const { return m_titleClip ? m_titleClip->baseClipRegion().z : 0; }

void NpcTalkPopup::showCentre(const db_configs::DBTalkNode& node) {
    if (node.talkbgres().empty()) {
        engine::Log::error("Background res is null : " + std::to_string(node.talknodeid()));
        return;
    }
    // Narrations in a row often share a picture; the one already shown is not loaded again.
    if (node.talkbgres() == mTexPath) return;
    mTexPath = node.talkbgres();
    ui::loadPictureInto(m_centre.get(), mTexPath, nullptr);
}

void NpcTalkPopup::setUpCentre(const db_configs::DBTalkNode& node) {
    if (m_introLabel) m_introLabel->setAlpha(0);
    // The centre mask and the letterbox are set up on the first narration of the popup; later ones
    // go straight to their text.
    if (!m_centerInited) {
        m_centerInited = true;
        if (m_maskCenter)
            gui::TweenAlpha::Begin(*m_maskCenter, kMaskDuration, node.stringparam1().empty() ? 0.0f : kCenterMaskAlpha);
        if (!m_topBtmInited) {
            m_topBtmInited = true;
            // The letterbox slides in from above and below.
            const float h = static_cast<float>(mMaskHeight);
            if (m_maskTop) {
                // Moved out of view at once and then tweened back: with a mask height of 150 the
                // top one slides from y 150 to 0 and the bottom one from -150 to 0.
                m_maskTop->transform().setLocalPosition({0, h, 0});
                if (auto* in = gui::TweenPosition::Begin(*m_maskTop, kMaskDuration, {0, 0, 0})) in->setFrom({0, h, 0});
            }
            if (m_maskBottom) {
                m_maskBottom->transform().setLocalPosition({0, -h, 0});
                if (auto* in = gui::TweenPosition::Begin(*m_maskBottom, kMaskDuration, {0, 0, 0})) in->setFrom({0, -h, 0});
            }
        }
    }
    narrationStep(node);
}

void NpcTalkPopup::narrationStep(const db_configs::DBTalkNode& node) {
    if (node.stringparam1().empty()) return;  // passes by itself once its stay is over
    // Cuts off the previous node's voice before this node's starts, as a tap can come before it
    // has finished.
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayTalkSound("stop");
    core::GameCommon::PlayDub(node.talknodeid());
    if (m_introLabel) {
        // m_words already has its line breaks expanded by fillNode, so that must run first. The
        // label was made transparent in setUpCentre and fades in from there.
        m_introLabel->setText(m_words);
        if (auto* fade = gui::TweenAlpha::Begin(*m_introLabel->gameObject(), kIntroTextDuration, 1.0f)) fade->setFrom(0.0f);
    }
}

void NpcTalkPopup::fillDialogue(const db_configs::DBTalkNode& node) {
    if (m_maskCenter) gui::TweenAlpha::Begin(*m_maskCenter, kMaskDuration, 0.0f);
    // Sets up one side of the dialogue. A resId of 0 or less means nobody stands there, and the
    // body is hidden. The speaking side also draws the name plate to its own x; if neither speaks,
    // the plate keeps its place.
    const auto side = [this](TalkBody& body, int resId, int style, engine::Vec3 to, bool speaks) {
        if (body.go()) body.go()->setActive(resId > 0);
        if (resId <= 0) return;
        body.SetData(resId, style, to);
        body.IsSpeaker(speaks);
        if (speaks && m_namePlate) m_namePlate->transform().setLocalPosition({to.x, 0, 0});
    };
    side(m_left, node.resid1(), node.style1(), m_leftTo, node.speaker() == 1);
    side(m_right, node.resid2(), node.style2(), m_rightTo, node.speaker() == 2);
    if (m_namePlate) {
        m_namePlate->setActive(!node.stringparam1().empty());
        // The plate's background follows its name.
        if (auto* plate = m_namePlate->getComponent<gui::UIWidget>(); plate && m_speakerLabel)
            plate->setDimensions(m_speakerLabel->width() + 52, plate->height());
    }
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayTalkSound("stop");
    core::GameCommon::PlayDub(node.talknodeid());
}

// ---- a character of the talk ----

void TalkBody::bind(engine::GameObject* body) { m_go = body; }

void TalkBody::SetData(int resId, int style, engine::Vec3 pos) {
    // Replaced before the comparison below, so mResId holds the player's real picture id.
    if (resId == kOwnPicture) resId = app::PlayerData::Instance().getPlayerResId();
    // The same character in the next node keeps its picture and place, with no reload and no new
    // fade.
    if (resId == mResId) return;
    mResId = resId;
    if (!m_go) return;
    // A scale of -1 in x turns the picture to face the other way.
    m_go->transform().setLocalScale(mirrored(resId, style) ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1});
    m_go->transform().setLocalPosition(pos);
    auto* widget = m_go->getComponent<gui::UITexture>();
    // Removes the previous character at once, so it is not seen in the new one's place while the
    // picture loads.
    if (widget) widget->setMainTexture(nullptr);
    auto pictures = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    auto record = pictures ? pictures->getHeroResConfigData(resId) : nullptr;
    if (!record) {
        engine::Log::error("Can not find hero res id : " + std::to_string(resId));
        m_picture.clear();
        return;
    }
    m_picture = record->battleImage;
    engine::Ref<gui::UITexture> target(widget);
    ui::loadPictureInto(widget, m_picture, [target](bool loaded) {
        if (!target || !loaded) return;
        target->setAlpha(0);
        if (auto* fade = gui::TweenAlpha::Begin(*target->gameObject(), 0.2, 1.0f)) fade->setFrom(0.0f);
    });
}

void TalkBody::IsSpeaker(bool speaks) {
    auto* widget = m_go ? m_go->getComponent<gui::UIWidget>() : nullptr;
    // The higher depth draws the speaker in front of the other character.
    if (widget) widget->setDepth(speaks ? 1 : -11);
}

void TalkBody::ClearTexture() {
    if (auto* widget = m_go ? m_go->getComponent<gui::UITexture>() : nullptr) widget->setMainTexture(nullptr);
    // Forgetting the id makes the next SetData load again; otherwise the same character would be
    // taken as already shown and stay blank.
    mResId = -1;
    m_picture.clear();
}

void NpcTalkPopup::refresh() {
    if (m_speakerLabel) m_speakerLabel->setText(m_speaker);
    if (m_wordsLabel) m_wordsLabel->setText(m_words);
}

void NpcTalkPopup::update() {
    const double dt = world().time().deltaTime();
    // Counted down before the title check, so a stay and a title that end in the same frame pass
    // in that frame.
    if (m_stayTime > 0) m_stayTime -= dt;
    if (m_titleLeft > 0) {
        m_titleLeft -= dt;
        openTitleClip(kTitleCardSeconds - m_titleLeft);
        if (m_titleLeft <= 0) {
            m_canNext = true;
            // With stay time left the card does not pass by itself; a tap is accepted once the
            // stay is over.
            if (m_stayTime <= 0) pass();
        }
    }
    // Handles an empty narration whose stay was above zero when fillNode ran: with 1.5 seconds it
    // passes here once they are used up.
    if (!m_ended && m_canNext && m_stayTime <= 0 && nodeType() == 1 &&
        m_nodes[mNodeIndex]->stringparam1().empty())
        pass();
}

void NpcTalkPopup::OnClickNext() {
    if (!m_canNext || m_stayTime > 0) return;
    pass();
}

void NpcTalkPopup::pass() {
    // After the talk has ended this moves the index and no more, since fillNode returns on
    // m_ended.
    ++mNodeIndex;
    fillNode();
}

void NpcTalkPopup::CompleteStory() {
    if (m_ended) return;
    m_ended = true;
    m_lanes.release();
    ui::PanelManager::Instance().ClosePopup(gameObject());
    // Without a story the id reported is 0. Skipping, running out of nodes and an empty talk all
    // come through here, so the manager is told in each case.
    if (StoryManager::isInstance()) StoryManager::Instance().CompleteStoryId(m_story ? m_story->talkId : 0);
}

void NpcTalkPopup::PreDestroy() {
    // A popup closed in the middle of a line would otherwise leave its voice playing.
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayTalkSound("stop");
    m_lanes.release();
    PanelBase::PreDestroy();
}

// One call registers both popups here as well as the comic pages and the review screen.
void registerStoryComponents() {
    engine::ComponentTypes::add<StoryComicPopup>("StoryComicPopup");
    engine::ComponentTypes::add<NpcTalkPopup>("NpcTalkPopup");
    registerComicComponents();
    registerStoryReviewComponents();
}

}  // namespace features::guide
