// The native dynamic atlas over a recording stand-in of the native library: cells, reference
// counts, lazy reclaim when full, and the batch block with its name array.
#include "assets/atlas/dynamic_atlas.h"
#include "engine/services.h"

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using assets::DynamicAtlas;
using engine::Rect;

namespace {

// Draws nothing: it records the rectangle and names of each call and answers with the handle and
// status the test has set. AddSprite stores its one name as a list of one, so single and batch
// calls can be read from the same record.
class RecordingNativeAtlas : public assets::INativeAtlasLibrary {
public:
    struct Call {
        Rect rect;
        std::vector<std::string> names;
    };
    intptr_t CreateTexture(int, int, const std::string& fileName) override {
        dataPath = fileName;
        return handle;
    }
    int AddSprite(intptr_t, Rect rect, const std::string& name) override {
        calls.push_back({rect, {name}});
        return status;
    }
    int BatchAddSprite(intptr_t, Rect rect, int, int, const std::vector<std::string>& names) override {
        calls.push_back({rect, names});
        return status;
    }
    // A non-zero handle counts as a created texture, and 0 makes creation fail. It must be set
    // before the first Instance() call, which is when the atlas asks for its texture.
    intptr_t handle = 7;
    // Zero means the sprite was drawn; another value is reported as a failure and appears in the
    // logged error.
    int status = 0;
    std::string dataPath;
    std::vector<Call> calls;
};

class DynamicAtlasTest : public ::testing::Test {
protected:
    DynamicAtlasTest() {
        engine::Log::setConsoleOutput(false);
        // Must come before the first Instance() call, since the atlas creates its texture through
        // the installed library there. The member initialiser has already built native when this
        // body runs.
        DynamicAtlas::installLibrary(native);
    }
    ~DynamicAtlasTest() override {
        engine::resetAllServices();
    }
    std::shared_ptr<RecordingNativeAtlas> native = std::make_shared<RecordingNativeAtlas>();
    engine::World world;
    engine::LogCapture log;
};

TEST_F(DynamicAtlasTest, CellsFromTheBottomLeftCountedByNameAndReclaimedWhenFull) {
    DynamicAtlas& atlas = DynamicAtlas::Instance();
    EXPECT_NE(native->dataPath.find("StreamingAssets/atlas_data"), std::string::npos);
    ASSERT_TRUE(atlas.GetNormalMaterial());
    EXPECT_EQ(atlas.GetGrayMaterial()->shader()->name(), "gray");
    Rect uv;
    ASSERT_TRUE(atlas.IncreaseRef("s0", uv));
    EXPECT_EQ(uv, Rect(0, 0, 90, 90));
    // The uv rectangle counts y from the bottom and the native call counts it from the top of a
    // 1024 high texture: 1024 - 0 - 90 = 934.
    EXPECT_EQ(native->calls.back().rect, Rect(0, 934, 90, 90));  // y from the top
    // A row holds 11 cells of 90, 990 units in all, so s10 ends the first row and s11 starts the
    // second at (0, 90).
    for (int i = 1; i < 12; ++i) atlas.IncreaseRef("s" + std::to_string(i), uv);
    EXPECT_EQ(uv, Rect(0, 90, 90, 90));  // the twelfth: second row

    Rect again;
    ASSERT_TRUE(atlas.IncreaseRef("s0", again));
    EXPECT_EQ(again, Rect(0, 0, 90, 90));
    EXPECT_EQ(native->calls.size(), 12u);  // found, not drawn again
    EXPECT_TRUE(atlas.DecreaseRef("s0"));
    // s0 was asked for twice, so its first release leaves one reference.
    EXPECT_EQ(atlas.refCount("s0"), 1);
    EXPECT_TRUE(atlas.DecreaseRef("s0"));
    EXPECT_EQ(atlas.refCount("s0"), 0);  // still findable until reclaimed
    EXPECT_FALSE(atlas.DecreaseRef("unknown"));

    // Takes the remaining 109 of 121 cells. s0 has no references by now but still keeps its cell,
    // so the free count reaches 0 without s0 being reclaimed.
    for (int i = 12; i < 121; ++i) ASSERT_TRUE(atlas.IncreaseRef("s" + std::to_string(i), uv));
    EXPECT_EQ(atlas.freeCount(), 0u);
    ASSERT_TRUE(atlas.IncreaseRef("new", uv));  // reclaims s0's cell
    EXPECT_EQ(uv, Rect(0, 0, 90, 90));
    // -1 means the name is not in the atlas at all, unlike 0, which means present but unused.
    EXPECT_EQ(atlas.refCount("s0"), -1);
    // The other names are all still referenced, so there is no cell to reclaim; the request fails
    // and resets uv to an empty rectangle.
    EXPECT_FALSE(atlas.IncreaseRef("one too many", uv));
    EXPECT_EQ(uv, Rect());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "dynamic atlas is full........."));

    native->status = 3;
    // Makes a cell reclaimable first, so that the next request reaches the native library and
    // fails on its status and not because the atlas is full.
    atlas.DecreaseRef("new");
    EXPECT_FALSE(atlas.IncreaseRef("fails", uv));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Add Sprite Fialed : 3"));
}

TEST_F(DynamicAtlasTest, ABatchSendsOneBlockWithItsNamesRowByRow) {
    DynamicAtlas& atlas = DynamicAtlas::Instance();
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back("b" + std::to_string(i));
    std::vector<Rect> uvs;
    ASSERT_TRUE(atlas.BatchIncreaseRef(uvs, names));
    ASSERT_EQ(uvs.size(), 12u);
    EXPECT_EQ(uvs[10], Rect(900, 0, 90, 90));
    EXPECT_EQ(uvs[11], Rect(0, 90, 90, 90));
    ASSERT_EQ(native->calls.size(), 1u);
    // Twelve names need two rows of 11 cells, so the block is 11 * 90 = 990 wide and 2 * 90 = 180
    // high, and its top lies at 1024 - 180 = 844.
    EXPECT_EQ(native->calls[0].rect, Rect(0, 1024 - 180, 990, 180));
    std::vector<std::string> want(names.begin(), names.end());
    // resize pads with empty strings up to 2 * 11 = 22 entries, which is how the name array marks
    // the cells without a sprite.
    want.resize(22);  // the second row: one name and ten free cells
    EXPECT_EQ(native->calls[0].names, want);

    ASSERT_TRUE(atlas.BatchIncreaseRef(uvs, {"b3", "b11"}));  // all used: no native call
    EXPECT_EQ(native->calls.size(), 1u);
    EXPECT_EQ(atlas.refCount("b3"), 2);

    std::vector<std::string> many;
    for (int i = 0; i < 110; ++i) many.push_back("m" + std::to_string(i));
    // 121 - 12 = 109 cells are free, one fewer than the 110 names. The batch is all or nothing, so
    // it must fail before taking a cell.
    EXPECT_FALSE(atlas.BatchIncreaseRef(uvs, many));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Dynamic Atlas is Full!!!"));
    EXPECT_EQ(atlas.freeCount(), 109u);  // nothing taken
}

TEST_F(DynamicAtlasTest, WithoutATextureEveryRequestFails) {
    // Set before Instance(), because the atlas asks for its texture only once, when it is first
    // used.
    native->handle = 0;
    DynamicAtlas& atlas = DynamicAtlas::Instance();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Create texture failed"));
    EXPECT_EQ(atlas.GetNormalMaterial(), nullptr);
    Rect uv;
    EXPECT_FALSE(atlas.IncreaseRef("any", uv));
    std::vector<Rect> uvs;
    EXPECT_FALSE(atlas.BatchIncreaseRef(uvs, {"any"}));
}

}  // namespace
