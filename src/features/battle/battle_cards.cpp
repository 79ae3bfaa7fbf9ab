/*
 * Builds the battle's card objects, loads their pictures through the runtime atlas and merges
 * frame, picture, bars, icons and name into one mesh per card. The resource manager works through
 * queued lists of cards one list at a time; once a list has reported, or its timer has run out,
 * the card table places each object and fills in its bars, morale and name. The table itself lives
 * in BattleView, while the manager keeps its objects under a key of index, place and hero id, so
 * those three must not change while a card has an object. Picture and label loads answer through
 * callbacks, which is why the order in which state is set before a load or a callback matters
 * throughout.
 */
#include "features/battle/battle_cards.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "features/battle/battle_deaths.h"
#include "features/battle/battle_flat_picture.h"
#include "features/battle/battle_root.h"
#include "features/battle/fcontrol.h"
#include "features/battle/fight_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "script/ftimer.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/player_data.h"
#include "assets/effects/effect_scalers.h"
#include "assets/effects/scene_effects.h"
#include "assets/mesh/image_3d.h"
#include "assets/atlas/render_texture_atlas.h"
#include "assets/mesh/sprite_3d.h"
#include "config/db_configs.pb.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "engine/render/flat_stand_in.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "features/heroes/hero_card_tables.h"

namespace features::battle {

using engine::Log;
using engine::Vec3;

// ---- card objects ----

namespace {

// An id from this value up is looked up in the npc table for its boss mark. A lower id skips the
// lookup and leaves mIsBoss as it was.
constexpr int32_t kFirstNpcHeroId = 1000000;
constexpr const char* kNoMesh = "you must override this method";

// The card mesh of a card object built without a template: the frame (sub-mesh 0) and the
// picture inside it (sub-mesh 1), the size of the card's collider.
std::shared_ptr<engine::Mesh> makeCardMesh() {
    auto mesh = std::make_shared<engine::Mesh>("BattleCardMesh");
    // Half extents: the frame measures 2.5 by 3.5 and the picture inside it 2.2 by 3.1. The two
    // quads share no vertices, because onHeroLoaded moves the coordinates of vertices 0-3 and 4-7
    // into different places of the atlas.
    const float w = 1.25f, h = 1.75f, pw = 1.1f, ph = 1.55f;
    mesh->setVertices({Vec3(-w, -h, 0), Vec3(w, -h, 0), Vec3(w, h, 0), Vec3(-w, h, 0),
                       Vec3(-pw, -ph, 0), Vec3(pw, -ph, 0), Vec3(pw, ph, 0), Vec3(-pw, ph, 0)});
    mesh->setUv({engine::Vec2(0, 0), engine::Vec2(1, 0), engine::Vec2(1, 1), engine::Vec2(0, 1),
                 engine::Vec2(0, 0), engine::Vec2(1, 0), engine::Vec2(1, 1), engine::Vec2(0, 1)});
    mesh->setSubMeshCount(2);
    mesh->setTriangles({0, 2, 1, 0, 3, 2}, 0);
    mesh->setTriangles({4, 6, 5, 4, 7, 6}, 1);
    return mesh;
}

// The vertex indices a sub-mesh uses.
std::vector<int> subMeshVertices(const engine::Mesh& mesh, int subMesh) {
    // A mesh without this sub-mesh gives an empty list, so there is nothing to convert for it. A
    // vertex used by two triangles is listed twice, as 0 and 2 are for the frame of the built
    // mesh.
    if (subMesh >= mesh.subMeshCount()) return {};
    return mesh.getIndices(subMesh);
}

}  // namespace

// The base has no mesh of its own, so a subclass must either override these accessors or, like
// EmptyCard, replace setHeroId, which calls them.
std::shared_ptr<engine::Mesh> BattleCardBase::_mesh() const {
    throw std::logic_error(kNoMesh);
}

engine::Renderer* BattleCardBase::_renderer() const {
    throw std::logic_error(kNoMesh);
}

// Sets the hero and starts loading its picture; the card is finished later, in onHeroLoaded.
// MMMMResId and mmmmmorientationId are read here and must be set beforehand. Calling it again for
// another hero is allowed: the mesh then goes back to the pristine copy first.
void BattleCardBase::setHeroId(int32_t id) {
    // 1. The id.
    mHeroId = id;
    // 2. The pristine mesh and the frame's place in the atlas, the first time only.
    if (!mPreMesh) {
        // The copy is taken once, while the mesh still has its original coordinates. Later the
        // filter may hold the merged mesh, and each conversion into the atlas has to start from
        // unconverted coordinates.
        mPreMesh = assets::MergeMeshManager::MeshCopy(_mesh());
        engine::Renderer* renderer = _renderer();
        if (renderer && !renderer->sharedMaterials().empty() && renderer->sharedMaterial()) {
            // The frame's own texture can be read from the renderer only now: onHeroLoaded
            // replaces the materials with the atlas material, and mCardRootRect is then the one
            // record of where the frame went.
            if (auto texture = renderer->sharedMaterial()->mainTexture()) {
                mCardRootRect = assets::RenderTextureAtlas::Instance()->addTexture(texture);
            }
        }
    }
    // 3. Back to the pristine mesh.
    if (mPreMesh) {
        if (std::shared_ptr<engine::Mesh> mesh = unmergedMesh()) {
            assets::MergeMeshManager::InitializeMesh(*mesh, *mPreMesh);
        }
    }
    // 4. A non-player hero's boss mark.
    if (id >= kFirstNpcHeroId) {
        auto npcs = config::ProtoManager::isInstance()
                        ? config::ProtoManager::Instance().getProto<config::NPCHeroConfig>()
                        : nullptr;
        auto row = npcs ? npcs->getNPCHeroConfigData(id) : nullptr;
        if (row) {
            mIsBoss = row->isBoss;
        } else {
            // A missing table and a missing row end here alike: the id is logged and the card goes
            // on as an ordinary one, clearing a boss mark left by an earlier hero.
            Log::error("cannot find config data of " + std::to_string(id) +
                       " in either hero configs and npc configs");
            mIsBoss = false;
        }
    }
    // 5. The orientation icon.
    std::string icon;
    if (config::ProtoManager::isInstance()) {
        if (auto table = config::ProtoManager::Instance()
                             .getProto<app::hero_data::HeroOrientationConfig>()) {
            if (auto row = table->getHeroOrientationConfigData(mmmmmorientationId)) {
                icon = row->orientationIcon;
            }
        }
    }
    // Called with an empty name too, when the manager, the table or the row is missing, so that a
    // reused card does not keep the icon of its last hero.
    setHeroType(icon);
    // 6. The battle picture, through the runtime atlas.
    std::string picture;
    if (config::ProtoManager::isInstance()) {
        if (auto record = features::heroes::herotables::picture(MMMMResId))
            picture = record->battleImage;
    }
    // The boss mark must be settled by this point, since it decides the picture size asked of the
    // atlas.
    const int size = mIsBoss ? assets::RenderTextureAtlas::texture_max_size
                             : assets::RenderTextureAtlas::texture_normal_size;
    m_requestedPicture = picture;
    m_requestedSize = size;
    // The card may be destroyed before the picture arrives; the handle then tests false and the
    // answer is dropped.
    engine::Ref<BattleCardBase> self(this);
    assets::RenderTextureAtlas::Instance()->getTexture(
        picture,
        [self](const std::shared_ptr<engine::Material>& mat, engine::Rect rect) {
            if (self) self->onHeroLoaded(mat, rect);
        },
        size, size);
}

// Gives the mesh to write coordinates into. Before the first merge that is the filter's own mesh;
// afterwards the filter holds fixedMesh, so a new copy of the pristine mesh is put on the filter
// and returned. UpdateMesh puts fixedMesh back.
std::shared_ptr<engine::Mesh> BattleCardBase::unmergedMesh() {
    std::shared_ptr<engine::Mesh> mesh = _mesh();
    // The merged mesh is the target of the next merge, which clears it before it reads its
    // first piece: that piece must be another mesh.
    if (mesh && mesh == fixedMesh && mPreMesh) {
        mesh = assets::MergeMeshManager::MeshCopy(mPreMesh);
        set_mesh(mesh);
    }
    return mesh;
}

// Finishes the card once the atlas answers: materials, shadow, coordinates, then the merge, and
// OnFinish last, so that whoever waits for the card sees it complete.
void BattleCardBase::onHeroLoaded(const std::shared_ptr<engine::Material>& mat, engine::Rect rect) {
    // 1. The atlas material is the card's only one.
    if (engine::Renderer* renderer = _renderer()) renderer->setSharedMaterials({mat});
    // 2. The shadow draws the frame's part of the atlas.
    if (engine::Renderer* shadowRenderer = _shadowRenderer()) {
        shadowRenderer->setSharedMaterials({mat});
        if (auto shadowMesh = _shadowMesh()) {
            shadowMesh->setUv(assets::MergeMeshManager::convertUVs(shadowMesh->uv(), mCardRootRect));
        }
    }
    // 3. Frame and picture coordinates moved into their atlas places.
    if (mPreMesh) {
        // Both conversions fill one array: the first moves the frame's vertices, the second takes
        // that result and moves only the picture's. Starting from mPreMesh keeps a second answer
        // from converting converted coordinates.
        std::vector<engine::Vec2> uv = assets::MergeMeshManager::convertUVs(
            mPreMesh->uv(), subMeshVertices(*mPreMesh, 0), mCardRootRect);
        uv = assets::MergeMeshManager::convertUVs(uv, subMeshVertices(*mPreMesh, 1), rect);
        if (std::shared_ptr<engine::Mesh> mesh = unmergedMesh()) {
            mesh->setUv(std::move(uv));
            CombinedMesh = mesh;
        }
    }
    // 4.
    inited();
    // Runs after inited, which stops the separate parts from drawing, since from here on the
    // merged mesh shows them.
    UpdateMesh();
    if (OnFinish) OnFinish(*this);
}

// Merges CombinedMesh and the widgets into fixedMesh. Until onHeroLoaded has set CombinedMesh it
// returns without doing anything, so a name switched on or off before the picture arrives is taken
// up by the first merge.
void BattleCardBase::UpdateMesh() {
    engine::MeshFilter* filter = _meshFilter();
    if (!CombinedMesh || !filter) return;
    std::vector<assets::MeshData> none;
    std::vector<assets::MeshData>* widgets = WidgetMesh();
    std::vector<assets::MeshData>& list = widgets ? *widgets : none;
    if (!fixedMesh) {
        fixedMesh = std::make_shared<engine::Mesh>("fixedMesh");
        // The same mesh object is refilled by every merge, hence the dynamic mark.
        fixedMesh->markDynamic();
    }
    // One slot per widget and one for the card itself: six widgets need seven slots. The slots are
    // reset only when the count changes, for example when the name joins or leaves, and are
    // otherwise handed on from the last merge.
    if (combineInstanceCollection.size() != list.size() + 1) {
        combineInstanceCollection.assign(list.size() + 1, engine::CombineInstance{});
    }
    assets::MergeMeshManager::UpDateMesh(*fixedMesh, combineInstanceCollection, list,
                                         CombinedMesh, *filter);
    // The filter may hold another mesh by now, because unmergedMesh swaps one in before new
    // coordinates are written.
    if (fixedMesh) set_mesh(fixedMesh);
}

// Offers the guide a chance whenever a card reports full morale. In the battle with specialDecid
// that happens only while the lesson's queue still names a place; a call with false does nothing.
void BattleCardBase::IsMoralFull(bool isFull) {
    if (!isFull) return;
    const FightData& data = FightData::Instance();
    const BattleView& view = BattleView::Instance();
    if (data.decId != BattleView::specialDecid || !view.firstBattleSkillQuene.empty()) {
        FCardTable::GuideTrigger();
    }
}

std::shared_ptr<engine::Mesh> BattleCardModel::_mesh() const {
    return cardMesh ? cardMesh->sharedMesh() : nullptr;
}

void BattleCardModel::set_mesh(std::shared_ptr<engine::Mesh> mesh) {
    if (cardMesh) cardMesh->setSharedMesh(std::move(mesh));
}

void BattleCardModel::setHeroType(const std::string& orientationIcon) {
    m_heroType = orientationIcon;
    if (Hero_Type) Hero_Type->setSpriteName(orientationIcon);
}

std::vector<assets::MeshData>* BattleCardModel::WidgetMesh() {
    // The list is built on the first call and the same list is handed out afterwards, so bars and
    // sprites must be in place by then. The name's entry is kept apart in mNameMeshData and enters
    // the list only through setHeroNameActive.
    if (!mDataMesh) {
        mDataMesh.emplace();
        for (const ProgressBar* bar : {&Bar1, &Bar2}) {
            for (assets::MeshData& entry : bar->BarMesh()) mDataMesh->push_back(std::move(entry));
        }
        for (const engine::Ref<assets::Sprite3D>& sprite : {Hero_Type_Circle, Hero_Type}) {
            if (!sprite) continue;
            assets::MeshData entry;
            entry.meshFilter = engine::Ref<engine::MeshFilter>(sprite->SpriteMesh());
            entry.tex = sprite->SpriteTexture();
            mDataMesh->push_back(std::move(entry));
        }
        // The label's coordinates already point into the atlas: no texture of its own.
        if (_heroName) {
            assets::MeshData entry;
            entry.meshFilter = engine::Ref<engine::MeshFilter>(_heroName->ImageMesh());
            mNameMeshData = std::move(entry);
        }
    }
    return &*mDataMesh;
}

// The shadow is drawn by the first child of the shadow object; a shadow without children counts as
// none, here and in _shadowMesh.
engine::Renderer* BattleCardModel::_shadowRenderer() const {
    if (!shadow || shadow->gameObject()->childCount() == 0) return nullptr;
    return shadow->gameObject()->child(0)->getComponent<engine::Renderer>();
}

std::shared_ptr<engine::Mesh> BattleCardModel::_shadowMesh() const {
    if (!shadow || shadow->gameObject()->childCount() == 0) return nullptr;
    auto* filter = shadow->gameObject()->child(0)->getComponent<engine::MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

void BattleCardModel::inited() {
    // 1. The name, the bars and the icons stop drawing themselves: the merged card mesh shows
    // them.
    if (_heroName) _heroName->setIsValid(false);
    Bar1.setIsValid(false);
    Bar2.setIsValid(false);
    for (const engine::Ref<assets::Sprite3D>& sprite : {Hero_Type_Circle, Hero_Type}) {
        if (sprite) sprite->setIsValid(false);
    }
    // 2. Everything but the card renderer and the shadow goes under the card renderer.
    if (cardRenderer) {
        engine::GameObject* rendererObject = cardRenderer->gameObject();
        engine::GameObject* shadowObject = shadow ? shadow->gameObject() : nullptr;
        // Each move changes the child list being walked, so the search starts afresh after every
        // one. With five children, the renderer and the shadow among them, three rounds move the
        // other three; the break ends the loop when no child is left to move.
        while (gameObject()->childCount() > 2) {
            engine::GameObject* moved = nullptr;
            for (engine::GameObject* child : gameObject()->children()) {
                if (child != rendererObject && child != shadowObject) {
                    moved = child;
                    break;
                }
            }
            if (!moved || moved->parent() != gameObject()) break;
            moved->setParent(rendererObject, true);
        }
    }
    // 3-4. A boss card is drawn larger.
    if (mRendererScale == Vec3(0, 0, 0)) mRendererScale = Vec3(1, 1, 1) * NormolCardScale;
    // A zero mRendererScale means none was set and has just been replaced by the normal scale. A
    // boss ignores it and takes BigCardScale. playMoralEffect later reads this scale back to
    // choose between its two glows.
    if (cardRenderer) {
        cardRenderer->transform().setLocalScale(mIsBoss ? Vec3(1, 1, 1) * BigCardScale
                                                        : mRendererScale);
    }
}

// Hides the card part by part and leaves its object active. Hiding also ends the morale glow and
// the full-morale effect; showing the card again does not bring those back, so IsMoralFull has to
// be called for that.
void BattleCardModel::setVisible(bool v) {
    m_visible = v;
    if (cardRenderer) cardRenderer->setEnabled(v);
    if (shadow) shadow->gameObject()->setActive(v);
    for (auto* dict : {&BuffEffectsDict, &StatusEffectsDict}) {
        for (auto& [id, effect] : *dict) {
            if (effect) effect->gameObject()->setActive(v);
        }
    }
    if (!v) {
        stopMoralEffect();
        IsMoralFull(false);
    }
}

// Puts the death object in the place of the card's picture: under the card, at its origin and with
// the renderer's scale, so that a boss's pieces are as large as the boss. A null death leaves the
// card as it is.
void BattleCardModel::setCardDead(BattleCardDead* death) {
    if (!death) return;
    engine::Transform& t = death->transform();
    death->gameObject()->setParent(gameObject(), false);
    t.setLocalPosition(Vec3(0, 0, 0));
    t.setLocalRotation(engine::Quat::identity());
    t.setLocalScale(cardRenderer ? cardRenderer->transform().localScale() : Vec3(1, 1, 1));
    mCardDead = engine::Ref<BattleCardDead>(death);
    // Only the renderer, shadow and effects are switched off. The card object has to stay active,
    // because the death object is now its child and would vanish with it.
    setVisible(false);
}

void BattleCardModel::removeCardDead() {
    if (!mCardDead) return;
    // Destroying never fails here: a death object already gone is ignored.
    engine::destroy(mCardDead->gameObject());
    mCardDead = {};
    setVisible(true);
}

// Effects hung here take on the boss scale with the picture. Null for a card without a renderer.
engine::Transform* BattleCardModel::scaledTransform() const {
    return cardRenderer ? &cardRenderer->transform() : nullptr;
}

// The root is remembered once found. A miss is not, so a card made before the root exists finds it
// at a later call.
Battle3DRoot* BattleCardModel::battleRoot() const {
    if (!mBattle3DRoot) {
        if (Battle3DRoot* root = Battle3DRoot::Instance()) mBattle3DRoot = engine::Ref<Battle3DRoot>(root);
    }
    return mBattle3DRoot.get();
}

// Takes a place in standard coordinates and keeps it as given. mTransPos records the local
// position that belongs to it, by which position() can tell whether the object has been moved
// since. Without a root only the value is stored, and the first placement is still to come.
void BattleCardModel::setPosition(Vec3 p) {
    m_position = p;
    Battle3DRoot* root = battleRoot();
    if (!root) return;
    // The first placement ignores where the camera stands: the card's home place.
    transform().setLocalPosition(root->getPositionInCanvas1(p, !mPositionSet));
    mTransPos = transform().localPosition();
    mPositionSet = true;
    fixShadow();
}

Vec3 BattleCardModel::position() const {
    const Vec3 local = transform().localPosition();
    // Converted back only when something other than setPosition has moved the object, such as an
    // animation. An unmoved card thus returns exactly the value it was given, without the rounding
    // of a conversion there and back.
    if (local != mTransPos) {
        if (Battle3DRoot* root = battleRoot()) {
            m_position = root->getStandardPositionInCanvas1(local);
            mTransPos = local;
        }
    }
    return m_position;
}

// Places the shadow where light from L, passing the card, meets the plane z = 0, then scales that
// point so that it looks the same from a camera at z = -D although the shadow lies at the card's
// depth plus a. The card's z must stay above L.z, which is -20: there k has no value.
void BattleCardModel::fixShadow() {
    if (!shadow) return;
    constexpr double kDegrees = M_PI / 180.0;
    const Vec3 L(-6, 8, -20);
    const Vec3 P = transform().localPosition();
    const Vec3 angles = transform().localEulerAngles();
    // The shadow's own depth offset is read and written back unchanged, so repeated calls do not
    // make it drift.
    const double a = shadow->localPosition().z;
    const double D = baseCameraDistance;
    // A tilted card carries the shadow's offset sideways with it; these two terms correct for that
    // and are zero for a card that is not rotated.
    const double ox = a * std::sin(angles.y * kDegrees);
    const double oy = a * std::sin(angles.x * kDegrees);
    const double oz = a;
    // k is how far along the ray from the light the plane lies, in units of the distance to the
    // card: 1 for a card at z = 0, and -20 / -15 = 1.33 for one raised to z = -5.
    const double k = L.z / (L.z - P.z);
    const double s = (P.z + D + oz) / D;
    // Subtracting P makes the result local to the card. For a card at x = 0, y = 0, z = -5 without
    // rotation, x is s * (-6 + 1.33 * 6) = 2s and y is s * (8 - 1.33 * 8) = -2.67s: the shadow
    // falls to the right and down, away from the light, and is larger by s * k.
    shadow->setLocalPosition(Vec3(static_cast<float>(s * (L.x + k * (P.x - L.x - ox)) - P.x),
                                  static_cast<float>(s * (L.y + k * (P.y - L.y + oy)) - P.y),
                                  static_cast<float>(a)));
    const float scale = static_cast<float>(s * k);
    shadow->setLocalScale(Vec3(scale, scale, scale));
}

void BattleCardModel::lateUpdate() {
    const Vec3 now = transform().localPosition();
    // A card at rest costs one comparison a frame; shadow and effects are worked out again only
    // after a move.
    if (now == lastPos) return;
    lastPos = now;
    fixShadow();
    followEffects();
}

void BattleCardModel::followEffects() {
    const Vec3 p = position();
    Battle3DRoot* root = battleRoot();
    engine::Transform* parent = transform().parent();
    for (auto* dict : {&BuffEffectsDict, &StatusEffectsDict}) {
        for (auto& [id, holder] : *dict) {
            if (!holder) continue;
            // An effect still waiting for its template shows nothing; it stays where it was
            // shown under the card, which moves it along.
            auto* effect = holder->gameObject()->getComponentInChildren<assets::BaseEffect>(true);
            if (!effect) continue;
            const Vec3 o = effect->startPosition();
            // The effect's start depth takes part in the conversion, while its x and y offsets are
            // added to the converted place afterwards.
            const Vec3 at(p.x, p.y, p.z + o.z);
            const Vec3 converted = root ? root->getPositionInCanvas1(at) : at;
            const Vec3 local(converted.x + o.x, converted.y + o.y, converted.z);
            // The place was worked out in the space of the card's parent, but the effect sits
            // deeper in the tree, so it is set as a world position. Without a parent the two
            // spaces are the same.
            effect->transform().setPosition(parent ? parent->transformPoint(local) : local);
        }
    }
}

namespace {

engine::GameObject* objectOf(engine::Transform* t) {
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void BattleCardModel::IsMoralFull(bool isFull) {
    // 1. The full-anger effect, made once.
    if (!Moral_full) {
        // The effect is made on the first call even when isFull is false, and is then hidden
        // below. It hangs under the scaled renderer, so a local scale of 1 already follows the
        // boss scale.
        const int id = mIsBoss ? assets::EffectRes::Morale_Baoqi_b : assets::EffectRes::Morale_Baoqi_s;
        engine::GameObject* effect = showBattleSceneEffect(id, objectOf(scaledTransform()), Vec3(0, 0, 0));
        if (effect) {
            effect->transform().setLocalScale(Vec3(1, 1, 1));
            Moral_full = engine::Ref<engine::GameObject>(effect);
        } else {
            Log::error("Can not find the Effect of Moral_full:");
        }
    }
    // 2. Shown while full, except in the first battle's release lesson for any card but the
    // one whose turn it is.
    if (Moral_full) {
        const FightData& data = FightData::Instance();
        const BattleView& view = BattleView::Instance();
        bool show = false;
        if (isFull) {
            // The queue holds the square points of the player's cards in the order the lesson
            // wants them released. During the lesson nothing is shown until the guide has started,
            // and then only on the card at the front of the queue.
            const auto& queue = view.firstBattleSkillQuene;
            if (data.fightType != FightData::FirstBattle || data.decId != BattleView::specialDecid ||
                queue.empty()) {
                show = true;
            } else if (view.IsMoralReleaseGuide) {
                BattleCardPtr head = FCardTable::getSelfCardByPoint(queue.front());
                show = head && head->hero_index == index;
            }
        }
        // Must come before the base call. That one may start the guide, which raises its flag and
        // calls this method again for the chosen card; the inner call then shows the effect, and
        // setting the outer result afterwards would hide it.
        Moral_full->setActive(show);
    }
    // 3.
    BattleCardBase::IsMoralFull(isFull);
}

bool BattleCardModel::moralFull() const {
    return Moral_full && Moral_full->activeSelf();
}

void BattleCardModel::playMoralEffect() {
    // One glow at a time: while it lives, further calls do nothing. The release burst that follows
    // is not kept here, the glow is, until stopMoralEffect destroys it.
    if (Moral_xuli) return;
    engine::Transform* scaled = scaledTransform();
    showBattleSceneEffect(assets::EffectRes::Morale_Release_s, objectOf(scaled), Vec3(0, 0, 0));
    const bool big = scaled && scaled->localScale().y > 1;
    engine::GameObject* glow =
        showBattleSceneEffect(big ? assets::EffectRes::Morale_Xuli_b : assets::EffectRes::Morale_Xuli_s,
                              objectOf(scaled), Vec3(0, 0, 0));
    if (!glow) return;
    glow->transform().setLocalScale(Vec3(1, 1, 1));
    Moral_xuli = engine::Ref<engine::Transform>(&glow->transform());
    // The glow starts from its beginning, also when it came from the pool mid-play.
    for (engine::ParticleSystem* ps : glow->getComponentsInChildren<engine::ParticleSystem>(true)) {
        // The loop already visits every particle system below the glow, so the call leaves
        // children out; its last argument restarts the system.
        ps->simulate(0, false, true);
    }
}

void BattleCardModel::stopMoralEffect() {
    if (Moral_xuli) engine::destroy(Moral_xuli->gameObject());
    Moral_xuli = {};
}

// Keeps at most one effect per id. An earlier effect is destroyed unless the very same object is
// handed in again, and a null effect just clears the entry.
void BattleCardModel::keepEffect(std::map<int32_t, engine::Ref<engine::Transform>>& dict,
                                 int32_t id, engine::GameObject* effect) {
    auto it = dict.find(id);
    if (it != dict.end()) {
        if (it->second && (!effect || it->second.get() != &effect->transform())) {
            engine::destroy(it->second->gameObject());
        }
        dict.erase(it);
    }
    if (effect) dict[id] = engine::Ref<engine::Transform>(&effect->transform());
}

void BattleCardModel::playBuffEffect(int32_t buffId) {
    BattleViewTables& tables = BattleView::Instance().tables;
    auto record = tables.getBuff(buffId);
    // A negative effect id means the buff has nothing to show.
    if (!record || record->effectid() < 0) return;
    const int32_t effectId = record->effectid();
    engine::GameObject* effect = showBattleSceneEffect(effectId, gameObject(), Vec3(0, 0, 0));
    // Buff effects hang under the card object and not under the scaled renderer, so a boss's
    // larger size does not reach them. The fix table gives their scale and x/y offset instead; the
    // depth stays as it was.
    if (effect && mIsBoss) {
        if (auto fix = tables.getEffectFix(effectId)) {
            effect->addComponent<assets::ParticleEffectScaler>()->SetAbsoluteScale(fix->scale());
            const Vec3 at = effect->transform().localPosition();
            effect->transform().setLocalPosition(Vec3(fix->offsetx(), fix->offsety(), at.z));
        }
    }
    // Filed by effect id, not by buff id: two buffs that use the same effect share one entry, and
    // stopBuffEffect for either of them ends it.
    keepEffect(BuffEffectsDict, effectId, effect);
}

void BattleCardModel::stopBuffEffect(int32_t buffId) {
    auto record = BattleView::Instance().tables.getBuff(buffId);
    if (!record || record->effectid() < 0) return;
    auto it = BuffEffectsDict.find(record->effectid());
    if (it == BuffEffectsDict.end()) return;
    if (it->second) engine::destroy(it->second->gameObject());
    BuffEffectsDict.erase(it);
}

void BattleCardModel::playStatusEffect(int32_t effectId) {
    keepEffect(StatusEffectsDict, effectId, showBattleSceneEffect(effectId, gameObject(), Vec3(0, 0, 0)));
}

void BattleCardModel::stopAllBuff() {
    for (auto& [id, effect] : BuffEffectsDict) {
        if (effect) engine::destroy(effect->gameObject());
    }
    BuffEffectsDict.clear();
}

void BattleCardModel::setHeroName(const std::string& name, int32_t color, bool) {
    m_heroName = name;
    m_nameColor = color;
    const bool showNames = app::PlayerData::Instance().BattleIsShowName() == 1;
    // A card without a name label has nothing to show a label texture on: drawing one into the
    // atlas (a camera render of the atlas texture) would cost every wave for nothing.
    if (!_heroName) {
        setHeroNameActive(showNames);
        return;
    }
    engine::Ref<BattleCardModel> self(this);
    assets::RenderTextureAtlas::Instance()->getLabelTexture(
        name, color, [self](const std::shared_ptr<engine::Material>& mat, engine::Rect rect) {
            if (!self) return;
            if (self->_heroName) {
                self->_heroName->setMaterial(mat);
                self->_heroName->setUv(rect);
            }
            // The setting is read again, because the player may have changed it while the label
            // was being drawn.
            self->setHeroNameActive(app::PlayerData::Instance().BattleIsShowName() == 1);
        });
}

// Shows or hides the name by putting its entry into the widget list or taking it out, then merging
// again. Asking for the state it already has leaves the list alone.
void BattleCardModel::setHeroNameActive(bool active) {
    m_nameShown = active;
    // Comes before the test of mNameMeshData, because the first call of WidgetMesh is what fills
    // it.
    std::vector<assets::MeshData>& list = *WidgetMesh();
    if (mNameMeshData) {
        auto it = std::find_if(list.begin(), list.end(), [this](const assets::MeshData& entry) {
            return entry.meshFilter.get() == mNameMeshData->meshFilter.get();
        });
        if (active && it == list.end()) {
            list.push_back(*mNameMeshData);
        } else if (!active && it != list.end()) {
            mNameMeshData->meshNew = it->meshNew;  // its working copy, for when it comes back
            list.erase(it);
        }
    }
    UpdateMesh();
}

void BattleCardModel::setHeroNameActive() {
    setHeroNameActive(_heroName ? !_heroName->gameObject()->activeSelf() : !m_nameShown);
}

bool BattleCardModel::nameMerged() const {
    if (!mDataMesh || !mNameMeshData) return false;
    return std::any_of(mDataMesh->begin(), mDataMesh->end(), [this](const assets::MeshData& entry) {
        return entry.meshFilter.get() == mNameMeshData->meshFilter.get();
    });
}

void BattleCardModel::start() {
    // The bars report their changes through these callbacks, so they are set before the first
    // morale check. Bar2 is the one that carries morale.
    Bar1.mCallBack = [this](ProgressBar& bar) { Refresh(bar); };
    Bar2.mCallBack = [this](ProgressBar& bar) { Refresh(bar); };
    IsMoralFull(Bar2.BloodCurrent() >= Bar2.BloodMax());
}

void BattleCardModel::update() {
    const float dt = static_cast<float>(world().time().deltaTime());
    Bar1.update(dt);
    Bar2.update(dt);
    // The stand-in's life bar follows the card's life, its name plate the name switch.
    if (cardRenderer) {
        if (auto* stand = cardRenderer->getComponent<engine::FlatStandIn>()) {
            const float max = Bar1.BloodMax();
            // A maximum of zero gives no bar instead of a division by zero; 30 of 120 gives a bar
            // of 0.25.
            stand->setBar(max > 0 ? std::optional<float>(Bar1.BloodCurrent() / max) : std::nullopt);
            stand->setLabel(m_nameShown ? m_heroName : std::string());
        }
    }
}

void BattleCardModel::setHeroId(int32_t id) {
    BattleCardBase::setHeroId(id);
    if (!cardRenderer) return;
    BattleFlatPicture& picture = flatPictureOf(*cardRenderer->gameObject());
    if (mPreMesh) {
        const Vec3 size = mPreMesh->bounds().size;
        picture.standIn().setSize({size.x, size.y});
    }
    picture.setPicture(requestedPicture());
}

// There is no picture to wait for, so the card reports at once, while makeCard is still running.
// StartedLoad and makeCard are ordered to cope with that.
void EmptyCard::setHeroId(int32_t id) {
    mHeroId = id;
    if (OnFinish) OnFinish(*this);
}

void EmptyCard::setPosition(Vec3 p) {
    m_position = p;
    Battle3DRoot* root = Battle3DRoot::Instance();
    if (!root) return;
    transform().setLocalPosition(root->getPositionInCanvas1(p, !mPositionSet));
    mTransPos = transform().localPosition();
    mPositionSet = true;
}

Vec3 EmptyCard::position() const {
    Battle3DRoot* root = Battle3DRoot::Instance();
    if (!root) return Vec3(0, 0, 0);
    const Vec3 local = transform().localPosition();
    if (local != mTransPos) {
        m_position = root->getStandardPositionInCanvas1(local);
        mTransPos = local;
    }
    return m_position;
}

std::shared_ptr<engine::Mesh> EmbattleCard::_mesh() const {
    return cardMesh ? cardMesh->sharedMesh() : nullptr;
}

void EmbattleCard::set_mesh(std::shared_ptr<engine::Mesh> mesh) {
    if (cardMesh) cardMesh->setSharedMesh(std::move(mesh));
}

// Unlike the battle card's list, this one is refilled on every call, so the current morale
// material is picked up each time. It is a member because the caller receives a pointer to it.
std::vector<assets::MeshData>* EmbattleCard::WidgetMesh() {
    m_widgets.clear();
    assets::MeshData entry;
    entry.meshFilter = moralMesh;
    if (moralRenderer && moralRenderer->sharedMaterial()) {
        entry.tex = std::dynamic_pointer_cast<engine::Texture2D>(
            moralRenderer->sharedMaterial()->mainTexture());
    }
    m_widgets.push_back(std::move(entry));
    return &m_widgets;
}

// ---- the resource manager ----

ResType resTypeOf(const ::battle::FCard& card) {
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

// Looked up by object name at each call instead of being kept in a static, so after the object is
// destroyed the next call makes a new manager with nothing loaded.
BattleResManager& BattleResManager::Instance() {
    engine::GameObject* go = engine::GameObject::find("BattleResManager");
    if (!go) go = engine::GameObject::create("BattleResManager");
    if (BattleResManager* manager = go->getComponent<BattleResManager>()) return *manager;
    return *go->addComponent<BattleResManager>();
}

// Index 3 at point 4 with hero 1205 gives "3_4_1205"; the separators keep 1, 23 apart from 12, 3.
// Preload, getBattleCard and DestroyCard find a card only if these fields are the same as when it
// was made.
std::string BattleResManager::GetCardKey(const ResType& res) {
    return std::to_string(res.index) + "_" + std::to_string(res.square_point) + "_" +
           std::to_string(res.heroId);
}

namespace {

// A visible card object: the template of its quality colour when one is shipped, else an
// object of its own with the card mesh and its renderer on a child, so that the picture, the
// merge and the boss scale have something to work on.
BattleCardModel* makeCardObject(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = nullptr;
    if (engine::Templates::exists(name)) go = engine::Templates::instantiate(name, parent);
    if (!go) go = engine::GameObject::create(name, parent);
    go->setName(name);
    BattleCardModel* card = go->getComponent<BattleCardModel>();
    if (!card) card = go->addComponent<BattleCardModel>();
    // A template that brings its own renderer is left as it is; one without gets the same child
    // body as a plain object.
    if (!card->cardRenderer) {
        engine::GameObject* body = engine::GameObject::create("CardRenderer", go);
        auto* filter = body->addComponent<engine::MeshFilter>();
        filter->setSharedMesh(makeCardMesh());
        card->cardMesh = engine::Ref<engine::MeshFilter>(filter);
        card->cardRenderer = engine::Ref<engine::Renderer>(body->addComponent<engine::MeshRenderer>());
    }
    return card;
}

}  // namespace

BattleCardBase& BattleResManager::makeCard(const ResType& res,
                                           std::function<void(BattleCardBase&)> onFinish) {
    const std::string key = GetCardKey(res);
    // A live object under the same key is destroyed first, so a rebuilt card replaces it instead
    // of standing beside it.
    if (auto it = mCards.find(key); it != mCards.end() && it->second) {
        engine::destroy(it->second->gameObject());
    }
    BattleCardBase* card = nullptr;
    if (res.square_hero_type == 2) {
        card = engine::GameObject::create("EmptyCard", gameObject())->addComponent<EmptyCard>();
    } else {
        card = makeCardObject(std::string("card/BattleCard") + colorString(res.colorLevel),
                              gameObject());
    }
    card->gameObject()->setActive(false);
    card->OnFinish = std::move(onFinish);
    // Entered before the load starts. A card can report from within setHeroId, and the list's
    // callback may then ask getBattleCard for this very key; without the entry a second object
    // would be made.
    mCards[key] = engine::Ref<BattleCardBase>(card);
    card->MMMMResId = res.resId;
    card->color_level = res.colorLevel;
    card->mmmmmorientationId = res.orientationId;
    // The picture load; the card reports through OnFinish once its picture is on it.
    card->setHeroId(res.heroId);
    return *card;
}

// Loads the cards that have no live object yet and then calls back. With nothing left to load the
// callback runs before this returns, without waiting for lists already queued. A card counts as
// present once its object exists, even if its picture has not arrived.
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
    // An empty callback is queued as well, because queueTrick indexes both vectors and they have
    // to stay parallel.
    preloadQueue.push_back(std::move(left));
    funcs.push_back(std::move(callback));
    StartedLoad();
}

void BattleResManager::StartedLoad() {
    // One list loads at a time, in the order queued. m_loading turns away nested calls while a
    // list is being built or waits for pictures.
    while (!m_loading && queueTrick < preloadQueue.size()) {
        m_loading = true;
        // Marks this list's reports. Starting and ending a list each raise the number: the first
        // runs as 1, its end makes it 2 and the next list runs as 3, so a late picture or timer of
        // an ended list matches nothing.
        const uint64_t generation = ++m_generation;
        // A copy, because cards that report at once can end the list inside the loop below, and
        // the queue may then grow or be cleared while the list is still being walked.
        const std::vector<ResType> list = preloadQueue[queueTrick];
        singleQueueLength = static_cast<int32_t>(list.size());
        engine::Ref<BattleResManager> self(this);
        // Each card of the list reports once, however often its picture answers.
        for (const ResType& res : list) {
            // Shared by all answers of one card. Without it a picture delivered twice would count
            // for another card that is still loading.
            auto reported = std::make_shared<bool>(false);
            makeCard(res, [self, generation, reported](BattleCardBase&) {
                if (*reported) return;
                *reported = true;
                if (!self || self->m_generation != generation) return;
                --self->singleQueueLength;
                self->EndSinglePreload(generation);
            });
        }
        // A card whose picture never arrives must not stall the wave.
        if (m_loading && m_generation == generation && singleQueueLength > 0) {
            script::FTimer::addTimer(BattleView::Instance().cardBuildTimeout, *this,
                                     [self, generation] {
                                         if (!self || self->m_generation != generation ||
                                             !self->m_loading) {
                                             return;
                                         }
                                         Log::warning("BattleResManager: card build timed out, " +
                                                      std::to_string(self->singleQueueLength) +
                                                      " card(s) left as they are");
                                         // The missing cards are written off, since
                                         // EndSinglePreload refuses to end a list that still has
                                         // cards open.
                                         self->singleQueueLength = 0;
                                         self->EndSinglePreload(generation);
                                     });
        }
        // Waits here for pictures; the last report or the timer goes on from EndSinglePreload. If
        // the cards have already reported inside the loop, the list has ended and the next one is
        // looked at.
        if (m_loading && m_generation == generation && singleQueueLength > 0) return;
    }
    // The vectors are cleared only when each list has had its turn, together with the index into
    // them. Until then finished lists stay in place so that the index remains right.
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
    // Copied out and the index moved on before the call, because the callback may itself call
    // Preload and start the next list. The StartedLoad below then finds m_loading set and leaves
    // it alone.
    std::function<void()> done = queueTrick < funcs.size() ? funcs[queueTrick] : nullptr;
    ++queueTrick;
    if (done) done();
    StartedLoad();
}

// A card that was not preloaded is made on the spot, without a report, so its picture may still be
// on the way when it is returned. The card is moved under the battle canvas when there is one.
BattleCardBase& BattleResManager::getBattleCard(const ResType& res) {
    auto it = mCards.find(GetCardKey(res));
    BattleCardBase* card =
        it != mCards.end() && it->second ? it->second.get() : &makeCard(res, nullptr);
    if (Battle3DRoot* root = Battle3DRoot::Instance(); root && root->canvas1) {
        card->gameObject()->setParent(root->canvas1.get(), false);
        card->transform().setLocalScale(Vec3(1, 1, 1));
    }
    return *card;
}

// Makes a new object on each call, beside the card and at its place and scale. It is not entered
// in mCards, so DestroyCard does not find it by key; setCardDead takes it over and removeCardDead
// destroys it.
engine::GameObject& BattleResManager::getBattleCardDead(const BattleCardBase& card) {
    const std::string name = std::string("card/BattleCardDead") + colorString(card.color_level);
    engine::GameObject* parent = card.gameObject()->parent();
    engine::GameObject& dead = *engine::GameObject::create(name, parent ? parent : gameObject());
    dead.transform().setLocalPosition(card.transform().localPosition());
    dead.transform().setLocalScale(card.transform().localScale());
    // The pieces show the card's own picture and carry the template's timing curves.
    auto* effect = dead.addComponent<BattleCardDead>();
    effect->curves = engine::Ref<BattleCardDeadCurve>(dead.addComponent<BattleCardDeadCurve>());
    // The picture and orientation ids go in before setHeroId, which reads them to start the load.
    effect->MMMMResId = card.MMMMResId;
    effect->mmmmmorientationId = card.mmmmmorientationId;
    effect->setHeroId(card.heroId());
    return dead;
}

// Returns whether the key was known, which is true even if the object itself had already gone.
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

}  // namespace

bool isAdviser(const BattleCard& card) {
    return card.square_hero_type == ::battle::pb::SQUARE_HERO_ADVISER;
}

// Stores a copy of the logic card. Refuses an index or hero id below 1, and an index already in
// the table, so the first card with an index stays and indices remain unique for
// getCardHeroByIndex.
bool FCardTable::addCardHero(const ::battle::FCard& card) {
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

// Returns a copy of the list, so the table may change while the caller walks it; the cards in it
// are shared, not copied.
std::vector<BattleCardPtr> FCardTable::getAllCardHeros() {
    return table();
}

// The sign of hero_square gives the side: positive is the player's, negative the enemy's. A card
// with zero is on neither list.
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

// Height of a canvas 640 wide, held between the 2:3 and 9:16 shapes. A 640x1136 screen gives 1136,
// a 750x1000 one is wider than 2:3 and gives 960, a 1080x2400 one is narrower than 9:16 and gives
// 1137.78. Sizes below 1 are raised to 1 to avoid dividing by zero.
float FCardTable::canvasHeight(int sw, int sh) {
    sw = std::max(sw, 1);
    sh = std::max(sh, 1);
    const double r = static_cast<double>(sw) / sh;
    if (r > 2.0 / 3.0) return 960;
    if (r < 0.5625) return 1137.7778f;
    return static_cast<float>(static_cast<double>(sh) / sw * 640);
}

// Gives the home place in standard coordinates, with y growing upwards. Without a world a 640x960
// screen is assumed.
Vec3 FCardTable::getHeroPosition(bool isTop, int32_t point, int32_t squareHeroType, bool) {
    const engine::World* world = engine::World::currentOrNull();
    const int sw = world ? world->screenWidth() : 640;
    const int sh = world ? world->screenHeight() : 960;
    const float h = canvasHeight(sw, sh);
    if (squareHeroType == ::battle::pb::SQUARE_HERO_ADVISER) {
        const float W = 640;
        const float H = h;
        const float x = isTop ? AdviserHalfW : W - AdviserHalfW;
        // Half of the height beyond 960 is taken off, because the coordinates are centred on a 960
        // canvas: at H = 1136 both advisers are shifted down by 88. The enemy's stands at the
        // upper left, the player's at the lower right.
        const float y = (isTop ? H - AdviserHalfH : AdviserHalfH) - (H - 960) * 0.5f;
        return Vec3(x, y, 0);
    }
    // Points fill rows of three from the middle line at 480 outwards. On a 960 canvas point 4 is
    // in the second row, middle column: d = 200 + 137.14, x = 320, so y is 817.14 at the top and
    // 142.86 at the bottom.
    const float d = static_cast<float>(point / 3) * 200 + h / 7;
    const float x = static_cast<float>(point % 3 - 1) * 200 + 320;
    return Vec3(x, isTop ? 480 + d : 480 - d, 0);
}

void FCardTable::setAllCardName(bool active) {
    for (const auto& card : table()) {
        if (card->model) card->model->setHeroNameActive(active);
    }
}

// Switches whole objects, with everything under them, where setVisible hides the parts of an
// active card.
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

// Advisers do not count, and a table without enemy cards answers true. IsSelfAllDie follows the
// same rules for the player's side.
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

// Loads what the table lists now, then gives every card in the table an object. The table is read
// again at that point, so a card added in between is covered too. complete may run before this
// returns if nothing has to be loaded.
void FCardTable::CreateCard(std::function<void()> complete) {
    std::vector<ResType> list;
    for (const auto& card : table()) list.push_back(resTypeOf(*card));
    BattleResManager::Instance().Preload(list, [complete = std::move(complete)] {
        for (const auto& card : getAllCardHeros()) CreateObject(*card);
        if (complete) complete();
    });
}

void FCardTable::CreateObject(BattleCard& card) {
    // A card that has its object is skipped, so CreateCard can be called again after adding cards.
    if (card.model) return;
    BattleCardBase& model = BattleResManager::Instance().getBattleCard(resTypeOf(card));
    if (!model.getComponent<FControl>()) model.gameObject()->addComponent<FControl>();
    // The index must be set before IsMoralFull below, which compares it with the card whose turn
    // it is in the lesson.
    model.index = card.hero_index;
    model.mmmmmorientationId = card.mmmmmorientationId;
    model.square_point = card.square_point;
    model.square_hero_type = card.square_hero_type;
    model.hero_square = card.hero_square;
    model.setPosition(
        getHeroPosition(card.hero_square < 0, card.square_point, card.square_hero_type, false));
    model.setFloodMax(static_cast<float>(card.army_max));
    model.setFloodCurrent(static_cast<float>(card.army_count));
    model.setMoralMax(static_cast<float>(card.moral_max));
    model.setMoralCurrent(static_cast<float>(card.morale()));
    model.IsMoralFull(card.isMoralReady());
    model.setHeroName(card.hero_name, card.hero_color, card.isBoss);
    model.gameObject()->setActive(false);
    // Linked last: IsMoralFull above can reach GuideTrigger, which passes over cards without a
    // model, so the guide is not pointed at this card before it is filled in. The object stays
    // inactive until someone shows it.
    card.model = engine::Ref<BattleCardBase>(&model);
}

// The objects are destroyed through the key rebuilt from each card, so this must happen while the
// cards are still in the table.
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
    // The same sign test as in getEnemyCards, so exactly the cards whose objects were just
    // destroyed leave the table.
    cards.erase(std::remove_if(cards.begin(), cards.end(),
                               [](const BattleCardPtr& c) { return c->hero_square < 0; }),
                cards.end());
}

// Points the player to a card that is ready to release its skill. Does nothing while a guide is
// running, in auto fight, without a battle root or when no enemy is left. Cards without full
// morale or without an object are passed over.
void FCardTable::GuideTrigger() {
    BattleView& view = BattleView::Instance();
    if (view.IsMoralReleaseGuide || IsEnemyAllDie() || !Battle3DRoot::Instance()) return;
    if (view.autoFight) return;
    std::vector<BattleCardPtr> own = getSelfCards();
    // Highest square point first, so that among several ready cards the one at the highest point
    // is offered.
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
            // These two tests concern the battle, not this card, so they end the whole search: the
            // lesson waits for loop 2 and for a moment when no enemy is ready to release.
            if (data.loop < 2) return;
            for (const auto& enemy : getEnemyCards()) {
                if (enemy->isMoralReady()) return;
            }
            auto& queue = view.firstBattleSkillQuene;
            // Places whose card is dead or gone are dropped from the front, or the lesson would
            // wait for a card that cannot act. Once the queue is empty, any ready card will do.
            while (!queue.empty()) {
                BattleCardPtr head = getSelfCardByPoint(queue.front());
                if (head && !head->isDeath) break;
                queue.erase(queue.begin());
            }
            if (!queue.empty() && card->square_point != queue.front()) continue;
            core::BundlePtr bundle = core::Bundle::create();
            bundle->setValue("pos", pos);
            // Point 4 asks for guide 1005. If the hook declines, the ordinary trigger below is
            // tried for the same card.
            if (view.hooks.instantGuide(card->square_point + 1001, bundle)) {
                // Raised before IsMoralFull, which needs it to show the effect on this card and
                // which calls GuideTrigger again; the raised flag makes that inner call return at
                // once.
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
        // The hook's answer decides whether a guide now counts as running. Either way the search
        // ends with this card, and the others are not tried until the next call.
        view.IsMoralReleaseGuide = view.hooks.guideTrigger(bundle);
        return;
    }
}

}  // namespace features::battle
