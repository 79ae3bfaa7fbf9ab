/*
 * Shows where an item can be obtained and leads the player to the chosen source. initialize reads
 * the item and turns its drop groups into source records, and refresh draws the name, the count
 * and, once, the list of entries. Each entry reports back through onStart when it is filled, which
 * files it for later updates and sets its lock, and through onClick, which opens the matching
 * screen. Campaign entries are locked or unlocked afterwards by battle messages, looked up by
 * battle id. Icons come from the shared atlas, and what an icon takes is recorded so that it can
 * be released.
 */
#include "features/items/item_collect_popup.h"

#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/drop_info_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "config/table_loader.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"
#include "features/items/table_loader_of.h"
#include "gui/button.h"
#include "gui/panel.h"
#include "gui/widget.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::items {

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr int kEliteStage = 2;
constexpr int kLuckyCat = 29;
constexpr float kShortToast = 0.8f;

// Serves the error log only. With no default case, a compiler that warns about unhandled enum
// values can point out a newly added type; a value outside the enum gives an empty string.
const char* dropTypeName(DropItemType type) {
    switch (type) {
        case DropItemType::None: return "None";
        case DropItemType::CommonFB: return "CommonFB";
        case DropItemType::ActiveFB: return "ActiveFB";
        case DropItemType::Shop: return "Shop";
        case DropItemType::FBSelect: return "FBSelect";
        case DropItemType::Task: return "Task";
        case DropItemType::SelectHero: return "SelectHero";
        case DropItemType::Palace: return "Palace";
        case DropItemType::Charge: return "Charge";
        case DropItemType::Plunder: return "Plunder";
        case DropItemType::Vip: return "Vip";
        case DropItemType::OnLine: return "OnLine";
        case DropItemType::KundFu: return "KundFu";
        case DropItemType::Arena: return "Arena";
        case DropItemType::Award: return "Award";
        case DropItemType::WorldBoss: return "WorldBoss";
        case DropItemType::Question: return "Question";
        case DropItemType::PveBattle: return "PveBattle";
        case DropItemType::SGA: return "SGA";
    }
    return "";
}

// Scans the whole stage table on each call and returns the first row with the id, or null if the
// table is missing or has no such row.
std::shared_ptr<const db_configs::stage_info_config> stageRow(int stageId) {
    auto stages = config::readWholeTable<db_configs::stage_info_config>(
        config::ConfigFile::stage_info_config, false);
    if (!stages) return nullptr;
    for (const auto& row : *stages) {
        if (row && row->stageid() == stageId) return row;
    }
    return nullptr;
}

core::BundlePtr valueBundle(const char* key, int value) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(key, value);
    return bundle;
}

// Sources 1 and 2 ask the shop service for their page, the other listed ids enter a shop screen
// directly, and an id such as 5 does nothing.
void shopSource(int id) {
    auto shop = [](int shopType, int page) {
        callItemsSlot(itemsServices().shopGetInfo, shopType, page);
    };
    switch (id) {
        case 1: shop(1, 1); break;  // SHOP_TYPE_COMMON as Normal
        case 2: shop(2, 2); break;  // SHOP_TYPE_MYSTICAL as Mystical
        case 3: navEnter(entry::ArenaShop); break;
        case 4: navEnter(entry::GuildShop); break;
        case 8: navEnter(entry::KungfuShop); break;
        case 10: navEnter(entry::GemShop); break;
        default: break;
    }
}

}  // namespace

// ---- the icon ----

void ItemCollectIcon::releaseIcon() {
    // The atlas may already be gone when entries are destroyed at shutdown, and then there is
    // nothing to give back. Otherwise mResId and mIconPath name what this icon holds; resetting
    // them makes a second call release nothing.
    if (!assets::IconAtlas::isInstance()) return;
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    if (mResId > 0) atlas.releaseHeroAvatar(mResId);
    if (!mIconPath.empty()) atlas.releaseItem(mIconPath);
    mResId = -1;
    mIconPath.clear();
}

// The id is stored only when the atlas delivered the avatar, so releaseIcon does not give back
// something that was not taken. The frame is set up even when the avatar is missing.
void ItemCollectIcon::onShowIcon(int resId) {
    releaseIcon();
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (gui::UITexture* icon = _taskIcon.get();
        icon && assets::IconAtlas::Instance().getHeroAvatar(resId, material, uv)) {
        icon->setMaterial(std::move(material));
        icon->setUvRect(uv);
        icon->setDepth(18);
        mResId = resId;
    }
    setFrameAndBg();
}

// The same steps for an item picture by path. An empty path only releases the previous icon and
// leaves the frame as it is.
void ItemCollectIcon::onShowIcon(const std::string& path) {
    releaseIcon();
    if (path.empty()) return;
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (gui::UITexture* icon = _taskIcon.get();
        icon && assets::IconAtlas::Instance().getItem(path, material, uv)) {
        icon->setMaterial(std::move(material));
        icon->setUvRect(uv);
        icon->setDepth(18);
        mIconPath = path;
    }
    setFrameAndBg();
}

// Runs after each icon change, so it gives back the frame it holds before taking it again; the
// entry keeps a single hold however often it is refilled.
void ItemCollectIcon::setFrameAndBg() {
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    if (!mFramePath.empty()) atlas.releaseItem(mFramePath);
    mFramePath.clear();
    if (gui::UITexture* icon = _taskIcon.get()) icon->setDimensions(92, 92);
    auto* frameTexture = dynamic_cast<gui::UITexture*>(frame.get());
    if (frameTexture == nullptr) return;
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (!atlas.getItemSaturation(kFrame, material, uv)) return;
    frameTexture->setMaterial(std::move(material));
    frameTexture->setUvRect(uv);
    // Depth 19 puts the frame over the picture at 18, and at 106 against 92 it reaches 7 units
    // past each edge when both are centred.
    frameTexture->setDepth(19);
    frameTexture->setDimensions(106, 106);
    mFramePath = kFrame;
}

void ItemCollectIcon::onDestroy() {
    releaseIcon();
    if (!mFramePath.empty() && assets::IconAtlas::isInstance()) {
        assets::IconAtlas::Instance().releaseItem(mFramePath);
    }
    mFramePath.clear();
}

void ItemCollectIcon::describe(engine::Fields& f) {
    f.ref("_taskIcon", &ItemCollectIcon::_taskIcon).ref("frame", &ItemCollectIcon::frame);
}

// ---- a source entry ----

void ItemCollectItem::initialize(const ItemData& data) {
    mBattleId = data.battleId;
    mDropType = data.dropType;
    expParm = data.ExpParm;
    if (gui::UILabel* label = textAreaStage.get()) label->setText(data.areastage);
    if (gui::UILabel* label = textBattle.get()) label->setText(data.battleName);
    if (gui::UISprite* sprite = mSpriteExpIcon.get()) {
        sprite->gameObject()->setActive(data.ExpParm > 0);
    }
    if (gui::UILabel* label = textExp.get()) {
        label->setText(core::LanguageUtil::Get(
            "Common_Multiply", {std::to_string(data.ExpParm * app::PlayerData::Instance().level)}));
    }
    if (ItemCollectIcon* icon = mItemIcon.get()) {
        if (data.resId > 0) {
            icon->onShowIcon(data.resId);
        } else {
            icon->onShowIcon(data.resPath);
        }
    }
    if (engine::GameObject* tag = lockTag.get()) tag->setActive(false);
    mOnClick = data.onClick;
    // Repaints the widgets for the current lock state. onStart comes last because it sets the real
    // state through onItemStart, which needs the battle id and drop type stored above.
    setLocked(mLocked);
    if (data.onStart) data.onStart(*this);
}

// Rewrites the text for the player's present level, so a parameter of 20 goes from 600 at level 30
// to 620 at level 31. Entries without experience are skipped.
void ItemCollectItem::onRefreshExp() {
    if (expParm < 1) return;
    if (gui::UILabel* label = textExp.get()) {
        label->setText(core::LanguageUtil::Get(
            "Common_Multiply", {std::to_string(expParm * app::PlayerData::Instance().level)}));
    }
}

void ItemCollectItem::onClick() {
    if (!mLocked && mOnClick) mOnClick(*this);
}

// Changes both behaviour and look: a locked entry ignores clicks in onClick and is greyed. Setting
// the same value again repaints, which initialize relies on after the icon has been filled.
void ItemCollectItem::setLocked(bool value) {
    mLocked = value;
    if (gui::UILabel* label = textAreaStage.get()) label->setColor(value ? kGrey : mColorPurple);
    for (gui::UILabel* label : {textBattle.get(), textExp.get()}) {
        if (label) label->setColor(value ? kGrey : mColorRed);
    }
    if (gui::UISprite* sprite = mSpriteExpIcon.get()) sprite->setSaturation(value ? 0.f : 1.f);
    if (engine::GameObject* root = stageIconRoot.get()) {
        for (gui::UIWidget* widget : root->getComponentsInChildren<gui::UIWidget>(false)) {
            widget->setColor(value ? kGrey : engine::Color::white());
        }
    }
}

void ItemCollectItem::describe(engine::Fields& f) {
    f.ref("textAreaStage", &ItemCollectItem::textAreaStage)
        .ref("textBattle", &ItemCollectItem::textBattle)
        .ref("textExp", &ItemCollectItem::textExp)
        .ref("mSpriteExpIcon", &ItemCollectItem::mSpriteExpIcon)
        .ref("stageIconRoot", &ItemCollectItem::stageIconRoot)
        .ref("lockTag", &ItemCollectItem::lockTag)
        .value("itemSize", &ItemCollectItem::itemSize)
        .ref("mItemIcon", &ItemCollectItem::mItemIcon);
}

// ---- the guide ----

void ItemCollectPopup::bindWidgets() {
    if (ItemCollectItem* tpl = itemTemplate.get()) tpl->gameObject()->setActive(false);
    if (gui::UIPanel* panel = canvas.get()) {
        mGridList = ui::GridList::create(*panel, ui::GridListDirection::Vertical, 1, 0);
    }
    if (engine::GameObject* parent = cardParent.get()) {
        if (ItemCard* card = ItemCard::createItemCard(ItemCard::CardSize::Small)) {
            mIcon = card;
            card->gameObject()->setParent(parent, false);
            card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            card->gameObject()->transform().setLocalScale(engine::Vec3::one());
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 5);
        }
    }
    if (engine::GameObject* center = bindObject("Center")) {
        // m_frame has to be set before bindEvents, which attaches the close handler only to an
        // existing frame.
        if (ui::RectFrame* frame = ui::RectFrame::Create(&center->transform())) {
            m_frame = frame;
            frame->SetTitleKey("ItemCollect_GetWay");
        }
    }
}

void ItemCollectPopup::bindEvents() {
    // Two messages carry the same list of battles under different keys, so one lambda builds both
    // handlers. The key is kept as a bare pointer, which works because both callers pass string
    // literals.
    auto onBattles = [this](const char* key) {
        return [this, key](int32_t, const core::BundlePtr& bundle) {
            using List = std::vector<std::shared_ptr<module_battle::PBBattleInfo>>;
            if (bundle && bundle->contains(key)) applyBattleInfos(bundle->getValue<List>(key));
        };
    };
    subscribe(core::MsgID::BATTLES_INFO_GOT, onBattles("battle_list"));
    subscribe(core::MsgID::UPDATE_STAGE_INFO, onBattles("battleInfo"));
    // This message can only unlock: ids it lists are opened, and entries it does not mention keep
    // their state.
    subscribe(core::MsgID::WHEREGO_BATLLE_STATUS, [this](int32_t, const core::BundlePtr& bundle) {
        if (!bundle || !bundle->contains("Ids")) return;
        for (int id : bundle->getValue<std::vector<int32_t>>("Ids")) {
            if (ItemCollectItem* entry = campaignEntry(id)) entry->setLocked(false);
        }
    });
    subscribe(core::MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { refresh(); });
    if (ui::RectFrame* frame = m_frame.get()) {
        frame->OnButtonCloseClick([this](engine::GameObject&) { onBack(); });
    }
    onClick(_topClose.get(), [this] { onBack(); });
    onClick(_bottomClose.get(), [this] { onBack(); });
}

void ItemCollectPopup::initialize(const core::BundlePtr& bundle) {
    // A missing bundle or key gives 0. An item id of 0 leaves the card unset in refresh, and a
    // maximum of 0 blanks the count.
    mItemId = bundle && bundle->contains("item_id") ? bundle->getValue<int>("item_id") : 0;
    mMax = bundle && bundle->contains("max") ? bundle->getValue<int>("max") : 0;
    roleLevel = app::PlayerData::Instance().level;

    auto items = loader<ItemConfig>();
    m_item = items ? items->getItemConfigData(mItemId) : nullptr;
    auto dropTable = loader<ItemDropConfig>();
    auto drops = dropTable ? dropTable->getItemDropConfigData(mItemId) : nullptr;
    // None means that the item or its drops have no config data and leads to the tips; Broken
    // means that building stopped on an empty Vip group, and refresh then leaves both tips and
    // list alone.
    if (!m_item || !drops) {
        m_sourcesState = SourcesState::None;
        return;
    }
    m_sourcesState = buildSources(*drops) ? SourcesState::Built : SourcesState::Broken;
}

void ItemCollectPopup::refresh() {
    if (ItemCard* card = mIcon.get(); card && mItemId != 0) card->setItemId(mItemId);
    if (m_item) {
        if (gui::UILabel* name = textItemName.get()) {
            name->setText(core::ConstDefine::GetColoredString(m_item->ItemName, m_item->ItemColor));
        }
    }
    writeCount(!m_counted);
    m_counted = true;
    engine::GameObject* tips = goTips.get();
    if (m_sourcesState == SourcesState::None) {
        if (tips) tips->setActive(true);
        return;
    }
    if (m_sourcesState != SourcesState::Built) return;
    // A successful build may still yield no source, for example when each id was missing from its
    // table, and then the tips stand in for the list.
    if (tips) tips->setActive(m_sources.empty());
    // m_listed is set only when list and template are present, so otherwise the next refresh tries
    // again. Once it is set, a bag change redraws the count without filling the list a second
    // time.
    if (ui::GridList* list = mGridList.get(); list && itemTemplate && !m_listed) {
        m_listed = true;
        list->setList(*itemTemplate, m_sources, 0);
    }
}

// Turns the drop groups into m_sources in table order. Ids without config data are logged and left
// out, so one bad id does not cost the rest. The result is false only for an empty Vip group;
// sources gathered before it remain in m_sources, but refresh does not list them.
bool ItemCollectPopup::buildSources(const ItemDropConfig::ItemDropConfigData& drops) {
    auto infos = loader<config::DropInfoConfig>();
    auto npcs = loader<config::NPCHeroConfig>();
    // The lambdas capture this popup and travel inside the source records, so they may be called
    // only while the popup lives.
    auto onStart = [this](ItemCollectItem& entry) { onItemStart(entry); };
    auto onClick = [this](ItemCollectItem& entry) { onItemClick(entry); };
    auto missingInfo = [](DropItemType kind, int id) {
        engine::Log::error(std::string("the type and Id can not find Data , type : ") +
                           dropTypeName(kind) + "  id : " + std::to_string(id));
    };
    for (size_t cnt = 0; cnt < drops.mListDropDatas.size(); ++cnt) {
        const auto& group = drops.mListDropDatas[cnt];
        if (group.mType == DropItemType::CommonFB) {
            std::vector<int> battleIds;
            for (int id : group.mDrops) {
                auto battle = config::DBProtoManager::Instance()
                                  .GetConfigItem<db_configs::battle_info_config>(
                                      config::ConfigFile::battle_info_config, id);
                auto stage = battle ? stageRow(battle->stageid()) : nullptr;
                if (!battle || !stage) {
                    engine::Log::error("no battle config found of " + std::to_string(id) +
                                       " in item " + std::to_string(mItemId) + " drops");
                    continue;
                }
                ItemCollectItemData source;
                source.battleId = id;
                source.dropType = DropItemType::CommonFB;
                // A battle without a boss gets the plain picture; otherwise the boss's hero avatar
                // is shown by id.
                if (battle->bossid() < 1) {
                    source.resPath = "textures/icons/task/icon_putong.png";
                } else if (auto npc = npcs ? npcs->getNPCHeroConfigData(battle->bossid())
                                           : nullptr) {
                    source.resId = npc->resId;
                }
                // The parameter is later multiplied by the player's level: at level 30 an elite
                // stage shows 600 and another stage 300.
                source.ExpParm = stage->stagetype() == kEliteStage ? 20 : 10;
                source.battleName = battle->battlename();
                source.areastage = stage->stagename();
                // An unlock level of 0 is also written out; only a negative one is left off.
                if (stage->unlocklevel() >= 0) {
                    source.areastage += core::LanguageUtil::Get(
                        "ItemCollect_UnlockLevel", {std::to_string(stage->unlocklevel())});
                }
                source.onStart = onStart;
                source.onClick = onClick;
                m_sources.push_back(std::move(source));
                battleIds.push_back(id);
            }
            // Asks for the status of the whole group in one call, with just the ids that became
            // sources. It runs before the list is filled, so entries read their first state in
            // onItemStart.
            if (!battleIds.empty()) callItemsSlot(itemsServices().requestBattleStatus, battleIds);
            continue;
        }
        if (group.mType == DropItemType::Vip && group.mDrops.empty()) {
            engine::Log::error(
                " the dropData.mListDropDatas[cnt].mDrops is null , cnt : " + std::to_string(cnt));
            return false;
        }
        for (int id : group.mDrops) {
            // Vip sources share the record of type 10 and id 0 whatever their own id, so a Vip
            // group of 3 and 5 gives two entries with the same text and battle ids 3 and 5.
            const bool vip = group.mType == DropItemType::Vip;
            auto info = infos ? infos->getDropInfoData(vip ? 10 : static_cast<int>(group.mType),
                                                       vip ? 0 : id)
                              : nullptr;
            if (!info) {
                missingInfo(group.mType, vip ? 0 : id);
                continue;
            }
            ItemCollectItemData source;
            source.battleId = id;
            source.dropType = group.mType;
            source.ExpParm = info->expParm;
            source.battleName = info->mDes;
            source.resPath = info->mPath;
            source.areastage = info->mBattleName;
            source.onStart = onStart;
            source.onClick = onClick;
            m_sources.push_back(std::move(source));
        }
    }
    return true;
}

void ItemCollectPopup::writeCount(bool firstWrite) {
    gui::UILabel* label = textItemAmount.get();
    if (label == nullptr) return;
    const int count = PackData::Instance().GetPropNumById(mItemId, true);
    // The first write shows a count of 0, while a later one blanks the label below 1. With a
    // maximum of 50, an item not owned starts as 0 of 50; a maximum below 1 blanks it in both
    // cases.
    if (count < (firstWrite ? 0 : 1) || mMax < 1) {
        label->setText("");
        return;
    }
    // The first write puts a space between the two texts; a rewrite after a bag change does not.
    label->setText(core::LanguageUtil::Get("Item_Count") + (firstWrite ? " " : "") +
                   core::LanguageUtil::Get("Common_Num1OfNum2",
                                           {std::to_string(count), std::to_string(mMax)}));
}

void ItemCollectPopup::onItemStart(ItemCollectItem& entry) {
    // Kept for onEnable, which refreshes the experience texts of entries that still exist.
    mItemCollects.emplace_back(&entry);
    switch (entry.DropType()) {
        case DropItemType::CommonFB: {
            // One entry is kept per battle id, so a later entry for the same battle takes over its
            // updates.
            mItemCom[entry.battleId()] = &entry;
            std::optional<int> status = itemsServices().battleStatus
                                            ? itemsServices().battleStatus(entry.battleId())
                                            : std::nullopt;
            // The lowest status bit means open: 3 unlocks, 2 stays locked, and a missing status or
            // service counts as locked.
            entry.setLocked(!(status && (*status & 1)));
            break;
        }
        case DropItemType::ActiveFB: {
            mItemAct[entry.battleId()] = &entry;
            const bool open =
                itemsServices().activityOpen && itemsServices().activityOpen(entry.battleId());
            entry.setLocked(!open);
            break;
        }
        default:
            entry.setLocked(false);
            break;
    }
}

void ItemCollectPopup::applyBattleInfos(
    const std::vector<std::shared_ptr<module_battle::PBBattleInfo>>& infos) {
    // Unlike the id message, these records can lock an entry again: a status of 5 opens it, 4
    // closes it. Battles without an entry here are skipped.
    for (const auto& info : infos) {
        if (!info) continue;
        if (ItemCollectItem* entry = campaignEntry(info->id())) {
            entry->setLocked((info->status() & 1) == 0);
        }
    }
}

ItemCollectItem* ItemCollectPopup::campaignEntry(int battleId) const {
    // Null covers both an unknown battle and an entry that has been destroyed since it was filed.
    auto it = mItemCom.find(battleId);
    return it == mItemCom.end() ? nullptr : it->second.get();
}

void ItemCollectPopup::onItemClick(ItemCollectItem& entry) {
    // The meaning of the id depends on the drop type: a battle, an activity, a shop or page, a tab
    // or an award. Locked entries do not get here, as ItemCollectItem::onClick stops them.
    const int id = entry.battleId();
    switch (entry.DropType()) {
        case DropItemType::CommonFB: {
            core::BundlePtr bundle = valueBundle("battleId", id);
            bundle->setValue("clientParam", 1);
            navEnter(entry::CampaignBattleInfo, bundle);
            break;
        }
        case DropItemType::ActiveFB:
            if (id == kLuckyCat) {
                // When the cat's own panel is already the current scene, the click does nothing.
                if (ui::PanelManager::Instance().GetCurrentScenePath() != "panels/LuckyCatPanel") {
                    navEnter(entry::LuckyCatBuy, valueBundle("value", 1));
                }
            } else {
                navShowPopup("panels/ActiveBattlePopup", valueBundle("ActiveId", id));
            }
            break;
        case DropItemType::Shop: shopSource(id); break;
        case DropItemType::FBSelect:
            // Only the parity of the id matters: 3 gives battleType 1, 4 gives 0.
            navChangePanel("panels/HeDengPanel", valueBundle("battleType", id % 2));
            break;
        case DropItemType::Task:
            navEnter(entry::TaskList, valueBundle("tabIndex", id == 1 ? 1 : 2));
            break;
        case DropItemType::SelectHero:
            callItemsSlot(itemsServices().shopGetInfo, 1, id);
            break;
        case DropItemType::Palace: navEnter(entry::Palace); break;
        case DropItemType::Charge: navEnter(entry::Charge); break;
        case DropItemType::Plunder: navEnter(entry::Plunder, valueBundle("item", 0)); break;
        case DropItemType::Vip: navEnter(entry::Vip, valueBundle("value", -9999)); break;
        case DropItemType::OnLine:
            // Without the service, or when the activity does not exist, a short message replaces
            // the screen.
            if (itemsServices().activityExists &&
                itemsServices().activityExists(module_define::ACTIVE_ONLINE_AWARD)) {
                navEnter(entry::OnlineGift, valueBundle("value", 0));
            } else {
                navToast(core::LanguageUtil::Get("ItemCollect_OnLineEnd"), kShortToast);
            }
            break;
        case DropItemType::KundFu: navEnter(entry::Kungfu); break;
        case DropItemType::Arena: navEnter(entry::Arena); break;
        case DropItemType::Award:
            navShowPopup("panels/AwardPopup", valueBundle("AwardId", id));
            break;
        case DropItemType::WorldBoss: navEnter(entry::WorldBoss, valueBundle("value", 0)); break;
        case DropItemType::Question: navEnter(entry::Quiz); break;
        case DropItemType::PveBattle: navEnter(entry::TeamMission); break;
        case DropItemType::SGA: navEnter(entry::SingleArena); break;
        case DropItemType::None: break;
    }
}

void ItemCollectPopup::onEnable() {
    PanelBase::onEnable();
    // The check is skipped while roleLevel is negative. After a level change the entries are
    // rewritten and the new level is stored, so enabling again at the same level does nothing
    // more.
    if (roleLevel < 0) return;
    const int level = app::PlayerData::Instance().level;
    if (level == roleLevel) return;
    for (const auto& entry : mItemCollects) {
        if (entry) entry->onRefreshExp();
    }
    roleLevel = level;
}

void ItemCollectPopup::onBack() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

// The back key closes the popup by the same path as the close buttons.
bool ItemCollectPopup::onBackKey() {
    onBack();
    return true;
}

void ItemCollectPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("textItemName", &ItemCollectPopup::textItemName)
        .ref("textItemAmount", &ItemCollectPopup::textItemAmount)
        .ref("goTips", &ItemCollectPopup::goTips)
        .ref("cardParent", &ItemCollectPopup::cardParent)
        .ref("canvas", &ItemCollectPopup::canvas)
        .ref("itemTemplate", &ItemCollectPopup::itemTemplate)
        .ref("_topClose", &ItemCollectPopup::_topClose)
        .ref("_bottomClose", &ItemCollectPopup::_bottomClose);
}

}  // namespace features::items
