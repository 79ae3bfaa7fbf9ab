/*
 * Shows one worn piece of a team slot in detail and lets the player move between the slot's pieces
 * and between four views of the same piece. mCurIndex names the wear position, mProps holds the
 * piece found there, and mCurBase is the one view that is active. A change of position goes
 * through InitCardInfo, which looks up the piece and fills the header, and then refreshActive,
 * which passes mProps to the view; the order matters because refreshActive does no lookup. A
 * change of view goes through onClickTab and changeTo, where the old view decides when the swap
 * runs. Server updates arrive as messages and use the same methods.
 */
#include "features/equipment/equip_detail_popup.h"

#include <algorithm>
#include <cmath>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/equipment/equip_change_popup.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/equipment/equip_evolution.h"
#include "features/equipment/equip_jing_lian.h"
#include "features/equipment/equip_tab_rules.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equip_top_list.h"
#include "features/team/team_services.h"
#include "features/equipment/equip_upgrate.h"
#include "features/items/item_config.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/toggle.h"
#include "assets/background_tex_config.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "gui/texture_widget.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_gesture.h"

namespace features::equipment {

namespace {

// Finds the worn piece in two steps: the team gives its bag position, the bag gives the piece. Bag
// positions start at 1, so anything lower means nothing is worn. Failure of either step logs the
// position, -1 when there is no team, and returns null, which callers must test.
items::GridPtr gridAt(int teamPos, int index) {
    const EquipTeam* team = currentEquipTeam();
    const int pos = team ? team->getEquipPackPosAtTeamPos(teamPos, index) : -1;
    items::GridPtr grid = pos >= 1 && items::PackData::isInstance()
                              ? items::PackData::Instance().GetPropByPos(pos)
                              : nullptr;
    if (!grid) engine::Log::error(" the packPos  is Errow : " + std::to_string(pos));
    return grid;
}

}  // namespace

// ---- the information view --------------------------------------------------------------------

void EquipDetails::describe(engine::Fields& f) {
    EquipBase::describe(f);
    f.ref("buttonChange", &EquipDetails::buttonChange)
        .ref("mLabelPropety1", &EquipDetails::mLabelPropety1)
        .ref("mLabelValue1", &EquipDetails::mLabelValue1)
        .ref("mLabelPropety2", &EquipDetails::mLabelPropety2)
        .ref("mLabelValue2", &EquipDetails::mLabelValue2)
        .ref("mLabelLevel", &EquipDetails::mLabelLevel)
        .ref("mLabelDes", &EquipDetails::mLabelDes);
}

// Subscribes once for the life of the view. The handler holds a Ref and tests it, and
// onClickChange reads the slot and position at the click, so later refreshes need no new
// subscription.
void EquipDetails::start() {
    if (!buttonChange) return;
    engine::Ref<EquipDetails> self(this);
    m_subs += gui::UIEventListener::Get(*buttonChange)->subscribeClick(
        [self](engine::GameObject&) {
            if (self) self->onClickChange();
        },
        this);
}

// Slot and position are stored before the null test, so the change button opens the popup for the
// requested position even when no piece was passed.
void EquipDetails::RefreshInfos(int teamPos, int index, const items::GridPtr& props) {
    floatCardHolder();
    mTeamPos = teamPos;
    mIndex = index;
    if (!props) return;
    const module_props::PBPropsInfo& info = props->props().props_info();
    // The text is the piece's level, a slash and the role's level.
    ui::setText(mLabelLevel,
                core::LanguageUtil::Get("HeroLevel", {std::to_string(info.props_param1())}) + "/" +
                    std::to_string(app::PlayerData::Instance().level));
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(info.props_info_id()) : nullptr;
    if (!item) return;
    ui::setText(mLabelDes, item->ItemDescription());
    // props_param1 is the piece's level and props_param2 its star level. The result is already
    // merged per attribute type, so a type with both level and refine growth takes one entry. Only
    // the first two entries have labels here.
    const std::vector<base::AttrPair> attrs = EquipConfigDataTool::GetAllAttrList(
        info.props_info_id(), info.props_param1(), info.props_param2());
    if (!attrs.empty()) {
        std::string name = nameText(attrs[0].type);
        if (!name.empty()) name.pop_back();  // the information view shows the name without its colon
        ui::setText(mLabelPropety1, name);
        ui::setText(mLabelValue1, valueText(attrs[0]));
    }
    // A second attribute of value 0 is treated like a missing one. Its labels are cleared
    // explicitly, since the view is reused and would otherwise keep the text of the piece shown
    // before.
    if (attrs.size() > 1 && attrs[1].value != 0) {
        std::string name = nameText(attrs[1].type);
        if (!name.empty()) name.pop_back();
        ui::setText(mLabelPropety2, name);
        ui::setText(mLabelValue2, valueText(attrs[1]));
    } else {
        ui::setText(mLabelPropety2, "");
        ui::setText(mLabelValue2, "");
    }
}

// This view has nothing to play before it leaves, so the callback runs at once and the swap is
// complete when the call returns.
void EquipDetails::onChangeTab(mEquipSelectCallBack callBack) {
    if (callBack) callBack();
}

// Passes on the slot and position of the last RefreshInfos, so the list that opens belongs to the
// piece on display.
void EquipDetails::onClickChange() {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", mTeamPos);
    bundle->setValue("index", mIndex);
    ui::PanelManager::Instance().ShowPopup(EquipChangePopup::kPath, bundle);
}

// ---- the popup -------------------------------------------------------------------------------

EquipPartType EquipDetailPopup::openedView(int type) {
    // Only 3 and 4 choose a view of their own. Other values fall back to upgrade, so the
    // information view is never the opening one and is reached only by its tab.
    switch (type) {
        case 3: return EquipPartType::Evolution;
        case 4: return EquipPartType::JingLian;
        default: return EquipPartType::Upgrade;
    }
}

// Walks the position numbers one by one, wrapping between 1 and mMaxIndex, until one is in the
// list. The order of the list does not matter. If mMaxIndex were 6, then from 4 with {4, 1, 3} and
// direction 1 the walk tries 5, 6 and 1 and returns 1. Getting the same index back means there is
// nowhere to go.
int EquipDetailPopup::stepIndex(const std::vector<int>& indexes, int index, int direction) {
    if (indexes.size() < 2) return index;
    int next = index;
    // mMaxIndex steps make one full circle, so the loop ends even when no listed number lies in
    // the range.
    for (int i = 0; i < mMaxIndex; ++i) {
        next = direction > 0 ? (next >= mMaxIndex ? 1 : next + 1) : (next <= 1 ? mMaxIndex : next - 1);
        if (std::find(indexes.begin(), indexes.end(), next) != indexes.end()) return next;
    }
    return index;
}

// Builds the index list from the parts that hold a piece, a bag position of 1 or more, and leaves
// the walk to the other overload.
int EquipDetailPopup::stepIndex(const module_hero::PBHeroPropsPosList* list, int index, int direction) {
    std::vector<int> indexes;
    for (int part = 1; part <= mMaxIndex; ++part)
        if (EquipTabRules::wornAt(list, part) >= 1) indexes.push_back(part);
    return stepIndex(indexes, index, direction);
}

EquipDetailPopup::TabAction EquipDetailPopup::tabAction(EquipPartType current, EquipPartType wanted,
                                                        bool animating) {
    // Tested before the animation, so pressing the current tab does nothing at any time.
    if (current == wanted) return TabAction::Ignore;
    // While the current view animates, the upgrade and refine tabs are refused. The answer is
    // Resync and not Ignore, so that the caller sets the tab toggles back to the view still shown.
    // The information and evolution tabs switch even then.
    if (animating && (wanted == EquipPartType::Upgrade || wanted == EquipPartType::JingLian)) return TabAction::Resync;
    return TabAction::Switch;
}

const char* EquipDetailPopup::titleKey(EquipPartType type) {
    // The information view has no title of its own and gets an empty string. The result is never
    // null, so onClickTab can test its first character directly.
    switch (type) {
        case EquipPartType::Upgrade: return "EquipPart_Title_Up";
        case EquipPartType::Evolution: return "EquipPart_Title_Evo";
        case EquipPartType::JingLian: return "EquipPart_Title_Jl";
        default: return "";
    }
}

void EquipDetailPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("mLabelName", &EquipDetailPopup::mLabelName)
        .ref("mLabelLevel", &EquipDetailPopup::mLabelLevel)
        .ref("mSpriteStars", &EquipDetailPopup::mSpriteStars)
        .ref("mBtnPrev", &EquipDetailPopup::mBtnPrev)
        .ref("mBtnNext", &EquipDetailPopup::mBtnNext)
        .ref("mBtnClose", &EquipDetailPopup::mBtnClose)
        .ref("mBtnInfos", &EquipDetailPopup::mBtnInfos)
        .ref("mBtnUpgrade", &EquipDetailPopup::mBtnUpgrade)
        .ref("mBtnEvolution", &EquipDetailPopup::mBtnEvolution)
        .ref("mBtnJL", &EquipDetailPopup::mBtnJL)
        .ref("mInfos", &EquipDetailPopup::mInfos)
        .ref("mUpgrate", &EquipDetailPopup::mUpgrate)
        .ref("mEvolution", &EquipDetailPopup::mEvolution)
        .ref("mJingLian", &EquipDetailPopup::mJingLian)
        .ref("mEquipTop", &EquipDetailPopup::mEquipTop)
        .ref("mTexBackGround", &EquipDetailPopup::mTexBackGround)
        .ref("mGoSlideRoot", &EquipDetailPopup::mGoSlideRoot)
        .ref("mTranCenterRoot", &EquipDetailPopup::mTranCenterRoot)
        .ref("mBarTrans", &EquipDetailPopup::mBarTrans);
}

// State shared between the popup and a texture load still under way. The popup owns it and the
// load callback holds only a weak pointer, so the callback can find out that the popup is gone
// without touching the popup itself.
struct EquipDetailPopup::Shared {
    bool destroyed = false;
    std::shared_ptr<engine::Texture2D> shown;
};

ui::ScrollFrame* EquipDetailPopup::frame() const {
    return m_frame.get();
}

// Returns a reference, so a static empty pointer stands in until bindEvents has created the shared
// state.
const std::shared_ptr<engine::Texture2D>& EquipDetailPopup::background() const {
    static const std::shared_ptr<engine::Texture2D> kNone;
    return m_shared ? m_shared->shown : kNone;
}

// Without a centre root the frame is attached to the popup's own object. If no frame can be
// created, m_frame stays empty and setTitle does nothing.
void EquipDetailPopup::makeFrame() {
    engine::GameObject* parent = mTranCenterRoot ? mTranCenterRoot.get() : gameObject();
    ui::ScrollFrame* frame = ui::ScrollFrame::Create(&parent->transform());
    if (!frame) return;
    m_frame = engine::Ref<ui::ScrollFrame>(frame);
    frame->SetButtonCloseKey(kCloseKey);
    engine::Ref<EquipDetailPopup> self(this);
    frame->OnButtonCloseClick([self](engine::GameObject&) {
        if (self) self->close();
    });
    frame->SetTitleKey("EquipPart_Title_Up");
}

// The frame's title is the popup's only one: the frame's parent sits at the popup's top.
void EquipDetailPopup::setTitle(const char* key) {
    if (ui::ScrollFrame* f = m_frame.get()) f->SetTitleKey(key);
}

// The load finishes through a callback that may run after the popup has closed, so it captures no
// this pointer. Without a table or a path nothing is loaded.
void EquipDetailPopup::loadBackground() {
    auto table = config::ProtoManager::Instance().getProto<assets::BackgroundTexConfig>();
    const std::string path = table ? table->GetTexPath(mBgTexId) : std::string();
    if (path.empty()) return;
    std::weak_ptr<Shared> shared = m_shared;
    engine::Ref<gui::UITexture> widget = mTexBackGround;
    assets::TextureLoader::Load<int>(
        path,
        [shared, widget](std::shared_ptr<engine::Texture2D> texture, int) {
            std::shared_ptr<Shared> s = shared.lock();
            // A texture arriving after the popup is gone is given back at once.
            if (!s || s->destroyed || !widget) {
                if (texture) assets::TextureLoader::Unload(texture);
                return;
            }
            // A failed load scales the widget to zero, which hides it; a successful one restores
            // the scale to 1.
            if (!texture) {
                widget->transform().setLocalScale({0, 0, 0});
                return;
            }
            widget->transform().setLocalScale({1, 1, 1});
            // The popup holds one background at a time. The one it replaces is unloaded here and
            // the last one in onDestroy, so each texture kept in shown is given back once.
            if (s->shown) assets::TextureLoader::Unload(s->shown);
            s->shown = texture;
            widget->setMainTexture(texture);
        },
        mBgTexId);
}

// The flag is needed besides the weak pointer: m_shared lives until the popup object itself is
// freed, so a callback in between could still lock it. Without the flag that callback would store
// a texture that nobody unloads.
void EquipDetailPopup::onDestroy() {
    if (m_shared) {
        m_shared->destroyed = true;
        if (m_shared->shown) assets::TextureLoader::Unload(m_shared->shown);
        m_shared->shown.reset();
    }
    ui::PanelBase::onDestroy();
}

EquipBase* EquipDetailPopup::viewOf(EquipPartType type) const {
    switch (type) {
        case EquipPartType::Infos: return mInfos.get();
        case EquipPartType::Upgrade: return mUpgrate.get();
        case EquipPartType::Evolution: return mEvolution.get();
        case EquipPartType::JingLian: return mJingLian.get();
        default: return nullptr;
    }
}

// "index" falls back to position 1 when absent, and "type" goes through openedView. A null bundle
// leaves the fields as they are.
void EquipDetailPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mTeamPos = bundle->getValue<int>("teamPos");
    mCurIndex = bundle->contains("index") ? bundle->getValue<int>("index") : 1;
    mPartType = openedView(bundle->getValue<int>("type"));
}

void EquipDetailPopup::bindEvents() {
    // Has to exist before loadBackground takes a weak pointer to it. Otherwise the callback would
    // find it expired and unload the texture straight away.
    m_shared = std::make_shared<Shared>();
    if (engine::GameObject* holder = mBarTrans.get())
        m_redrawMoney = team::teamServices().makeMoneyBar(&holder->transform(), {3, 1, 2});
    makeFrame();
    loadBackground();
    if (engine::GameObject* area = mGoSlideRoot.get()) {
        engine::Ref<EquipDetailPopup> self(this);
        ui::UIGesture::Get(*area)->onSlide = [self](engine::GameObject&, ui::UIGesture::Directions direction,
                                                    engine::Vec2) {
            if (self) self->onSlide(static_cast<int>(direction));
        };
    }
    // m_redrawMoney is set only when the bar's holder exists, hence the test before the call.
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) {
        if (m_redrawMoney) m_redrawMoney();
    });
    onClick(mBtnPrev.get(), [this] { step(-1); });
    onClick(mBtnNext.get(), [this] { step(1); });
    onClick(mBtnInfos.get(), [this] { onClickTab(EquipPartType::Infos); });
    onClick(mBtnUpgrade.get(), [this] { onClickTab(EquipPartType::Upgrade); });
    onClick(mBtnEvolution.get(), [this] { onClickTab(EquipPartType::Evolution); });
    onClick(mBtnJL.get(), [this] { onClickTab(EquipPartType::JingLian); });
    onClick(mBtnClose.get(), [this] { close(); });
    // The worn piece itself may be another one now. InitCardInfo comes first to put the new piece
    // into mProps, then the index list and the strip follow, and refreshActive draws the view from
    // the new mProps.
    subscribe(core::MsgID::EQUIP_CHANGE_REFRESH, [this](int32_t, const core::BundlePtr&) {
        InitCardInfo(false);
        fillIndexes();
        refreshStrip();
        refreshActive();
    });
    // Updates the header and the strip but leaves the active view as it is.
    subscribe(core::MsgID::EQUIP_REFRESH_INFO, [this](int32_t, const core::BundlePtr&) {
        InitCardInfo(false);
        refreshStrip();
    });
    // The strip reports a tap through this callback. It captures a Ref, as the strip keeps the
    // function and calls it later.
    if (EquipTopList* top = mEquipTop.get()) {
        engine::Ref<EquipDetailPopup> self(this);
        top->SelectItem = [self](int index) {
            if (self) self->onSelectIndex(index);
        };
    }
    subscribe(core::MsgID::EQUIP_ADVANCED_FINISH, [this](int32_t, const core::BundlePtr&) {
        // The evolution view plays its own result.
        if (mPartType == EquipPartType::Evolution || !mCurBase) return;
        // Looks the piece up afresh rather than using mProps, so the view draws the current bag
        // data.
        if (items::GridPtr grid = gridAt(mTeamPos, mCurIndex))
            mCurBase->RefreshInfos(mTeamPos, mCurIndex, grid);
    });
}

// Announces the refresh first and closes a tenth of a second later. The delayed call captures a
// Ref to the object, since the popup may already be gone by then.
void EquipDetailPopup::close() {
    core::MsgManager::Instance().SendMsg(core::MsgID::TP_EQUIP_REFRESH, nullptr);
    engine::Ref<engine::GameObject> self(gameObject());
    invoke(0.1, [self] {
        if (self) ui::PanelManager::Instance().ClosePopup(self.get());
    });
}

bool EquipDetailPopup::onBackKey() {
    close();
    return true;
}

// Collects the wear positions that hold a piece, the list step moves through. It is called at
// opening and after each change of equipment; positions already listed are skipped, so repeated
// calls create no duplicates.
void EquipDetailPopup::fillIndexes() {
    const EquipTeam* team = currentEquipTeam();
    const module_hero::PBHeroPropsPosList* list = team ? team->getEquipPosAtTeamIndex(mTeamPos) : nullptr;
    if (!list) return;
    for (const module_hero::PBHeroPropsPos& e : list->props_list()) {
        // An empty entry of the login data is no worn piece.
        if (e.props_pos() < 1) continue;
        if (std::find(mListIndexes.begin(), mListIndexes.end(), e.props_index()) == mListIndexes.end())
            mListIndexes.push_back(e.props_index());
    }
}

// Loads the piece at mCurIndex into mProps and fills the header. False means no piece or no item
// record. Without a piece mProps is left unchanged; without a record it is already updated,
// because the assignment comes before that test. With containchild false the active view is not
// redrawn, for callers that do this themselves or do not want it.
bool EquipDetailPopup::InitCardInfo(bool containchild) {
    items::GridPtr grid = gridAt(mTeamPos, mCurIndex);
    if (!grid) return false;
    mProps = grid;
    const module_props::PBPropsInfo& info = grid->props().props_info();
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(info.props_info_id()) : nullptr;
    if (!item) {
        engine::Log::error(" the Item id is Errow : @equip" + std::to_string(info.props_info_id()));
        return false;
    }
    if (gui::UILabel* name = mLabelName.get()) {
        name->setText(item->ItemName);
        name->setColor(core::ConstDefine::GetColor(item->ItemColor));
    }
    ui::setText(mLabelLevel,
                core::LanguageUtil::Get("Equip_CurLevel",
                                        {std::to_string(info.props_param1()),
                                         std::to_string(app::PlayerData::Instance().level)}));
    if (gui::UISprite* stars = mSpriteStars.get()) stars->setWidth(starWidth(info.props_param2()));
    if (containchild && mCurBase) mCurBase->RefreshInfos(mTeamPos, mCurIndex, mProps);
    return true;
}

// The first call sets up the whole popup; later calls only reload the piece and redraw the view.
void EquipDetailPopup::refresh() {
    if (mOpened) {
        InitCardInfo(true);
        return;
    }
    mOpened = true;
    refreshStrip();
    fillIndexes();
    // mCurBase is not set yet, so there is no view to redraw. This call is still needed here
    // because the refreshActive at the end draws from the mProps it sets.
    InitCardInfo(false);
    // Every view starts hidden; the opening type shows one.
    for (EquipPartType t : {EquipPartType::Infos, EquipPartType::Upgrade, EquipPartType::Evolution,
                            EquipPartType::JingLian})
        if (EquipBase* v = viewOf(t); v && t != mPartType) v->gameObject()->setActive(false);
    setTitle(titleKey(mPartType));
    mCurBase = viewOf(mPartType);
    if (EquipBase* v = mCurBase.get()) v->gameObject()->setActive(true);
    syncRadios();
    refreshActive();
}

// When no dot data is available this is logged, and the strip is still refreshed with the empty
// optional, so slot and index reach it either way.
void EquipDetailPopup::refreshStrip() {
    std::optional<std::map<int, team::EquipPartDots>> dots =
        team::teamServices().equipIndexData(mTeamPos);
    if (!dots) engine::Log::error(" EquipPart Data is  Null ");
    if (EquipTopList* top = mEquipTop.get()) top->onRefreshData(mTeamPos, mCurIndex, std::move(dots));
}

// Draws from the stored mProps. After a change of position InitCardInfo has to run first, or the
// view would get the previous piece.
void EquipDetailPopup::refreshActive() {
    if (mCurBase && mProps) mCurBase->RefreshInfos(mTeamPos, mCurIndex, mProps);
}

// Derives the four toggles from mPartType alone, so it can both confirm a switch and undo a
// refused press. Only toggles whose value differs are written.
void EquipDetailPopup::syncRadios() {
    auto set = [](const engine::Ref<engine::GameObject>& button, bool on) {
        gui::UIToggle* toggle = button ? button->getComponent<gui::UIToggle>() : nullptr;
        if (toggle && toggle->value() != on) toggle->setValue(on);
    };
    set(mBtnInfos, mPartType == EquipPartType::Infos);
    set(mBtnUpgrade, mPartType == EquipPartType::Upgrade);
    set(mBtnEvolution, mPartType == EquipPartType::Evolution);
    set(mBtnJL, mPartType == EquipPartType::JingLian);
}

// A tab press is judged by tabAction first. On a switch, mPartType, title and toggles change at
// once, while the views themselves change only when changeTo's swap runs.
void EquipDetailPopup::onClickTab(EquipPartType wanted) {
    const bool animating = mCurBase && mCurBase->isAnimation;
    switch (tabAction(mPartType, wanted, animating)) {
        case TabAction::Ignore: return;
        case TabAction::Resync: syncRadios(); return;
        case TabAction::Switch: break;
    }
    mPartType = wanted;
    // The information view has an empty key, so the title of the previous view stays.
    if (const char* key = titleKey(wanted); *key) setTitle(key);
    syncRadios();
    changeTo(wanted);
}

// The old view receives the swap as a callback and may run it later, after an animation of its
// own. The lambda therefore tests its Ref and reads mCurBase when it runs, not when it is created.
void EquipDetailPopup::changeTo(EquipPartType type) {
    engine::Ref<EquipDetailPopup> self(this);
    auto swap = [self, type] {
        if (!self) return;
        if (EquipBase* old = self->mCurBase.get()) old->gameObject()->setActive(false);
        self->mCurBase = self->viewOf(type);
        if (EquipBase* now = self->mCurBase.get()) now->gameObject()->setActive(true);
        self->refreshActive();
    };
    // Without a current view there is nothing to wait for, and the swap runs directly.
    if (EquipBase* old = mCurBase.get())
        old->onChangeTab(swap);
    else
        swap();
}

// Ignored while the view animates, so the piece does not change under a running animation. When
// stepIndex returns the same index, nothing is redrawn.
void EquipDetailPopup::step(int direction) {
    if (mCurBase && mCurBase->isAnimation) return;
    const int next = stepIndex(mListIndexes, mCurIndex, direction);
    if (next == mCurIndex) return;
    mCurIndex = next;
    // The strip does not know about a move made by button or swipe, so it is told the new index
    // here.
    if (EquipTopList* top = mEquipTop.get()) top->onRefreshIndex(next);
    InitCardInfo(false);
    refreshActive();
}

// A swipe to the left moves to the next piece, one to the right to the previous piece; other
// directions do nothing.
void EquipDetailPopup::onSlide(int direction) {
    if (direction == kSwipeLeft)
        step(1);
    else if (direction == kSwipeRight)
        step(-1);
}

// The choice comes from the strip, so unlike step this does not report the index back to it. With
// fewer than two pieces, or when the index is already current, nothing happens.
void EquipDetailPopup::onSelectIndex(int index) {
    if (mListIndexes.size() < 2 ||
        std::find(mListIndexes.begin(), mListIndexes.end(), mCurIndex) == mListIndexes.end() || index == mCurIndex)
        return;
    mCurIndex = index;
    InitCardInfo(false);
    refreshActive();
}

}  // namespace features::equipment
