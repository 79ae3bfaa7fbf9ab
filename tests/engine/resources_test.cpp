// Resources by path: the content folder's samples, in-memory registrations, the cache, missing
// and malformed descriptors, and paths that try to leave the resources root.
#include "engine/resources.h"
#include "engine/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/services.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks the static Resources functions against sample files on disk and assets registered from
// memory. Resources is reached only through static calls, so whatever one test registers or caches
// could show up in the next; the fixture therefore resets all services on both sides of every test
// and points the root at the content folder's resources before the body runs. The tests then go
// from recognising kinds, through loading, caching and registering, to the failures, where both
// the empty result and the log line are checked.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before setRoot, so the root is set on fresh services and not on what an
        // earlier test left.
        resetAllServices();
        Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    }
    void TearDown() override { resetAllServices(); }

    // gtest builds a new fixture object for each test, so capture is already running when SetUp
    // starts, and lines logged in one test are not seen by another.
    LogCapture log;
};

}  // namespace

TEST_F(ResourcesTest, KindsComeFromTheFileExtensions) {
    struct Case {
        const char* path;
        ResourceKind kind;
    };
    const Case cases[] = {
        {"samples/note", ResourceKind::Text},     {"samples/checker", ResourceKind::Texture},
        {"samples/tint", ResourceKind::Material}, {"samples/click", ResourceKind::Clip},
        {"samples/wave", ResourceKind::Clip},     {"samples/nothing", ResourceKind::None},
        {"samples", ResourceKind::None},           // a folder is no resource
        {"samples/tint.mat", ResourceKind::None},  // "x.mat" + ".json" is no template
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::kindOf(c.path), c.kind);
        // exists() has to agree with kindOf(): a path exists exactly when its kind is not None, so
        // the folder and the unknown name both fail here too.
        EXPECT_EQ(Resources::exists(c.path), c.kind != ResourceKind::None);
    }
    EXPECT_TRUE(Resources::isText("samples/note"));
    EXPECT_TRUE(Resources::isTexture2D("samples/checker"));
    EXPECT_TRUE(Resources::isMaterial("samples/tint"));
    EXPECT_FALSE(Resources::isTemplate("samples/note"));
}

TEST_F(ResourcesTest, TextAndTexturesLoadFromTheContentFolder) {
    EXPECT_EQ(Resources::loadText("samples/note"), "sample text asset\n");
    auto bytes = Resources::loadBytes("samples/note");
    ASSERT_TRUE(bytes);
    // 17 characters plus the newline make 18. The sample must keep its single-byte line ending: a
    // CRLF ending would give 19 and also fail the text comparison above.
    EXPECT_EQ(bytes->size(), 18u);
    // Only the opening brace is compared, so the sample's contents can change without touching
    // this test; the parsed values are checked in DescriptorsMakeMaterialsAndClips.
    EXPECT_EQ(Resources::loadDescriptor("samples/tint", ResourceKind::Material)->substr(0, 1), "{");

    auto t = Resources::loadTexture("samples/checker");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), "checker");
    EXPECT_EQ(t->resourcePath(), "samples/checker");
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    // The image's top row is the texture's upper row (y counts up from the bottom).
    EXPECT_EQ(t->getPixel(0, 1), (Color{1, 0, 0, 1}));
    // The alpha of 128 / 255 is about 0.502, which has no exact float value, so this pixel is
    // compared with a tolerance. The other three hold only zeros and ones and can be compared
    // exactly.
    EXPECT_TRUE(approx(t->getPixel(1, 1), {0, 1, 0, 128 / 255.0f}));
    EXPECT_EQ(t->getPixel(0, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(t->getPixel(1, 0), (Color{1, 1, 1, 0}));
}

TEST_F(ResourcesTest, LoadedAssetsAreCachedUntilUnused) {
    auto first = Resources::loadTexture("samples/checker");
    EXPECT_EQ(Resources::loadTexture("samples/checker"), first);
    // The counter is compared with a starting value instead of a fixed number, so the check holds
    // whatever the count was before. It goes up by one per unload call, even when nothing is
    // freed.
    const int before = Resources::unloadUnusedAssetsCount();

    Resources::unloadUnusedAssets();  // still held here: kept
    EXPECT_EQ(Resources::unloadUnusedAssetsCount(), before + 1);
    EXPECT_EQ(Resources::loadTexture("samples/checker"), first);

    // The Ref observes the texture without counting as a user of it: it turns false further down
    // once the texture is unloaded, although it is still in scope. A shared pointer here would
    // keep the texture in use and spoil the test.
    Ref<Texture2D> watch(first.get());
    auto material = Resources::loadMaterial("samples/tint");
    EXPECT_EQ(material->mainTexture(), first);  // shares the cached texture
    first.reset();
    Resources::unloadUnusedAssets();  // the material still holds the texture
    EXPECT_TRUE(watch);
    material.reset();
    // One call has to free both. The cached material is itself a holder of the texture, so the
    // texture only becomes unused once the material goes.
    Resources::unloadUnusedAssets();  // now neither is used
    EXPECT_FALSE(watch);
    auto again = Resources::loadTexture("samples/checker");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isDestroyed());

    // With the same steps as before, dropping the last holder and unloading, this flag is the only
    // reason the texture survives.
    again->setHideFlags(HideFlags::DontUnloadUnusedAsset);
    Ref<Texture2D> kept(again.get());
    again.reset();
    Resources::unloadUnusedAssets();
    EXPECT_TRUE(kept);
}

TEST_F(ResourcesTest, DescriptorsMakeMaterialsAndClips) {
    auto m = Resources::loadMaterial("samples/tint");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "tint");
    EXPECT_EQ(m->shader()->name(), "Unlit/Transparent Colored");
    EXPECT_EQ(m->renderQueue(), 3100);
    ASSERT_TRUE(m->mainTexture());
    EXPECT_EQ(m->mainTexture()->name(), "checker");
    EXPECT_FLOAT_EQ(m->getFloat("_Saturation"), 0.5f);
    EXPECT_EQ(m->color(), (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(m->getVector("_MyClip"), (Vec4{-1, -1, 1, 1}));
    // Offset and scale together select part of the texture: an offset of 0.25 and a scale of 0.5
    // map u from 0..1 to 0.25..0.75, the middle half of the width.
    EXPECT_EQ(m->mainTextureOffset(), (Vec2{0.25f, 0}));
    EXPECT_EQ(m->mainTextureScale(), (Vec2{0.5f, 1}));

    auto clip = Resources::loadAudioClip("samples/click");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "click");
    EXPECT_EQ(clip->resourcePath(), "samples/click");
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    // Unloading by hand releases the clip but leaves the object valid for those who hold it. The
    // next load by path revives that same object, so existing pointers become usable again.
    Resources::unloadAsset(*clip);
    EXPECT_TRUE(clip->isReleased());
    EXPECT_EQ(clip->releaseCount(), 1);
    EXPECT_EQ(Resources::loadAudioClip("samples/click"), clip);  // the same object, loaded again
    EXPECT_FALSE(clip->isReleased());

    auto wave = Resources::loadAnimationClip("samples/wave");
    ASSERT_TRUE(wave);
    EXPECT_DOUBLE_EQ(wave->length(), 1.0);
    EXPECT_EQ(wave->wrapMode(), WrapMode::Once);
    ASSERT_EQ(wave->events().size(), 1u);
    EXPECT_EQ(wave->events()[0].functionName, "OnHalf");
    EXPECT_EQ(wave->events()[0].stringParameter, "mid");
    EXPECT_EQ(wave->events()[0].intParameter, 2);
}

TEST_F(ResourcesTest, RegistrationsComeFirstAndCanBeCleared) {
    // This path also exists on disk, which makes it the test for precedence: the registered text
    // hides the file until clearRegistered() brings the file back.
    Resources::registerText("samples/note", "from memory");
    Resources::registerText("panels/Fake", "{\"name\": \"Fake\"}", ResourceKind::Template);
    auto tex = Resources::registerTexture("icons/star", 8, 4);
    auto clip = std::make_shared<AudioClip>("boom", 1.25);
    Resources::registerAsset("audio/sound/boom", clip);
    // A plain Asset matches none of the specific kinds, so it is reported as Other and fetched
    // with loadAsset().
    auto other = std::make_shared<Asset>("font");
    Resources::registerAsset("fonts/main", other);

    EXPECT_EQ(Resources::loadText("samples/note"), "from memory");
    EXPECT_TRUE(Resources::isTemplate("panels/Fake"));
    EXPECT_EQ(Resources::loadText("panels/Fake"), "{\"name\": \"Fake\"}");
    EXPECT_EQ(Resources::loadTexture("icons/star"), tex);
    EXPECT_EQ(tex->name(), "star");
    EXPECT_EQ(tex->width(), 8);
    EXPECT_EQ(Resources::loadAudioClip("audio/sound/boom"), clip);
    // The clip was built without a path; registering it filled this in.
    EXPECT_EQ(clip->resourcePath(), "audio/sound/boom");
    EXPECT_EQ(Resources::kindOf("fonts/main"), ResourceKind::Other);
    EXPECT_EQ(Resources::loadAsset("fonts/main"), other);
    EXPECT_FALSE(Resources::loadMaterial("icons/star"));  // a texture is no material

    Resources::clearRegistered();
    EXPECT_EQ(Resources::loadText("samples/note"), "sample text asset\n");
    // The local pointers still hold the texture and the clip, so these lookups fail because the
    // registrations are gone, not because the objects have died.
    EXPECT_FALSE(Resources::exists("icons/star"));
    EXPECT_FALSE(Resources::loadAudioClip("audio/sound/boom"));
}

TEST_F(ResourcesTest, MissingResourcesAnswerNoneWithADebugLine) {
    EXPECT_FALSE(Resources::loadText("samples/absent"));
    EXPECT_FALSE(Resources::loadTexture("samples/absent"));
    EXPECT_FALSE(Resources::loadMaterial("samples/absent"));
    EXPECT_FALSE(Resources::loadAudioClip("samples/absent"));
    EXPECT_FALSE(Resources::loadAsset("samples/absent"));
    // A missing resource is logged at Debug level, unlike malformed files and refused paths, which
    // are warnings.
    EXPECT_TRUE(log.contains(LogLevel::Debug, "no texture at 'samples/absent'"));
    EXPECT_TRUE(log.contains(LogLevel::Debug, "no audio clip at 'samples/absent'"));
}

TEST_F(ResourcesTest, MalformedDescriptorsAreNamedAndGiveNothing) {
    struct Case {
        const char* path;
        // Part of the expected warning. Fragments that begin at the file name keep the test
        // independent of where the content folder lies.
        const char* line;
        bool audio;
    };
    const Case cases[] = {
        {"samples/broken", "broken.mat.json' is not valid JSON", false},
        {"samples/badshader", "uses the unknown shader 'No/Such Shader'", false},
        {"samples/badclip", "badclip.clip.json' needs \"seconds\"", true},
        {"samples/wave", "is an animation clip, not an audio clip", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        if (c.audio) {
            EXPECT_FALSE(Resources::loadAudioClip(c.path));
        } else {
            EXPECT_FALSE(Resources::loadMaterial(c.path));
        }
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.line)) << log.text();
    }
    EXPECT_FALSE(Resources::loadTexture("samples/corrupt"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "corrupt.png' cannot be decoded"));
    // The opposite mix-up to the samples/wave case: both samples have the kind Clip, so the kind
    // alone does not tell an audio clip from an animation clip.
    EXPECT_FALSE(Resources::loadAnimationClip("samples/click"));

    // Registered descriptors are parsed like files, and the warning names them as registered. This
    // one is valid JSON with a known structure, but "_A" holds a string where a number is needed,
    // and that rejects the whole material.
    Resources::registerText("samples/wrongtype",
                            "{\"shader\": \"Unlit/Transparent\", "
                            "\"floats\": {\"_A\": \"one\"}}",
                            ResourceKind::Material);
    EXPECT_FALSE(Resources::loadMaterial("samples/wrongtype"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "registered samples/wrongtype' is malformed"));
    // An array parses as JSON, so this gets past the syntax check and fails on the demand for an
    // object at the top level.
    Resources::registerText("samples/list", "[1, 2]", ResourceKind::Clip);
    EXPECT_FALSE(Resources::loadAudioClip("samples/list"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "is not a JSON object"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    // The check judges how a path is written, not where it ends up: "samples/../samples/note" and
    // "./samples/note" would both lead back to an existing sample, yet they are refused.
    // Backslashes and drive letters are refused on every platform.
    const char* refused[] = {"../resources/samples/note",
                             "samples/../samples/note",
                             "/etc/passwd",
                             "samples//note",
                             "samples/note/",
                             "./samples/note",
                             "samples\\note",
                             "C:/windows/win",
                             ""};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        // Every path expects the same words, so without clearing, the first path's warning would
        // satisfy all later ones.
        log.clear();
        EXPECT_FALSE(Resources::loadText(path));
        EXPECT_FALSE(Resources::exists(path));
        EXPECT_FALSE(Resources::loadTexture(path));
        EXPECT_TRUE(log.contains(LogLevel::Warning, "refused path")) << log.text();
    }
    // Registering under a refused path does not get round the check, even though no file would be
    // opened.
    Resources::registerText("../outside", "no");
    EXPECT_FALSE(Resources::loadText("../outside"));
    // An ordinary path must still pass, otherwise a check that refused everything would satisfy
    // this test.
    EXPECT_TRUE(Resources::checkPath("samples/note"));
}
