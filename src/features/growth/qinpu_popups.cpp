/*
 * Fills four popups from config rows and the caller's bundle, and registers their component
 * classes with the panel's. The poem player runs in steps: initialize loads the row and starts the
 * title, then update polls the current fade and asks for the next column until the pieces run out
 * and setCompleteStatus ends the run. Its start and onDestroy form a pair, since the broadcast
 * lanes and guide wait state changed by the first are put back by the second. The attribute popup
 * groups paragraph values by type before building rows. The practice and jump popups show an item
 * on a small card, and practice hands its click to a callback instead of sending a request itself.
 */
#include "features/growth/qinpu_popups.h"

#include <map>

#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "features/chat/broadcast_lanes.h"
#include "features/growth/qinpu_panel.h"
#include "features/growth/qinqu_node_config.h"
#include "features/growth/qinqu_poem_config.h"
#include "features/guide/guide_records.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/social/share_button.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_dragable_object.h"

namespace features::growth {

namespace {

// Null when there is no parent or no card could be made, so callers must check the result. The
// local position and scale are set after the parenting, which puts the card exactly at the
// parent's origin at its natural size.
items::ItemCard* smallCard(engine::GameObject* parent) {
    items::ItemCard* card =
        parent ? items::ItemCard::createItemCard(items::ItemCard::CardSize::Small) : nullptr;
    if (!card) return nullptr;
    card->gameObject()->setParent(parent, false);
    card->gameObject()->transform().setLocalPosition({0, 0, 0});
    card->gameObject()->transform().setLocalScale({1, 1, 1});
    return card;
}

std::string trim(const std::string& s) {
    // Only these four ASCII characters count as blanks. Bytes of multi-byte UTF-8 characters never
    // equal them, so Chinese text cannot be cut in the middle of a character.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && space(s[b])) ++b;
    while (e > b && space(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

// "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so the result holds at
// least one entry. Only the ASCII comma splits; a full-width comma stays in the text.
std::vector<std::string> qinpuPoemLines(const std::string& contents) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = contents.find(',', from);
        lines.push_back(contents.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return lines;
}

// Trimming comes before the replacement, so a line break written as a pair at either end of the
// piece survives. The search resumes at at + 1, just past the single character that took the
// pair's place.
std::string qinpuLineText(const std::string& piece) {
    std::string text = trim(piece);
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// Skips UTF-8 continuation bytes, which have the form 10xxxxxx, and counts the rest. Two Chinese
// characters of three bytes each give 2, not 6; CreateTitle needs this to size its frame. The loop
// variable is unsigned so that the mask works on plain byte values.
int qinpuCharCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// --- one line of the poem ---

void QinpuContentItem::describe(engine::Fields& f) {
    f.ref("m_TextItem", &QinpuContentItem::m_TextItem).value("m_Duration", &QinpuContentItem::m_Duration);
}

// The two extra units leave room for one full-width glyph but not for a second: at size 40 the
// width is 42, while two glyphs need about 80, so the text wraps after each.
void QinpuContentItem::SetFontSize(int value) {
    if (!m_TextItem) return;
    m_TextItem->setFontSize(value);
    m_TextItem->setWidth(value + 2);
}

// Alpha is set to 0 before the fade begins, so the column starts out invisible. The tween is kept
// because progress and ImmediateTween read and drive it later.
void QinpuContentItem::SetContent(const std::string& text) {
    if (!m_TextItem) return;
    m_TextItem->setText(qinpuLineText(text));
    m_TextItem->setAlpha(0);
    m_TweenAlpha = gui::TweenAlpha::Begin(*m_TextItem->gameObject(), m_Duration, 1.0f);
}

// With the factor at 1, progress reports 1 and the player's next update can move on to the
// following column. Does nothing when no fade exists.
void QinpuContentItem::ImmediateTween() {
    if (gui::TweenAlpha* fade = m_TweenAlpha.get()) fade->setTweenFactor(1.0f);
}

float QinpuContentItem::progress() const {
    const gui::TweenAlpha* fade = m_TweenAlpha.get();
    if (!fade) return 1.0f;
    // A fade that is no longer enabled counts as ended whatever its factor reads, so the player
    // cannot get stuck waiting on it.
    return fade->enabled() ? fade->tweenFactor() : 1.0f;
}

// --- the poem player ---

void QinpuContentPopup::describe(engine::Fields& f) {
    using P = QinpuContentPopup;
    ui::PanelBase::describe(f);
    // m_FontSize set here holds only until initialize finds a poem, whose row brings its own font
    // size. The title size has no such override.
    f.value("m_TitleFontSize", &P::m_TitleFontSize)
        .value("m_FontSize", &P::m_FontSize)
        .value("m_TitleFrameExt", &P::m_TitleFrameExt)
        .value("m_TweenFactor", &P::m_TweenFactor)
        .value("m_DisFactor", &P::m_DisFactor)
        .value("m_SummarizeTweenDuration", &P::m_SummarizeTweenDuration);
}

void QinpuContentPopup::bindWidgets() {
    m_ItemProto = bindObject("Proto");
    m_TitleParent = bindObject("Title");
    m_TitleFrame = bind<gui::UISprite>("Title/Frame");
    m_TextParent = bindObject("Clip/Lines");
    m_SkipButton = bindObject("BtnSkip");
    m_DragObject = bind<ui::UIDragableObject>("Screen");
    m_Summarize = bind<gui::UILabel>("Summarize");
    m_ShareRoot = bindObject("ShareRoot");
}

void QinpuContentPopup::bindEvents() {
    if (m_DragObject) onClick(m_DragObject->gameObject(), [this] { onScreenClick(); });
    onClick(m_SkipButton.get(), [this] { onSkip(); });
}

void QinpuContentPopup::start() {
    // The share button starts hidden and is shown by setCompleteStatus once the poem has run to
    // its end.
    if (m_ShareRoot && m_SkipButton) {
        mShareButton =
            social::ShareButton::Create(*gameObject(), *m_ShareRoot, {m_SkipButton.get()});
        if (mShareButton) ui::setShown(mShareButton->gameObject(), false);
    }
    if (m_TextParent) {
        // Walks up from the lines' parent and stops at the nearest ancestor with a UIPanel, whose
        // clip region AutoMoveContent measures against.
        for (engine::Transform* t = m_TextParent->transform().parent(); t && !m_ClipPanel; t = t->parent())
            m_ClipPanel = t->gameObject()->getComponent<gui::UIPanel>();
        // The resting position is taken before any sliding. AutoMoveContent adds the overflow to
        // this fixed point, so repeated moves do not pile up.
        m_ItemParentPos = m_TextParent->transform().localPosition();
    }
    // Dragging stays off while columns are still being written, as a drag would compete with the
    // automatic slide.
    if (m_DragObject) m_DragObject->setEnabled(false);
    PanelBase::start();
    guide::GuideManager::Instance().SetWaitState(true);
    chat::BroadcastOnOff::Instance().Disable(chat::BroadcastOnOff::QinPu, kModifyAll);
}

void QinpuContentPopup::initialize(const core::BundlePtr& bundle) {
    if (m_ItemProto) m_ItemProto->setActive(false);
    // Without a poem to play the popup is marked complete at once, so a screen click closes it. An
    // unknown id below ends the same way.
    if (!bundle || !bundle->contains("qinquId")) {
        setCompleteStatus(true);
        return;
    }
    const int id = bundle->getValue<int>("qinquId");
    auto poems = config::ProtoManager::Instance().getProto<QinquPoemConfig>();
    auto row = poems ? poems->GetQinquPoem(id) : nullptr;
    if (!row) {
        engine::Log::error("Can not find the qinqu poem : " + std::to_string(id));
        setCompleteStatus(true);
        return;
    }
    m_Contents = qinpuPoemLines(row->contents());
    // Must be set before the first CreateItem, which uses it for both the glyph size and the
    // column spacing.
    m_FontSize = row->fontsize();
    SetBottomSummarize(row->summarize());
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayMusic(row->sound());
    // Comes last because it sets m_CurrentItem: from then on update may start columns, and it
    // needs the pieces and font size in place.
    CreateTitle(row->name());
}

void QinpuContentPopup::SetBottomSummarize(const std::string& text) {
    if (!m_Summarize) return;
    m_Summarize->setText(text);
    m_Summarize->setAlpha(0);
    gui::TweenAlpha::Begin(*m_Summarize->gameObject(), m_SummarizeTweenDuration, 1.0f);
}

// Returns null when the prototype or parent is missing, or when the copy carries no
// QinpuContentItem. The prototype was made inactive in initialize, so each copy is activated here.
QinpuContentItem* QinpuContentPopup::makeLine(engine::GameObject* parent, engine::Vec3 pos, int fontSize,
                                              const std::string& text) {
    if (!m_ItemProto || !parent) return nullptr;
    engine::GameObject* go = engine::instantiate(*m_ItemProto, parent);
    go->setActive(true);
    go->transform().setLocalPosition(pos);
    go->transform().setLocalScale({1, 1, 1});
    auto* item = go->getComponent<QinpuContentItem>();
    if (!item) return nullptr;
    item->SetFontSize(fontSize);
    item->SetContent(text);
    return item;
}

// The title becomes the current item, so the first column waits for the title's fade just as later
// columns wait for the one before them.
void QinpuContentPopup::CreateTitle(const std::string& title) {
    m_CurrentItem = makeLine(m_TitleParent.get(), {0, 0, 0}, m_TitleFontSize, title);
    if (!m_TitleFrame) return;
    m_TitleFrame->gameObject()->transform().setLocalPosition({0, static_cast<float>(m_TitleFrameExt), 0});
    // The title runs downwards, so its length sets the height: 4 characters at size 60 with an
    // extension of 10 give 4 * 60 + 2 * 10 = 260, and a width of 60 + 20 = 80.
    m_TitleFrame->setHeight(qinpuCharCount(title) * m_TitleFontSize + 2 * m_TitleFrameExt);
    m_TitleFrame->setWidth(m_TitleFontSize + 2 * m_TitleFrameExt);
}

void QinpuContentPopup::update() {
    if (m_Complete || !m_CurrentItem) return;
    // A fade's progress stops at 1, so a line that has ended always lets the next one start.
    const float progress = m_CurrentItem->progress();
    // A factor of 0.5 lets the next column start halfway through the current fade, so fades
    // overlap. At the default 1.0 the first test cannot hold and the second one waits for the fade
    // to end.
    if (progress > m_TweenFactor || progress >= 1.0f) {
        CreateItem();
        AutoMoveContent();
    }
}

void QinpuContentPopup::CreateItem() {
    // Reached after the last column's own fade has passed the threshold, so the poem is not
    // complete merely because its last column was created.
    if (m_Contents.empty() || m_Index >= static_cast<int>(m_Contents.size())) {
        setCompleteStatus(true);
        return;
    }
    // Columns go leftwards from the parent's origin. With font size 40 and a factor of 1.5 they
    // lie 60 apart, so index 2 is placed at -120.
    const float x = -(static_cast<float>(m_Index) * static_cast<float>(m_FontSize)) * m_DisFactor;
    QinpuContentItem* item =
        makeLine(m_TextParent.get(), {x, 0, 0}, m_FontSize, m_Contents[static_cast<std::size_t>(m_Index)]);
    ++m_Index;
    if (!item) {
        setCompleteStatus(true);
        return;
    }
    m_Items.emplace_back(item);
    m_CurrentItem = item;
}

// Slides the lines right by the width that does not fit, bringing the newest column on the left
// into view. Bounds are measured in the parent's own space, so an earlier slide does not alter
// them. Content 500 wide in a clip of 400 with a softness of 10 overflows by 500 - 400 + 20 = 120.
void QinpuContentPopup::AutoMoveContent() {
    if (!m_TextParent || !m_ClipPanel) return;
    const engine::Bounds bounds = gui::calculateRelativeWidgetBounds(m_TextParent->transform(), m_TextParent->transform());
    float overflow = bounds.size.x - m_ClipPanel->baseClipRegion().z;
    if (m_ClipPanel->clipping() == gui::Clipping::SoftClip) overflow += 2 * m_ClipPanel->clipSoftness().x;
    // Kept for setCompleteStatus, which allows dragging only when the poem is wider than its
    // window.
    m_EnableDrag = overflow > 0;
    if (overflow > 0)
        gui::TweenPosition::Begin(*m_TextParent, kMoveSeconds,
                                  {m_ItemParentPos.x + overflow, m_ItemParentPos.y, m_ItemParentPos.z});
}

// Acts only on a change, so repeated calls are harmless. It reads m_EnableDrag as left by the last
// AutoMoveContent, which ran after the final column was added.
void QinpuContentPopup::setCompleteStatus(bool value) {
    if (value == m_Complete) return;
    m_Complete = value;
    if (mShareButton) ui::setShown(mShareButton->gameObject(), value);
    if (m_DragObject) m_DragObject->setEnabled(value && m_EnableDrag);
}

// While the poem is running, a click only finishes the current fade, so repeated clicks step
// through the columns. Once it is complete, the same click closes the popup.
void QinpuContentPopup::onScreenClick() {
    if (m_CurrentItem) m_CurrentItem->ImmediateTween();
    if (m_Complete) close();
}

void QinpuContentPopup::onSkip() { close(); }

void QinpuContentPopup::close() {
    // Skip and screen click both lead here; the flag keeps a second click from asking the manager
    // to close the popup again.
    if (m_closing) return;
    m_closing = true;
    ui::PanelManager::Instance().ClosePopup(kPath);
}

// Reports the key as handled without closing anything, so the player is left through skip or a
// click after the end.
bool QinpuContentPopup::onBackKey() { return true; }

void QinpuContentPopup::onDestroy() {
    // Undoes what start set up, with the same lane and kModifyAll mask. The isInstance checks
    // avoid touching these managers once they are gone, for instance during shutdown.
    if (chat::BroadcastOnOff::isInstance())
        chat::BroadcastOnOff::Instance().Enable(chat::BroadcastOnOff::QinPu, kModifyAll);
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->TryPlayMusic("audio/music/ui", true);
    if (guide::GuideManager::isInstance()) guide::GuideManager::Instance().SetWaitState(false);
    PanelBase::onDestroy();
}

// --- the attributes ---

void QinpuRoleAttrItem::describe(engine::Fields& f) {
    f.ref("m_TextType", &QinpuRoleAttrItem::m_TextType).ref("m_TextValue", &QinpuRoleAttrItem::m_TextValue);
}

// An unknown type is logged and leaves both labels as they were.
void QinpuRoleAttrItem::SetAttrValue(int type, int value) {
    auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = properties ? properties->getProperity(type) : nullptr;
    if (!property) {
        engine::Log::error("Cannot find the properity : " + std::to_string(type));
        return;
    }
    ui::setText(m_TextType, core::LanguageUtil::Get("Qinpu_Role_Attr_Type", {property->properityName}));
    ui::setText(m_TextValue, core::LanguageUtil::Get("Qinpu_Role_Attr_Value", {std::to_string(value)}));
}

std::vector<QinpuAttsPopup::AttrPair> QinpuAttsPopup::GetAttrs(const std::vector<module_guqin::PBPoem>& list) {
    std::vector<AttrPair> pairs;
    auto nodes = config::ProtoManager::Instance().getProto<QinquNodeConfig>();
    if (!nodes) return pairs;
    // Maps each attribute type to its index in pairs, which keeps the order of first appearance
    // that a map alone would lose.
    std::map<int, std::size_t> at;
    for (const module_guqin::PBPoem& poem : list) {
        for (const module_guqin::PBParagraph& p : poem.paragraphs()) {
            auto node = nodes->GetQinquNode(p.paragraph_id(), p.paragraph_level());
            if (!node) continue;
            // The current size is the index a new entry will get; for a known type emplace changes
            // nothing and returns the existing index. Values (3,100), (5,20), (3,50) become
            // (3,150), (5,20).
            auto [it, added] = at.emplace(node->attrtype(), pairs.size());
            if (added) pairs.emplace_back(node->attrtype(), 0);
            pairs[it->second].second += node->attrvalue();
        }
    }
    return pairs;
}

void QinpuAttsPopup::bindWidgets() {
    m_ItemProto = bindObject("Offset/Proto");
    m_ItemParent = bindObject("Offset/Rows");
    m_BtnClose = bind<gui::UIButton>("Offset/BtnClose");
    m_mask = bindObject("Mask");
    m_EmptyDesc = bind<gui::UILabel>("Offset/Empty");
}

void QinpuAttsPopup::bindEvents() {
    onClick(m_BtnClose.get(), [this] { onBackKey(); });
    onClick(m_mask.get(), [this] { onBackKey(); });
}

void QinpuAttsPopup::initialize(const core::BundlePtr& bundle) {
    if (m_ItemProto) m_ItemProto->setActive(false);
    const auto list = bundle ? bundle->getValue<std::vector<module_guqin::PBPoem>>("list")
                             : std::vector<module_guqin::PBPoem>{};
    const std::vector<AttrPair> attrs = GetAttrs(list);
    if (m_EmptyDesc) ui::setShown(m_EmptyDesc->gameObject(), attrs.empty());
    if (attrs.empty()) {
        ui::setText(m_EmptyDesc, core::LanguageUtil::Get("Qinpu_No_Attrs"));
        return;
    }
    // Rows are stacked 60 units apart downwards, so the third one sits at -120. A missing
    // prototype or parent ends the loop before it creates anything.
    for (std::size_t i = 0; i < attrs.size() && m_ItemProto && m_ItemParent; ++i) {
        engine::GameObject* go = engine::instantiate(*m_ItemProto, m_ItemParent.get());
        go->setActive(true);
        go->transform().setLocalPosition({0, -60.0f * static_cast<float>(i), 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* row = go->getComponent<QinpuRoleAttrItem>();
        if (!row) continue;
        row->SetAttrPair(attrs[i]);
        m_rows.emplace_back(row);
    }
}

// Also serves the close button and the mask.
bool QinpuAttsPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// --- practice ---

void QinPuPracticePopup::bindWidgets() {
    _backBtn = bind<gui::UIButton>("Offset/BtnBack");
    _doPracticeBtn = bind<gui::UIButton>("Offset/BtnPractice");
    m_CardRoot = bindObject("Offset/CardRoot");
    _itemTextName = bind<gui::UILabel>("Offset/Name");
    _itemTextNum = bind<gui::UILabel>("Offset/Num");
    _btnLabel = bind<gui::UILabel>("Offset/BtnPractice/Label");
    _itemDescription = bind<gui::UILabel>("Offset/Desc");
    _mask = bindObject("Mask");
}

void QinPuPracticePopup::bindEvents() {
    onClick(_backBtn.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onClick(_mask.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onClick(_doPracticeBtn.get(), [this] { onPractice(); });
}

void QinPuPracticePopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (bundle->contains("clickCallBack")) m_callback = bundle->getValue<ClickCallBack>("clickCallBack");
    if (bundle->contains("QinPuInfo")) {
        // The item is held as a Ref for the popup's lifetime, while the texts and the card are
        // filled once here.
        _curSelectItem = bundle->getValue<engine::Ref<QinpuItem>>("QinPuInfo");
        SetCurrentItem(_curSelectItem.get());
    }
}

// An open poem shows the cost of its next level; a locked one shows a single piece of its unlock
// item. The button's label follows the same choice.
void QinPuPracticePopup::SetCurrentItem(QinpuItem* item) {
    if (!item || !item->Qinqu() || !item->QinpuNode()) return;
    if (item->open()) {
        SetCurrentNodeData(item->QinpuNode());
        ui::setText(_btnLabel, core::LanguageUtil::Get("Qinpu_Practice"));
    } else {
        const int unlock = item->Qinqu()->unlockitemid();
        SetItemInfo(unlock, qinpuHeld(unlock), 1);
        ui::setText(_btnLabel, core::LanguageUtil::Get("Qinpu_Btn_Unlock"));
    }
}

void QinPuPracticePopup::SetCurrentNodeData(const std::shared_ptr<const db_configs::DBQinquNode>& node) {
    // At the highest level there is no next cost, so the card, name and count are left untouched.
    if (node && node->nextlevelexist() > 0) SetItemInfo(node->matid1(), qinpuHeld(node->matid1()), node->matnum1());
}

void QinPuPracticePopup::SetItemInfo(int itemId, int gain, int need) {
    // The card is created on the first call and reused after that, so showing another material
    // does not stack a second card on the root.
    if (!mItemCard) mItemCard = smallCard(m_CardRoot.get());
    if (mItemCard) mItemCard->setItemId(itemId);
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(itemId) : nullptr;
    if (_itemTextName) {
        // Takes the card's name first, then the configured name if there is no card, and an empty
        // text if neither exists. The colour comes from the config alone.
        _itemTextName->setText(mItemCard ? mItemCard->CardName() : item ? item->ItemName : std::string());
        if (item) _itemTextName->setColor(core::ConstDefine::GetColor(item->ItemColor));
    }
    if (item) ui::setText(_itemDescription, item->ItemDescription());
    ui::setText(_itemTextNum, qinpuCountText(gain, need));
}

int QinPuPracticePopup::itemId() const { return mItemCard ? mItemCard->ItemId() : 0; }

void QinPuPracticePopup::onPractice() {
    // The callback runs before the popup closes, while the button it receives still belongs to an
    // open popup. It gets null if the button was not bound.
    if (m_callback) m_callback(_doPracticeBtn ? _doPracticeBtn->gameObject() : nullptr);
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

// --- the jump ---

void QinpuJumpPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.value("m_CardBaseDepth", &QinpuJumpPopup::m_CardBaseDepth);
}

void QinpuJumpPopup::bindWidgets() {
    m_BtnJump = bind<gui::UIButton>("Offset/BtnJump");
    m_CardRoot = bindObject("Offset/CardRoot");
    m_Tips = bind<gui::UILabel>("Offset/Tips");
    m_BtnMask = bindObject("Mask");
}

void QinpuJumpPopup::bindEvents() {
    onClick(m_BtnJump.get(), [] { QinpuPanel::ShowQinpuPanel(); });
    onClick(m_BtnMask.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
}

void QinpuJumpPopup::initialize(const core::BundlePtr& bundle) {
    // No bundle gives item 0. The tip text takes its name from the card, so setItemId has to come
    // before it.
    const int id = bundle ? bundle->getValue<int>("itemId") : 0;
    items::ItemCard* card = smallCard(m_CardRoot.get());
    if (!card) return;
    card->setItemId(id);
    ui::setText(m_Tips, core::LanguageUtil::Get("Qinpu_Jump_Tips", {card->CardName()}));
}

// Covers the panel's item, bottom and attribute components as well as the popups, each under its
// class name as a string. A new component class used by these screens needs its own entry here.
void registerQinpuScreens() {
    engine::ComponentTypes::add<QinpuPanel>("QinpuPanel");
    engine::ComponentTypes::add<QinpuItem>("QinpuItem");
    engine::ComponentTypes::add<QinpuBottomInfo>("QinpuBottomInfo");
    engine::ComponentTypes::add<QinpuAttrItem>("QinpuAttrItem");
    engine::ComponentTypes::add<QinpuContentPopup>("QinpuContentPopup");
    engine::ComponentTypes::add<QinpuContentItem>("QinpuContentItem");
    engine::ComponentTypes::add<QinpuAttsPopup>("QinpuAttsPopup");
    engine::ComponentTypes::add<QinpuRoleAttrItem>("QinpuRoleAttrItem");
    engine::ComponentTypes::add<QinPuPracticePopup>("QinPuPracticePopup");
    engine::ComponentTypes::add<QinpuJumpPopup>("QinpuJumpPopup");
}

}  // namespace features::growth
