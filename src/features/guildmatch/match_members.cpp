/*
 * Lets a guild pick its fighters and set their fighting order, for the local and the cross-server
 * tournament alike. Each popup takes a RoleList from its bundle, and GuildMatchType in the same
 * bundle decides which request class receives the result. The selection popup sorts the roles by
 * strength, builds its rows in steps and collects the ticked roles by row number. The order popup
 * puts one row on each anchor and leaves the exchanging to a swap board, whose commit policy keeps
 * the popup's own list in step. Submitting goes through a confirm alert in both, and its handler
 * tests an engine::Ref because the popup can be gone when the answer comes.
 */
#include "features/guildmatch/match_members.h"

#include <algorithm>
#include <charconv>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/guild/guild_screen_kit.h"
#include "features/guildmatch/match_kit.h"
#include "features/guildmatch/match_requests.h"
#include "features/heroes/hero_card.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_dragable_object.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::guildmatch {

namespace {

using guild::guild_kit::setText;

using core::LanguageUtil;

constexpr const char* kSwapSound = "audio/sound/kp_luoxia";


void toast(const std::string& key, float seconds, std::vector<std::string> args = {}) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(LanguageUtil::Get(key, args), seconds));
}

// Returns as soon as the alert is shown; onOk runs later from the alert's ok handler, so code
// after a call here cannot rely on it having run.
void confirm(const std::string& key, std::function<void()> onOk) {
    auto data = guild::guild_kit::alert(LanguageUtil::Get(key), true);
    data->title.clear();
    data->okHandler = guild::guild_kit::action(std::move(onOk));
    ui::PanelManager::Instance().ShowAlert(data);
}

// Gives an empty result both for a missing key and for a null list, with `present` false; a real
// list without elements gives `present` true. Callers combine `present` with contains("RoleList")
// to tell the null list from the missing key. The roles are copied out, so the result does not
// depend on the bundle's lifetime.
std::vector<module_define::PBRoleDisplay> roleListOf(const core::BundlePtr& bundle, bool& present) {
    present = false;
    if (!bundle || !bundle->contains("RoleList")) return {};
    auto list = bundle->getValue<std::shared_ptr<const google::protobuf::RepeatedPtrField<module_define::PBRoleDisplay>>>(
        "RoleList");
    if (!list) return {};
    present = true;
    return {list->begin(), list->end()};
}

}  // namespace

// ---- rules ----

std::optional<int> GuildMemberRules::fieldingLimit() {
    // The limit is kept as a language text and has to be a whole number from first to last
    // character: "12" gives 12, while "12a", "12 ", an empty text or a number too large for int
    // give nullopt and an error in the log. Both popups stop their setup on nullopt.
    const std::string text = LanguageUtil::Get("Guild_Battle_MenberNum_Max");
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || text.empty()) {
        engine::Log::error("Guild_Battle_MenberNum_Max error");
        return std::nullopt;
    }
    return value;
}

// Caps the limit at the number of anchors, because the order popup indexes its anchors up to this
// value. A limit of 12 with 10 slots gives 10 and a warning; 8 with 10 slots stays 8.
int GuildMemberRules::orderLimit(int limit, int slots) {
    if (limit > slots) {
        engine::Log::warning("GuildBattleOrderChangePopup: the fielding limit " + std::to_string(limit) +
                             " exceeds the " + std::to_string(slots) + " slots; " + std::to_string(slots) +
                             " are used");
        return slots;
    }
    return limit;
}

// Strongest first: power, then level, both descending, then name ascending. With equal power 500,
// level 30 comes before level 28. Two roles equal in all three compare as equivalent, which
// std::sort needs, and their mutual order is then unspecified.
bool GuildMemberRules::SortByPower(const module_define::PBRoleDisplay& a, const module_define::PBRoleDisplay& b) {
    if (a.power() != b.power()) return a.power() > b.power();
    if (a.role_lvl() != b.role_lvl()) return a.role_lvl() > b.role_lvl();
    return a.role_name() < b.role_name();
}

// The "not full" text is chosen only if another member could still be added: 5 selected of 8 with
// limit 10 gives it, while 8 of 8 gives the plain text although the limit is not reached. Neither
// text blocks the submission.
std::string GuildMemberRules::submitKey(int selected, int members, int limit) {
    return selected < members && selected < limit ? "Guild_Battle_Array_NotFull" : "Guild_Battle_Array_Submit";
}

// ---- rows ----

void MemberItemBase::setID(int id) {
    // Numbers change through here and not by writing mID, because the hook lets a subclass redraw
    // what it shows of the number.
    mID = id;
    ProcessAfterSetID();
}

// Can be called again on a filled row: the texts and the face are replaced, while the hero card is
// made once and kept.
void MemberItemBase::SetDate(const module_define::PBRoleDisplay& role, int id) {
    mRole = role;
    setID(id);
    // Names are chosen by players, so markup characters in them are escaped to show as text
    // instead of being read by the label.
    if (_name) _name->setText(gui::escapeMarkup(role.role_name()));
    setText(_power, LanguageUtil::Get("Guildd_Member_Power", {std::to_string(role.power())}));
    setText(_level, std::to_string(role.role_lvl()));
    // If no card can be made the row works without one, and the next SetDate tries again. The
    // local position and scale are set after parenting so that the card sits exactly on _cardRoot.
    if (!mHeroCard && _cardRoot) {
        if (heroes::HeroCard* card =
                heroes::HeroCard::createHeroCard(heroes::HeroCard::CardSize::Small)) {
            card->transform().setParent(_cardRoot.get(), false);
            card->transform().setLocalPosition({0, 0, 0});
            card->transform().setLocalScale({1, 1, 1});
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 1);
            mHeroCard = engine::Ref<heroes::HeroCard>(card);
        }
    }
    // Without a colour for this hero the label keeps the colour it has.
    if (const std::optional<engine::Color> color = guild::guild_kit::faceColor(role.main_hero_id()))
        if (_name) _name->setColor(*color);
    if (mHeroCard) mHeroCard->SetHeroCardFace(&role);
    // The listener sits on another object than the row's script, so it holds a reference that is
    // tested at the click instead of a bare this.
    if (_cardRoot) {
        engine::Ref<MemberItemBase> self(this);
        gui::UIEventListener::Get(*_cardRoot->gameObject())->setOnClick([self](engine::GameObject&) {
            if (self) self->OnClickFace();
        });
    }
}

void MemberItemBase::OnClickFace() {
    // The player's own face does nothing; any other face asks the server for that role's
    // information.
    if (mRole.role_id() == app::PlayerData::Instance().roleId) return;
    MatchNeighbourRequests::ChatRoleInfo(mRole.role_id());
}

// Ties the field names to the members. A subclass calls this before adding its own fields, or the
// inherited labels would stay unbound.
void MemberItemBase::describe(engine::Fields& f) {
    f.ref("_name", &MemberItemBase::_name)
        .ref("_power", &MemberItemBase::_power)
        .ref("_level", &MemberItemBase::_level)
        .ref("_cardRoot", &MemberItemBase::_cardRoot);
}

// Changes only the flag and the mark. The count and the list of chosen roles belong to the popup,
// so ticking a row from elsewhere would put them out of step.
void GuildMemberSelectItem::setIsSelected(bool selected) {
    mIsSelected = selected;
    if (mSelected) mSelected->setActive(selected);
}

// A click does not tick the row by itself: it goes to the callback, because only the popup knows
// whether the limit leaves room. The clickable area is mSelectRoot where there is one, else the
// whole row.
void GuildMemberSelectItem::start() {
    setIsSelected(false);
    engine::GameObject* area = mSelectRoot ? mSelectRoot.get() : gameObject();
    engine::Ref<GuildMemberSelectItem> self(this);
    gui::UIEventListener::Get(*area)->setOnClick([self](engine::GameObject&) {
        if (self && self->callback) self->callback(*self);
    });
}

void GuildMemberSelectItem::describe(engine::Fields& f) {
    MemberItemBase::describe(f);
    f.ref("mSelected", &GuildMemberSelectItem::mSelected).ref("mSelectRoot", &GuildMemberSelectItem::mSelectRoot);
}

void GuildMemberOrderItem::awake() {
    // The handle before the drag behaviour, so that a press is judged before the drag sees it.
    // A row cloned from the template already has the template's handle, in that order.
    auto* handle = gameObject()->getOrAddComponent<campaign::SwapCardHandle>();
    // Set even when the handle came with the clone, so that holder and callbacks belong to this
    // row. The callbacks look up onPress and onDrag at each call, which lets the popup assign them
    // after awake; until onPress is set, a press is refused.
    handle->holder = this;
    handle->onHolderPress = [this](campaign::SwapBoardHolder&, bool pressed) {
        return onPress && onPress(*this, pressed);
    };
    handle->onHolderDrag = [this](campaign::SwapBoardHolder&) {
        if (onDrag) onDrag(*this);
    };
    if (!gameObject()->getComponent<ui::UICoreDragableObject>()) {
        auto* drag = gameObject()->addComponent<ui::UICoreDragableObject>();
        drag->target = engine::Ref<engine::Transform>(&transform());
        drag->dragEffect = ui::UICoreDragableObject::DragEffect::None;
    }
}

// Called from setID, so the shown position follows each renumbering after a swap.
void GuildMemberOrderItem::ProcessAfterSetID() { setText(_order, std::to_string(mID)); }

void GuildMemberOrderItem::cardMoveTo(engine::Vec3 position, double duration) {
    campaign::SwapBoard::cardMoveTo(transform(), position, duration);
}

engine::Vec3 GuildMemberOrderItem::cardWorldPosition() const { return transform().position(); }

void GuildMemberOrderItem::describe(engine::Fields& f) {
    MemberItemBase::describe(f);
    f.ref("_order", &GuildMemberOrderItem::_order);
}

// ---- choosing members ----

void GuildBattleArrayChangePopup::bindWidgets() {
    engine::GameObject* center = bindObject("Center");
    m_frame = ui::ScrollFrame::Create(center ? &center->transform() : &transform());
    if (m_frame) {
        m_frame->SetTitleKey("Guild_Battle_Array_Title");
        m_frame->ResizeHeight(800);
        m_frame->AdjustButtonCloseZAxis(-1);
    }
}

void GuildBattleArrayChangePopup::bindEvents() {
    if (m_frame) m_frame->OnButtonCloseClick([this](engine::GameObject&) { Close(); });
    onClick(_btnOk.get(), [this] { onSubmit(); });
}

// The steps before the row building can each end the setup. On a first opening the popup then
// stays without rows, and onSubmit stops at the empty mMemberList.
void GuildBattleArrayChangePopup::initialize(const core::BundlePtr& bundle) {
    ui::PanelBase::initialize(bundle);
    bool present = false;
    mRoleList = roleListOf(bundle, present);
    // Ends here only for a key that holds a null list; a bundle without the key goes on with an
    // empty list and reaches the warning below.
    if (bundle && bundle->contains("RoleList") && !present) return;
    // Sorting comes before the rows are made, because a row's ID is its place in this order and
    // decides the order of submission.
    std::sort(mRoleList.begin(), mRoleList.end(), GuildMemberRules::SortByPower);
    if (bundle && bundle->contains(kGuildMatchTypeKey)) mGuildMatchType = bundle->getValue<int>(kGuildMatchTypeKey);
    const std::optional<int> limit = GuildMemberRules::fieldingLimit();
    if (!limit) return;
    MaxNum = *limit;
    if (_itemTemplate) _itemTemplate->setActive(false);
    if (mRoleList.empty()) {
        engine::Log::warning("the roleList is null or has no element");
        return;
    }
    RefreshNum();
    // A routine still building rows is stopped first; two running at once would both append to
    // mMemberList.
    stopRoutine("members");
    startRoutine([this] { return CreateMemberList(); }, "members");
}

engine::Routine GuildBattleArrayChangePopup::CreateMemberList() {
    mMemberList.clear();
    if (!_itemTemplate) co_return;
    engine::Ref<GuildBattleArrayChangePopup> self(this);
    for (size_t i = 0; i < mRoleList.size(); ++i) {
        // Tested again on each pass, since the popup or its template may have been destroyed
        // during the wait at the end of the previous one.
        if (!self || !_itemTemplate) co_return;
        engine::Transform* root = _itemRoot ? _itemRoot.get() : _itemTemplate->transform().parent();
        engine::GameObject* go = engine::instantiate(*_itemTemplate, root ? root->gameObject() : nullptr);
        auto* row = go->getComponent<GuildMemberSelectItem>();
        // All rows are cloned from the same template, so if one lacks the component the others
        // would too; the clone is removed and the building ends.
        if (row == nullptr) {
            engine::destroyNow(go);
            co_return;
        }
        row->SetDate(mRoleList[i], static_cast<int>(i) + 1);
        row->callback = [this](GuildMemberSelectItem& r) { SelectCallback(r); };
        // Rows hang downwards from the root: the first at 0, the fourth at -3 times kRowStep.
        go->transform().setLocalPosition({0, -kRowStep * static_cast<float>(i), 0});
        go->transform().setLocalScale({1, 1, 1});
        go->setActive(true);
        mMemberList.emplace_back(row);
        // Spreads the cloning over time: the routine pauses after rows 0, 15, 30 and so on, so the
        // first row shows at once and a long list does not stall one frame.
        if (i % 15 == 0) co_await engine::seconds(0.01);
    }
}

void GuildBattleArrayChangePopup::RefreshNum() {
    setText(_num, LanguageUtil::Get("Guild_Battle_Array_SelectNum", {std::to_string(mSelectedNum)}));
}

// Keeps the mark, mSelectedNum and mSelectedList changing together. Unticking is possible at any
// time, ticking only below MaxNum: with a limit of 3 and three rows ticked, a fourth click gives
// the toast, and after one is unticked the count is 2 and the fourth row fits.
void GuildBattleArrayChangePopup::SelectCallback(GuildMemberSelectItem& row) {
    if (row.IsSelected()) {
        row.setIsSelected(false);
        --mSelectedNum;
        mSelectedList.erase(row.ID());
    } else if (mSelectedNum < MaxNum) {
        row.setIsSelected(true);
        ++mSelectedNum;
        mSelectedList[row.ID()] = row.Role().role_id();
    } else {
        toast("Guild_Battle_Array_Full", 0.2f);
    }
    RefreshNum();
}

void GuildBattleArrayChangePopup::onSubmit() {
    if (mMemberList.empty()) {
        engine::Log::warning("no select member");
        return;
    }
    if (mSelectedNum < 1) {
        toast("Guild_Battle_Array_Empty", 0.8f);
        return;
    }
    confirm(GuildMemberRules::submitKey(mSelectedNum, static_cast<int>(mMemberList.size()), MaxNum),
            [self = engine::Ref<GuildBattleArrayChangePopup>(this)] {
                if (self) self->HandelSubmit();
            });
}

void GuildBattleArrayChangePopup::HandelSubmit(const std::string&) {
    // In row order: the fighting order the server fills starts from the strongest.
    std::vector<int32_t> roles;
    // The key is the row's ID, not the time of the click: ticking rows 4, 1 and 3 sends the roles
    // of rows 1, 3 and 4.
    for (const auto& [id, role] : mSelectedList) roles.push_back(role);
    // Any type other than Global goes to the local tournament, and the popup closes without
    // waiting for a reply.
    if (mGuildMatchType == Global) {
        GuildGlobalMatchRequests::GuildGlobalMatchOnSubmitGuildMembers(roles);
    } else {
        GuildMatchRequests::OnSubmitGuildMembers(roles);
    }
    Close();
}

void GuildBattleArrayChangePopup::Close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool GuildBattleArrayChangePopup::onBackKey() {
    Close();
    return true;
}

void GuildBattleArrayChangePopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_btnOk", &GuildBattleArrayChangePopup::_btnOk)
        .ref("_num", &GuildBattleArrayChangePopup::_num)
        .ref("_itemTemplate", &GuildBattleArrayChangePopup::_itemTemplate)
        .ref("_itemRoot", &GuildBattleArrayChangePopup::_itemRoot);
}

// ---- setting the order ----

void GuildBattleOrderChangePopup::bindWidgets() {
    engine::GameObject* center = bindObject("Center");
    m_frame = ui::ScrollFrame::Create(center ? &center->transform() : &transform());
    if (m_frame) {
        m_frame->SetTitleKey("Guild_Battle_OrderChange_Title");
        m_frame->ResizeHeight(800);
        m_frame->AdjustButtonCloseZAxis(-1);
        m_frame->OnButtonCloseClick([this](engine::GameObject&) { onBack(); });
    }
}

// Needs a usable role list and at least one cost entry. A return before the end leaves the ok
// button unbound, so a popup that failed its setup cannot submit.
void GuildBattleOrderChangePopup::initialize(const core::BundlePtr& bundle) {
    ui::PanelBase::initialize(bundle);
    bool present = false;
    mRoleList = roleListOf(bundle, present);
    if (bundle && bundle->contains("RoleList") && !present) return;
    auto consume = bundle ? bundle->getValue<std::shared_ptr<const module_drop::PBConsume>>("Consume") : nullptr;
    if (!consume || consume->props_list_size() < 1) return;
    // Filled while the icon name is empty; once it is set, a later initialize keeps the item,
    // stock and price already read. Only the first entry of the cost list counts, and currentNum
    // is the stock at this moment, the value HandelSubmit compares with the price.
    if (mMaterialIconName.empty()) {
        const module_props::PBPropsInfo& cost = consume->props_list(0);
        if (auto record = match_kit::itemRecord(cost.props_info_id())) {
            itemName = record->ItemName;
            mMaterialIconName = record->ItemResSmall;
        }
        currentNum = items::PackData::Instance().GetPropNumById(cost.props_info_id(), true);
        needNum = cost.props_num();
        ui::setIconText(_cost.get(), LanguageUtil::Get("Guild_Battle_Order_Cost",
                                         {itemName, mMaterialIconName, std::to_string(currentNum), std::to_string(needNum)}));
    }
    // No null test is needed here: `consume` came out of the bundle, so the bundle exists.
    if (bundle->contains(kGuildMatchTypeKey)) mGuildMatchType = bundle->getValue<int>(kGuildMatchTypeKey);
    const std::optional<int> limit = GuildMemberRules::fieldingLimit();
    if (!limit) return;
    mMaxNum = GuildMemberRules::orderLimit(*limit, static_cast<int>(points.size()));
    CreateMemberList();
    // initialize can run more than once, while the click handler is to be attached a single time.
    if (!m_okBound) {
        m_okBound = true;
        onClick(_btnOk.get(), [this] { onSubmit(); });
    }
}

void GuildBattleOrderChangePopup::CreateMemberList() {
    if (_itemTemplate) _itemTemplate->setActive(false);
    mItemList.clear();
    m_opening.clear();
    // A list longer than mMaxNum is refused as a whole, not cut: 12 roles with a limit of 10 give
    // no rows. This also keeps points[i] below in range, since mMaxNum never exceeds the number of
    // anchors.
    if (mRoleList.empty() || static_cast<int>(mRoleList.size()) > mMaxNum || !_itemTemplate) {
        engine::Log::warning("the roleList is illegal");
        return;
    }
    std::vector<engine::Transform*> anchors;
    for (size_t i = 0; i < mRoleList.size(); ++i) anchors.push_back(points[i].get());
    mBoard.setFrame(&transform());
    mBoard.setAnchors(anchors);
    campaign::SwapCommitPolicy policy;
    // Copies both slots from the board instead of swapping the list itself, so mItemList holds
    // what the board holds. The two rows then trade IDs, and their labels with them: rows numbered
    // 2 and 5 become 5 and 2. If either slot has no order row, list and numbers stay as they are.
    policy.commit = [this](int from, int to) {
        auto* a = dynamic_cast<GuildMemberOrderItem*>(mBoard.holderAt(from));
        auto* b = dynamic_cast<GuildMemberOrderItem*>(mBoard.holderAt(to));
        if (!a || !b) return;
        mItemList[from] = engine::Ref<GuildMemberOrderItem>(a);
        mItemList[to] = engine::Ref<GuildMemberOrderItem>(b);
        const int id = a->ID();
        a->setID(b->ID());
        b->setID(id);
        a->setIsChanged(true);
        b->setIsChanged(true);
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(kSwapSound);
    };
    mBoard.setPolicy(std::move(policy));
    // Sized in full beforehand so that an index is the slot number even when a slot is skipped
    // below; a skipped slot stays an empty reference.
    mItemList.resize(mRoleList.size());
    for (size_t i = 0; i < mRoleList.size(); ++i) {
        engine::Transform* slot = anchors[i];
        if (slot == nullptr) continue;
        engine::GameObject* go = engine::instantiate(*_itemTemplate, slot->gameObject());
        auto* row = go->getComponent<GuildMemberOrderItem>();
        if (row == nullptr) {
            engine::destroyNow(go);
            continue;
        }
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalRotation(engine::Quat::identity());
        go->transform().setLocalScale({1, 1, 1});
        go->setActive(true);
        row->onPress = [this](GuildMemberOrderItem& r, bool pressed) { return onHeroPress(r, pressed); };
        row->onDrag = [this](GuildMemberOrderItem& r) { onHeroDrag(r); };
        mItemList[i] = engine::Ref<GuildMemberOrderItem>(row);
        row->SetDate(mRoleList[i], static_cast<int>(i) + 1);
        mBoard.place(static_cast<int>(i), row);
        // Recorded only for rows really placed, because order() leaves out empty slots too.
        // Otherwise a board with a skipped slot would look changed before any swap.
        m_opening.push_back(mRoleList[i].role_id());
    }
}

// One row is handled at a time: while the board holds a row, presses and releases of another, such
// as from a second finger, return false. The release of the held row is passed on so that the
// board can finish the move, and counts as accepted whatever the board answers.
bool GuildBattleOrderChangePopup::onHeroPress(GuildMemberOrderItem& row, bool pressed) {
    if (mBoard.current() && mBoard.current() != &row) return false;
    if (pressed) return mBoard.press(row, true);
    mBoard.press(row, false);
    return true;
}

void GuildBattleOrderChangePopup::onHeroDrag(GuildMemberOrderItem&) { mBoard.drag(); }

// The role ids by slot, first fighter first. It reads mItemList, so it is right only as long as
// the commit policy updates that list with each swap.
std::vector<int32_t> GuildBattleOrderChangePopup::order() const {
    std::vector<int32_t> roles;
    for (const auto& row : mItemList)
        if (row) roles.push_back(row->Role().role_id());
    return roles;
}

void GuildBattleOrderChangePopup::onSubmit() {
    confirm("Guild_Battle_Order_Alert", [self = engine::Ref<GuildBattleOrderChangePopup>(this)] {
        if (self) self->HandelSubmit();
    });
}

void GuildBattleOrderChangePopup::HandelSubmit(const std::string&) {
    // With a refused role list the ok button is still bound and the alert can be confirmed; the
    // empty list stops the submission here.
    if (mItemList.empty() || static_cast<int>(mItemList.size()) > mMaxNum) return;
    const std::vector<int32_t> roles = order();
    // Swaps that bring the opening order back change nothing and cost nothing.
    if (roles == m_opening) {
        toast("Guild_Battle_Order_Unchanged_Tip", 0.8f);
        return;
    }
    // Comes after the test for an unchanged order, so a player short of materials who moved
    // nothing is told that nothing changed, not that the cost is too high.
    if (currentNum < needNum) {
        toast("Guild_Battle_Order_Cost_Less", 0.8f, {itemName});
        return;
    }
    // The whole order is sent, not the single swaps, so several swaps go out as one request.
    if (mGuildMatchType == Global) {
        GuildGlobalMatchRequests::GuildGlobalMatchOnSubmitSquraeInfo(roles);
    } else {
        GuildMatchRequests::OnSubmitSquraeInfo(roles);
    }
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void GuildBattleOrderChangePopup::onBack() { ui::PanelManager::Instance().ClosePopup(gameObject(), 0.1, this); }

bool GuildBattleOrderChangePopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// `points` holds the anchors in fighting order: the index is the position, and their number caps
// how many roles can be ordered.
void GuildBattleOrderChangePopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_btnOk", &GuildBattleOrderChangePopup::_btnOk)
        .ref("_itemTemplate", &GuildBattleOrderChangePopup::_itemTemplate)
        .ref("_cost", &GuildBattleOrderChangePopup::_cost)
        .refs("points", &GuildBattleOrderChangePopup::points);
}

void registerMatchMemberComponents() {
    using engine::ComponentTypes;
    ComponentTypes::add<GuildMemberSelectItem>("GuildMemberSelectItem");
    ComponentTypes::add<GuildMemberOrderItem>("GuildMemberOrderItem");
    // The rows are cloned from a template that already has its handle: registered, it is copied.
    ComponentTypes::add<campaign::SwapCardHandle>("SwapCardHandle");
    ComponentTypes::add<GuildBattleArrayChangePopup>("GuildBattleArrayChangePopup");
    ComponentTypes::add<GuildBattleOrderChangePopup>("GuildBattleOrderChangePopup");
}

}  // namespace features::guildmatch
