/*
 * Plays a comic page as a chain of callbacks. ComicTPL::Init builds hidden cells, and ShowCell
 * gives one its record and starts its entrance. The end of that tween calls FinishEnter, which
 * shows the caption or creates characters through ShowHeroTalk. A character waits for its body
 * picture to load before AnimationWords brings in the rest. Callbacks hold engine references and
 * test them first, because the object may be gone by the time they run. Child widgets are found by
 * name, and an absent one is skipped so that the story goes on.
 */
#include "features/guide/comic_pages.h"

#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/game_common.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/guide/comic_node_config.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "ui/widgets/ui_texture_specify.h"

namespace features::guide {

namespace {

constexpr double kGreySeconds = 0.4;
constexpr double kBodyFadeSeconds = 0.2;
constexpr double kPopSeconds = 0.2;

engine::Vec3 vec(const db_basic_ds::vec3& v) { return {v.x(), v.y(), v.z()}; }

// Gives null both when the path finds no child and when the child lacks the component, so callers
// need one test.
template <typename T>
T* childWidget(engine::GameObject& go, std::string_view path) {
    engine::GameObject* child = go.findPath(path);
    return child ? child->getComponent<T>() : nullptr;
}

void setShown(engine::GameObject* go, bool shown) {
    if (go) go->setActive(shown);
}

// Asks for activity in the hierarchy, so a bubble that is switched on under a hidden parent counts
// as not shown.
bool isShown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

}  // namespace

// ---- ComicNode ----

void ComicNode::bind() {
    // Both start() and SetNodeData() call this, in whichever order they come. A second pass would
    // hide a name plate and words already on display.
    if (m_bound) return;
    m_bound = true;
    engine::GameObject& go = *gameObject();
    m_body = childWidget<gui::UITexture>(go, "Body");
    m_bubble = childWidget<gui::UITexture>(go, "Bubble");
    m_words = childWidget<gui::UILabel>(go, "Words");
    m_namePlate = go.findPath("NamePlate");
    m_name = childWidget<gui::UILabel>(go, "NamePlate/Name");
    setShown(m_namePlate.get(), false);
    if (m_words) m_words->gameObject()->setActive(false);
}

void ComicNode::start() {
    bind();
    if (m_bubble) {
        // The bubble stays hidden until the words come (they may have come already).
        if (!m_animated) m_bubble->gameObject()->setActive(false);
        ui::loadPictureInto(m_bubble.get(), kBubblePicture, nullptr);
    }
}

void ComicNode::SetNodeData(std::shared_ptr<const db_configs::DBComicNode> data) {
    bind();
    mData = std::move(data);
    if (!mData) return;
    if (m_body) {
        // A scale of -1 in x mirrors the picture. The words and the bubble are separate children,
        // so the text is not flipped with it.
        if (mData->trun() == "yes") m_body->transform().setLocalScale({-1, 1, 1});
        // The body is kept transparent until its picture arrives; onBodyArrived then fades it from
        // 0 to 1.
        m_body->setAlpha(0);
    }
    if (mData->words().empty()) {
        if (m_words) m_words->gameObject()->setActive(false);
        if (m_bubble) m_bubble->gameObject()->setActive(false);
    }
    m_bodyPicture = "textures/heros/battle/" + mData->herores();
    // The load can end after the node is destroyed, so the callback goes through a reference it
    // can test rather than a bare this.
    engine::Ref<ComicNode> self(this);
    ui::loadPictureInto(m_body.get(), m_bodyPicture, [self](bool loaded) {
        if (!self) return;
        if (!loaded) engine::Log::warning("comic character picture missing : " + self->m_bodyPicture);
        self->onBodyArrived();
    });
}

void ComicNode::onBodyArrived() {
    if (m_body) {
        m_body->gameObject()->setActive(true);
        if (auto* fade = gui::TweenAlpha::Begin(*m_body->gameObject(), kBodyFadeSeconds, 1.0f)) fade->setFrom(0.0f);
    }
    // The words follow the picture, also when the picture is missing, so the story still reads.
    AnimationWords();
}

void ComicNode::AnimationWords() {
    if (!mData) return;
    // Set before anything is shown, so that a start() which runs later does not hide the bubble
    // again.
    m_animated = true;
    if (!mData->heroname().empty() && m_namePlate) {
        m_namePlate->setActive(true);
        m_namePlate->transform().setLocalPosition(vec(mData->namepos()));
        if (m_name) m_name->setText(mData->heroname());
    }
    // A character without words still gets its name plate above, but no bubble and no voice line.
    if (mData->words().empty()) return;
    if (m_bubble) {
        engine::GameObject& bubble = *m_bubble->gameObject();
        bubble.setActive(true);
        bubble.transform().setLocalPosition(vec(mData->bubblepos()));
        bubble.transform().setLocalScale({0, 0, 0});
        m_bubble->setDimensions(mData->bubblewidth(), mData->bubbleheight());
        // A turned bubble grows from 0 to -1 in x, which mirrors its picture; an unturned one
        // grows to 1.
        const float x = mData->bubbleturn() == "yes" ? -1.0f : 1.0f;
        if (auto* pop = gui::TweenScale::Begin(bubble, kPopSeconds, {x, 1, 1})) pop->setFrom({0, 0, 0});
    }
    core::GameCommon::PlayDub(mData->nodeid());
    if (m_words) {
        engine::GameObject& words = *m_words->gameObject();
        words.setActive(true);
        m_words->setText(mData->words());
        m_words->setDimensions(mData->labelwidth(), mData->labelheight());
        words.transform().setLocalPosition(vec(mData->labelpos()));
        words.transform().setLocalScale({0, 0, 0});
        if (auto* pop = gui::TweenScale::Begin(words, kPopSeconds, {1, 1, 1})) pop->setFrom({0, 0, 0});
    }
}

bool ComicNode::bubbleShown() const { return m_bubble && isShown(m_bubble->gameObject()); }
bool ComicNode::wordsShown() const { return m_words && isShown(m_words->gameObject()); }
bool ComicNode::nameShown() const { return isShown(m_namePlate.get()); }
const std::string& ComicNode::words() const {
    // The method returns a reference, so the empty text has to outlive the call.
    static const std::string none;
    return m_words ? m_words->text() : none;
}

// ---- ComicCell ----

void ComicCell::bind() {
    if (m_bound) return;
    m_bound = true;
    engine::GameObject& go = *gameObject();
    m_background = childWidget<gui::UITexture>(go, "Background");
    m_caption = childWidget<gui::UILabel>(go, "Caption");
    if (m_caption) m_caption->gameObject()->setActive(false);
}

void ComicCell::SetCellData(std::shared_ptr<const db_configs::DBComicCell> data) {
    bind();
    mData = std::move(data);
    if (!mData || !m_background) return;
    // The callback needs nothing but the background, so it holds that widget and not the cell. The
    // size is taken from the texture once it has loaded; after a failed load the widget keeps the
    // size it had.
    engine::Ref<gui::UITexture> background = m_background;
    ui::loadPictureInto(m_background.get(), mData->background(), [background](bool loaded) {
        if (!background || !loaded) return;
        auto* loader = background->gameObject()->getComponent<ui::UITextureSpecify>();
        if (loader && loader->getTex())
            background->setDimensions(loader->getTex()->width(), loader->getTex()->height());
    });
}

void ComicCell::EnterByPositon(double duration, engine::Vec3 from, engine::Vec3 to) {
    bind();
    // ComicTPL::Init leaves cells at scale 0, so this is the step that makes the cell visible.
    transform().setLocalScale({1, 1, 1});
    transform().setLocalPosition(from);
    engine::Ref<ComicCell> self(this);
    auto* move = gui::TweenPosition::Begin(*gameObject(), duration, to);
    // Without a tween no finish callback would ever come, so the entrance is ended directly and
    // the caption or characters still appear.
    if (!move) return FinishEnter();
    move->setFrom(from);
    move->onFinished.add([self] { if (self) self->FinishEnter(); }, true);
}

void ComicCell::EnterByAlpha(double duration, engine::Vec3 at) {
    bind();
    transform().setLocalScale({1, 1, 1});
    transform().setLocalPosition(at);
    // The fade works on the background alone. Without one there is nothing to fade, and the cell
    // counts as entered at once.
    if (!m_background) return FinishEnter();
    m_background->setAlpha(0);
    engine::Ref<ComicCell> self(this);
    auto* fade = gui::TweenAlpha::Begin(*m_background->gameObject(), duration, 1.0f);
    if (!fade) return FinishEnter();
    fade->setFrom(0.0f);
    fade->onFinished.add([self] { if (self) self->FinishEnter(); }, true);
}

void ComicCell::FinishEnter() {
    if (m_entered) return;
    // Set before the data check, so a cell entered without a record is also marked as done, and a
    // record set afterwards does not bring its caption or characters in.
    m_entered = true;
    if (!mData) {
        engine::Log::error("Current data has not inited");
        return;
    }
    // Caption and characters exclude each other: when the record has content, its herotalk1 and
    // herotalk2 are not used.
    if (!mData->content().empty()) {
        if (assets::AudioManager* audio = assets::AudioManager::Instance())
            audio->PlayTalkSound("comic_cell_" + std::to_string(mData->comiccell()));
        if (m_caption) {
            m_caption->setText(mData->content());
            m_caption->gameObject()->setActive(true);
        }
    } else {
        if (mData->herotalk1() > 0) ShowHeroTalk(mData->herotalk1(), vec(mData->pos1()));
        // One pending delay per cell: a new one replaces it.
        if (mData->herotalk2() > 0) m_secondDelay = std::max(0, mData->herotalk2delay());
    }
    if (m_background)
        gui::TweenColor::Begin(*m_background->gameObject(), kGreySeconds, engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
}

void ComicCell::update() {
    if (m_secondDelay < 0) return;
    m_secondDelay -= world().time().deltaTime();
    // With a delay of 1 and frames of 0.4, the value goes 0.6, 0.2, -0.2 and the character appears
    // on the third update. Reaching exactly 0 also fires. The reset to -1 below keeps it from
    // firing again.
    if (m_secondDelay > 0) return;
    m_secondDelay = -1;
    if (mData) ShowHeroTalk(mData->herotalk2(), vec(mData->pos2()));
}

void ComicCell::ShowHeroTalk(int nodeId, engine::Vec3 pos) {
    auto nodes = config::ProtoManager::Instance().getProto<ComicNodeConfig>();
    // The id is checked before the table is asked, and no object is created until a record is
    // found, so an unknown id leaves no empty node behind.
    auto record = nodeId > 0 && nodes ? nodes->getRecord(nodeId) : nullptr;
    if (!record) return;
    engine::GameObject* go = m_nodeTemplate ? engine::instantiate(*m_nodeTemplate, gameObject())
                                            : engine::GameObject::create("Node", gameObject());
    go->setName("Node" + std::to_string(nodeId));
    go->setActive(true);
    go->transform().setLocalPosition(pos);
    go->transform().setLocalScale({1, 1, 1});
    auto* node = go->getComponent<ComicNode>();
    // A template may come without the component, and the plain object made without a template
    // never has it.
    if (!node) node = go->addComponent<ComicNode>();
    node->SetNodeData(record);
}

bool ComicCell::captionShown() const { return m_caption && isShown(m_caption->gameObject()); }

std::vector<ComicNode*> ComicCell::nodes() const {
    std::vector<ComicNode*> out;
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (auto* node = gameObject()->child(i)->getComponent<ComicNode>()) out.push_back(node);
    return out;
}

// ---- ComicTPL ----

std::optional<ComicEntrance> ComicTPL::entrance(int tplType, int index) {
    using E = ComicEntrance;
    // Rows are layouts and columns are cells. Layout 1, cell 0 slides from y -250 to y 320 in 0.3
    // seconds; its cell 3 fades in at y -330 in 0.2 seconds. Fading cells leave `from` empty
    // because it is not read for them.
    static const E table[3][kCellsPerPage] = {
        {E{true, {0, -250, 0}, {0, 320, 0}, 0.3}, E{true, {-500, -12, 0}, {-136, -12, 0}, 0.3},
         E{true, {500, -12, 0}, {151, -12, 0}, 0.2}, E{false, {}, {0, -330, 0}, 0.2}},
        {E{true, {-640, 377, 0}, {0, 377, 0}, 0.3}, E{true, {640, 126, 0}, {0, 126, 0}, 0.3},
         E{true, {0, -580, 0}, {0, -126, 0}, 0.3}, E{false, {}, {0, -377, 0}, 0.3}},
        {E{true, {0, 630, 0}, {0, 330, 0}, 0.3}, E{false, {}, {-203, -15, 0}, 0.3},
         E{false, {}, {125, -15, 0}, 0.3}, E{false, {}, {0, -348, 0}, 0.3}},
    };
    // Types count from 1 and cells from 0: type 3 with index 3 is the last valid pair, and index 4
    // gives none.
    if (tplType < 1 || tplType > 3 || index < 0 || index >= kCellsPerPage) return std::nullopt;
    return table[tplType - 1][index];
}

void ComicTPL::Init(engine::GameObject* cellTemplate, engine::GameObject* nodeTemplate,
                    std::shared_ptr<const db_configs::DBComicTpl> data) {
    // The old cells go first, even when the new page is null, so a reused layout never mixes two
    // pages.
    Clear();
    mData = std::move(data);
    if (!mData) return;
    for (int i = 0; i < mData->cellid_size(); ++i) {
        engine::GameObject* go = cellTemplate ? engine::instantiate(*cellTemplate, gameObject())
                                              : engine::GameObject::create("Cell", gameObject());
        go->setName("Cell" + std::to_string(i));
        go->setActive(true);
        go->transform().setLocalPosition({0, 0, 0});
        // The cell is active but has no size, so it stays unseen until its entrance sets the scale
        // to one.
        go->transform().setLocalScale({0, 0, 0});
        auto* cell = go->getComponent<ComicCell>();
        if (!cell) cell = go->addComponent<ComicCell>();
        // The node template must be in place before the entrance ends, since ShowHeroTalk copies
        // it then.
        cell->Init(nodeTemplate);
        mList.push_back(go);
    }
}

// Init makes cells for any count, but entrances exist for four. A fifth cell would be created and
// then refused by PlayCellAnimation, so a page should pass this check before it is played.
bool ComicTPL::CheckDataValid() const { return mData && mData->cellid_size() == kCellsPerPage; }

ComicCell* ComicTPL::cell(int index) const {
    if (index < 0 || index >= static_cast<int>(mList.size()) || !mList[index]) return nullptr;
    return mList[index]->getComponent<ComicCell>();
}

void ComicTPL::ShowCell(int index, std::shared_ptr<const db_configs::DBComicCell> record) {
    mIndex = index;
    // The record has to be set before the entrance starts, because an entrance without a tween
    // runs FinishEnter within the same call and needs the data there.
    if (ComicCell* c = cell(index)) c->SetCellData(std::move(record));
    PlayCellAnimation();
}

void ComicTPL::PlayCellAnimation() {
    auto in = entrance(layout(), mIndex);
    ComicCell* c = cell(mIndex);
    // An index outside the page is caught here, as ShowCell stores it unchecked; the cell then
    // keeps its scale of 0.
    if (!in || !c) {
        engine::Log::error("ComicTPL" + std::to_string(layout()) + " : PlayCellAnimation mIndex error.");
        return;
    }
    if (in->slide) c->EnterByPositon(in->seconds, in->from, in->to);
    else c->EnterByAlpha(in->seconds, in->to);
}

// Removes the cells but keeps mData, so data() still gives the last page until Init replaces it.
void ComicTPL::Clear() {
    for (auto& go : mList)
        if (go) engine::destroyNow(go.get());
    mList.clear();
    mIndex = 0;
}

ComicTPL* addComicLayout(engine::GameObject& holder, int tplType) {
    switch (tplType) {
    case 1: return holder.addComponent<ComicTPL1>();
    case 2: return holder.addComponent<ComicTPL2>();
    case 3: return holder.addComponent<ComicTPL3>();
    default: return nullptr;
    }
}

// The layouts are not registered by name; addComicLayout adds them by their type.
void registerComicComponents() {
    engine::ComponentTypes::add<ComicCell>("ComicCell");
    engine::ComponentTypes::add<ComicNode>("ComicNode");
}

}  // namespace features::guide
