/*
 * Builds the scheme rows from a template and fills them from two sources: the player's own hero at
 * a team position, or the detail record of another player's hero. Both sources are turned into an
 * XinjiRowData and go through the shared draw, which looks up the item, level and effect texts. A
 * view must create its rows and give each its index before drawing, because the index picks the
 * slot element the row lights up. Slots count from 1 in the rows and the popup, while the red dot
 * status counts from 0. Clicks on the player's own rows lead to the scheme popup or, from the
 * upgrade button on a locked slot, to a toast.
 */
#include "features/growth/tp_xinji.h"

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "features/growth/awake_recipe_config.h"
#include "features/growth/xinji_data.h"
#include "features/growth/xinji_skill_config.h"
#include "features/items/item_config.h"
#include "features/items/item_navigation.h"
#include "features/team/team_services.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "protocol/module_xinji.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::growth {

namespace {

// Gives null both when the path is missing and when the object there has no label, so callers test
// one pointer for either case.
gui::UILabel* labelAt(engine::GameObject& root, const char* path) {
    engine::GameObject* go = root.findPath(path);
    return go ? go->getComponent<gui::UILabel>() : nullptr;
}

void setActive(engine::GameObject* go, bool active) {
    if (go) go->setActive(active);
}

// An open scheme's effect, light on the rows' dark ground, where the quality colours of the
// names also read.
constexpr engine::Color kEffectColour{0.93f, 0.9f, 0.82f, 1};

// Turns a team position into the hero's position in the pack, which the hero lookup and the popup
// work with. Without team data the result is -1.
int packPosAt(int teamPos) {
    app::PlayerData& player = app::PlayerData::Instance();
    return player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
}

// The three keys and their int values are the popup's whole input, so a change to a name or type
// here has to be matched where the popup reads the bundle.
void openPopup(int packPos, int slot, XinjiTab tab) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("HeroPos", packPos);
    bundle->setValue("XinjiIndex", slot);
    bundle->setValue("TabIndex", static_cast<int>(tab));
    ui::PanelManager::Instance().ShowPopup(XinjiPopup::kPath, bundle);
}

// Copies of the row template under the root, at (-100, i x -105), with their row component.
template <typename Row>
std::vector<engine::Ref<Row>> makeRows(engine::GameObject& view, int count, float distance) {
    // An empty result means that the template or the root was not found. The callers' buildRows
    // tests for empty rows, so it tries again on its next call.
    std::vector<engine::Ref<Row>> rows;
    engine::GameObject* proto = view.findPath("XjItem");
    engine::GameObject* root = view.findPath("Scroll/Drag/Root");
    if (!proto || !root) {
        engine::Log::error(view.name() + ": no row template or row root");
        return rows;
    }
    // The template is switched on before copying so that the copies start active, and it is hidden
    // again after the loop so that it does not show as an extra row.
    proto->setActive(true);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::instantiate(*proto, root);
        copy->transform().setLocalScale({1, 1, 1});
        // With a distance of -105, the four rows sit at y 0, -105, -210 and -315.
        copy->transform().setLocalPosition({-100, i * distance, 0});
        copy->setName("Row" + std::to_string(i + 1));
        // A copy without the row component still takes its place as an empty reference. This keeps
        // position i tied to slot i + 1, and is why users of the list test each entry.
        rows.emplace_back(copy->getComponent<Row>());
    }
    proto->setActive(false);
    return rows;
}

}  // namespace

// --- rows ---

void XinjiShowBase::clearTexts() {
    for (const char* path : {"Name", "Des"})
        if (gui::UILabel* label = labelAt(*gameObject(), path)) label->setText("");
}

void XinjiShowBase::clear() {
    clearTexts();
    m_icon.release();
    // Forgetting the id makes the next draw load the icon again, even when the same scheme comes
    // back. Without this the released icon would stay blank.
    mItemId = -1;
    for (const char* path : {"Tex"})
        if (engine::GameObject* go = gameObject()->findPath(path))
            if (auto* t = go->getComponent<gui::UITexture>()) t->setMaterial(nullptr);
}

// Depends on mIndex, so the row needs its index first. Index 2 and child "tex" give
// "Slots/Slot2/tex".
engine::GameObject* XinjiShowBase::slotElement(const char* child) {
    const std::string path = "Slots/Slot" + std::to_string(mIndex) + "/" + child;
    return gameObject()->findPath(path);
}

// Works from the outside in: lock marks, icon, name, then effect. Each later step needs a record
// found by an earlier one, so a missing record ends the drawing there.
void XinjiShowBase::draw(const XinjiRowData& data) {
    setActive(gameObject()->findPath("Lock"), !data.open);
    setActive(slotElement("XjLock"), !data.open);
    // The icon is requested only when the scheme differs from the one last drawn, so a redraw
    // after a level change leaves the textures alone.
    if (data.id != mItemId) {
        mItemId = data.id;
        auto item = items::itemRecordOf(data.id);
        if (!item) return;
        engine::GameObject* tex = gameObject()->findPath("Tex");
        engine::GameObject* second = slotElement("tex");
        // The same icon goes to the row and to the slot's element. If either texture is not there,
        // null is passed in its place.
        m_icon.show(item->ItemRes, {tex ? tex->getComponent<gui::UITexture>() : nullptr,
                                    second ? second->getComponent<gui::UITexture>() : nullptr});
    }
    auto item = items::itemRecordOf(data.id);
    if (!item) {
        engine::Log::warning("can not find xinJi Data by Id : " + std::to_string(data.id));
        clearTexts();
        return;
    }
    const engine::Color grey = core::ConstDefine::_COLOR_GREY;
    if (gui::UILabel* name = labelAt(*gameObject(), "Name")) {
        name->setText(item->ItemName + core::LanguageUtil::Get("Xinji_Level", {std::to_string(data.level)}) +
                      data.lockText);
        // A locked row is grey throughout, whatever the item's quality. The effect label below
        // follows the same rule.
        name->setColor(data.open ? core::ConstDefine::GetColor(item->ItemColor) : grey);
    }
    auto levels = config::ProtoManager::Instance().getProto<XinjiLevelConfig>();
    auto level = levels ? levels->getXinjiLevelConfig(data.id, data.level) : nullptr;
    // The name stays as already written, and only the effect is emptied, since it cannot be worked
    // out without the level record.
    if (!level) {
        engine::Log::warning("  id  : " + std::to_string(data.id) + "   level :  " + std::to_string(data.level));
        if (gui::UILabel* des = labelAt(*gameObject(), "Des")) des->setText("");
        return;
    }
    std::string effect;
    if (level->isSkill) {
        auto skills = config::ProtoManager::Instance().getProto<XinjiSkillConfig>();
        // skillText returns an empty string when the skill row is missing, so the row is checked
        // first. That way the label keeps its text instead of being blanked.
        if (!skills || !skills->getXinjiSkillConfig(level->XinjiSkillId)) return;
        effect = xinji::skillText(*level);
    } else {
        auto pair = xinji::attributePair(*level);
        if (!pair) return;
        effect = pair->first + "+" + pair->second;
    }
    if (gui::UILabel* des = labelAt(*gameObject(), "Des")) {
        des->setText(effect);
        des->setColor(data.open ? kEffectColour : grey);
    }
}

// The index counts from 1. It must be stored before refresh, which uses it to find the unlock
// level, the hero's scheme and the slot element.
void TpXinjiShow::onInitXinJi(int teamPos, int index) {
    mTeamPos = teamPos;
    mIndex = index;
    // The handlers hold a reference that is tested on each click, so a click arriving after the
    // row is gone does nothing.
    engine::Ref<TpXinjiShow> self(this);
    auto click = [self] {
        if (self) self->onClick();
    };
    gui::UIEventListener::Get(*gameObject())->setOnClick([click](engine::GameObject&) { click(); });
    if (engine::GameObject* element = gameObject()->findPath("Slots/Slot" + std::to_string(index)))
        gui::UIEventListener::Get(*element)->setOnClick([click](engine::GameObject&) { click(); });
    refresh();
}

// Reads the hero afresh on each call. Both levels have to be set before isOpen is asked, since it
// only compares these two fields.
void TpXinjiShow::refresh() {
    limitLevel = xinji::unlockLevel(mIndex);
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(packPosAt(mTeamPos));
    // Without a hero the level counts as 0, which keeps a slot with a positive opening level
    // locked.
    currentLevel = hero ? hero->base_info().hero_level() : 0;
    const bool open = isOpen();
    setActive(gameObject()->findPath("UpTip"), open);
    // The card is hidden by scaling it to zero rather than by deactivating it, so its object stays
    // active.
    if (engine::GameObject* card = gameObject()->findPath("Card"))
        card->transform().setLocalScale(open ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0});
    const module_xinji::PBClientXinji* scheme = hero ? xinji::schemeAt(*hero, mIndex) : nullptr;
    XinjiRowData data;
    // An open slot without a scheme is drawn with id 0. That differs from the -1 of a fresh or
    // cleared row, so the first draw still takes the icon branch.
    data.id = scheme ? scheme->xinji_id() : 0;
    data.level = scheme ? scheme->xinji_lvl() : 0;
    data.open = open;
    if (!open) data.lockText = core::LanguageUtil::Get("Xinji_Lock", {std::to_string(limitLevel)});
    draw(data);
}

void TpXinjiShow::onRefreshRedDot(bool state) { setActive(slotElement("RedDot"), state); }

// The pack position is looked up at the moment of the click, so the popup gets the hero who holds
// the team position then. A locked row ignores the click.
void TpXinjiShow::onClick() {
    if (!isOpen()) return;
    openPopup(packPosAt(mTeamPos), mIndex, XinjiTab::Upgrade);
}

void TpXinjiShow::onClickThis() {
    if (isOpen()) {
        onClick();
        return;
    }
    // Uses the limitLevel stored by the last refresh, so the toast names the same level as the
    // row's lock text.
    ui::PanelManager::Instance().ShowToast(
        ui::ToastData(core::LanguageUtil::Get("Xinji_Lock", {std::to_string(limitLevel)}), 0.8f));
}

// On null only the index is updated and the row keeps what it shows, so the caller clears the row
// beforehand.
void UserXinjiShow::onInitXinjiInfo(const module_hero::PBHeroPropsInfo* info, int index) {
    mIndex = index;
    if (!info) {
        engine::Log::warning(" the User Xinji Info is Null , index : " + std::to_string(index));
        return;
    }
    mProps = *info;
    XinjiRowData data;
    // The generic props record carries the scheme's item id in its id and the scheme's level in
    // its first parameter. Whether the slot is open comes from the server's flag, not from a level
    // comparison.
    data.id = info->props_info().props_info_id();
    data.level = info->props_info().props_param1();
    data.open = info->is_unlock();
    draw(data);
}

// --- the team panel's view ---

void TpXinji::setDepth(int mainDepth) {
    // The scroll panel and the panel inside it take the two depths above the given one: 10 gives
    // 11 and 12.
    if (engine::GameObject* p = gameObject()->findPath("Scroll"))
        if (auto* panel = p->getComponent<gui::UIPanel>()) panel->setDepth(mainDepth + 1);
    if (engine::GameObject* p = gameObject()->findPath("Scroll/Drag"))
        if (auto* panel = p->getComponent<gui::UIPanel>()) panel->setDepth(mainDepth + 2);
}

void TpXinji::buildRows() {
    if (!mTpXinJis.empty()) return;
    mTpXinJis = makeRows<TpXinjiShow>(*gameObject(), mMaxCount, mDistance);
}

void TpXinji::InitInfos(int teamPos) {
    mTeamPos = teamPos;
    // The buttons are bound once, while the rows below are set up again for each team position.
    // The button handlers read mTeamPos when clicked, so they need no new binding.
    if (!m_bound) {
        m_bound = true;
        engine::Ref<TpXinji> self(this);
        auto bindButton = [&](const char* path, void (TpXinji::*fn)()) {
            if (engine::GameObject* go = gameObject()->findPath(path))
                gui::UIEventListener::Get(*go)->setOnClick([self, fn](engine::GameObject&) {
                    if (self) (self.get()->*fn)();
                });
        };
        bindButton("BtnUp", &TpXinji::onClickUp);
        bindButton("BtnXl", &TpXinji::onClickXl);
        bindButton("BtnHg", &TpXinji::onClickHg);
    }
    buildRows();
    for (std::size_t i = 0; i < mTpXinJis.size(); ++i)
        if (mTpXinJis[i]) mTpXinJis[i]->onInitXinJi(teamPos, static_cast<int>(i) + 1);
}

void TpXinji::onRefreshStatus(const team::TeamPosStatus& status) {
    onRefreshStatus(&status);
}

void TpXinji::onRefreshStatus(const team::TeamPosStatus* status) {
    if (!status) {
        engine::Log::warning(" the status is Null !");
        return;
    }
    buildRows();
    for (std::size_t k = 0; k < mTpXinJis.size(); ++k) {
        // Keys here count from 0, so the dot of slot 1 is stored under 0. A slot without an entry
        // has its dot turned off.
        auto it = status->mDicXinjis.find(static_cast<int>(k));
        if (mTpXinJis[k]) mTpXinJis[k]->onRefreshRedDot(it != status->mDicXinjis.end() && it->second);
    }
}

// The upgrade button stands for the first slot, whichever other slots are open.
void TpXinji::onClickUp() {
    if (!mTpXinJis.empty() && mTpXinJis[0]) mTpXinJis[0]->onClickThis();
}

void TpXinji::onClickXl() {
    const int packPos = packPosAt(mTeamPos);
    // Stops at 0 as well as at the -1 that packPosAt gives without team data.
    if (packPos <= 0) return;
    openPopup(packPos, 1, XinjiTab::Change);
}

void TpXinji::onClickHg() {
    items::ItemEntries::run(items::entry::Palace, nullptr);
}

// --- another player's view ---

void UserXinjis::setDepth(int mainDepth) {
    if (engine::GameObject* p = gameObject()->findPath("Scroll"))
        if (auto* panel = p->getComponent<gui::UIPanel>()) panel->setDepth(mainDepth + 1);
    if (engine::GameObject* p = gameObject()->findPath("Scroll/Drag"))
        if (auto* panel = p->getComponent<gui::UIPanel>()) panel->setDepth(mainDepth + 2);
}

void UserXinjis::buildRows() {
    if (!mTpXinJis.empty()) return;
    mTpXinJis = makeRows<UserXinjiShow>(*gameObject(), mMaxCount, mDistance);
}

void UserXinjis::InitInfos(const module_hero::PBHeroDetailInfo& Info) {
    mDetailInfo = Info;
    if (!Info.has_xinji_list() || Info.xinji_list().props_info_size() == 0) {
        engine::Log::warning(" User Xinji Info is Null");
        return;
    }
    mDicXinjis.clear();
    // Entries are filed by their type, which serves as the slot number from 1. If a type appears
    // twice, the later entry wins.
    for (const module_hero::PBHeroPropsInfo& entry : Info.xinji_list().props_info()) mDicXinjis[entry.type()] = entry;
    buildRows();
    for (std::size_t k = 1; k <= mTpXinJis.size(); ++k) {
        if (!mTpXinJis[k - 1]) continue;
        auto it = mDicXinjis.find(static_cast<int>(k));
        const module_hero::PBHeroPropsInfo* entry = it == mDicXinjis.end() ? nullptr : &it->second;
        // A missing slot shows nothing rather than the previous hero's scheme.
        if (!entry) mTpXinJis[k - 1]->clear();
        mTpXinJis[k - 1]->onInitXinjiInfo(entry, static_cast<int>(k));
    }
}

void registerGrowthTeamViews() {
    // These strings are the names by which templates refer to the components, so they have to stay
    // as they are even if a class is renamed.
    engine::ComponentTypes::add<TpXinji>("TpXinji");
    engine::ComponentTypes::add<UserXinjis>("UserXinjis");
    engine::ComponentTypes::add<TpXinjiShow>("TpXinjiShow");
    engine::ComponentTypes::add<UserXinjiShow>("UserXinjiShow");
}

void installGrowthTeamServices() {
    team::teamServices().awakeRecipe = [](int itemId) -> std::optional<team::AwakeRecipeGain> {
        // The table is fetched inside the callback, at each call, so installing the service does
        // not need the table yet. A missing table and a missing recipe both give no gain.
        auto table = config::ProtoManager::Instance().getProto<AwakeRecipeConfig>();
        auto record = table ? table->getRecord(itemId) : nullptr;
        if (!record) return std::nullopt;
        return team::AwakeRecipeGain{record->property1id(), record->property1count(),
                                     record->property2id(), record->property2count()};
    };
}

}  // namespace features::growth
