#include "features/battle/battle_cards.h"

#include <algorithm>

#include "features/battle/battle_deaths.h"
#include "features/battle/battle_root.h"
#include "features/battle/fcontrol.h"
#include "features/battle/fight_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "script/ftimer.h"

namespace battle {

using engine::Log;
using engine::Vec3;

// ---- card objects ----

void BattleCardModel::setPosition(Vec3 p) {
    m_position = p;
    if (Battle3DRoot* root = Battle3DRoot::Instance()) {
        transform().setLocalPosition(root->getPositionInCanvas1(p));
    } else {
        transform().setLocalPosition(p);
    }
}

void BattleCardModel::setFlood(int32_t max, int32_t current) {
    Bar1.setBloodMax(static_cast<float>(max));
    Bar1.setBloodCurrent(static_cast<float>(current));
}

void BattleCardModel::setMoral(int32_t max, int32_t current) {
    Bar2.setBloodMax(static_cast<float>(max));
    Bar2.setBloodCurrent(static_cast<float>(current));
}

void BattleCardModel::setHeroName(const std::string& name, int32_t color, bool boss) {
    m_name = name;
    colorLevel = color;
    isBoss = boss;
}

void BattleCardModel::whenBuilt(std::function<void()> done) {
    if (m_built) {
        if (done) done();
        return;
    }
    m_onBuilt = std::move(done);
}

void BattleCardModel::markBuilt() {
    if (m_built) return;
    m_built = true;
    if (auto done = std::move(m_onBuilt)) done();
}

void BattleCardModel::update() {
    const float dt = static_cast<float>(world().time().deltaTime());
    Bar1.update(dt);
    Bar2.update(dt);
}

// ---- the resource manager ----

ResType resTypeOf(const FCard& card) {
    ResType res;
    res.heroId = card.hero_id;
    res.resId = card.resId;
    res.colorLevel = card.hero_color;
    res.orientationId = card.mmmmmorientationId;
    res.index = card.hero_index;
    res.square_point = card.square_point;
    res.square_hero_type = card.square_hero_type;
    return res;
}

BattleResManager& BattleResManager::Instance() {
    engine::GameObject* go = engine::GameObject::find("BattleResManager");
    if (!go) go = engine::GameObject::create("BattleResManager");
    if (BattleResManager* manager = go->getComponent<BattleResManager>()) return *manager;
    return *go->addComponent<BattleResManager>();
}

std::string BattleResManager::GetCardKey(const ResType& res) {
    return std::to_string(res.index) + "_" + std::to_string(res.square_point) + "_" +
           std::to_string(res.heroId);
}

BattleCardModel& BattleResManager::makeCard(const ResType& res) {
    const std::string key = GetCardKey(res);
    if (auto it = mCards.find(key); it != mCards.end() && it->second) {
        engine::destroy(it->second->gameObject());
    }
    BattleCardModel* card = nullptr;
    if (res.square_hero_type == 2) {
        card = engine::GameObject::create("EmptyCard", gameObject())->addComponent<EmptyCard>();
    } else {
        const std::string name = std::string("card/BattleCard") + colorString(res.colorLevel);
        card = engine::GameObject::create(name, gameObject())->addComponent<BattleCardModel>();
    }
    card->gameObject()->setActive(false);
    card->resId = res.resId;
    card->colorLevel = res.colorLevel;
    card->orientationId = res.orientationId;
    card->heroId = res.heroId;
    mCards[key] = engine::Ref<BattleCardModel>(card);
    if (auto& build = BattleView::Instance().buildCard) {
        build(*card);
    } else {
        card->markBuilt();
    }
    return *card;
}

void BattleResManager::Preload(const std::vector<ResType>& list, std::function<void()> callback) {
    std::vector<ResType> left;
    for (const ResType& res : list) {
        auto it = mCards.find(GetCardKey(res));
        if (it == mCards.end() || !it->second) left.push_back(res);
    }
    if (left.empty()) {
        if (callback) callback();
        return;
    }
    preloadQueue.push_back(std::move(left));
    funcs.push_back(std::move(callback));
    StartedLoad();
}

void BattleResManager::StartedLoad() {
    while (!m_loading && queueTrick < preloadQueue.size()) {
        m_loading = true;
        const uint64_t generation = ++m_generation;
        const std::vector<ResType> list = preloadQueue[queueTrick];
        singleQueueLength = static_cast<int32_t>(list.size());
        engine::Ref<BattleResManager> self(this);
        std::vector<engine::Ref<BattleCardModel>> made;
        for (const ResType& res : list) made.emplace_back(&makeCard(res));
        // A card whose pictures never arrive must not stall the wave.
        script::FTimer::addTimer(BattleView::Instance().cardBuildTimeout, *this,
                                 [self, generation] {
                                     if (!self || self->m_generation != generation ||
                                         !self->m_loading) {
                                         return;
                                     }
                                     Log::warning("BattleResManager: card build timed out, " +
                                                  std::to_string(self->singleQueueLength) +
                                                  " card(s) left as they are");
                                     self->singleQueueLength = 0;
                                     self->EndSinglePreload(generation);
                                 });
        for (auto& card : made) {
            if (!card) continue;
            card->whenBuilt([self, generation] {
                if (!self || self->m_generation != generation) return;
                --self->singleQueueLength;
                self->EndSinglePreload(generation);
            });
        }
        if (m_loading && m_generation == generation && singleQueueLength > 0) return;
    }
    if (!m_loading && queueTrick >= preloadQueue.size()) {
        preloadQueue.clear();
        funcs.clear();
        queueTrick = 0;
    }
}

void BattleResManager::EndSinglePreload(uint64_t generation) {
    if (generation != m_generation || !m_loading || singleQueueLength > 0) return;
    m_loading = false;
    ++m_generation;  // later reports of this list are stale
    std::function<void()> done = queueTrick < funcs.size() ? funcs[queueTrick] : nullptr;
    ++queueTrick;
    if (done) done();
    StartedLoad();
}

BattleCardModel& BattleResManager::getBattleCard(const ResType& res) {
    auto it = mCards.find(GetCardKey(res));
    BattleCardModel* card = it != mCards.end() && it->second ? it->second.get() : &makeCard(res);
    if (Battle3DRoot* root = Battle3DRoot::Instance(); root && root->canvas1) {
        card->gameObject()->setParent(root->canvas1.get(), false);
        card->transform().setLocalScale(Vec3(1, 1, 1));
    }
    return *card;
}

engine::GameObject& BattleResManager::getBattleCardDead(const BattleCardModel& card) {
    const std::string name = std::string("card/BattleCardDead") + colorString(card.colorLevel);
    engine::GameObject* parent = card.gameObject()->parent();
    engine::GameObject& dead = *engine::GameObject::create(name, parent ? parent : gameObject());
    dead.transform().setLocalPosition(card.transform().localPosition());
    dead.transform().setLocalScale(card.transform().localScale());
    // The pieces show the card's own picture and carry the template's timing curves.
    auto* effect = dead.addComponent<BattleCardDead>();
    effect->heroId = card.heroId;
    effect->resId = card.resId;
    effect->orientationId = card.orientationId;
    effect->curves = engine::Ref<BattleCardDeadCurve>(dead.addComponent<BattleCardDeadCurve>());
    return dead;
}

bool BattleResManager::DestroyCard(const ResType& res) {
    auto it = mCards.find(GetCardKey(res));
    if (it == mCards.end()) return false;
    if (it->second) engine::destroy(it->second->gameObject());
    mCards.erase(it);
    return true;
}

// ---- the card table ----

namespace {

std::vector<BattleCardPtr>& table() {
    return BattleView::Instance().cardHeros;
}

bool isAdviser(const BattleCard& card) {
    return card.square_hero_type == pb::SQUARE_HERO_ADVISER;
}

}  // namespace

bool FCardTable::addCardHero(const FCard& card) {
    if (card.hero_index < 1 || card.hero_id < 1) {
        Log::error("CardHero's index or heroid is zero");
        return false;
    }
    if (getCardHeroByIndex(card.hero_index)) return false;
    table().push_back(std::make_shared<BattleCard>(card));
    return true;
}

BattleCardPtr FCardTable::getCardHeroByIndex(int32_t index) {
    for (const auto& card : table()) {
        if (card->hero_index == index) return card;
    }
    return nullptr;
}

std::vector<BattleCardPtr> FCardTable::getAllCardHeros() {
    return table();
}

std::vector<BattleCardPtr> FCardTable::getSelfCards() {
    std::vector<BattleCardPtr> out;
    for (const auto& card : table()) {
        if (card->hero_square > 0) out.push_back(card);
    }
    return out;
}

std::vector<BattleCardPtr> FCardTable::getEnemyCards() {
    std::vector<BattleCardPtr> out;
    for (const auto& card : table()) {
        if (card->hero_square < 0) out.push_back(card);
    }
    return out;
}

BattleCardPtr FCardTable::getSelfCardByPoint(int32_t point) {
    for (const auto& card : table()) {
        if (card->hero_square > 0 && card->square_point == point) return card;
    }
    return nullptr;
}

float FCardTable::canvasHeight(int sw, int sh) {
    sw = std::max(sw, 1);
    sh = std::max(sh, 1);
    const double r = static_cast<double>(sw) / sh;
    if (r > 2.0 / 3.0) return 960;
    if (r < 0.5625) return 1137.7778f;
    return static_cast<float>(static_cast<double>(sh) / sw * 640);
}

Vec3 FCardTable::getHeroPosition(bool isTop, int32_t point, int32_t squareHeroType, bool) {
    const engine::World* world = engine::World::currentOrNull();
    const int sw = world ? world->screenWidth() : 640;
    const int sh = world ? world->screenHeight() : 960;
    const float h = canvasHeight(sw, sh);
    if (squareHeroType == pb::SQUARE_HERO_ADVISER) {
        const float W = 640;
        const float H = h;
        const float x = isTop ? AdviserHalfW : W - AdviserHalfW;
        const float y = (isTop ? H - AdviserHalfH : AdviserHalfH) - (H - 960) * 0.5f;
        return Vec3(x, y, 0);
    }
    const float d = static_cast<float>(point / 3) * 200 + h / 7;
    const float x = static_cast<float>(point % 3 - 1) * 200 + 320;
    return Vec3(x, isTop ? 480 + d : 480 - d, 0);
}

void FCardTable::setAllCardName(bool active) {
    for (const auto& card : table()) {
        if (card->model) card->model->setHeroNameActive(active);
    }
}

void FCardTable::ShowSelf(bool active) {
    for (const auto& card : getSelfCards()) {
        if (card->model) card->model->gameObject()->setActive(active);
    }
}

void FCardTable::ShowEnemy(bool active) {
    for (const auto& card : getEnemyCards()) {
        if (card->model) card->model->gameObject()->setActive(active);
    }
}

void FCardTable::ClearMoralEffect() {
    for (const auto& card : table()) {
        if (card->model) card->model->stopMoralEffect();
    }
}

void FCardTable::ClearAllStatus() {
    for (const auto& card : table()) {
        if (!card->model) continue;
        card->model->stopMoralEffect();
        card->model->stopAllBuff();
        card->model->IsMoralFull(false);
    }
}

bool FCardTable::IsCanReleaseSkill() {
    for (const auto& card : table()) {
        if (card->isSelf() && card->model && card->isMoralReady()) return true;
    }
    return false;
}

bool FCardTable::IsEnemyAllDie() {
    for (const auto& card : table()) {
        if (card->isEnemy() && !isAdviser(*card) && !card->isDeath) return false;
    }
    return true;
}

bool FCardTable::IsSelfAllDie() {
    for (const auto& card : table()) {
        if (card->isSelf() && !isAdviser(*card) && !card->isDeath) return false;
    }
    return true;
}

void FCardTable::CreateCard(std::function<void()> complete) {
    std::vector<ResType> list;
    for (const auto& card : table()) list.push_back(resTypeOf(*card));
    BattleResManager::Instance().Preload(list, [complete = std::move(complete)] {
        for (const auto& card : getAllCardHeros()) CreateObject(*card);
        if (complete) complete();
    });
}

void FCardTable::CreateObject(BattleCard& card) {
    if (card.model) return;
    BattleCardModel& model = BattleResManager::Instance().getBattleCard(resTypeOf(card));
    if (!model.getComponent<FControl>()) model.gameObject()->addComponent<FControl>();
    model.index = card.hero_index;
    model.orientationId = card.mmmmmorientationId;
    model.square_point = card.square_point;
    model.square_hero_type = card.square_hero_type;
    model.hero_square = card.hero_square;
    model.setPosition(
        getHeroPosition(card.hero_square < 0, card.square_point, card.square_hero_type, false));
    model.setFlood(card.army_max, card.army_count);
    model.setMoral(card.moral_max, card.morale());
    model.IsMoralFull(card.isMoralReady());
    model.setHeroName(card.hero_name, card.hero_color, card.isBoss);
    model.gameObject()->setActive(false);
    card.model = engine::Ref<BattleCardModel>(&model);
}

void FCardTable::Clear() {
    for (const auto& card : table()) {
        card->model = {};
        BattleResManager::Instance().DestroyCard(resTypeOf(*card));
    }
    table().clear();
}

void FCardTable::ClearEnemy() {
    for (const auto& card : getEnemyCards()) {
        card->model = {};
        BattleResManager::Instance().DestroyCard(resTypeOf(*card));
    }
    auto& cards = table();
    cards.erase(std::remove_if(cards.begin(), cards.end(),
                               [](const BattleCardPtr& c) { return c->hero_square < 0; }),
                cards.end());
}

void FCardTable::GuideTrigger() {
    BattleView& view = BattleView::Instance();
    if (view.IsMoralReleaseGuide || IsEnemyAllDie() || !Battle3DRoot::Instance()) return;
    if (view.autoFight) return;
    std::vector<BattleCardPtr> own = getSelfCards();
    std::stable_sort(own.begin(), own.end(), [](const BattleCardPtr& a, const BattleCardPtr& b) {
        return a->square_point > b->square_point;
    });
    FightData& data = FightData::Instance();
    const bool firstBattle =
        data.fightType == FightData::FirstBattle && data.decId == BattleView::specialDecid;
    for (const auto& card : own) {
        if (!card->isMoralReady() || !card->model) continue;
        const Vec3 pos = Battle3DRoot::Instance()->getStandardPositionInCanvas1(
            card->model->transform().localPosition());
        if (firstBattle) {
            if (data.loop < 2) return;
            for (const auto& enemy : getEnemyCards()) {
                if (enemy->isMoralReady()) return;
            }
            auto& queue = view.firstBattleSkillQuene;
            while (!queue.empty()) {
                BattleCardPtr head = getSelfCardByPoint(queue.front());
                if (head && !head->isDeath) break;
                queue.erase(queue.begin());
            }
            if (!queue.empty() && card->square_point != queue.front()) continue;
            core::BundlePtr bundle = core::Bundle::create();
            bundle->setValue("pos", pos);
            if (view.hooks.instantGuide(card->square_point + 1001, bundle)) {
                view.IsMoralReleaseGuide = true;
                card->model->IsMoralFull(card->isMoralReady());
                return;
            }
        }
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("trigger", 5);  // FIGHT_MORAL_POS
        bundle->setValue("battleId", data.battleId);
        bundle->setValue("pos", pos);
        bundle->setValue("herroid", card->hero_id);
        view.IsMoralReleaseGuide = view.hooks.guideTrigger(bundle);
        return;
    }
}

}  // namespace battle
