#include "core/hash_string.h"
#include "assets/loading/res.h"
#include "engine/services.h"

#include "config/address_config.h"
#include "engine/audio/audio_clip.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/web_request.h"
#include "engine/world.h"

#include "folder_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using core::HashString;
using core::HashStringGroup;
using assets::Res;
using assets::ResKind;

namespace {

std::string textBundle(const std::string& name, const std::string& text) {
    return R"({"format": "bundle-1", "main": {"kind": "text", "name": ")" + name +
           R"(", "text": ")" + text + R"("}})";
}

class ResTest : public ::testing::Test {
protected:
    ResTest() { engine::Log::setConsoleOutput(false); }
    ~ResTest() override {
        engine::resetAllServices();
    }
    void write(const std::string& name, const std::string& text) { folder.write(name, text); }
    // Reads the index through init and waits for it.
    void init(const std::string& index) {
        write("res/res.txt", index);
        bool done = false;
        Res::init([&] { done = true; });
        for (int i = 0; i < 5 && !done; ++i) world.runFrames(1, 0.02);
        ASSERT_TRUE(done);
    }
    template <typename T>
    void load(const std::string& path, std::shared_ptr<T>& out, int& calls, bool protect = false) {
        auto cb = [&out, &calls](std::shared_ptr<T> a) {
            out = a;
            ++calls;
        };
        if (protect)
            Res::LoadProtect<T>(path, cb);
        else
            Res::Load<T>(path, cb);
    }
    int refs(const std::string& name) {
        auto s = Res::bundleState(name);
        return s ? s->refCount : 0;
    }

    assetstest::ResourceFolder folder;
    const std::filesystem::path& root = folder.root;
    engine::World world;
    engine::LogCapture log;
};

}  // namespace

TEST(HashStringGroupTest, BaseIndicesAndProbing) {
    EXPECT_EQ(HashStringGroup::getBaseHash(""), 0);
    EXPECT_EQ(HashStringGroup::getBaseHash("a"), 96);
    EXPECT_EQ(HashStringGroup::getBaseHash("ab"), 12512);
    // Only the first two and the last character enter, with the length.
    EXPECT_EQ(HashStringGroup::getBaseHash("abc") ^ 3, HashStringGroup::getBaseHash("abzc") ^ 4);

    HashStringGroup group;
    const int abc = group.GetHash("abxc");
    const int abyc = group.GetHash("abyc");  // same base, next free index
    EXPECT_EQ(abyc, abc + 1);
    EXPECT_EQ(group.GetHash("abxc"), abc);
    EXPECT_EQ(group.GetHash("abyc"), abyc);
    EXPECT_EQ(group.GetString(abyc), "abyc");
    EXPECT_EQ(group.GetString(abc + 7), std::nullopt);

    auto shared = std::make_shared<HashStringGroup>();
    HashString a("effects/fire", shared), b("effects/fire", shared);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.ToString(), "effects/fire");
}

TEST_F(ResTest, IndexDecidesHowKeysAreWritten) {
    EXPECT_TRUE(Res::isHashPath());
    // Every key 32 long: keys are MD5 digests of path + suffix.
    const std::string key = Res::bundleKey("effects/fire", ResKind::Prefab);
    EXPECT_EQ(key.size(), 32u);
    init(key + ";\n" + key + ";0123456789abcdef0123456789abcdef\n");
    EXPECT_TRUE(Res::isHashPath());
    // One key of another length: plain path-and-suffix keys.
    Res::parseIndex("effects/fire_prefab;\n");
    EXPECT_FALSE(Res::isHashPath());
    EXPECT_EQ(Res::bundleKey("effects/fire", ResKind::Prefab), "effects/fire_prefab");
    EXPECT_EQ(Res::bundleKey("ui/bg", assets::resKindOf<engine::Texture2D>()), "ui/bg");
    EXPECT_EQ(Res::bundleKey("ui/bg", assets::resKindOf<engine::Texture>()), "ui/bg_tex");
}

TEST_F(ResTest, UnreadableIndexStillFinishes) {
    std::filesystem::remove(root / "res/res.txt");
    bool done = false;
    Res::init([&] { done = true; });
    world.runFrames(3, 0.02);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Res::isHashPath());
    EXPECT_EQ(engine::GameObject::find("ResConfigLoader"), nullptr);
}

TEST_F(ResTest, UnindexedPathsComeFromTheBuiltInResourcesAtOnce) {
    init("a_text;\n");
    engine::Resources::registerAsset("audio/x", std::make_shared<engine::AudioClip>("x", 1.0));
    std::shared_ptr<engine::AudioClip> clip;
    int calls = 0;
    load("audio/x", clip, calls);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(clip);
    EXPECT_FALSE(Res::Unload(clip));  // not from a bundle
    std::shared_ptr<engine::TextAsset> missing;
    load("nothing/here", missing, calls);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(missing);
}

TEST_F(ResTest, BundlesWithDependenciesAreCountedAndReleased) {
    init("ui/a_text;common\nui/a_text;shared\nui/b_text;common\n");
    write("res/common.ab", textBundle("common", "c"));
    write("res/shared.ab", textBundle("shared", "s"));
    write("res/ui/a_text.ab", textBundle("a", "A"));
    write("res/ui/b_text.ab", textBundle("b", "B"));

    std::shared_ptr<engine::TextAsset> a, a2, b;
    int calls = 0;
    load("ui/a", a, calls);
    EXPECT_EQ(calls, 0);  // bundles come in later frames
    load("ui/a", a2, calls);  // overlapping: shares the reads
    world.runFrames(6, 0.02);
    ASSERT_EQ(calls, 2);
    ASSERT_TRUE(a) << log.text();
    EXPECT_EQ(a->text(), "A");
    EXPECT_EQ(a2, a);
    EXPECT_EQ(refs("ui/a_text"), 1);
    EXPECT_EQ(refs("common"), 1);  // the overlapping read gave its references back
    EXPECT_EQ(refs("shared"), 1);

    // Held: synchronous, counts unchanged.
    load("ui/a", a2, calls);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(refs("ui/a_text"), 1);

    load("ui/b", b, calls);
    world.runFrames(4, 0.02);
    ASSERT_TRUE(b);
    EXPECT_EQ(refs("common"), 2);

    EXPECT_TRUE(Res::Unload(a));
    EXPECT_FALSE(Res::bundleState("ui/a_text"));
    EXPECT_FALSE(Res::bundleState("shared"));
    EXPECT_EQ(refs("common"), 1);
    Res::UnloadAll();
    EXPECT_EQ(Res::heldCount(), 0u);
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "")) << log.text();
}

TEST_F(ResTest, ProtectedBundlesSurviveUnloadAll) {
    init("p_text;\nq_text;\n");
    write("res/p_text.ab", textBundle("p", "P"));
    write("res/q_text.ab", textBundle("q", "Q"));
    std::shared_ptr<engine::TextAsset> p, q;
    int calls = 0;
    load("p", p, calls, true);
    load("q", q, calls);
    world.runFrames(4, 0.02);
    ASSERT_EQ(calls, 2);
    // A protected bundle without dependencies lets its file data go; the asset stays.
    EXPECT_FALSE(Res::bundleState("p_text")->holdsBundle);
    EXPECT_EQ(Res::bundleState("p_text")->protect, 1);
    EXPECT_EQ(p->text(), "P");

    Res::UnloadAll();
    EXPECT_TRUE(Res::bundleState("p_text"));
    EXPECT_FALSE(Res::bundleState("q_text"));
    EXPECT_TRUE(q->isDestroyed());  // the bundle went with its objects
    EXPECT_TRUE(Res::Unload(p));
    EXPECT_FALSE(Res::bundleState("p_text"));
}

TEST_F(ResTest, BadBundlesAnswerNullAndKeepNothing) {
    init("bad_text;dep\nnomain_text;dep\n../up_text;\n");
    write("res/bad_text.ab", "not a bundle");
    write("res/nomain_text.ab", R"({"format": "bundle-1", "assets": []})");
    write("res/dep.ab", textBundle("d", "D"));
    std::shared_ptr<engine::TextAsset> bad, nomain, up;
    int calls = 0;
    load("bad", bad, calls);
    load("nomain", nomain, calls);
    world.runFrames(6, 0.02);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(bad);
    EXPECT_FALSE(nomain);
    EXPECT_FALSE(Res::bundleState("bad_text"));
    EXPECT_FALSE(Res::bundleState("dep"));  // what the failed reads took is given back

    Res::parseIndex("../up_text;\n");
    load("../up", up, calls);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(up);
    EXPECT_TRUE(log.contains("Refused bundle name '../up_text'")) << log.text();
}

// A bundle named as its own dependency, or reached again through its dependencies, is refused
// when the index is read: the bundle still loads, once, and nothing it holds is freed under it.
TEST_F(ResTest, DependencyCyclesAreRefusedWhenTheIndexIsRead) {
    init("z_text;z_text\nx_text;y_text\ny_text;x_text\n");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "the dependency 'z_text' of 'z_text' leads back to it"))
        << log.text();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "of 'x_text' leads back to it") !=
                log.contains(engine::LogLevel::Error, "of 'y_text' leads back to it"))
        << "one edge of the two-bundle cycle is dropped, the other kept: " << log.text();
    write("res/z_text.ab", textBundle("z", "Z"));
    write("res/x_text.ab", textBundle("x", "X"));
    write("res/y_text.ab", textBundle("y", "Y"));
    std::shared_ptr<engine::TextAsset> z, x, y;
    int calls = 0;
    load("z", z, calls);
    load("x", x, calls);
    load("y", y, calls);
    world.runFrames(8, 0.02);
    ASSERT_EQ(calls, 3);
    ASSERT_TRUE(z && x && y) << log.text();
    EXPECT_EQ(z->text(), "Z");
    EXPECT_FALSE(z->isDestroyed());
    EXPECT_EQ(refs("z_text"), 1);
    EXPECT_TRUE(Res::Unload(z));
    EXPECT_FALSE(Res::bundleState("z_text"));
}

namespace {

// The index's keys for the text bundles "c0" to "c<n-1>", as the shipped index writes them
// (digests of path and suffix).
std::vector<std::string> chainKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
        keys.push_back(Res::bundleKey("c" + std::to_string(i),
                                      assets::resKindOf<engine::TextAsset>()));
    }
    return keys;
}

// Each key depends on the next; the last on the first when `closed`.
std::string chainIndex(const std::vector<std::string>& keys, bool closed) {
    std::string index;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        index += keys[i] + ";";
        if (i + 1 < keys.size()) index += keys[i + 1];
        else if (closed) index += keys[0];
        index += "\n";
    }
    return index;
}

}  // namespace

// The check walks the whole index once: long chains, shared dependencies and several cycles
// through one bundle each come out right, whatever the index's size.
TEST_F(ResTest, DependencyCheckDropsOnlyWhatClosesACycle) {
    const std::vector<std::string> keys = chainKeys(10000);
    struct Case {
        const char* name;
        std::string index;
        int dropped;
    };
    const Case cases[] = {
        {"two ways to one dependency",
         "a_text;b_text\na_text;c_text\nb_text;d_text\nc_text;d_text\n", 0},
        {"two cycles through one bundle",
         "a_text;b_text\nb_text;a_text\na_text;c_text\nc_text;a_text\n", 2},
        {"a dependency outside the index", "a_text;outside_text\noutside2_text;a_text\n", 0},
        {"a chain of 10,000", chainIndex(keys, false), 0},
        {"a chain of 10,000 closed into a cycle", chainIndex(keys, true), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Res::resetForTests();
        log.clear();
        Res::parseIndex(c.index);
        EXPECT_EQ(log.count("leads back to it"), c.dropped) << log.text();
    }
}

// In the closed chain the dropped dependency is one that closes it, and every other one is
// still read with its bundle.
TEST_F(ResTest, ALongCycleLosesOneDependencyAndKeepsTheRest) {
    constexpr int kLength = 10000;
    const std::vector<std::string> keys = chainKeys(kLength);
    init(chainIndex(keys, true));
    ASSERT_EQ(log.count("leads back to it"), 1) << log.text();
    // "the dependency 'K' of 'J' leads back to it": J is the cut one, K the key after it.
    int cut = -1;
    for (const engine::LogLine& line : log.lines()) {
        const std::size_t at = line.text.find("' of '");
        if (at == std::string::npos) continue;
        const std::string of = line.text.substr(at + 6, keys[0].size());
        cut = static_cast<int>(std::find(keys.begin(), keys.end(), of) - keys.begin());
    }
    ASSERT_TRUE(cut >= 0 && cut < kLength) << log.text();
    const int after = (cut + 1) % kLength;
    const int next = (after + 1) % kLength;
    EXPECT_TRUE(log.contains("the dependency '" + keys[after] + "' of '" + keys[cut] + "'"))
        << log.text();
    for (int i : {cut, after, next}) {
        write("res/" + keys[i] + ".ab", textBundle("c", std::to_string(i)));
    }
    std::shared_ptr<engine::TextAsset> cutAsset, afterAsset;
    int calls = 0;
    load("c" + std::to_string(cut), cutAsset, calls);
    for (int i = 0; i < 20 && calls < 1; ++i) world.runFrames(1, 0.02);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(cutAsset) << log.text();
    EXPECT_EQ(cutAsset->text(), std::to_string(cut));
    EXPECT_EQ(refs(keys[after]), 0);  // its dependency is gone
    load("c" + std::to_string(after), afterAsset, calls);
    for (int i = 0; i < 20 && calls < 2; ++i) world.runFrames(1, 0.02);
    ASSERT_EQ(calls, 2);
    ASSERT_TRUE(afterAsset) << log.text();
    EXPECT_EQ(refs(keys[next]), 1);  // read with its bundle
}

TEST_F(ResTest, TruncatedDownloadsAreReported) {
    const std::string key(32, 'k');
    init(key + ";\n");
    const std::string url = "file://" + (root / "res" / (key + ".ab")).string();
    const std::string body = textBundle("k", "K");
    engine::WebRequests::registerFake(url, std::vector<uint8_t>(body.begin(), body.end()),
                                      int64_t(body.size() + 10));
    std::shared_ptr<engine::Asset> got;
    assets::ResLoader::Instance()->Load(url, [&](std::shared_ptr<engine::AssetBundle> b) {
        got = b ? b->mainAsset() : nullptr;
    });
    // Short addresses are cut where they can be.
    assets::ResLoader::Instance()->Load("x", [](std::shared_ptr<engine::AssetBundle>) {});
    engine::WebRequests::registerFake("x", std::vector<uint8_t>{'a'}, int64_t(2));
    world.runFrames(3, 0.02);
    EXPECT_TRUE(got);
    EXPECT_TRUE(log.contains("asset bundle : " + key + " loaded. Total bytes : " +
                             std::to_string(body.size()) + "/" +
                             std::to_string(body.size() + 10)))
        << log.text();
}
