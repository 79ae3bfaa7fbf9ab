#include "features/jewels/token_popup.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/jewels/jewel_resonance.h"
#include "app/player_data.h"
#include "engine/log.h"
#include "config/db_configs.pb.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "features/items/item_config.h"
#include "features/items/item_type.h"
#include "features/items/items_services.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_texts.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_define_config.h"
#include "features/jewels/token_net.h"
#include "features/jewels/token_refine_config.h"
#include "gui/button.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features {

namespace {

struct NamedAttr {
    std::string name;
    bool percent = false;
};

NamedAttr attrOf(int id) {
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto attr = attrs ? attrs->getProperity(id) : nullptr;
    if (!attr) return {};
    return {attr->properityName, attr->properityPercentage == 1};
}

std::string line(const std::string& key, int type, int value) {
    NamedAttr attr = attrOf(type);
    return core::LanguageUtil::Get(key, {attr.name, TokenPopup::CalcValue(attr.percent, value)});
}

}  // namespace

std::string TokenPopup::CalcValue(bool isPercent, int value) {
    return isPercent ? jewelPercentText(value) : std::to_string(value);
}

std::string TokenPopup::MakePorperLabel(int baseType, int refineType, int value1, int value2,
                                        const std::string& key, const std::string& split) {
    if (baseType <= 0) return "";
    if (refineType <= 0) return line("Token_CurrentProperty", baseType, value1);
    if (baseType == refineType) return line(key, baseType, value1 + value2);
    if (value2 < 1) return "";
    return line(key, baseType, value1) + split + line(key, refineType, value2);
}

int tokenExpInLevel(int exp, int level, const std::function<int(int level)>& upgradeExp) {
    const int base = upgradeExp(level);
    return base < 0 ? exp : exp - base;
}

int tokenExpNeed(int level, const std::function<int(int level)>& upgradeExp) {
    const int next = upgradeExp(level + 1);
    if (next < 0) return -1;
    return next - std::max(upgradeExp(level), 0);
}

int tokenPreviewLevels(int inLevel, int fed, const std::function<int(int step)>& needAt) {
    int remaining = inLevel + fed;
    int count = 0;
    int need = needAt(0);
    // A step that needs nothing would never end the loop: it is the last level.
    while (need > 0 && remaining >= need) {
        remaining -= need;
        ++count;
        need = needAt(count);
    }
    return count;
}

std::vector<int> tokenAutoAddPositions(const std::vector<TokenCandidate>& bag) {
    std::vector<TokenCandidate> picked;
    for (const TokenCandidate& c : bag)
        if (!c.worn && (!c.hasDefine || c.tokenIndex < 1 || c.color <= 4)) picked.push_back(c);
    std::stable_sort(picked.begin(), picked.end(), [](const TokenCandidate& a, const TokenCandidate& b) {
        return std::tuple(-a.color, -a.level, a.id) < std::tuple(-b.color, -b.level, b.id);
    });
    std::vector<int> poses;
    for (auto it = picked.rbegin(); it != picked.rend(); ++it) poses.push_back(it->pos);
    return poses;
}

std::vector<int> tokenSlotsAfterSelect(const std::vector<int>& slots, const std::vector<int>& poses, int index) {
    std::vector<int> result(slots.size(), -1);
    std::vector<int> fresh;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] >= 0 && std::find(poses.begin(), poses.end(), slots[i]) != poses.end()) result[i] = slots[i];
    for (int pos : poses)
        if (std::find(result.begin(), result.end(), pos) == result.end()) fresh.push_back(pos);
    std::size_t next = 0;
    if (index >= 0 && index < static_cast<int>(result.size()) && result[index] < 0 && next < fresh.size())
        result[index] = fresh[next++];
    for (int& slot : result)
        if (slot < 0 && next < fresh.size()) slot = fresh[next++];
    return result;
}

std::map<int, std::int64_t> tokenUpgradeCost(const std::vector<TokenConsume>& fed) {
    std::map<int, std::int64_t> cost;
    for (const TokenConsume& c : fed) cost[c.consumeType] += c.consume;
    return cost;
}

bool tokenRefineAlert(int needed, const std::vector<TokenCopy>& freeCopies) {
    if (needed <= 0 || static_cast<int>(freeCopies.size()) < needed) return false;
    const auto fresh = std::count_if(freeCopies.begin(), freeCopies.end(),
                                     [](const TokenCopy& c) { return c.degree == 0 && c.level < 2; });
    return fresh < needed;
}


// ---- the keepsake screen ---------------------------------------------------------------------



namespace {

void toastKey(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 0.8f));
}

template <typename T>
std::shared_ptr<T> table() {
    return config::ProtoManager::Instance().getProto<T>();
}

int upgradeExpOf(int tokenId, int level) {
    auto tokens = table<TokenConfig>();
    auto row = tokens ? tokens->getTokenConfig(tokenId, level) : nullptr;
    return row ? row->upgradeexp() : -1;
}

bool isWornKeepsake(int packPos) {
    const auto& at = itemsServices().tokenTeamPosAtPackPos;
    return at && at(packPos) >= 0;
}

// The bag's keepsakes other than the one shown.
GridList freeKeepsakes(int exceptPos) {
    GridList out;
    for (const GridPtr& grid : PackData::Instance().GetPropsByType(ItemType::Token, false))
        if (grid->pos() != exceptPos && !isWornKeepsake(grid->pos())) out.push_back(grid);
    return out;
}

// The refine price: the first "id,count" entry of the Consume text as "#icon#count".
std::string refineCostText(const std::string& consume) {
    const std::size_t bar = consume.find('|');
    const std::string first = consume.substr(0, bar);
    const std::size_t comma = first.find(',');
    if (comma == std::string::npos) return "";
    int id = 0;
    try {
        id = std::stoi(first.substr(0, comma));
    } catch (const std::exception&) {
        return "";
    }
    const auto& icon = itemsServices().currencyIcon;
    return "#" + (icon ? icon(id) : std::to_string(id)) + "#" + first.substr(comma + 1);
}

}  // namespace

void TokenPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (bundle->getTypeOf("TeamPos")) mTeamPos = bundle->getValue<int>("TeamPos");
    if (bundle->getTypeOf("TokenIndex")) mTokenIndex = bundle->getValue<int>("TokenIndex") == 2 ? 2 : 1;
    if (bundle->getTypeOf("TabIndex")) {
        const int tab = bundle->getValue<int>("TabIndex");
        mTab = tab == 2 ? TabIndex::Upgrade : tab == 3 ? TabIndex::Refine : TabIndex::Info;
    }
}

void TokenPopup::bindEvents() {
    onClick(mBtnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
    onClick(mTabInfo.get(), [this] { SwitchTab(TabIndex::Info); });
    onClick(mTabUpgrade.get(), [this] { SwitchTab(TabIndex::Upgrade); });
    onClick(mTabRefine.get(), [this] { SwitchTab(TabIndex::Refine); });
    auto toggle = [this] {
        mTokenIndex = mTokenIndex == 1 ? 2 : 1;
        mSlotPoses.assign(kMaterialSlots, -1);
        refill(CallType::Refresh);
    };
    onClick(mBtnLeft.get(), toggle);
    onClick(mBtnRight.get(), toggle);
    onClick(mBtnAuto.get(), [this] { onAutoAdd(); });
    onClick(mBtnUpgrade.get(), [this] {
        std::vector<int> poses;
        for (int pos : mSlotPoses)
            if (pos > 0) poses.push_back(pos);
        onUpgrade(poses);
    });
    onClick(mBtnRefine.get(), [this] { onRefine(); });
    // The new level, experience and degree came with the bag notice before these.
    subscribe(core::MsgID::TOKEN_POPUP_UPGRADE, [this](int32_t, const core::BundlePtr&) {
        mSlotPoses.assign(kMaterialSlots, -1);
        refill(CallType::Upgrade);
    });
    subscribe(core::MsgID::TEAM_TOKEN_REFRESH, [this](int32_t, const core::BundlePtr&) { refill(CallType::Refresh); });
    subscribe(core::MsgID::TOKEN_POPUP_REFINE, [this](int32_t, const core::BundlePtr&) { refill(CallType::Refine); });
}

void TokenPopup::refresh() { SwitchTab(mTab); }

void TokenPopup::SwitchTab(TabIndex tab) {
    mTab = tab;
    for (auto [area, on] : {std::pair{mInfo.get(), tab == TabIndex::Info}, {mUpgrade.get(), tab == TabIndex::Upgrade},
                            {mRefine.get(), tab == TabIndex::Refine}})
        if (area) area->setActive(on);
    for (auto [button, on] : {std::pair{mTabInfo.get(), tab == TabIndex::Info},
                              {mTabUpgrade.get(), tab == TabIndex::Upgrade},
                              {mTabRefine.get(), tab == TabIndex::Refine}})
        if (button)
            if (engine::GameObject* mark = button->gameObject()->findChild("On")) mark->setActive(on);
    refill(CallType::Refresh);
}

void TokenPopup::refill(CallType) {
    const auto& packPosAt = jewelTeamHooks().tokenPackPosAtTeamPos;
    const int packPos = packPosAt ? packPosAt(mTeamPos, mTokenIndex) : -1;
    mRecord = packPos > 0 ? PackData::Instance().GetPropByPos(packPos) : nullptr;
    const int other = packPosAt ? packPosAt(mTeamPos, mTokenIndex == 1 ? 2 : 1) : -1;
    if (mBtnLeft) mBtnLeft->gameObject()->setActive(other > 0);
    if (mBtnRight) mBtnRight->gameObject()->setActive(other > 0);
    auto tokens = table<TokenConfig>();
    auto defines = table<TokenDefineConfig>();
    auto refines = table<TokenRefineConfig>();
    const module_props::PBPropsInfo* info = mRecord ? &mRecord->props().props_info() : nullptr;
    auto levelRow = info && tokens ? tokens->getTokenConfig(info->props_info_id(), info->props_param1()) : nullptr;
    if (!info || !levelRow) {
        engine::Log::error("Error !!!!");
        for (auto* label : {mName.get(), mWearer.get(), mProperty.get()})
            if (label) label->setText("");
        return;
    }
    mTokenId = info->props_info_id();
    mLevel = info->props_param1();
    mExpTotal = info->props_param2();
    mDegree = mRecord->props().props_extend().equip().refine_degree();
    auto define = defines ? defines->getTokenDefineConfig(mTokenId) : nullptr;
    const bool second = define && define->tokenpropertytype() == 2;
    mBaseType = second ? levelRow->type2() : levelRow->type1();
    mBaseValue = second ? levelRow->value2() : levelRow->value1();
    auto refineRow = refines && mDegree > 0 ? refines->getTokenDefineConfig(mTokenId, mDegree) : nullptr;
    mRefineType = refineRow ? refineRow->type() : 0;
    mRefineValue = refineRow ? refineRow->value() : 0;
    setLabelText(mName, core::LanguageUtil::Get("Token_ItemNameLevel", {jewelItemName(mTokenId), std::to_string(mLevel)}));
    const app::PlayerData& player = app::PlayerData::Instance();
    setLabelText(mWearer, player.roleName);
    setLabelText(mProperty, MakePorperLabel(mBaseType, mRefineType, mBaseValue, mRefineValue, "Token_CurrentProperty", "\n"));
    showUpgrade();
    showRefine();
}

void TokenPopup::showUpgrade() {
    auto need = [this](int step) { return tokenExpNeed(mLevel + step, [this](int l) { return upgradeExpOf(mTokenId, l); }); };
    const int inLevel = tokenExpInLevel(mExpTotal, mLevel, [this](int l) { return upgradeExpOf(mTokenId, l); });
    int fed = 0;
    std::vector<TokenConsume> consumes;
    auto defines = table<TokenDefineConfig>();
    for (std::size_t i = 0; i < mSlotPoses.size(); ++i) {
        GridPtr grid = mSlotPoses[i] > 0 ? PackData::Instance().GetPropByPos(mSlotPoses[i]) : nullptr;
        std::string name = grid ? jewelItemName(grid->props().props_info().props_info_id()) : std::string();
        if (i < mSlots.size() && mSlots[i])
            if (engine::GameObject* label = mSlots[i]->findChild("Name"))
                if (auto* l = label->getComponent<gui::UILabel>()) l->setText(name);
        if (!grid) continue;
        fed += grid->props().props_info().props_param2();
        if (auto define = defines ? defines->getTokenDefineConfig(grid->props().props_info().props_info_id()) : nullptr)
            consumes.push_back({define->consumetype(), define->consume()});
    }
    // Nothing fed keeps the count the last preview worked out.
    if (fed >= 1) mPreviewLevel = tokenPreviewLevels(inLevel, fed, need);
    const int step = need(0);
    setLabelText(mExp, core::LanguageUtil::Get("TokenPopup_Exp", {std::to_string(inLevel),
                                                                  step < 0 ? std::string("-") : std::to_string(step)}));
    setLabelText(mPreview, fed >= 1 ? core::LanguageUtil::Get("TokenPopup_ExpPerview", {std::to_string(mPreviewLevel)})
                                    : std::string());
    std::string cost;
    for (auto [currency, amount] : tokenUpgradeCost(consumes)) {
        if (!cost.empty()) cost += " ";
        const auto& icon = itemsServices().currencyIcon;
        cost += "#" + (icon ? icon(currency) : std::to_string(currency)) + "#" + std::to_string(amount);
    }
    setLabelText(mCost, cost);
}

void TokenPopup::showRefine() {
    auto refines = table<TokenRefineConfig>();
    auto next = refines ? refines->getTokenDefineConfig(mTokenId, mDegree + 1) : nullptr;
    setLabelText(mRefineCurrent, MakePorperLabel(mBaseType, mRefineType, mBaseValue, mRefineValue, "Token_CurrentProperty", "\n"));
    mAlert = false;
    if (!next) {
        // The last degree: the next side repeats the current one and no material shows.
        setLabelText(mRefineNext, MakePorperLabel(mBaseType, mRefineType, mBaseValue, mRefineValue, "Token_PreviewProperty", "\n"));
        setLabelText(mRefineMaterials, "");
        setLabelText(mRefineCost, "");
        return;
    }
    setLabelText(mRefineNext, MakePorperLabel(mBaseType, next->type(), mBaseValue, next->value(), "Token_PreviewProperty", "\n"));
    std::string materials;
    for (const module_props::PBPropsInfo& m : TokenRefineConfig::getMaterialsByConfigString(next->materials())) {
        int held = 0;
        if (m.props_id() == mTokenId) {
            std::vector<TokenCopy> copies;
            for (const GridPtr& grid : freeKeepsakes(mRecord ? mRecord->pos() : -1))
                if (grid->props().props_info().props_info_id() == mTokenId)
                    copies.push_back({grid->props().props_extend().equip().refine_degree(), grid->props().props_info().props_param1()});
            held = static_cast<int>(copies.size());
            mAlert = tokenRefineAlert(m.props_num(), copies);
        } else {
            held = PackData::Instance().GetPropNumById(m.props_id(), false);
        }
        if (!materials.empty()) materials += "\n";
        materials += jewelItemName(m.props_id()) + " " +
                     core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(held), std::to_string(m.props_num())});
    }
    setLabelText(mRefineMaterials, materials);
    setLabelText(mRefineCost, refineCostText(next->consume()));
}

void TokenPopup::onAutoAdd() {
    std::vector<TokenCandidate> bag;
    auto defines = table<TokenDefineConfig>();
    auto items = table<ItemConfig>();
    for (const GridPtr& grid : freeKeepsakes(mRecord ? mRecord->pos() : -1)) {
        const module_props::PBPropsInfo& info = grid->props().props_info();
        auto define = defines ? defines->getTokenDefineConfig(info.props_info_id()) : nullptr;
        auto item = items ? items->getItemConfigData(info.props_info_id()) : nullptr;
        bag.push_back({grid->pos(), info.props_info_id(), item ? item->ItemColor : 0, info.props_param1(), false,
                       define != nullptr, define ? define->tokenindex() : 0});
    }
    const std::vector<int> poses = tokenAutoAddPositions(bag);
    if (poses.empty()) {
        toastKey("Token_AutoNone");
        return;
    }
    mSlotPoses = tokenSlotsAfterSelect(mSlotPoses, poses, -1);
    showUpgrade();
}

void TokenPopup::onUpgrade(const std::vector<int>& poses) {
    // Feeding nothing or a keepsake at its last level would only be refused.
    if (poses.empty()) {
        toastKey("TokenPopup_SelectNum");
        return;
    }
    if (tokenExpNeed(mLevel, [this](int l) { return upgradeExpOf(mTokenId, l); }) < 0) {
        toastKey("Token_AlertMaxLevel");
        return;
    }
    TokenRequests::TokenUpgrade(mTeamPos, mTokenIndex, poses, &mBtnStatus);
}

void TokenPopup::onRefine() {
    if (mBtnStatus.pending()) return;
    if (!mAlert) {
        sendRefine();
        return;
    }
    auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Token_Refine_Alert"), true);
    alert->alertMode = ui::AlertData::AlertMode::none;
    alert->labelOK = core::LanguageUtil::Get("Military_Ok");
    alert->labelCancel = core::LanguageUtil::Get("Military_Not");
    engine::Ref<engine::GameObject> self(gameObject());
    alert->setOKHandler<int>([this, self](int) { if (self) sendRefine(); }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void TokenPopup::sendRefine() { TokenRequests::TokenRefine(mTeamPos, mTokenIndex, &mBtnStatus); }

bool TokenPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void TokenPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mTabInfo", &TokenPopup::mTabInfo)
        .ref("mTabUpgrade", &TokenPopup::mTabUpgrade)
        .ref("mTabRefine", &TokenPopup::mTabRefine)
        .ref("mBtnClose", &TokenPopup::mBtnClose)
        .ref("mBtnLeft", &TokenPopup::mBtnLeft)
        .ref("mBtnRight", &TokenPopup::mBtnRight)
        .ref("mInfo", &TokenPopup::mInfo)
        .ref("mUpgrade", &TokenPopup::mUpgrade)
        .ref("mRefine", &TokenPopup::mRefine)
        .ref("mName", &TokenPopup::mName)
        .ref("mWearer", &TokenPopup::mWearer)
        .ref("mProperty", &TokenPopup::mProperty)
        .ref("mExp", &TokenPopup::mExp)
        .ref("mPreview", &TokenPopup::mPreview)
        .ref("mCost", &TokenPopup::mCost)
        .ref("mRefineCurrent", &TokenPopup::mRefineCurrent)
        .ref("mRefineNext", &TokenPopup::mRefineNext)
        .ref("mRefineMaterials", &TokenPopup::mRefineMaterials)
        .ref("mRefineCost", &TokenPopup::mRefineCost)
        .refs("mSlots", &TokenPopup::mSlots)
        .ref("mBtnAuto", &TokenPopup::mBtnAuto)
        .ref("mBtnUpgrade", &TokenPopup::mBtnUpgrade)
        .ref("mBtnRefine", &TokenPopup::mBtnRefine);
}

}  // namespace features
