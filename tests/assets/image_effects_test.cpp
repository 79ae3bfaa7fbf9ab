/*
 * Attaches image effects to a camera, lets the world's clock run and checks the shaders a frame
 * goes through, the animated values and the enabled state. The fixture registers the effects'
 * shaders and gives the camera a target texture. Tests first advance time with world.runFrames,
 * then call render(), which draws one frame and returns its shader names. An empty name in that
 * list marks a plain copy, so the list shows whether an effect worked, passed the picture through
 * or reused a cache.
 */
#include "assets/effects/image_effects.h"
#include "engine/services.h"

#include "engine/device.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

using namespace assets;

namespace {

class ImageEffectsTest : public ::testing::Test {
protected:
    ImageEffectsTest() {
        engine::Log::setConsoleOutput(false);
        for (const char* name : {RadiationBlur::kShader, BlendColor::kShader, BlurScene::kShader})
            engine::Shader::registerShader(name);
        engine::Shader::registerShader(DepthOfFieldSimple::kShader, 2);
        cameraObject = engine::GameObject::create("BattleCamera");
        camera = cameraObject->addComponent<engine::Camera>();
        camera->setTargetTexture(std::make_shared<engine::RenderTexture>(64, 32, 16));
    }
    // The members are destroyed after this body, so the world and the log capture still exist
    // while the services are reset.
    ~ImageEffectsTest() override {
        engine::resetAllServices();
    }
    // Renders once and answers the shaders the frame went through, in order.
    std::vector<std::string> render() {
        // The blit record is shared state: without clearing it, the blits of earlier renders would
        // be counted with this one.
        engine::Graphics::clearBlits();
        camera->render();
        std::vector<std::string> out;
        for (const auto& b : engine::Graphics::blits()) out.push_back(b.shaderName);
        return out;
    }
    engine::World world;
    engine::LogCapture log;
    engine::GameObject* cameraObject;
    engine::Camera* camera;
};

}  // namespace

TEST_F(ImageEffectsTest, BlendColorCurvesFollowThePlayTime) {
    BlendColor* blend = EffectControler::CreateEffect<BlendColor>(*camera);
    EXPECT_FALSE(blend->enabled());
    blend->Play(1.5f);
    struct Step {
        int frames;
        float alpha;
    };
    // The frames add up to 0.375, 0.75 and 1.125 s of a 1.5 s play. Alpha reaches 1 at the half
    // and falls again, so 0.5 is met on both sides of the peak.
    for (Step s : {Step{3, 0.5f}, Step{3, 1.0f}, Step{3, 0.5f}}) {
        world.runFrames(s.frames, 0.125);
        EXPECT_NEAR(blend->currentAlpha(), s.alpha, 1e-5f) << blend->passTime();
    }
    EXPECT_EQ(render().back(), BlendColor::kShader);
    EXPECT_NEAR(blend->material()->getColor("_blendColor").a, 0.5f, 1e-5f);
    bool finished = false;
    blend->Register([&] { finished = true; });
    // The raw pointer dangles once the effect has removed itself, so the check after the end goes
    // through a Ref, which then tests false.
    engine::Ref<BlendColor> ref(blend);
    // Four more frames bring the total to 1.625 s, just past the 1.5 s play time, which fires the
    // callback.
    world.runFrames(4, 0.125);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(ref);  // removed itself

    BlendColor* mask = EffectControler::CreateEffect<BlendColor>(*camera);
    mask->OpenMask(0.5f);
    world.runFrames(2, 0.125);
    EXPECT_NEAR(mask->currentAlpha(), 0.5f, 1e-5f);
    // 1.5 s in all against an opening time of 0.5 s: the mask stays at full alpha until CloseMask
    // takes it down again.
    world.runFrames(10, 0.125);
    EXPECT_NEAR(mask->currentAlpha(), 1.0f, 1e-5f);
    mask->CloseMask(0.5f);
    world.runFrames(2, 0.125);
    EXPECT_NEAR(mask->currentAlpha(), 0.5f, 1e-5f);
}

TEST_F(ImageEffectsTest, RadialBlurPassesThroughWhenDelayedOrWithoutAmount) {
    RadiationBlur* blur = EffectControler::CreateEffect<RadiationBlur>(*camera);
    blur->Dely(0.5f);
    blur->Play(1.0f);
    world.runFrames(2, 0.125);
    EXPECT_TRUE(blur->isDelying());
    EXPECT_EQ(render(), std::vector<std::string>{""});  // copied unchanged
    // Ten frames make 1.25 s, well past the 0.5 s delay; the first two had reached only 0.25 s.
    world.runFrames(8, 0.125);
    EXPECT_FALSE(blur->isDelying());
    EXPECT_EQ(render(), std::vector<std::string>{RadiationBlur::kShader});
    const engine::Vec4 step = blur->material()->getVector("_stepSample");
    EXPECT_NEAR(step.x, 0.08f, 1e-6f);
    EXPECT_LT(blur->material()->getFloat("_radio"), 1.0f);
    // Zero amounts take effect at the next render, with no frame run in between.
    blur->_amountX = blur->_amountY = 0;
    EXPECT_EQ(render(), std::vector<std::string>{""});
}

TEST_F(ImageEffectsTest, StaticBlurIsCachedAndLiveAgainWhenSwitchedOff) {
    BlurScene* blur = cameraObject->addComponent<BlurScene>();
    world.runFrames(1, 0.1);
    blur->setIsStatic(true);
    // The first static render blurs into the cache and then copies the cache to the output, hence
    // two blits; the next one needs the copy alone.
    EXPECT_EQ(render(), (std::vector<std::string>{BlurScene::kShader, ""}));
    EXPECT_TRUE(blur->isCached());
    EXPECT_EQ(blur->cache()->width(), BlurScene::kCacheSide);
    EXPECT_EQ(render(), std::vector<std::string>{""});  // reused, not blurred again
    blur->setIsStatic(false);
    EXPECT_FALSE(blur->cache());
    EXPECT_EQ(render(), std::vector<std::string>{BlurScene::kShader});
}

TEST_F(ImageEffectsTest, StaticDepthOfFieldRecomputesOnlyAfterTheCameraMoves) {
    auto* dof = cameraObject->addComponent<DepthOfFieldSimple>();
    dof->_stayStatic = true;
    world.runFrames(1, 0.1);
    EXPECT_TRUE(engine::hasFlag(camera->depthTextureMode(), engine::DepthTextureMode::Depth));
    render();
    render();
    // Two renders from the same place compute once; the second reuses the result. Moving the
    // camera invalidates it for a single computation, which makes two after four renders.
    EXPECT_EQ(dof->computeCount(), 1);
    cameraObject->transform().setLocalPosition(engine::Vec3(1, 0, 0));
    render();
    render();
    EXPECT_EQ(dof->computeCount(), 2);
}

TEST_F(ImageEffectsTest, EffectsSwitchOffOnDevicesWithoutSupport) {
    engine::Device::setSupportsImageEffects(false);
    BlendColor* blend = cameraObject->addComponent<BlendColor>();
    world.runFrames(1, 0.1);
    EXPECT_FALSE(blend->enabled());
    // Device support is restored first, so that the second half depends on the shader alone.
    engine::Device::reset();
    // Registers the name again, over the fixture's entry, this time as a shader that the device
    // does not support.
    engine::Shader::registerShader(RadiationBlur::kShader, 1, engine::kRenderQueueGeometry, false);
    RadiationBlur* blur = cameraObject->addComponent<RadiationBlur>();
    world.runFrames(1, 0.1);
    EXPECT_FALSE(blur->enabled());  // the device cannot run its shader
}
