/*
 * Fills a tip with a boss's name, description and award icons, then places it beside the touched
 * point and fades it in. setData builds the content and arms mIsShow; update counts it up,
 * measures the background, picks the position and returns it to -1. The same update drives the
 * fades, which setData's show and HideTips both describe through the shared mFade fields. OnClose
 * stops a show that has not been placed yet.
 */
#include "features/campaign/boss_tips.h"

#include <cmath>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/pve_cards.h"
#include "features/guild/guild_boss_award_config.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "ui/framework/ui_config.h"

namespace features::campaign {

namespace {
constexpr int kAwardItem = 1;
constexpr int kAwardHero = 2;
}  // namespace

void BossTipsItem::ShowItemById(int32_t id, int32_t type, int32_t num) {
    itemId = id;
    itemType = type;
    count = num;
    // Items show their card and count, heroes their card alone.
    if (type == 2) pveHeroCard(gameObject(), id, {0.8f, 5, false});
    else pveItemCard(gameObject(), id, {0.8f, 5, false});
    // A hero's count is blanked rather than skipped, so text left in the cloned template does not
    // show.
    if (engine::Transform* label = transform().find("Count"))
        if (auto* l = label->gameObject()->getComponent<gui::UILabel>())
            l->setText(type == 2 ? std::string() : std::to_string(num));
}

std::array<float, BossTips::kSlots> BossTips::slotX() {
    std::array<float, kSlots> out{};
    for (int i = 0; i < kSlots; ++i) out[i] = (static_cast<float>(i) - 2.5f) * 90.0f;
    return out;
}

// Converts the touch's pixel height to UI units and checks whether the tip fits above it. With c =
// 960 on a screen 1920 high, a touch at 1600 becomes 800; a background of 200 reaches 1000, over
// the limit of 940, so the tip goes to py - 220. A touch at 1000 becomes 500, reaches 700 and
// gives py + 20.
float BossTips::placeY(float py, float h, int c, float touchY, int screenHeight) {
    const int height = screenHeight < 1 ? 1 : screenHeight;
    const float d = std::round(static_cast<float>(c) * touchY / static_cast<float>(height));
    if (h + d > static_cast<float>(c) - mOffset) return py - h - mOffset;
    return py + mOffset;
}

engine::GameObject* BossTips::part(const char* name) {
    engine::Transform* t = transform().find(name);
    return t ? t->gameObject() : nullptr;
}

void BossTips::clearData() {
    // An icon may already be gone with its parent, so the reference is tested before its object is
    // destroyed.
    for (auto& item : bossitems)
        if (item) engine::destroyNow(item->gameObject());
    bossitems.clear();
}

void BossTips::setData(const std::vector<int32_t>& ids, const std::string& bossName,
                       const std::string& describe, engine::Vec2 touchPos) {
    // An empty list changes nothing: the earlier icons and texts stay and no show is armed.
    if (ids.empty()) return;
    clearData();
    engine::GameObject* iconRoot = part("Icons");
    engine::GameObject* tpl = part("Item");
    auto table = config::ProtoManager::Instance().getProto<guild::GuildBossAwardConfig>();
    const auto xs = slotX();
    // Ids past the sixth are ignored. Because slots can be skipped, an index into bossitems is not
    // a slot number.
    for (int i = 0; i < kSlots && i < static_cast<int>(ids.size()); ++i) {
        auto award = table ? table->getRecord(ids[i]) : nullptr;
        // An award without a record leaves its slot empty, not a shorter row.
        if (!award || !iconRoot || !tpl) continue;
        engine::GameObject* go = engine::instantiate(*tpl, iconRoot);
        go->setName("Award" + std::to_string(i));
        go->transform().setLocalScale({1, 1, 1});
        go->transform().setLocalPosition({xs[i], 0, 0});
        auto* item = go->getComponent<BossTipsItem>();
        if (!item) item = go->addComponent<BossTipsItem>();
        if (award->awardtype() == kAwardItem)
            item->ShowItemById(award->itemid(), kAwardItem, award->itemnum());
        else if (award->awardtype() == kAwardHero)
            item->ShowItemById(award->heroid(), kAwardHero, 0);
        if (auto* w = go->getComponent<gui::UIWidget>()) w->setDepth(5);
        go->setActive(true);
        bossitems.push_back(engine::Ref<BossTipsItem>(item));
    }
    if (auto* name = part("BossName"))
        if (auto* l = name->getComponent<gui::UILabel>()) l->setText(bossName);
    if (auto* desc = part("Describe"))
        if (auto* l = desc->getComponent<gui::UILabel>()) l->setText(describe);
    mTouchPos = touchPos;
    // Starts the wait counted in update; calling setData again before the tip is placed starts it
    // over.
    mIsShow = 0;
}

// Starts from the current alpha, so hiding during a fade in does not jump. A duration of 0 takes
// full effect on the next update. mIsShow is left alone, so a show still waiting goes ahead unless
// OnClose cancels it.
void BossTips::HideTips(float duration) {
    mFadeFrom = mAlpha;
    mFadeTo = 0;
    mFadeTime = duration;
    mFadeElapsed = 0;
}

void BossTips::update() {
    const engine::World& world = engine::World::current();
    // The second test lets a fade without a duration run once; t is then 1 and the end value is
    // applied directly.
    if (mFadeTime > 0 || mFadeFrom != mFadeTo) {
        mFadeElapsed += world.time().deltaTime();
        const double t = mFadeTime > 0 ? std::min(1.0, mFadeElapsed / mFadeTime) : 1.0;
        mAlpha = mFadeFrom + (mFadeTo - mFadeFrom) * static_cast<float>(t);
        if (auto* w = gameObject()->getComponent<gui::UIWidget>()) w->setAlpha(mAlpha);
        // Makes both tests above false, so the widget's alpha is not written again until another
        // fade starts.
        if (t >= 1.0) mFadeTime = 0, mFadeFrom = mFadeTo;
    }
    if (mIsShow < 0) return;
    // Placed on the second update after setData, when the labels and background have their size.
    if (mIsShow++ < 1) return;
    // The nearest ancestor with a UIConfig decides the height; 960 serves when there is none.
    int c = 960;
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* config = t->gameObject()->getComponent<ui::UIConfig>()) {
            c = config->CanvasHeight;
            break;
        }
    const int screenH = world.screenHeight() < 1 ? 1 : world.screenHeight();
    const int screenW = world.screenWidth() < 1 ? 1 : world.screenWidth();
    // The touch in the parent's space: the UI root's units, centred on the screen.
    const float scale = static_cast<float>(c) / static_cast<float>(screenH);
    // Moves the origin from the screen's corner to its centre, then scales. With c = 960 on a
    // screen 1080 by 1920 the scale is 0.5, so a touch at (540, 1600) becomes (0, 320).
    const engine::Vec3 p{(mTouchPos.x - static_cast<float>(screenW) / 2) * scale,
                         (mTouchPos.y - static_cast<float>(screenH) / 2) * scale, 0};
    float h = 0;
    if (auto* bg = part("Background"))
        if (auto* w = bg->getComponent<gui::UIWidget>()) h = static_cast<float>(w->height());
    const float y = placeY(p.y, h, c, mTouchPos.y, screenH);
    const engine::Vec3 at = transform().localPosition();
    // The tip follows the touch in height alone and keeps its own x.
    transform().setLocalPosition({at.x, y, p.z});
    mFadeFrom = mAlpha;
    mFadeTo = 1;
    mFadeTime = 0.1;
    mFadeElapsed = 0;
    gameObject()->setActive(true);
    // Ends the placement, so later updates run just the fade and the tip stays where it is.
    mIsShow = -1;
}

}  // namespace features::campaign
