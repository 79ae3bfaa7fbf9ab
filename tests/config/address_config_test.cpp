/*
 * Checks how AddressConfig turns resource names into paths and which server list and role list
 * addresses it hands out. The fixture installs a bridge that records the names it is asked for,
 * and a test steers it by changing its serverList. Returned values are compared with the captured
 * log, since an address is handed out whole but logged in a shortened form.
 */
#include "config/address_config.h"

#include "config_fixture.h"

namespace {

using config::AddressConfig;

// Answers like the bridge of a device, and records what it was asked.
class RecordingPaths : public config::PlatformPaths {
public:
    std::string GetFilePath(std::string_view name) override {
        // Kept exactly as it arrives, so a rewrite made before the call shows up here and not only
        // in the answer.
        asked.emplace_back(name);
        return "file:///storage/app/" + std::string(name);
    }
    std::string getServerListUrl() override { return serverList; }
    std::vector<std::string> asked;
    std::string serverList;
};

class AddressConfigTest : public configtest::ConfigTest {
protected:
    // paths is initialised before this body runs although it is declared below, so the bridge
    // exists by now. The test shares the object and can change its answers later.
    AddressConfigTest() { AddressConfig::installPlatformPaths(paths); }
    std::shared_ptr<RecordingPaths> paths = std::make_shared<RecordingPaths>();
};

TEST_F(AddressConfigTest, PictureNamesLoseTheirDotsBeforeTheBridgeResolvesThem) {
    // The ending is matched by case. Names in .png or .jpg have every dot replaced, so a.b.jpg
    // becomes a_b_jpg, while .PNG and .txt names pass unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"icons/hero.png", "icons/hero_png"},
        {"a.b.jpg", "a_b_jpg"},
        {"res/res.txt", "res/res.txt"},
        {"icons/hero.PNG", "icons/hero.PNG"},
        {"gameconfig/gameConfig.txt", "gameconfig/gameConfig.txt"},
    };
    for (const auto& [name, asked] : cases) {
        EXPECT_EQ(AddressConfig::GetResPath(name, true),
                  std::string("file:///storage/app/") + asked);
        EXPECT_EQ(paths->asked.back(), asked);
    }
    EXPECT_EQ(AddressConfig::GetResPath("res/res.txt", false), "/storage/app/res/res.txt");
}

TEST_F(AddressConfigTest, TheServerListComesFromTheBridgeOrTheLocalFile) {
    // serverList is still empty here, which selects the local file's path.
    EXPECT_EQ(AddressConfig::ServerListURL(), "file:///storage/app/gameconfig/serverlist.xml");
    EXPECT_TRUE(log.contains("use the extern serverlist.xml"));
    paths->serverList = "https://list.example/serverlist.xml";
    EXPECT_EQ(AddressConfig::ServerListURL(), "https://list.example/serverlist.xml");
    EXPECT_TRUE(log.contains("use the newest serverlist https://list.example/serverlist.xml"));
}

TEST_F(AddressConfigTest, LoggedAddressesCarryNoCredentialsOrQuery) {
    paths->serverList = "https://user:pw@list.example/serverlist.xml?sign=s3cret";
    EXPECT_EQ(AddressConfig::ServerListURL(), paths->serverList);
    EXPECT_TRUE(log.contains("use the newest serverlist https://list.example/serverlist.xml?..."))
        << log.text();
    AddressConfig::setRoleInfoURL("https://user:pw@roles.example/list?token=s3cret");
    EXPECT_TRUE(log.contains("'https://roles.example/list?...'")) << log.text();
    // Searches the whole captured log, so it covers both addresses set above.
    EXPECT_FALSE(log.contains("s3cret")) << log.text();
    EXPECT_FALSE(log.contains("pw@")) << log.text();
}

TEST_F(AddressConfigTest, WithoutABridgePathsAreEmptyAndTheRoleListIsASetting) {
    AddressConfig::installPlatformPaths(nullptr);
    EXPECT_EQ(AddressConfig::GetResPath("res/res.txt", true), "");
    EXPECT_TRUE(AddressConfig::RoleInfoURL().starts_with("https://"));
    EXPECT_TRUE(AddressConfig::RoleInfoURL().ends_with("getRoleList.php"));
    AddressConfig::setRoleInfoURL("http://127.0.0.1:8080/getRoleList.php");
    EXPECT_EQ(AddressConfig::RoleInfoURL(), "http://127.0.0.1:8080/getRoleList.php");
}

}  // namespace
