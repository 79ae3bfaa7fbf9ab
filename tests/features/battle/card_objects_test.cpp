// The battle card objects: the class tree and what each kind answers, the picture load that
// writing a hero id starts (boss mark, orientation icon, the atlas picture and its size), the
// atlas' answer (coordinates moved into the atlas, the boss scale, the merge, OnFinish), and the
// line-up card's widget list.
#include <gtest/gtest.h>

#include <type_traits>

#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "assets/atlas/render_texture_atlas.h"
#include "config/db_configs.pb.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "features/battle/battle_deaths.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using battle::BattleCardBase;
using battle::BattleCardModel;
using battle::EmbattleCard;
using battle::EmptyCard;
using engine::Vec2;
using engine::Vec3;

static_assert(std::is_base_of_v<battle::BattleObjectBase, BattleCardBase>);
static_assert(std::is_base_of_v<BattleCardBase, BattleCardModel>);
static_assert(std::is_base_of_v<BattleCardBase, EmptyCard>);
static_assert(!std::is_base_of_v<BattleCardModel, EmptyCard>);
static_assert(std::is_base_of_v<BattleCardBase, EmbattleCard>);
static_assert(std::is_base_of_v<BattleCardBase, battle::BattleCardDead>);

constexpr int32_t kResId = 5120;
constexpr int32_t kOrientation = 3;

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
        });
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::HeroResConfig>(), true);
        protos.setProto(std::make_shared<features::HeroOrientationConfig>(), true);
        protos.setProto(std::make_shared<config::NPCHeroConfig>(), true);
    }

    // A card the resource manager builds for a fighter, once its picture is on it.
    BattleCardModel* loadedCard(int32_t heroId) {
        battle::ResType res;
        res.index = 1;
        res.heroId = heroId;
        res.resId = kResId;
        res.colorLevel = 5;
        res.orientationId = kOrientation;
        bool done = false;
        battle::BattleResManager::Instance().Preload({res}, [&done] { done = true; });
        EXPECT_TRUE(runUntil([&done] { return done; }, 30));
        return dynamic_cast<BattleCardModel*>(&battle::BattleResManager::Instance().getBattleCard(res));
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
        battle::FCardTable::Clear();
        battle::ResType res;
        res.index = 1;
        res.heroId = c.heroId;
        battle::BattleResManager::Instance().DestroyCard(res);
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
    auto* dead = deadObject.addComponent<battle::BattleCardDead>();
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

}  // namespace
}  // namespace viewtest
