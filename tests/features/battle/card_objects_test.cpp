// The battle card objects: the class tree and what each kind answers, the picture load that
// writing a hero id starts (boss mark, orientation icon, the atlas picture and its size), the
// atlas' answer (coordinates moved into the atlas, the boss scale, the merge, OnFinish), and the
// line-up card's widget list; the anger, buff and status effects, the name label and the bars in
// the merge, the position read after a move, and the death attached in playback.
#include <gtest/gtest.h>

#include <type_traits>

#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/player_data.h"
#include "assets/atlas/render_texture_atlas.h"
#include "assets/effects/effect_scalers.h"
#include "assets/effects/scene_effects.h"
#include "assets/mesh/image_3d.h"
#include "assets/mesh/sprite_3d.h"
#include "config/db_configs.pb.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "features/battle/battle_deaths.h"
#include "features/battle/ftween.h"
#include "script/action_player.h"
#include "view_fixture.h"
#include "../../assets/folder_paths.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/flat_stand_in.h"
#include "features/battle/battle_flat_picture.h"
#include "features/battle/battle_root.h"
#include "gui/rasterizer.h"

namespace viewtest {
namespace {

using engine::Vec2;
using engine::Vec3;
using features::battle::BattleCardBase;
using features::battle::BattleCardModel;
using features::battle::EmbattleCard;
using features::battle::EmptyCard;

static_assert(std::is_base_of_v<features::battle::BattleObjectBase, BattleCardBase>);
static_assert(std::is_base_of_v<BattleCardBase, BattleCardModel>);
static_assert(std::is_base_of_v<BattleCardBase, EmptyCard>);
static_assert(!std::is_base_of_v<BattleCardModel, EmptyCard>);
static_assert(std::is_base_of_v<BattleCardBase, EmbattleCard>);
static_assert(std::is_base_of_v<BattleCardBase, features::battle::BattleCardDead>);

constexpr int32_t kResId = 5120;
constexpr int32_t kOrientation = 3;
constexpr int32_t kFixedEffect = 31000;  // an effect with a size fix for boss cards

class CardObjectsTest : public ViewTest {
protected:
    CardObjectsTest() {
        loadTables([](config::ConfigPackageBuilder& builder) {
            db_configs::hero_res_config picture;
            picture.set_resid(kResId);
            picture.set_battleimg("card_lady");
            ASSERT_TRUE(builder.add(config::ConfigFile::hero_res_config, picture));
            db_configs::hero_orientation_config orientation;
            orientation.set_orientationid(kOrientation);
            orientation.set_orientationicon("icon_guard");
            ASSERT_TRUE(builder.add(config::ConfigFile::hero_orientation_config, orientation));
            // 999999 is a player hero's id however the non-player table reads.
            for (auto [id, boss] : {std::pair{999999, 1}, std::pair{1000000, 1},
                                    std::pair{1000002, 0}}) {
                db_configs::npc_hero_config npc;
                npc.set_npcheroid(id);
                npc.set_boss(boss);
                ASSERT_TRUE(builder.add(config::ConfigFile::npc_hero_config, npc));
            }
            // Buffs: one with the fixed effect, one sharing 501's effect, one without effect.
            for (auto [buff, effect] : {std::pair{601, kFixedEffect}, std::pair{602, 30501},
                                        std::pair{603, -1}}) {
                db_configs::buff_config row;
                row.set_bufftplid(buff);
                row.set_effectid(effect);
                ASSERT_TRUE(builder.add(config::ConfigFile::buff_config, row));
            }
            db_configs::effect_fix_config fix;
            fix.set_effectid(kFixedEffect);
            fix.set_scale(1.5f);
            fix.set_offsetx(0.25f);
            fix.set_offsety(-0.5f);
            ASSERT_TRUE(builder.add(config::ConfigFile::effect_fix_config, fix));
        });
        // Scene effects: an empty holder under the parent, unless `effectsComeBack` is off; one
        // with a playing particle system below it when `withParticles`.
        script::ActionPlayer::show_scene_effect = [this](int32_t id, engine::GameObject* parent,
                                                         Vec3 pos, Vec3) -> engine::GameObject* {
            shown.push_back({id, engine::Ref<engine::GameObject>(parent)});
            if (!effectsComeBack) return nullptr;
            engine::GameObject* holder =
                engine::GameObject::create("effect_" + std::to_string(id), parent);
            holder->transform().setLocalPosition(pos);
            holder->transform().setLocalScale(Vec3(2, 2, 2));
            if (withParticles) {
                auto* ps = engine::GameObject::create("ps", holder)->addComponent<engine::ParticleSystem>();
                ps->play();
                ps->simulate(0.5, false, false);
                ps->play();
            }
            return holder;
        };
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroOrientationConfig>(), true);
        protos.setProto(std::make_shared<config::NPCHeroConfig>(), true);
    }

    ~CardObjectsTest() override { script::ActionPlayer::show_scene_effect = nullptr; }

    struct Shown {
        int32_t id;
        engine::Ref<engine::GameObject> parent;
    };
    std::vector<Shown> shown;
    bool effectsComeBack = true;
    bool withParticles = false;

    // The effects shown, leaving out the full-anger effect a card makes when it starts.
    std::vector<int32_t> shownIds(bool withFullAnger = true) const {
        std::vector<int32_t> ids;
        for (const Shown& s : shown) {
            if (withFullAnger || (s.id != 10003 && s.id != 10004)) ids.push_back(s.id);
        }
        return ids;
    }
    // The effect objects under an object, leaving out the full-anger effect.
    static int effectsUnder(engine::GameObject& go) {
        int n = 0;
        for (engine::GameObject* child : go.children()) {
            const std::string& name = child->name();
            if (name.rfind("effect_", 0) == 0 && name != "effect_10003" && name != "effect_10004") ++n;
        }
        return n;
    }

    // A hand-made card whose picture has arrived.
    BattleCardModel& readyCard() {
        BattleCardModel& card = handMadeCard();
        bool finished = false;
        card.OnFinish = [&finished](BattleCardBase&) { finished = true; };
        card.setHeroId(20001);
        EXPECT_TRUE(runUntil([&finished] { return finished; }, 30));
        card.OnFinish = nullptr;
        return card;
    }

    // A card the resource manager builds for a fighter, once its picture is on it.
    BattleCardModel* loadedCard(int32_t heroId) {
        features::battle::ResType res;
        res.index = 1;
        res.heroId = heroId;
        res.resId = kResId;
        res.colorLevel = 5;
        res.orientationId = kOrientation;
        bool done = false;
        features::battle::BattleResManager::Instance().Preload({res}, [&done] { done = true; });
        EXPECT_TRUE(runUntil([&done] { return done; }, 30));
        return dynamic_cast<BattleCardModel*>(
            &features::battle::BattleResManager::Instance().getBattleCard(res));
    }

    // A card object of its own: the card renderer's material carries the frame texture.
    BattleCardModel& handMadeCard() {
        engine::GameObject& go = *engine::GameObject::create("HandMadeCard");
        auto* card = go.addComponent<BattleCardModel>();
        engine::GameObject& body = *engine::GameObject::create("Body", &go);
        auto* filter = body.addComponent<engine::MeshFilter>();
        auto mesh = std::make_shared<engine::Mesh>("card");
        mesh->setVertices({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 1, 0),
                           Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 1, 0)});
        mesh->setUv({Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1), Vec2(0, 0), Vec2(1, 0),
                     Vec2(1, 1), Vec2(0, 1)});
        mesh->setSubMeshCount(2);
        mesh->setTriangles({0, 1, 2, 0, 2, 3}, 0);
        mesh->setTriangles({4, 5, 6, 4, 6, 7}, 1);
        filter->setSharedMesh(mesh);
        auto* renderer = body.addComponent<engine::MeshRenderer>();
        auto frame = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent"));
        frame->setMainTexture(std::make_shared<engine::Texture2D>(64, 64));
        renderer->setSharedMaterial(frame);
        engine::GameObject::create("Extra", &go);  // a widget the template left beside the body
        engine::GameObject& shadow = *engine::GameObject::create("Shadow", &go);
        engine::GameObject& shadowBody = *engine::GameObject::create("ShadowBody", &shadow);
        auto shadowMesh = std::make_shared<engine::Mesh>("shadow");
        shadowMesh->setVertices({Vec3(0, 0, 0), Vec3(1, 1, 0)});
        shadowMesh->setUv({Vec2(0, 0), Vec2(1, 1)});
        shadowBody.addComponent<engine::MeshFilter>()->setSharedMesh(shadowMesh);
        shadowBody.addComponent<engine::MeshRenderer>();
        card->shadow = engine::Ref<engine::Transform>(&shadow.transform());
        card->cardMesh = engine::Ref<engine::MeshFilter>(filter);
        card->cardRenderer = engine::Ref<engine::Renderer>(renderer);
        card->MMMMResId = kResId;
        return *card;
    }
};

TEST_F(CardObjectsTest, WritingTheHeroIdLoadsThePictureAtTheSizeOfItsKind) {
    struct Case {
        const char* name;
        int32_t heroId;
        bool boss;
        bool missingRecord;
    };
    const Case cases[] = {
        {"a player hero", 10001, false, false},
        {"999999 is still a player hero", 999999, false, false},
        {"1000000 is a non-player hero: a boss", 1000000, true, false},
        {"a non-player hero that is no boss", 1000002, false, false},
        {"a non-player hero without a record", 1000001, false, true},
    };
    for (const Case& c : cases) {
        log.clear();
        BattleCardModel* card = loadedCard(c.heroId);
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_EQ(card->heroId(), c.heroId) << c.name;
        EXPECT_EQ(card->mIsBoss, c.boss) << c.name;
        EXPECT_EQ(card->requestedPicture(), "textures/heros/card_lady") << c.name;
        EXPECT_EQ(card->requestedSize(), c.boss ? 512 : 256) << c.name;
        EXPECT_EQ(card->heroTypeSprite(), "icon_guard") << c.name;
        const float scale = c.boss ? BattleCardBase::BigCardScale : BattleCardBase::NormolCardScale;
        ASSERT_TRUE(card->cardRenderer) << c.name;
        EXPECT_EQ(card->cardRenderer->transform().localScale(), Vec3(scale, scale, scale)) << c.name;
        EXPECT_EQ(log.contains("cannot find config data of " + std::to_string(c.heroId) +
                               " in either hero configs and npc configs"),
                  c.missingRecord)
            << c.name;
        features::battle::FCardTable::Clear();
        features::battle::ResType res;
        res.index = 1;
        res.heroId = c.heroId;
        features::battle::BattleResManager::Instance().DestroyCard(res);
        frames(1);
    }
    EXPECT_FLOAT_EQ(BattleCardBase::BigCardScale, 1.35f);
}

TEST_F(CardObjectsTest, TheAtlasAnswerMovesTheCoordinatesScalesMergesAndFinishes) {
    BattleCardModel& card = handMadeCard();
    int finished = 0;
    card.OnFinish = [&finished](BattleCardBase&) { ++finished; };
    card.mRendererScale = Vec3(0.8f, 0.8f, 0.8f);
    card.setHeroId(20001);
    // The pristine copy and the frame's place in the atlas are taken at once.
    ASSERT_NE(card.mPreMesh, nullptr);
    const engine::Rect frame = card.mCardRootRect;
    EXPECT_GT(frame.width, 0);
    ASSERT_TRUE(runUntil([&finished] { return finished > 0; }, 30));
    EXPECT_EQ(finished, 1);
    ASSERT_NE(card._shadowMesh(), nullptr);
    EXPECT_EQ(card._shadowMesh()->uv()[1], Vec2(frame.x + frame.width, frame.y + frame.height));

    // A picture placed at a known rectangle: frame vertices in the frame's rectangle, picture
    // vertices in the picture's.
    const engine::Rect picture(0.5f, 0.25f, 0.25f, 0.125f);
    card.onHeroLoaded(assets::RenderTextureAtlas::Instance()->material1(), picture);
    EXPECT_EQ(finished, 2);
    ASSERT_NE(card.CombinedMesh, nullptr);
    const std::vector<Vec2>& uv = card.CombinedMesh->uv();
    ASSERT_EQ(uv.size(), 8u);
    EXPECT_EQ(uv[2], Vec2(frame.x + frame.width, frame.y + frame.height));
    EXPECT_EQ(uv[6], Vec2(0.75f, 0.375f));
    EXPECT_EQ(uv[4], Vec2(0.5f, 0.25f));
    // The merged mesh is what the card shows, made once and marked as often changed.
    ASSERT_NE(card.fixedMesh, nullptr);
    EXPECT_TRUE(card.fixedMesh->isDynamic());
    EXPECT_EQ(card.cardMesh->sharedMesh(), card.fixedMesh);
    EXPECT_EQ(card.fixedMesh->vertexCount(), 8);
    EXPECT_EQ(card.combineInstanceCollection.size(), 1u);  // no widgets: the card mesh alone
    EXPECT_EQ(card.cardRenderer->sharedMaterials().size(), 1u);
    // Not a boss: the card's own renderer scale; the stray widget went under the renderer, the
    // shadow stayed and draws the frame's part of the atlas.
    EXPECT_EQ(card.cardRenderer->transform().localScale(), Vec3(0.8f, 0.8f, 0.8f));
    EXPECT_EQ(card.gameObject()->childCount(), 2);
    ASSERT_NE(card._shadowRenderer(), nullptr);
    EXPECT_EQ(card._shadowRenderer()->sharedMaterial(),
              assets::RenderTextureAtlas::Instance()->material1());
    EXPECT_NE(card.cardRenderer->gameObject()->findChild("Extra"), nullptr);

    // A second hero starts again from the pristine mesh, not from the merge.
    card.setHeroId(20002);
    ASSERT_TRUE(runUntil([&finished] { return finished == 3; }, 30));
    EXPECT_EQ(card.fixedMesh->vertexCount(), 8);
}

TEST_F(CardObjectsTest, TheShadowIsProjectedFromTheLightForEachPlace) {
    engine::GameObject& go = *engine::GameObject::create("Shadowed");
    auto* card = go.addComponent<BattleCardModel>();
    engine::GameObject& shadow = *engine::GameObject::create("Shadow", &go);
    shadow.transform().setLocalPosition(Vec3(0, 0, 0.5f));
    card->shadow = engine::Ref<engine::Transform>(&shadow.transform());
    // P = (2, -1, 0), a = 0.5, no rotation: k = 1, s = 1.05.
    go.transform().setLocalPosition(Vec3(2, -1, 0));
    card->fixShadow();
    EXPECT_NEAR(shadow.transform().localPosition().x, 1.05 * 2 - 2, 1e-5);
    EXPECT_NEAR(shadow.transform().localPosition().y, 1.05 * -1 + 1, 1e-5);
    EXPECT_NEAR(shadow.transform().localPosition().z, 0.5, 1e-6);
    EXPECT_NEAR(shadow.transform().localScale().x, 1.05, 1e-5);
    // Moved by a tween: the next frame projects again. P.z = -4: k = 20 / 16, s = 0.65.
    go.transform().setLocalPosition(Vec3(0, 0, -4));
    frames(1);
    const double k = 20.0 / 16.0, s = 0.65;
    EXPECT_NEAR(shadow.transform().localPosition().x, s * (-6 + k * 6), 1e-4);
    EXPECT_NEAR(shadow.transform().localPosition().y, s * (8 + k * -8), 1e-4);
    EXPECT_NEAR(shadow.transform().localScale().y, s * k, 1e-5);
}

TEST_F(CardObjectsTest, HidingACardStopsItsAngerAndADeathStandsInItsPlace) {
    BattleCardModel& card = handMadeCard();
    card.cardRenderer->transform().setLocalScale(Vec3(1.35f, 1.35f, 1.35f));
    card.playMoralEffect();
    card.IsMoralFull(true);
    card.setVisible(false);
    EXPECT_FALSE(card.visible());
    EXPECT_FALSE(card.cardRenderer->enabled());
    EXPECT_FALSE(card.shadow->gameObject()->activeSelf());
    EXPECT_FALSE(card.moralEffect());
    EXPECT_FALSE(card.moralFull());
    card.setVisible(true);
    EXPECT_TRUE(card.cardRenderer->enabled());
    EXPECT_TRUE(card.shadow->gameObject()->activeSelf());
    EXPECT_FALSE(card.moralEffect()) << "showing again does not restart the charging";

    engine::GameObject& deadObject = *engine::GameObject::create("Dead");
    deadObject.transform().setLocalPosition(Vec3(5, 5, 5));
    auto* dead = deadObject.addComponent<features::battle::BattleCardDead>();
    card.setCardDead(dead);
    EXPECT_EQ(deadObject.parent(), card.gameObject());
    EXPECT_EQ(deadObject.transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(deadObject.transform().localScale(), Vec3(1.35f, 1.35f, 1.35f));
    EXPECT_FALSE(card.visible());
    card.removeCardDead();
    EXPECT_EQ(card.cardDead(), nullptr);
    EXPECT_TRUE(card.visible());
    frames(1);
    EXPECT_EQ(engine::GameObject::find("Dead"), nullptr);
    card.removeCardDead();  // nothing attached: nothing happens
    EXPECT_TRUE(card.visible());
}

TEST_F(CardObjectsTest, EachKindAnswersTheOperationsItHas) {
    engine::GameObject& go = *engine::GameObject::create("Kinds");
    // The base has no mesh or renderer to give.
    auto* base = go.addComponent<BattleCardBase>();
    try {
        (void)base->_mesh();
        ADD_FAILURE() << "the base gave a mesh";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "you must override this method");
    }
    EXPECT_THROW((void)base->_renderer(), std::logic_error);
    EXPECT_EQ(base->heroId(), -1);
    EXPECT_EQ(base->color_level, 2);
    base->setFloodMax(30);
    base->setMoralCurrent(4);
    base->setBloodValue(1, 0.3f);  // nothing: the stored values stay
    EXPECT_EQ(base->FloodMax(), 30);
    EXPECT_EQ(base->MoralCurrent(), 4);

    // An empty card finishes as soon as it is given its hero, and has no name.
    auto* empty = engine::GameObject::create("EmptyCard", &go)->addComponent<EmptyCard>();
    int finished = 0;
    empty->OnFinish = [&finished](BattleCardBase&) { ++finished; };
    empty->setHeroId(42);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(empty->heroId(), 42);
    EXPECT_EQ(empty->HeroName(), "");
    EXPECT_EQ(empty->_renderer(), nullptr);
    auto mesh = std::make_shared<engine::Mesh>("stored");
    empty->set_mesh(mesh);
    EXPECT_EQ(empty->_mesh(), mesh);

    // A visible card without the icon sprite keeps the icon's name.
    auto* model = engine::GameObject::create("Model", &go)->addComponent<BattleCardModel>();
    model->setHeroType("icon_attack");
    EXPECT_EQ(model->heroTypeSprite(), "icon_attack");
    model->setFloodMax(100);
    model->setFloodCurrent(100);
    model->setBloodValue(40, 0);
    EXPECT_EQ(model->FloodCurrent(), 40);
    EXPECT_EQ(model->Bar1.BloodCurrent(), 40);
}

TEST_F(CardObjectsTest, TheLineUpCardFoldsItsAngerMeshWithItsTexture) {
    engine::GameObject& go = *engine::GameObject::create("Embattle");
    auto* card = go.addComponent<EmbattleCard>();
    EXPECT_EQ(card->_meshFilter(), nullptr);
    engine::GameObject& moral = *engine::GameObject::create("Moral", &go);
    auto* filter = moral.addComponent<engine::MeshFilter>();
    auto* renderer = moral.addComponent<engine::MeshRenderer>();
    card->moralMesh = engine::Ref<engine::MeshFilter>(filter);
    card->moralRenderer = engine::Ref<engine::Renderer>(renderer);
    // Without a material the entry has no texture; with a 2D texture it has that one.
    std::vector<assets::MeshData>* widgets = card->WidgetMesh();
    ASSERT_NE(widgets, nullptr);
    ASSERT_EQ(widgets->size(), 1u);
    EXPECT_EQ((*widgets)[0].meshFilter.get(), filter);
    EXPECT_EQ((*widgets)[0].tex, nullptr);
    auto texture = std::make_shared<engine::Texture2D>(16, 16);
    auto material = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent"));
    material->setMainTexture(texture);
    renderer->setSharedMaterial(material);
    widgets = card->WidgetMesh();  // built anew
    ASSERT_EQ(widgets->size(), 1u);
    EXPECT_EQ((*widgets)[0].tex, texture);
}

TEST_F(CardObjectsTest, FullAngerShowsItsEffectOnceByTheFirstBattleRule) {
    struct Case {
        const char* name;
        int32_t fightType;
        int32_t decId;
        bool queueEmpty;
        bool releaseGuide;
        int32_t ownIndexAtHead;  // 0: no own card at the queue's first point
        bool shown;
    };
    const int32_t first = features::battle::FightData::FirstBattle;
    const int32_t special = features::battle::BattleView::specialDecid;
    const Case cases[] = {
        {"an ordinary battle", features::battle::FightData::Normal, special, false, false, 0, true},
        {"the first battle of another stage", first, 7, false, false, 0, true},
        {"the first battle, lessons over", first, special, true, false, 0, true},
        {"the lesson, before its guide", first, special, false, false, 7, false},
        {"the lesson, this card's turn", first, special, false, true, 7, true},
        {"the lesson, another card's turn", first, special, false, true, 8, false},
        {"the lesson, nobody at the first point", first, special, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features::battle::FCardTable::Clear();
        if (c.ownIndexAtHead) {
            battle::FCard own = fighter(c.ownIndexAtHead, 1, 0);
            ASSERT_TRUE(features::battle::FCardTable::addCardHero(own));
        }
        features::battle::FightData::Instance().fightType = c.fightType;
        features::battle::FightData::Instance().decId = c.decId;
        features::battle::BattleView& view = features::battle::BattleView::Instance();
        view.firstBattleSkillQuene = c.queueEmpty ? std::vector<int32_t>{} : std::vector<int32_t>{0, 2};
        view.IsMoralReleaseGuide = c.releaseGuide;
        view.autoFight = true;  // the guide check itself stays quiet
        shown.clear();
        BattleCardModel& card = handMadeCard();
        card.index = 7;
        card.IsMoralFull(true);
        ASSERT_EQ(shownIds(), std::vector<int32_t>{10003});
        ASSERT_TRUE(card.Moral_full);
        EXPECT_EQ(card.Moral_full->parent(), card.scaledTransform()->gameObject());
        EXPECT_EQ(card.Moral_full->transform().localScale(), Vec3(1, 1, 1));
        EXPECT_EQ(card.moralFull(), c.shown);
        // Made once: later calls only switch it.
        card.IsMoralFull(false);
        EXPECT_FALSE(card.moralFull());
        card.IsMoralFull(true);
        EXPECT_EQ(card.moralFull(), c.shown);
        EXPECT_EQ(shown.size(), 1u);
        engine::destroy(card.gameObject());
    }
    features::battle::FightData::Instance().fightType = features::battle::FightData::Normal;

    // A boss card asks for the big effect; without an effect the error is logged and the card
    // keeps asking.
    BattleCardModel& boss = handMadeCard();
    boss.mIsBoss = true;
    effectsComeBack = false;
    shown.clear();
    log.clear();
    boss.IsMoralFull(true);
    EXPECT_EQ(shownIds(), std::vector<int32_t>{10004});
    EXPECT_FALSE(boss.Moral_full);
    EXPECT_FALSE(boss.moralFull());
    EXPECT_TRUE(log.contains("Can not find the Effect of Moral_full:"));
    effectsComeBack = true;
    boss.IsMoralFull(true);
    EXPECT_TRUE(boss.moralFull());
}

TEST_F(CardObjectsTest, ChargingShowsTheBurstThenKeepsTheGlowFromItsStart) {
    withParticles = true;
    struct Case {
        const char* name;
        float rendererScale;
        int32_t glow;
    };
    const Case cases[] = {{"a card", 1.0f, 10005}, {"a boss card", 1.35f, 10006}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        BattleCardModel& card = handMadeCard();
        card.cardRenderer->transform().setLocalScale(Vec3(1, c.rendererScale, 1));
        card.playMoralEffect();
        EXPECT_EQ(shownIds(false), (std::vector<int32_t>{10007, c.glow}));
        ASSERT_TRUE(card.Moral_xuli);
        EXPECT_EQ(card.Moral_xuli->parent(), card.scaledTransform());
        EXPECT_EQ(card.Moral_xuli->localScale(), Vec3(1, 1, 1));
        // Its particles start again from nothing.
        auto* ps = card.Moral_xuli->gameObject()->getComponentInChildren<engine::ParticleSystem>(true);
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->time(), 0.0);
        EXPECT_EQ(ps->particleCount(), 0);
        // While it charges, asking again changes nothing.
        card.playMoralEffect();
        EXPECT_EQ(shownIds(false).size(), 2u);
        card.stopMoralEffect();
        EXPECT_FALSE(card.Moral_xuli);
        frames(1);
        EXPECT_EQ(card.scaledTransform()->gameObject()->findChild("effect_" + std::to_string(c.glow)),
                  nullptr);
        // Stopped, it charges again.
        card.playMoralEffect();
        EXPECT_EQ(shownIds(false).size(), 4u);
        engine::destroy(card.gameObject());
    }
}

TEST_F(CardObjectsTest, BuffAndStatusEffectsAreKeptByEffectIdAndFollowTheCard) {
    BattleCardModel& card = handMadeCard();
    card.playBuffEffect(501);
    ASSERT_EQ(card.BuffEffectsDict.count(30501), 1u);
    engine::Transform* first = card.BuffEffectsDict[30501].get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->parent(), card.gameObject());
    // Two buffs with one effect share one entry: the newer effect replaces the older.
    card.playBuffEffect(602);
    EXPECT_EQ(card.BuffEffectsDict.size(), 1u);
    EXPECT_NE(card.BuffEffectsDict[30501].get(), first);
    // No record, or an effect id below 0: nothing is shown.
    shown.clear();
    card.playBuffEffect(999);
    card.playBuffEffect(603);
    EXPECT_TRUE(shown.empty());
    // Not a boss: no size fix.
    card.playBuffEffect(601);
    ASSERT_TRUE(card.BuffEffectsDict[kFixedEffect]);
    EXPECT_EQ(card.BuffEffectsDict[kFixedEffect]->getComponent<assets::ParticleEffectScaler>(), nullptr);
    EXPECT_EQ(card.BuffEffectsDict[kFixedEffect]->localPosition(), Vec3(0, 0, 0));
    card.playStatusEffect(20002);
    card.playStatusEffect(20002);
    EXPECT_EQ(card.StatusEffectsDict.size(), 1u);
    frames(1);
    EXPECT_EQ(effectsUnder(*card.gameObject()), 3) << "replaced effects are gone";

    // Hiding hides every effect; showing shows them again.
    card.setVisible(false);
    for (auto* dict : {&card.BuffEffectsDict, &card.StatusEffectsDict}) {
        for (auto& [id, effect] : *dict) EXPECT_FALSE(effect->gameObject()->activeSelf()) << id;
    }
    card.setVisible(true);
    EXPECT_TRUE(card.StatusEffectsDict[20002]->gameObject()->activeSelf());

    // Stopping one buff, then all: status effects stay.
    card.stopBuffEffect(602);
    EXPECT_EQ(card.BuffEffectsDict.count(30501), 0u);
    card.stopBuffEffect(603);  // no effect: nothing
    card.stopAllBuff();
    EXPECT_TRUE(card.BuffEffectsDict.empty());
    EXPECT_EQ(card.StatusEffectsDict.size(), 1u);
    frames(1);
    EXPECT_EQ(effectsUnder(*card.gameObject()), 1);

    // A boss card's effect gets the record's scaler and offset.
    BattleCardModel& boss = handMadeCard();
    boss.mIsBoss = true;
    boss.playBuffEffect(601);
    engine::Transform* fixed = boss.BuffEffectsDict[kFixedEffect].get();
    ASSERT_NE(fixed, nullptr);
    auto* scaler = fixed->getComponent<assets::ParticleEffectScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FLOAT_EQ(scaler->baseScale(), 1.5f);
    EXPECT_EQ(fixed->localPosition(), Vec3(0.25f, -0.5f, 0));
}

TEST_F(CardObjectsTest, EffectsFollowACardThatMovedOnTheNextFrame) {
    stage({fighter(1, 1, 0)});
    BattleCardModel* card = modelOf(features::battle::FCardTable::getCardHeroByIndex(1));
    ASSERT_NE(card, nullptr);
    card->playStatusEffect(20002);
    engine::Transform* holder = card->StatusEffectsDict[20002].get();
    ASSERT_NE(holder, nullptr);
    // The loaded effect with its own offset.
    engine::GameObject& copy = *engine::GameObject::create("copy", holder->gameObject());
    auto* effect = copy.addComponent<assets::BaseEffect>();
    effect->_position = Vec3(0.5f, 0.25f, 0);
    effect->_autoRemove = false;
    frames(1);
    // A tween moves the card: on the next frame the effect stands at its new place plus its
    // offset, in the card's parent's space.
    const Vec3 moved = card->transform().localPosition() + Vec3(1, -2, 0);
    card->transform().setLocalPosition(moved);
    frames(1);
    const Vec3 expected = card->transform().parent()->transformPoint(moved + Vec3(0.5f, 0.25f, 0));
    EXPECT_NEAR(copy.transform().position().x, expected.x, 1e-3);
    EXPECT_NEAR(copy.transform().position().y, expected.y, 1e-3);
    EXPECT_NEAR(copy.transform().position().z, expected.z, 1e-3);
}

TEST_F(CardObjectsTest, TheNameLabelJoinsTheMergeWhileShownAndTheBarsMergeOnChange) {
    BattleCardModel& card = handMadeCard();
    // Bars and label as a template carries them.
    auto sprite = [&card](const char* name) {
        engine::GameObject& go = *engine::GameObject::create(name, card.gameObject());
        return engine::Ref<assets::Sprite3D>(go.addComponent<assets::Sprite3D>());
    };
    card.Bar1.bar = sprite("bar1");
    card.Bar1.bg = sprite("bg1");
    card.Bar2.bar = sprite("bar2");
    engine::GameObject& labelObject = *engine::GameObject::create("name", card.gameObject());
    auto* label = labelObject.addComponent<assets::Image3D>();
    label->resetMesh();
    card._heroName = engine::Ref<assets::Image3D>(label);
    // A full anger bar when the card starts shows the full-anger effect.
    card.setMoralMax(100);
    card.setMoralCurrent(100);
    bool finished = false;
    card.OnFinish = [&finished](BattleCardBase&) { finished = true; };
    card.setHeroId(20001);
    ASSERT_TRUE(runUntil([&finished] { return finished; }, 30));
    // The list: life bar's background and bar, the anger bar; the name apart until shown.
    std::vector<assets::MeshData>* list = card.WidgetMesh();
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].meshFilter.get(), card.Bar1.bg->SpriteMesh());
    EXPECT_EQ((*list)[1].meshFilter.get(), card.Bar1.bar->SpriteMesh());
    EXPECT_EQ((*list)[2].meshFilter.get(), card.Bar2.bar->SpriteMesh());
    EXPECT_FALSE(label->isValid());
    EXPECT_FALSE(card.Bar1.bar->isValid());
    EXPECT_FALSE(card.nameMerged());
    const int bare = card.fixedMesh->vertexCount();

    // The label arrives from the atlas and is shown by the player's choice.
    ASSERT_EQ(app::PlayerData::Instance().BattleIsShowName(), 1);
    card.setHeroName("Lady Wen", 4, false);
    EXPECT_EQ(card.HeroName(), "Lady Wen");
    ASSERT_TRUE(runUntil([&card] { return card.nameMerged(); }, 10));
    EXPECT_EQ(label->material(), assets::RenderTextureAtlas::Instance()->material1());
    EXPECT_EQ(card.fixedMesh->vertexCount(), bare + 4);
    card.setHeroNameActive(true);
    EXPECT_EQ(card.WidgetMesh()->size(), 4u) << "never in the list twice";
    EXPECT_EQ(card.fixedMesh->vertexCount(), bare + 4);
    card.setHeroNameActive(false);
    EXPECT_FALSE(card.nameMerged());
    EXPECT_EQ(card.fixedMesh->vertexCount(), bare);
    card.setHeroNameActive(true);
    EXPECT_EQ(card.fixedMesh->vertexCount(), bare + 4);

    EXPECT_TRUE(card.moralFull());
    // Once started, a change of a bar's drawing merges the card again.
    auto quad = std::make_shared<engine::Mesh>("bar");
    quad->setVertices({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 1, 0)});
    quad->setTriangles({0, 1, 2, 0, 2, 3}, 0);
    card.Bar1.bar->SpriteMesh()->setSharedMesh(quad);
    const int withName = card.fixedMesh->vertexCount();
    card.setFloodMax(100);
    card.setBloodValue(50, 0.1f);
    frames(6);
    EXPECT_EQ(card.fixedMesh->vertexCount(), withName + 4);
}

// A card made without a name label keeps the name and the player's choice but draws no label
// texture into the atlas: it has nothing to show one on, and each drawing renders the atlas.
TEST_F(CardObjectsTest, ACardWithoutANameLabelDrawsNoLabelTexture) {
    BattleCardModel& card = handMadeCard();
    ASSERT_FALSE(card._heroName);
    const size_t labelsBefore = assets::RenderTextureAtlas::Instance()->placedLabels().size();
    card.setHeroName("Lady Wen", 4, false);
    EXPECT_EQ(card.HeroName(), "Lady Wen");
    EXPECT_EQ(card.nameShown(), app::PlayerData::Instance().BattleIsShowName() == 1);
    frames(4);
    EXPECT_EQ(assets::RenderTextureAtlas::Instance()->waitingLabels(), 0u);
    EXPECT_EQ(assets::RenderTextureAtlas::Instance()->placedLabels().size(), labelsBefore);
}

TEST_F(CardObjectsTest, APositionReadAfterAMoveComesFromTheLocalPosition) {
    // Without the scene root the stored value stands; an empty card answers zero.
    BattleCardModel& alone = handMadeCard();
    alone.setPosition(Vec3(320, 480, 0));
    EXPECT_EQ(alone.position(), Vec3(320, 480, 0));
    auto* empty = engine::GameObject::create("Empty")->addComponent<EmptyCard>();
    empty->setPosition(Vec3(320, 480, 0));
    EXPECT_EQ(empty->position(), Vec3(0, 0, 0));

    stage({fighter(1, 1, 0)});
    features::battle::Battle3DRoot* root = features::battle::Battle3DRoot::Instance();
    ASSERT_NE(root, nullptr);
    for (BattleCardBase* card : {static_cast<BattleCardBase*>(&handMadeCard()),
                                 static_cast<BattleCardBase*>(
                                     engine::GameObject::create("Empty2")->addComponent<EmptyCard>())}) {
        // Never placed: the first read already comes from where the object stands.
        card->transform().setLocalPosition(Vec3(1, 2, 0));
        const Vec3 standard = root->getStandardPositionInCanvas1(Vec3(1, 2, 0));
        EXPECT_NEAR(card->position().x, standard.x, 1e-3);
        EXPECT_NEAR(card->position().y, standard.y, 1e-3);
        card->setPosition(Vec3(200, 300, 0));
        EXPECT_EQ(card->position(), Vec3(200, 300, 0));
        // A tween moved it.
        const Vec3 moved = card->transform().localPosition() + Vec3(0.5f, 0, 0);
        card->transform().setLocalPosition(moved);
        const Vec3 now = root->getStandardPositionInCanvas1(moved);
        EXPECT_NEAR(card->position().x, now.x, 1e-3);
        EXPECT_GT(card->position().x, 200.0f);
    }
}

// ---- the software picture of a battle ----

// The card picture and a background written where the texture loader reads the downloads.
class BattlePictureTest : public CardObjectsTest {
protected:
    static constexpr int kW = 64, kH = 96;

    BattlePictureTest() {
        folder.write("textures/heros/card_lady", png(kGreen));
        folder.write("battle/bg_test", png(kRed));
        world.setScreenSize(kW, kH);
    }
    static std::vector<uint8_t> png(engine::Color c) {
        engine::Texture2D picture(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) picture.setPixel(x, y, c);
        return picture.encodeToPNG();
    }
    static bool near(engine::Color a, engine::Color b) { return engine::approx(a, b, 0.02f); }

    static constexpr engine::Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};
    assetstest::ResourceFolder folder;
};

TEST_F(BattlePictureTest, TheFrameShowsTheBackgroundAndTheFighterWithItsLifeBar) {
    engine::GameObject& scene = features::battle::createBattleScene();
    frames(1);
    features::battle::Battle3DRoot& root = *features::battle::Battle3DRoot::Instance();
    root.setBackground("battle/bg_test");
    BattleCardModel* card = loadedCard(10001);
    ASSERT_NE(card, nullptr);
    card->gameObject()->setActive(true);
    // 10 units in front of the battle camera: the 2.5 x 3.5 card covers columns 22..42 and rows
    // 34..62 of the 64 x 96 frame.
    card->transform().setPosition(Vec3(0, 0, 10));
    card->setFloodMax(100);
    card->setFloodCurrent(25);
    engine::GameObject* background = engine::GameObject::find("Battle3DRoot/Background");
    ASSERT_NE(background, nullptr);
    auto loaded = [&] {
        auto* cardPicture = card->cardRenderer->getComponent<features::battle::BattleFlatPicture>();
        return cardPicture && cardPicture->picture() &&
               background->getComponent<features::battle::BattleFlatPicture>()->picture();
    };
    ASSERT_TRUE(runUntil(loaded, 30)) << log.text();
    frames(1);  // the card's update hands its life to the bar
    auto image = gui::UIRasterizer::render(kW, kH, kBlue);
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(image->getPixel(2, 2), kRed)) << "the background behind the fight";
    EXPECT_TRUE(near(image->getPixel(60, 92), kRed));
    EXPECT_TRUE(near(image->getPixel(32, 48), kGreen)) << "the fighter's battle picture";
    EXPECT_TRUE(near(image->getPixel(23, 60), kGreen));
    EXPECT_TRUE(near(image->getPixel(46, 48), kRed)) << "only the card's own rectangle";
    // The life bar just under the card (its fill rows 29 and 30), a quarter filled.
    EXPECT_GT(image->getPixel(24, 30).g, 0.7f);
    EXPECT_LT(image->getPixel(24, 30).r, 0.4f);
    EXPECT_LT(image->getPixel(38, 30).g, 0.3f);

    // Another background replaces the picture on the same object; the old one is given back.
    const auto first = background->getComponent<features::battle::BattleFlatPicture>()->picture();
    root.setBackground("battle/bg_missing");
    EXPECT_FALSE(background->getComponent<engine::FlatStandIn>()->picture());
    EXPECT_LE(assets::TextureLoader::refCount("battle/bg_test"), 0);
    frames(3);
    EXPECT_TRUE(log.contains("battle/bg_missing")) << "the missing picture is reported";
    image = gui::UIRasterizer::render(kW, kH, kBlue);
    EXPECT_FALSE(near(image->getPixel(2, 2), kBlue)) << "a labelled card in its place";
    EXPECT_FALSE(near(image->getPixel(2, 2), kRed));
    engine::destroyNow(&scene);
}

}  // namespace
}  // namespace viewtest
