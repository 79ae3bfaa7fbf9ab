/*
 * Turns number changes into short animated displays. AttrChangePopup collects PopBase entries from
 * its bundle, then its update shows them one at a time: each shown entry becomes a copy of the row
 * template, the earlier rows move up to make room, and the popup closes itself after the last one.
 * A PopChangeprefab row sizes, slides, fades and colours itself once setPrefabs has run, so its
 * text is set after that call. ValueUpEffectPopup is separate: it grows a row of sprites, holds
 * it, then shrinks it and either closes or stays open unseen. Delayed callbacks hold an
 * engine::Ref and test it, because the popup or row may be gone when they run.
 */
#include "features/growth/attr_change_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "config/properity_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/back_key_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_sprites.h"

namespace features::growth {

std::vector<std::string> getSpritesNamebyPower(int power) {
    const bool up = power > 0;
    // The first two names are the banner and the sign, the rest are digits: 120 gives
    // zhanli_green, +, green_1, green_2, green_0, and -35 gives zhanli_red, -, red_3, red_5. Zero
    // is not above 0, so it returns the red banner and "-" with no digits.
    std::vector<std::string> names{up ? "zhanli_green" : "zhanli_red", up ? "+" : "-"};
    if (power == 0) return names;
    // Widened before abs, since the lowest int has no positive counterpart in int.
    const std::string digits = std::to_string(std::abs(static_cast<long long>(power)));
    for (char d : digits) names.push_back(std::string(up ? "green_" : "red_") + d);
    return names;
}

std::string popRowText(const PopBase& pop) {
    // Hundredths of a percent shown in whole percent, by whole division.
    const std::string value = pop._percent()
                                  ? core::LanguageUtil::Get("Common_Percent", {std::to_string(pop._change() / 100)})
                                  : std::to_string(pop._change());
    // The "+" has to be added here because to_string writes a sign for negative numbers only. With
    // the title "ATK", a change of 25 reads "ATK+25" and -25 reads "ATK-25"; as a percentage, 1250
    // is passed on as 12.
    return pop._tilte() + (pop._strong() ? "+" : "") + value;
}

// ---- PopChangeprefab -------------------------------------------------------------------------

void PopChangeprefab::describe(engine::Fields& f) {
    // The strings are the field names by which a template refers to these members, so renaming one
    // means changing the templates too.
    f.ref("mBg", &PopChangeprefab::mBg).ref("mLabe", &PopChangeprefab::mLabe).ref("mBattle", &PopChangeprefab::mBattle);
}

void PopChangeprefab::setSize(PopSize size) {
    int w = 0, h = 0, font = 0;
    switch (size) {
        case PopSize::Small: w = width1, h = height1, font = font1; break;
        case PopSize::Middle: w = width2, h = height2, font = font2; break;
        case PopSize::Large: w = width3, h = height3, font = font3; break;
    }
    if (mBg) mBg->setDimensions(w, h);
    if (mLabe) mLabe->setFontSize(font);
}

void PopChangeprefab::setPrefabs(int /*change*/, bool /*Power*/) { setSize(PopSize::Large); }

// Starts the whole life of a row: it slides in over kMoveSeconds, and _time after the call it
// begins to fade. The size and m_strong come first because set_text picks its colour from
// m_strong.
void PopChangeprefab::setPrefabs(const PopBase& pop, bool Power) {
    setSize(pop.size());
    m_strong = pop._strong();
    if (Power) {
        set_power(pop._change());
    } else {
        // Applies the stored text again so that its colour follows the new m_strong;
        // AttrChangePopup replaces it with the real row text right afterwards.
        set_text(mText);
    }
    engine::Transform& t = gameObject()->transform();
    // The row is put kSlide below its current place and then moves to the local origin, so it
    // rises into position. The caller places it at the origin beforehand, which makes the path run
    // from y = -100 to 0.
    t.setLocalPosition(t.localPosition() + engine::Vec3{0, -kSlide, 0});
    if (auto* slide = gui::TweenPosition::Begin(*gameObject(), kMoveSeconds, {0, 0, 0}))
        slide->setMethod(gui::TweenMethod::EaseInOut);
    engine::Ref<PopChangeprefab> self(this);
    invoke(_time, [self] {
        if (!self) return;
        gui::TweenAlpha* fade = gui::TweenAlpha::Begin(*self->gameObject(), kMoveSeconds, 0);
        // Shared by both paths: it runs when the fade ends, or at once if no fade could be
        // started. It switches off the background and the label, while the row object itself stays
        // active.
        auto hide = [self] {
            if (!self) return;
            if (self->mBg) self->mBg->gameObject()->setActive(false);
            if (self->mLabe) self->mLabe->gameObject()->setActive(false);
        };
        if (fade) {
            fade->onFinished.add(hide);
        } else {
            hide();
        }
    });
}

void PopChangeprefab::hidePower() {
    if (mBattle) mBattle->gameObject()->setActive(false);
}

void PopChangeprefab::set_text(const std::string& text) {
    mText = text;
    // The colour tag is put in front at display time and mText keeps the bare text, so setting the
    // stored text again does not pile up tags.
    if (mLabe) mLabe->setText(std::string(m_strong ? kUp : kDown) + text);
}

void PopChangeprefab::set_power(int power) {
    mPower = power;
    if (mBattle) mBattle->setSpriteNames(getSpritesNamebyPower(power));
}

// ---- AttrChangePopup -------------------------------------------------------------------------

void AttrChangePopup::bindWidgets() {
    // The row in the layout serves only as a pattern for copies. It is kept inactive so that it is
    // not seen itself, and each copy must therefore be activated.
    mTemplate = bindObject("Center/Row");
    if (engine::GameObject* go = bindObject("Center/Rows")) mRoots = &go->transform();
    if (mTemplate) mTemplate->setActive(false);
}

void AttrChangePopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

// Fills popList from one of three sources. A "list" is taken first, but a hero change or an
// "attribute" list clears it and takes its place. Without a hero change the popup runs in isQingAn
// mode, where rows hide their power sprites and nothing is counted up. mSetUp is set last, so
// after an early return update does nothing.
void AttrChangePopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        if (auto list = bundle->getValue<std::shared_ptr<const std::vector<PopBase>>>("list")) popList = *list;
    }
    DelayTime = bundle && bundle->contains("delay") ? bundle->getValue<float>("delay") : 0.0f;
    auto change = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBHeroAttrChange>>("heroAttrChange")
                         : nullptr;
    if (change) {
        popList.clear();
        const std::pair<const char*, int> rows[] = {
            {"EM_LIFE_MAX", change->hp()}, {"EM_ATK", change->atk()}, {"EM_DEF", change->def()}};
        for (const auto& [title, value] : rows) {
            // Unchanged attributes get no entry, so they cost no waiting time in the sequence.
            if (value == 0) continue;
            PopBase pop(PopSize::Large, 0);
            pop.set_tilte(core::LanguageUtil::Get(title));
            pop.set_change(value);
            popList.push_back(pop);
        }
        // The power entry has type 1 and is added after the others. Being last matters: showEntry
        // passes its last flag to setPrefabs, which then fills the digit sprites instead of the
        // text.
        if (change->power() != 0) {
            PopBase pop(PopSize::Large, 1);
            pop.set_tilte(core::LanguageUtil::Get("EM_POWER"));
            pop.set_change(change->power());
            popList.push_back(pop);
        }
    } else {
        isQingAn = true;
        auto attrs = bundle ? bundle->getValue<std::shared_ptr<const std::vector<module_active::PBQinganAttr>>>("attribute")
                            : nullptr;
        if (attrs) {
            popList.clear();
            auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
            for (const module_active::PBQinganAttr& a : *attrs) {
                auto property = properties ? properties->getProperity(a.attr_type()) : nullptr;
                if (!property) {
                    // Nothing would ever show: the popup goes rather than stay open empty.
                    engine::Log::error("AttrChangePopup: no property record for attribute type " +
                                       std::to_string(a.attr_type()));
                    close();
                    return;
                }
                PopBase pop(PopSize::Large, 0);
                pop.set_tilte(property->properityName);
                pop.set_change(a.attr_value());
                pop.set_percent(property->properityPercentage == 1);
                popList.push_back(pop);
            }
        }
    }
    count = static_cast<int>(popList.size());
    if (count == 0) {
        close();
        return;
    }
    // These three lists run parallel to popList and share its index. An entry that is never shown
    // leaves an empty reference and a time of 0, which the loops in showEntry and update skip.
    mParents.assign(count, {});
    mPopScripts.assign(count, {});
    mTimes.assign(count, 0.0f);
    mSetUp = true;
}

void AttrChangePopup::showEntry(int index, bool last) {
    const PopBase& pop = popList[index];
    // An entry with no change draws nothing but still uses up its turn in update, so if it is the
    // last one the popup closes all the same.
    if (pop._change() == 0 || !mTemplate) return;
    // Rows already on screen move up by kRise from wherever they are now, which frees the origin
    // for the new row.
    for (int i = 0; i < index; ++i) {
        engine::GameObject* row = mParents[i].get();
        if (!row || !row->activeSelf()) continue;
        if (auto* rise = gui::TweenPosition::Begin(*row, 0.3, row->transform().localPosition() + engine::Vec3{0, kRise, 0}))
            rise->setMethod(gui::TweenMethod::EaseInOut);
    }
    engine::GameObject* parent = mRoots ? mRoots->gameObject() : gameObject();
    engine::GameObject* copy = engine::instantiate(*mTemplate, parent);
    auto* row = copy ? copy->getComponent<PopChangeprefab>() : nullptr;
    if (!row) return;
    copy->setActive(true);
    copy->transform().setLocalPosition({0, 0, 0});
    copy->transform().setLocalScale({1, 1, 1});
    mParents[index] = copy;
    mPopScripts[index] = row;
    if (isQingAn) row->hidePower();
    row->setPrefabs(pop, last);
    if (pop._type() == 1) {
        mTimes[index] = changeTime;
    } else {
        // Must follow setPrefabs, which sets the m_strong that decides the colour.
        row->set_text(popRowText(pop));
    }
}

void AttrChangePopup::update() {
    if (!mSetUp) return;
    const float dt = static_cast<float>(world().time().deltaTime());
    if (count > 0) {
        if (DelayTime > 0) {
            DelayTime -= dt;
        } else {
            // count is the number of entries still to show, so the index runs forward as it falls:
            // with 3 entries, counts 3, 2, 1 give indexes 0, 1, 2. This holds only while popList
            // keeps its size after initialize.
            const int index = static_cast<int>(popList.size()) - count;
            const bool last = count == 1;
            showEntry(index, last);
            --count;
            DelayTime = nextTime;
            if (last) {
                engine::Ref<AttrChangePopup> self(this);
                invoke(kCloseAfter, [self] {
                    if (self) self->close();
                });
            }
        }
    }
    if (isQingAn) return;
    for (size_t i = 0; i < mTimes.size(); ++i) {
        if (mTimes[i] <= 0 || popList[i]._percent()) continue;
        mTimes[i] = std::max(0.0f, mTimes[i] - dt);
        // mTimes holds the seconds left, so the factor reaches 1 when it hits 0 and the count ends
        // on the exact change. For a change of 200 with 0.1 seconds left, the row shows 180.
        const float t = 1.0f - mTimes[i];
        if (mPopScripts[i])
            mPopScripts[i]->set_power(static_cast<int>(std::lround(static_cast<float>(popList[i]._change()) * t)));
    }
}

// ---- ValueUpEffectPopup ----------------------------------------------------------------------

void ValueUpEffectPopup::bindWidgets() {
    if (engine::GameObject* go = bindObject("Root")) root = &go->transform();
    mCount = bind<ui::UISprites>("Root/Sprites");
}

// Bundle keys that are absent leave the defaults in place. The hold of delta seconds starts
// together with the grow animation, so with the default 0.8 and a grow of 0.2 the banner stands at
// full size for about 0.6 seconds.
void ValueUpEffectPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (bundle->contains("value")) valueArr = bundle->getValue<std::vector<std::string>>("value");
    if (bundle->contains("delta")) delta = bundle->getValue<float>("delta");
    if (bundle->contains("autoClose")) autoClose = bundle->getValue<bool>("autoClose");
    if (bundle->contains("position") && mCount) {
        engine::Transform& row = mCount->gameObject()->transform();
        const engine::Vec3 world = bundle->getValue<engine::Vec3>("position");
        engine::Transform* parent = row.parent();
        // The position arrives in world space, while a local position is measured in the parent's
        // frame, hence the conversion. Without a parent the two are the same.
        row.setLocalPosition(parent ? parent->inverseTransformPoint(world) : world);
    }
    if (valueArr.empty() || !root) {
        // An empty banner shows nothing and takes no back key (the start that may follow
        // reads the flag).
        handleBackKey = false;
        core::BackKeyManager::Instance().RemoveBackKeyHandler(this);
        return;
    }
    mShowing = true;
    root->setLocalScale({0, 0, 0});
    if (mCount) mCount->setSpriteNames(valueArr);
    if (auto* grow = gui::TweenScale::Begin(*root->gameObject(), kGrowSeconds, {1, 1, 1}))
        grow->setMethod(gui::TweenMethod::EaseInOut);
    engine::Ref<ValueUpEffectPopup> self(this);
    invoke(delta, [self] {
        if (self) self->onHoldEnd();
    });
}

void ValueUpEffectPopup::onHoldEnd() {
    mShowing = false;
    if (root) {
        // A running grow would undo the shrink.
        if (auto* grow = root->gameObject()->getComponent<gui::TweenScale>()) grow->setEnabled(false);
        root->setLocalScale({0, 0, 0});
    }
    // Without autoClose the banner stays open, shrunk, until the next one replaces it; it shows
    // nothing, so it no longer stands between the back key and the screen under it.
    if (autoClose) ui::PanelManager::Instance().ClosePopup(gameObject());
    else core::BackKeyManager::Instance().RemoveBackKeyHandler(this);
}

bool ValueUpEffectPopup::onBackKey() {
    // Once the banner has shrunk, false is returned so the key is not used up by something the
    // player cannot see. Clearing the flag before closing makes a second press fall through as
    // well.
    if (!mShowing) return false;
    mShowing = false;
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void registerAttrChangeDisplays() {
    // The registered names are the component names that templates use, so they must stay in step
    // with the templates.
    engine::ComponentTypes::add<PopChangeprefab>("PopChangeprefab");
    engine::ComponentTypes::add<AttrChangePopup>("AttrChangePopup");
    engine::ComponentTypes::add<ValueUpEffectPopup>("ValueUpEffectPopup");
}

}  // namespace features::growth
