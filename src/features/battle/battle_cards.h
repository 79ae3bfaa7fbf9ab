// The battle card objects and the card controller: a card object per fighter of the wave (its
// place on the card canvas, life and anger bars, name, buff and anger effects, the data the
// action scripts read), the resource manager that builds a wave's card objects ahead of the
// wave, and the table of the wave's fighters with their standard positions, the all-dead
// tests, the release readiness and the anger-release guide.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/mesh/merge_mesh_manager.h"
#include "features/battle/battle_view.h"
#include "features/battle/progress_bar.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/mesh.h"
#include "script/action_nodes.h"

namespace engine {
class Material;
class MeshFilter;
class Renderer;
class Transform;
}  // namespace engine
namespace assets {
class Image3D;
class Sprite3D;
}

namespace features::battle {

class Battle3DRoot;
class BattleCardBase;
class BattleCardDead;
class BattleObjectBase;

// What the scripts of one section share, and what each target carries.
struct TargetData {
    // Writing the damage also resets the part not yet shown.
    int32_t damage() const { return mDamage; }
    void setDamage(int32_t value) {
        mDamage = value;
        damageLeft = value;
    }
    int32_t mDamage = 0;
    int32_t damageLeft = 0;
    engine::Ref<BattleCardBase> target;
    std::string actionAttacked;
    script::FloatVariableMaps variables;
};
struct BufferData {
    engine::Ref<BattleObjectBase> card;
    std::vector<std::shared_ptr<TargetData>> targets;
};

// What every battle object (card, bullet, empty card) carries for the scripts.
class BattleObjectBase : public engine::Behaviour {
public:
    std::shared_ptr<BufferData> bufferData;
    std::shared_ptr<TargetData> targetData;
};

class BattleBulletModel final : public BattleObjectBase {};

// A fighter's card object with the operations playback, the scripts and the card table call.
// The base answers with stored values and does nothing else; each card kind overrides what it
// draws. Member names are the ones the battle scripts and the card templates use, spelling
// included.
class BattleCardBase : public BattleObjectBase {
public:
    static constexpr float BigCardScale = 1.35f;
    static constexpr float NormolCardScale = 1.0f;

    int32_t index = 0;
    int32_t hero_square = 0;
    int32_t square_point = 0;
    int32_t square_hero_type = 1;  // 1 common, 2 adviser
    int32_t color_level = 2;
    int32_t mHeroId = -1;
    std::shared_ptr<engine::Mesh> mPreMesh;
    engine::Rect mCardRootRect{0, 0, 0, 0};
    std::shared_ptr<engine::Mesh> CombinedMesh;
    bool mIsBoss = false;
    int32_t MMMMResId = 0;
    int32_t mmmmmorientationId = 0;
    std::function<void(BattleCardBase&)> OnFinish;
    std::shared_ptr<engine::Mesh> fixedMesh;
    std::vector<engine::CombineInstance> combineInstanceCollection;

    // Writing the id starts the picture load; `OnFinish` follows the atlas' answer.
    virtual int32_t heroId() const { return mHeroId; }
    virtual void setHeroId(int32_t id);
    // Called once the picture has arrived, before the merge.
    virtual void inited() {}
    // The card's own mesh; throws std::logic_error where a kind has none to give.
    virtual std::shared_ptr<engine::Mesh> _mesh() const;
    virtual void set_mesh(std::shared_ptr<engine::Mesh>) {}
    virtual void setHeroType(const std::string& /*orientationIcon*/) {}
    virtual engine::MeshFilter* _meshFilter() const { return nullptr; }
    virtual engine::Renderer* _renderer() const;
    // The widget meshes folded into the card's mesh; null: none.
    virtual std::vector<assets::MeshData>* WidgetMesh() { return nullptr; }
    virtual const std::vector<engine::Mat4>* WidgetMatrix() const { return nullptr; }
    virtual engine::Renderer* _shadowRenderer() const { return nullptr; }
    virtual std::shared_ptr<engine::Mesh> _shadowMesh() const { return nullptr; }

    virtual void setHeroName(const std::string& /*name*/, int32_t /*color*/, bool /*isBoss*/) {}
    virtual std::string HeroName() const { return m_heroName; }
    virtual void setHeroNameActive(bool /*active*/) {}
    virtual void setHeroNameActive() {}

    // The standard canvas position; the object is placed through the scene root's mapping.
    virtual engine::Vec3 position() const { return m_position; }
    virtual void setPosition(engine::Vec3 p) { m_position = p; }

    virtual float FloodMax() const { return m_floodMax; }
    virtual void setFloodMax(float v) { m_floodMax = v; }
    virtual float FloodCurrent() const { return m_floodCurrent; }
    virtual void setFloodCurrent(float v) { m_floodCurrent = v; }
    virtual float MoralMax() const { return m_moralMax; }
    virtual void setMoralMax(float v) { m_moralMax = v; }
    virtual float MoralCurrent() const { return m_moralCurrent; }
    virtual void setMoralCurrent(float v) { m_moralCurrent = v; }
    virtual void setBloodValue(float /*blood*/, float /*time*/) {}
    virtual void setMoralValue(float /*Moral*/, float /*time*/) {}

    // The base's part of the full-anger state: the release guide's check.
    virtual void IsMoralFull(bool isFull);
    virtual void playMoralEffect() {}
    virtual void stopMoralEffect() {}
    virtual void playBuffEffect(int32_t /*buffId*/) {}
    virtual void playStatusEffect(int32_t /*effectId*/) {}
    virtual void stopBuffEffect(int32_t /*buffId*/) {}
    virtual void stopAllBuff() {}
    virtual void Refresh(ProgressBar& /*bar*/) {}

    virtual bool visible() const { return m_visible; }
    virtual void setVisible(bool v) { m_visible = v; }
    virtual void setCardDead(BattleCardDead* /*death*/) {}
    virtual void removeCardDead() {}
    virtual engine::Transform* scaledTransform() const { return m_scaledTransform.get(); }
    virtual void setScaledTransform(engine::Transform* t) { m_scaledTransform = engine::Ref<engine::Transform>(t); }

    // The atlas' answer to the picture request: the material and the picture's place in it.
    void onHeroLoaded(const std::shared_ptr<engine::Material>& mat, engine::Rect rect);
    // Folds the widget meshes into the card's mesh.
    void UpdateMesh();

    // The name and size of the picture the last load asked the atlas for.
    const std::string& requestedPicture() const { return m_requestedPicture; }
    int requestedSize() const { return m_requestedSize; }

protected:
    std::string m_heroName;
    mutable engine::Vec3 m_position{};  // recomputed on reading by the kinds that move
    float m_floodMax = 0;
    float m_floodCurrent = 0;
    float m_moralMax = 0;
    float m_moralCurrent = 0;
    bool m_visible = true;
    engine::Ref<engine::Transform> m_scaledTransform;

private:
    // The card's own mesh, never the merged one (a copy of the pristine mesh takes its place).
    std::shared_ptr<engine::Mesh> unmergedMesh();

    std::string m_requestedPicture;
    int m_requestedSize = 0;
};

// A visible card: bars, marks and effects over the card mesh.
class BattleCardModel : public BattleCardBase {
public:
    engine::Ref<engine::MeshFilter> cardMesh;
    engine::Ref<engine::Renderer> cardRenderer;
    engine::Ref<engine::Transform> shadow;
    float baseCameraDistance = 10;
    ProgressBar Bar1;  // life
    ProgressBar Bar2;  // anger
    engine::Ref<assets::Sprite3D> Hero_Type_Circle;
    engine::Ref<assets::Sprite3D> Hero_Type;
    engine::Ref<engine::Transform> Moral_xuli;
    engine::Ref<engine::GameObject> Moral_full;
    std::map<int32_t, engine::Ref<engine::Transform>> BuffEffectsDict;
    std::map<int32_t, engine::Ref<engine::Transform>> StatusEffectsDict;
    engine::Ref<assets::Image3D> _heroName;
    engine::Vec3 mRendererScale{0, 0, 0};

    // Also puts the battle picture on the card's flat stand-in, the size of the card mesh.
    void setHeroId(int32_t id) override;
    void inited() override;
    std::shared_ptr<engine::Mesh> _mesh() const override;
    void set_mesh(std::shared_ptr<engine::Mesh> mesh) override;
    void setHeroType(const std::string& orientationIcon) override;
    engine::MeshFilter* _meshFilter() const override { return cardMesh.get(); }
    engine::Renderer* _renderer() const override { return cardRenderer.get(); }
    std::vector<assets::MeshData>* WidgetMesh() override;
    engine::Renderer* _shadowRenderer() const override;
    std::shared_ptr<engine::Mesh> _shadowMesh() const override;

    void setHeroName(const std::string& name, int32_t color, bool isBoss) override;
    std::string HeroName() const override { return m_heroName; }
    void setHeroNameActive(bool active) override;
    void setHeroNameActive() override;

    // Recomputed from the local position when a tween or a script moved the card since.
    engine::Vec3 position() const override;
    void setPosition(engine::Vec3 p) override;

    float FloodMax() const override { return Bar1.BloodMax(); }
    void setFloodMax(float v) override { Bar1.setBloodMax(v); }
    float FloodCurrent() const override { return Bar1.BloodCurrent(); }
    void setFloodCurrent(float v) override { Bar1.setBloodCurrent(v); }
    float MoralMax() const override { return Bar2.BloodMax(); }
    void setMoralMax(float v) override { Bar2.setBloodMax(v); }
    float MoralCurrent() const override { return Bar2.BloodCurrent(); }
    void setMoralCurrent(float v) override { Bar2.setBloodCurrent(v); }
    void setBloodValue(float blood, float time) override { Bar1.setValue(blood, time); }
    void setMoralValue(float Moral, float time) override { Bar2.setValue(Moral, time); }

    // Shows or hides the full-anger effect, made once, then the base's guide check.
    void IsMoralFull(bool isFull) override;
    // The charging effect: the release burst once, then the charging glow kept in Moral_xuli.
    void playMoralEffect() override;
    void stopMoralEffect() override;
    // Effects by the effect id of the buff record; a boss card gets the effect's size fix.
    void playBuffEffect(int32_t buffId) override;
    void playStatusEffect(int32_t effectId) override;
    void stopBuffEffect(int32_t buffId) override;
    void stopAllBuff() override;
    void Refresh(ProgressBar&) override { UpdateMesh(); }

    bool visible() const override { return m_visible; }
    // Shows or hides the card's renderer and shadow; a hidden card stops its anger effects.
    void setVisible(bool v) override;
    // A death object stands in the hidden card's place until it is removed again.
    void setCardDead(BattleCardDead* death) override;
    void removeCardDead() override;
    BattleCardDead* cardDead() const { return mCardDead.get(); }
    engine::Transform* scaledTransform() const override;

    // What the effects and the name show, for the scripts' checks and tests.
    bool moralFull() const;
    bool moralEffect() const { return static_cast<bool>(Moral_xuli); }
    // The name switch last asked for, and whether the label is folded into the merge.
    bool nameShown() const { return m_nameShown; }
    bool nameMerged() const;
    // The orientation icon's sprite name, also where the card has no icon sprite.
    const std::string& heroTypeSprite() const { return m_heroType; }

    // Projects the shadow from the light point onto the card's plane for its current place.
    void fixShadow();

    // Every visible bar change merges the card again.
    void start() override;
    void update() override;
    // The shadow and the effects follow a card that a tween or a script moved.
    void lateUpdate() override;

private:
    // The scene root, looked up until found.
    Battle3DRoot* battleRoot() const;
    // Moves every live buff and status effect to the card's place.
    void followEffects();
    // Shows the effect under the card at zero and keeps it under `id`, replacing one kept there.
    void keepEffect(std::map<int32_t, engine::Ref<engine::Transform>>& dict, int32_t id,
                    engine::GameObject* effect);

    engine::Vec3 lastPos{0, 0, -1};
    engine::Ref<BattleCardDead> mCardDead;
    bool m_nameShown = true;
    int32_t m_nameColor = 0;
    std::string m_heroType;
    std::optional<std::vector<assets::MeshData>> mDataMesh;
    std::optional<assets::MeshData> mNameMeshData;
    mutable engine::Ref<Battle3DRoot> mBattle3DRoot;
    mutable engine::Vec3 mTransPos{std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::infinity()};
    bool mPositionSet = false;
};

// The invisible card of an adviser, and the stand-in a self-targeted hit script plays on.
class EmptyCard final : public BattleCardBase {
public:
    void setHeroId(int32_t id) override;
    std::shared_ptr<engine::Mesh> _mesh() const override { return m_mesh; }
    void set_mesh(std::shared_ptr<engine::Mesh> mesh) override { m_mesh = std::move(mesh); }
    engine::Renderer* _renderer() const override { return nullptr; }
    std::string HeroName() const override { return {}; }
    void IsMoralFull(bool) override {}
    // As the visible card's, without a shadow; zero without the scene root.
    engine::Vec3 position() const override;
    void setPosition(engine::Vec3 p) override;

private:
    std::shared_ptr<engine::Mesh> m_mesh;
    mutable engine::Vec3 mTransPos{std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::infinity()};
    bool mPositionSet = false;
};

// The card of the line-up screens: its anger mesh is the one widget folded into the card.
class EmbattleCard final : public BattleCardBase {
public:
    engine::Ref<engine::MeshFilter> moralMesh;
    engine::Ref<engine::Renderer> moralRenderer;
    engine::Ref<engine::MeshFilter> cardMesh;
    engine::Ref<engine::Renderer> cardRenderer;

    std::shared_ptr<engine::Mesh> _mesh() const override;
    void set_mesh(std::shared_ptr<engine::Mesh> mesh) override;
    engine::MeshFilter* _meshFilter() const override { return cardMesh.get(); }
    engine::Renderer* _renderer() const override { return cardRenderer.get(); }
    // Built anew on each read.
    std::vector<assets::MeshData>* WidgetMesh() override;

private:
    std::vector<assets::MeshData> m_widgets;
};

// One card to load.
struct ResType {
    int32_t heroId = 0;
    int32_t resId = 0;
    int32_t colorLevel = 0;
    int32_t orientationId = 0;
    int32_t index = 0;
    int32_t square_point = 0;
    int32_t square_hero_type = 1;
};

// Builds and keeps the card objects of a battle, list by list, strictly in queue order. A card
// that does not report built within the view's time-out is taken as it is, with a log line, so
// that the wave goes on.
class BattleResManager final : public engine::Behaviour {
public:
    // The manager of the loaded scene, made when missing.
    static BattleResManager& Instance();

    static std::string GetCardKey(const ResType& res);
    void Preload(const std::vector<ResType>& list, std::function<void()> callback);
    BattleCardBase& getBattleCard(const ResType& res);
    engine::GameObject& getBattleCardDead(const BattleCardBase& card);
    bool DestroyCard(const ResType& res);
    size_t queued() const { return preloadQueue.size(); }

private:
    void StartedLoad();
    void EndSinglePreload(uint64_t generation);
    // Makes, stores and starts loading the card; `onFinish` hears when its picture is on it.
    BattleCardBase& makeCard(const ResType& res, std::function<void(BattleCardBase&)> onFinish);

    std::map<std::string, engine::Ref<BattleCardBase>> mCards;
    std::vector<std::vector<ResType>> preloadQueue;
    std::vector<std::function<void()>> funcs;
    int32_t singleQueueLength = 0;
    size_t queueTrick = 0;
    bool m_loading = false;
    uint64_t m_generation = 0;
};

// The card table of the wave and its operations.
class FCardTable {
public:
    static bool addCardHero(const ::battle::FCard& card);
    static BattleCardPtr getCardHeroByIndex(int32_t index);
    static std::vector<BattleCardPtr> getAllCardHeros();
    static std::vector<BattleCardPtr> getSelfCards();
    static std::vector<BattleCardPtr> getEnemyCards();
    static BattleCardPtr getSelfCardByPoint(int32_t point);
    // The standard canvas position of a point; advisers sit at the corners.
    static engine::Vec3 getHeroPosition(bool isTop, int32_t square_point, int32_t square_hero_type,
                                        bool isBoss);
    // The canvas height for a screen (960 above 2/3, 1137.78 below 0.5625, in between
    // proportional).
    static float canvasHeight(int screenWidth, int screenHeight);

    static void setAllCardName(bool active);
    static void ShowSelf(bool active);
    static void ShowEnemy(bool active);
    static void ClearMoralEffect();
    static void ClearAllStatus();
    static bool IsCanReleaseSkill();
    static bool IsEnemyAllDie();
    static bool IsSelfAllDie();
    static void CreateCard(std::function<void()> complete);
    static void CreateObject(BattleCard& card);
    static void Clear();
    static void ClearEnemy();
    static void GuideTrigger();

    static constexpr float AdviserHalfW = 45;
    static constexpr float AdviserHalfH = 45;
};

ResType resTypeOf(const ::battle::FCard& card);

// Whether the card stands as its side's adviser rather than a common fighter.
bool isAdviser(const BattleCard& card);

}  // namespace features::battle
