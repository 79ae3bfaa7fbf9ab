// Camera projection, rendering into targets with image effects, renderers and their materials.
#include "engine/render/camera.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

using namespace engine;

namespace {

// Services are reset before and after each test so that static state does not carry over. The
// bodies of the constructor and destructor both run while the log capture and the world are alive,
// so the resets happen with a world in place.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        engine::resetAllServices();
        // Set after the reset, which could otherwise undo it. Materials named by path, such as
        // "samples/tint", are looked up below this folder.
        Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    }
    ~CameraTest() override {
        engine::resetAllServices();
    }

    Camera* makeCamera(const char* name, Vec3 position, Vec3 euler = {}) {
        GameObject* go = GameObject::create(name);
        go->transform().setPosition(position);
        go->transform().setEulerAngles(euler);
        return go->addComponent<Camera>();
    }

    LogCapture log;
    World world;
};

void expectNear(Vec3 a, Vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Writes the source into the destination and notes what it was handed.
class Tint : public Behaviour, public ImageEffect {
public:
    void onRenderImage(const std::shared_ptr<RenderTexture>& source,
                       RenderTexture* destination) override {
        seen.push_back(destination);
        sourceWidth = source->width();
        Material m(Shader::find("ImageEffect/BlendColor"));
        m.setColor("_blendColor", color);
        Graphics::blit(source, destination, &m, 0);
    }
    // An alpha of zero leaves the picture as it was, so a default Tint is a plain copy; an alpha
    // of 0.5 mixes in half of the colour.
    Color color{0, 0, 0, 0};
    // Kept only to compare addresses afterwards. A temporary target may already have been given
    // back by then, so these pointers must not be followed.
    std::vector<RenderTexture*> seen;
    int sourceWidth = 0;
};

}  // namespace

TEST_F(CameraTest, PerspectiveWorldScreenRoundTrip) {
    world.setScreenSize(640, 960);
    Camera* cam = makeCamera("Main", {1, 2, -10}, {10, 20, 0});
    cam->setFieldOfView(60);
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 960.0f);

    // Straight ahead lands on the centre, at its distance.
    const Vec3 ahead = cam->transform().position() + cam->transform().forward() * 7;
    // Screen points hold pixels in x and y and the depth along the view in z. The middle of 640 by
    // 960 is (320, 480).
    expectNear(cam->worldToScreenPoint(ahead), {320, 480, 7}, 1e-3f);
    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    const Vec3 top = ahead + cam->transform().up() * (7 * std::tan(30 * kDeg2Rad));
    // The top edge is y = 960, so screen y grows upwards from the bottom. The depth stays 7
    // because moving along the camera's up axis does not change it.
    expectNear(cam->worldToScreenPoint(top), {320, 960, 7}, 1e-2f);

    const Vec3 points[] = {{0, 0, 0}, {3, -1, 5}, {-4, 6, 20}, {1, 2, 40}};
    for (Vec3 p : points) {
        SCOPED_TRACE(toString(p));
        Vec3 s = cam->worldToScreenPoint(p);
        EXPECT_GT(s.z, 0);
        expectNear(cam->screenToWorldPoint(s), p, 1e-3f);
        Vec3 v = cam->worldToViewportPoint(p);
        expectNear(cam->viewportToWorldPoint(v), p, 1e-3f);
        // The ray through the screen point passes through the world point.
        Ray ray = cam->screenPointToRay(s.xy());
        Vec3 toPoint = p - ray.origin;
        // Two unit vectors have a dot product of 1 only when they point the same way, so this
        // holds wherever along the line the ray starts.
        EXPECT_NEAR(Vec3::dot(toPoint.normalized(), ray.direction), 1.0f, 1e-5f);
    }
    expectNear(cam->screenPointToRay({320, 480}).direction, cam->transform().forward(), 1e-5f);
}

TEST_F(CameraTest, OrthographicWorldScreenRoundTrip) {
    world.setScreenSize(640, 960);
    Camera* cam = makeCamera("Ui", {0, 0, -100});
    cam->setOrthographic(true);
    // The size is half the height of the view: 480 units for half of 960 pixels makes one world
    // unit one pixel.
    cam->setOrthographicSize(480);
    cam->setNearClipPlane(-10);
    expectNear(cam->worldToScreenPoint({0, 0, 0}), {320, 480, 100}, 1e-3f);
    // x = -320 is the left edge and y = 480 the top edge. Depth is measured from the camera and
    // not from the near plane: 50 - (-100) = 150.
    expectNear(cam->worldToScreenPoint({-320, 480, 50}), {0, 960, 150}, 1e-3f);
    expectNear(cam->screenToWorldPoint({640, 0, 100}), {320, -480, 0}, 1e-3f);
    for (Vec3 p : {Vec3{12, -7, 3}, Vec3{-300, 400, 900}}) {
        SCOPED_TRACE(toString(p));
        expectNear(cam->screenToWorldPoint(cam->worldToScreenPoint(p)), p, 1e-3f);
    }
    Ray ray = cam->screenPointToRay({100, 200});
    expectNear(ray.direction, {0, 0, 1}, 1e-6f);
    // The pixel offset from the centre is (100 - 320, 200 - 480) = (-220, -280). The ray starts on
    // the near plane, at z = -100 - 10 = -110.
    expectNear(ray.origin, {-220, -280, -110}, 1e-3f);

    // Screen positions follow the target texture and the viewport rectangle.
    cam->setTargetTexture(std::make_shared<RenderTexture>(200, 100, 0));
    // The right half of a 200 by 100 target is 100 by 100 pixels starting at x = 100. The aspect
    // is therefore 1, and the centre of the view moves to 100 + 50 = 150 across and 50 up.
    cam->setRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(cam->pixelRect(), (Rect{100, 0, 100, 100}));
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    expectNear(cam->worldToScreenPoint({0, 0, 0}), {150, 50, 100}, 1e-3f);
}

TEST_F(CameraTest, AProjectionTakenOnceIsTheViewOfATurnedRigUntilItMoves) {
    world.setScreenSize(640, 960);
    GameObject* rig = GameObject::create("Rig");
    rig->transform().setPosition({5, -3, 2});
    rig->transform().setEulerAngles({0, 35, 0});
    Camera* cam = makeCamera("Main", {});
    // The local pose is set after parenting, so it is measured from the rig. The view then depends
    // on both transforms, and turning the rig alone is enough to move the camera.
    cam->transform().setParent(&rig->transform(), false);
    cam->transform().setLocalPosition({0, 1, -8});
    cam->transform().setLocalEulerAngles({15, 0, 0});
    cam->setFieldOfView(50);
    cam->setOrthographicSize(5);
    cam->setNearClipPlane(-10);
    const Vec3 eye = cam->transform().position(), forward = cam->transform().forward();
    // Ahead, right of and above the axis, behind the camera and on its plane (a depth of zero).
    const Vec3 points[] = {eye + forward * 6, eye + forward * 6 + cam->transform().right() * 2,
                           eye + forward * 3 + cam->transform().up(), eye - forward * 4, eye};
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        cam->setOrthographic(orthographic);
        const Camera::ViewportProjection view = cam->viewportProjection();
        expectNear(view(points[0]), {0.5f, 0.5f, 6}, 1e-4f);
        EXPECT_GT(view(points[1]).x, 0.5f);
        EXPECT_GT(view(points[2]).y, 0.5f);
        for (Vec3 p : points) {
            SCOPED_TRACE(toString(p));
            const Vec3 once = view(p), own = cam->worldToViewportPoint(p);
            // The last point is the eye itself, at depth zero, where a plain perspective divide
            // would give infinity or NaN. Both projections must yield finite positions there.
            EXPECT_TRUE(std::isfinite(once.x) && std::isfinite(once.y));
            // The bits are compared because equality of floats would let 0 and -0 pass as the
            // same. The projection taken once has to match the camera's own result exactly, not
            // just closely.
            EXPECT_EQ(std::bit_cast<uint32_t>(once.x), std::bit_cast<uint32_t>(own.x));
            EXPECT_EQ(std::bit_cast<uint32_t>(once.y), std::bit_cast<uint32_t>(own.y));
            EXPECT_EQ(std::bit_cast<uint32_t>(once.z), std::bit_cast<uint32_t>(own.z));
        }
    }
    // A projection keeps the view it was taken in: after the rig turns it still puts the point
    // ahead on the centre, where the camera's own projection no longer does.
    const Camera::ViewportProjection before = cam->viewportProjection();
    rig->transform().setEulerAngles({0, 80, 0});
    // The loop ended in orthographic mode, so this comparison is made with that projection. The
    // world point has not moved; only the rig has turned, from 35 to 80 degrees.
    EXPECT_NEAR(before(points[0]).x, 0.5f, 1e-4f);
    EXPECT_GT(std::fabs(cam->worldToViewportPoint(points[0]).x - 0.5f), 0.1f);
}

TEST_F(CameraTest, RenderClearsPaintsAndRunsImageEffects) {
    Camera* cam = makeCamera("Shot", {0, 0, -10});
    auto target = std::make_shared<RenderTexture>(8, 4, 0);
    cam->setTargetTexture(target);
    cam->setClearFlags(CameraClearFlags::SolidColor);
    cam->setBackgroundColor({0, 0, 1, 1});
    int painted = 0;
    // The hook paints one red pixel over the cleared background, which shows that clearing comes
    // first. It refers to the local counter, so it has to be removed before this test returns.
    Camera::setDrawHook([&](Camera& c, RenderTexture* into) {
        EXPECT_EQ(Camera::current(), &c);
        ++painted;
        into->store().set(0, 0, {1, 0, 0, 1});
    });

    cam->setEnabled(false);  // rendering by hand works on a disabled camera
    cam->render();
    EXPECT_EQ(cam->renderCount(), 1);
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(target->isCreated());
    EXPECT_EQ(target->pixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(target->pixel(5, 2), (Color{0, 0, 1, 1}));
    // The current camera is set only for the duration of a render.
    EXPECT_EQ(Camera::current(), nullptr);

    // Depth-only clearing keeps what the target holds.
    Camera::setDrawHook(nullptr);
    // A green pixel placed by hand between renders: a colour clear would turn it blue again.
    target->store().set(5, 2, {0, 1, 0, 1});
    cam->setClearFlags(CameraClearFlags::Depth);
    cam->render();
    EXPECT_EQ(target->pixel(5, 2), (Color{0, 1, 0, 1}));

    // Two effects: the first gets a temporary picture, the last writes the target.
    Tint* first = cam->gameObject()->addComponent<Tint>();
    Tint* off = cam->gameObject()->addComponent<Tint>();
    Tint* last = cam->gameObject()->addComponent<Tint>();
    off->setEnabled(false);
    // Half black. The first effect keeps its zero alpha and passes the picture on unchanged, so
    // any darkening comes from this one.
    last->color = {0, 0, 0, 0.5f};
    cam->render();
    ASSERT_EQ(first->seen.size(), 1u);
    EXPECT_NE(first->seen[0], target.get());
    EXPECT_EQ(first->sourceWidth, 8);
    // A disabled effect is left out of the chain, so it is not handed any picture.
    EXPECT_TRUE(off->seen.empty());
    ASSERT_EQ(last->seen.size(), 1u);
    EXPECT_EQ(last->seen[0], target.get());
    // Depth-only clearing is still in force, so the pixel starts out green. Mixing in half black
    // takes its green from 1 to 0.5, with a tolerance of one 8-bit step.
    EXPECT_TRUE(approx(target->pixel(5, 2), {0, 0.5f, 0, 1}, 1.0f / 255));
    // One blit for each enabled effect; the picture needs no extra copy into the target.
    EXPECT_EQ(Graphics::blits().size(), 2u);
    // The temporary picture between the effects has been given back by the end of the render.
    EXPECT_EQ(RenderTexture::temporaryInUseCount(), 0);
    EXPECT_EQ(cam->renderCount(), 3);
}

TEST_F(CameraTest, CameraListIsByDepthAndMainIsTagged) {
    Camera* ui = makeCamera("UICamera", {});
    ui->setDepth(10);
    Camera* scene = makeCamera("SceneCamera", {});
    scene->setDepth(-1);
    Camera* off = makeCamera("Off", {});
    off->setEnabled(false);
    Camera* other = makeCamera("Other", {});
    other->setDepth(10);
    GameObject* hidden = GameObject::create("Hidden");
    hidden->addComponent<Camera>();
    hidden->setActive(false);

    // Sorted by rising depth: -1, then the two at 10 in the order they were created. The disabled
    // camera and the one on an inactive object are left out.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{scene, ui, other}));
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->setTag("MainCamera");
    ui->gameObject()->setTag("MainCamera");
    // Both are tagged, and "Other" was tagged first, but the choice follows the camera list, where
    // ui comes earlier. Disabling ui takes it off the list and the next tagged camera takes over.
    EXPECT_EQ(Camera::main(), ui);
    ui->setEnabled(false);
    EXPECT_EQ(Camera::main(), other);
}

TEST_F(CameraTest, RenderersGiveOwnMaterialCopiesAndWorldBounds) {
    auto shared = std::make_shared<Material>(Shader::find("Unlit/Transparent Colored"));
    shared->setName("card");
    GameObject* a = GameObject::create("A");
    GameObject* b = GameObject::create("B");
    auto* ra = a->addComponent<MeshRenderer>();
    auto* rb = b->addComponent<MeshRenderer>();
    ra->setSharedMaterial(shared);
    rb->setSharedMaterial(shared);

    // Asking for material() gives this renderer a copy of its own, while sharedMaterial() hands
    // back whatever is assigned. Changing the copy therefore leaves the shared material and the
    // other renderer alone.
    std::shared_ptr<Material> own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "card (Instance)");
    EXPECT_EQ(ra->material(), own);  // made once
    own->setRenderQueue(3050);
    EXPECT_EQ(shared->renderQueue(), kRenderQueueTransparent);
    EXPECT_EQ(rb->sharedMaterial(), shared);
    // Assigning the shared material again replaces the renderer's own copy.
    ra->setSharedMaterial(shared);
    EXPECT_EQ(ra->sharedMaterial(), shared);

    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices({{-1, -1, 0}, {1, 1, 0}});
    a->addComponent<MeshFilter>()->setSharedMesh(mesh);
    a->transform().setPosition({10, 0, 0});
    a->transform().setLocalScale({2, 3, 1});
    Bounds bounds = ra->bounds();
    // The mesh spans -1 to 1 in x and y. Scaled by (2, 3) and moved by 10 along x, it covers 10 -
    // 2 to 10 + 2 and -3 to 3.
    expectNear(bounds.min(), {8, -3, 0}, 1e-5f);
    expectNear(bounds.max(), {12, 3, 0}, 1e-5f);
    // A renderer without a mesh has bounds of zero size.
    expectNear(rb->bounds().size, {0, 0, 0}, 0);
}

TEST_F(CameraTest, TemplateFieldsCarryAssetsByPathOrByLiveHandle) {
    // Looking component types up by name depends on this registration.
    registerRenderComponents();
    const ComponentType* type = ComponentTypes::find("MeshRenderer");
    ASSERT_TRUE(type);
    const FieldInfo* materials = type->fields().find("materials");
    ASSERT_TRUE(materials);

    GameObject* go = GameObject::create("Model");
    auto* r = go->addComponent<MeshRenderer>();
    materials->set(*r, nlohmann::json::array({"samples/tint"}));
    ASSERT_EQ(r->sharedMaterials().size(), 1u);
    // Loading the same path again gives the same object, so the pointers can be compared.
    EXPECT_EQ(r->sharedMaterial(), Resources::loadMaterial("samples/tint"));
    EXPECT_EQ(materials->get(*r), nlohmann::json::array({"samples/tint"}));

    // A material made at run time travels as a handle while it lives.
    auto runtime = std::make_shared<Material>(Shader::find("gray"));
    r->setSharedMaterial(runtime);
    nlohmann::json form = materials->get(*r);
    auto* copy = GameObject::create("Copy")->addComponent<MeshRenderer>();
    materials->set(*copy, form);
    EXPECT_EQ(copy->sharedMaterial(), runtime);

    EXPECT_THROW(materials->set(*copy, nlohmann::json::array({"samples/absent"})),
                 std::runtime_error);
    // The test, r and copy each hold the material, so all three must let go before it dies. The
    // JSON form is only a handle and does not keep it alive; using it afterwards throws.
    runtime.reset();
    r->setSharedMaterials({});
    copy->setSharedMaterials({});
    EXPECT_THROW(materials->set(*copy, form), std::runtime_error);

    const ComponentType* camera = ComponentTypes::find("Camera");
    ASSERT_TRUE(camera);
    auto* cam = go->addComponent<Camera>();
    camera->fields().find("clearFlags")->set(*cam, "Depth");
    EXPECT_EQ(cam->clearFlags(), CameraClearFlags::Depth);
    // Enum fields are set by name, and an unknown name throws instead of falling back to a
    // default.
    EXPECT_THROW(camera->fields().find("clearFlags")->set(*cam, "Sky"), std::invalid_argument);
}
