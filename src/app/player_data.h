// The client's copy of the logged-in player's state: identity, numerical values, owned heroes
// by pack position, the team and the last battle reports. The role base fills it at login, the
// numerical notices keep it current, and logout clears and drops it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/hero_data/layer_services.h"
#include "core/heap_optional.h"
#include "core/singleton.h"
#include "app/hero_data/hero_sort_type.h"
#include "app/hero_data/hero_team.h"

// The protocol records the player state holds, declared only: a source that reads their fields
// includes the generated header it needs itself.
namespace module_core {
class PBMsgRoleLevelUpNotify;
class PBRoleAdvert;
class PBRoleClientData;
class PBRoleGuildBase;
class PBRoleNumericalValue;
}  // namespace module_core
namespace module_define {
class PBTitleDisplay;
}  // namespace module_define
namespace module_fashion {
class PBFashionInfo;
}  // namespace module_fashion
namespace module_fight {
class PBFightEndReport;
}  // namespace module_fight
namespace module_hero {
class PBHero;
}  // namespace module_hero
namespace module_mail {
class PBMailInfo;
class PBMsgS2CQueryMailContentRes;
}  // namespace module_mail
namespace module_props {
class PBPropsGrid2;
}  // namespace module_props

namespace app {

// Numerical kinds the player state answers for (values of ENumericalValueType).
enum NumericalKind : int {
    NUMERICAL_EXP = 1,
    NUMERICAL_SILVER = 2,
    NUMERICAL_GOLD = 3,
    NUMERICAL_BIND_GOLD = 4,
    NUMERICAL_ENERGY = 6,
    NUMERICAL_FRIEND_NUM = 9,
    NUMERICAL_VIPEXP = 10,
    NUMERICAL_HERO_SOUL_X = 12,
    NUMERICAL_REIKI = 13,
    NUMERICAL_GOLD_VOLUME = 16,
    NUMERICAL_HONOUR = 17,
    NUMERICAL_XINJI_EXP = 33,
    NUMERICAL_WEIWANG = 34,
    NUMERICAL_MATERIALS = 37,
    NUMERICAL_PET_SOUL_X = 42,
};

class PlayerData : public core::Singleton<PlayerData> {
public:
    static constexpr int VIP_LevelPerTeam = 6;
    static constexpr int CACHE_MAX = 10;
    static constexpr int kDefaultResId = 30010;

    std::string roleName;
    int roleId = 0;
    int createRoleTime = 0;
    int cur_face_id = 0;
    int level = 0;
    std::int64_t exp = 0;
    std::int64_t upgradeExp = 0;
    std::int64_t silver = 0;
    int gold = 0;
    int goldVol = 0;
    int energy = 0;
    int energyMax = 0;
    int friendship = 0;
    std::int64_t energyRefreshTime = 0;
    std::int64_t energyFullTime = 0;
    int vipLevel = 0;
    int titleId = 0;
    core::HeapOptional<module_define::PBTitleDisplay> titleDisplay;
    int vipExp = 0;
    int vipUpgradeExp = 0;
    int bagLimit = 0;
    int heroPackageLimit = 0;
    int reiki = 0;
    int soulValue = 0;
    int honour = 0;
    int power = 0;
    bool isShowActiveDisplay = true;
    int endurance = 0;
    int enduranceMax = 0;
    std::int64_t enduranceRefreshTime = 0;
    std::int64_t enduranceFullTime = 0;
    core::HeapOptional<module_core::PBRoleGuildBase> guildBase;
    int actionEnergy = 0;
    int actionMaxEnergy = 0;
    std::int64_t actionRefreshTime = 0;
    std::int64_t actionFullTime = 0;
    int glamour = 0;
    int governmentLevel = 0;
    // The official-rank name of a gender and rank level (the official ranks' table); empty when
    // the level has no record.
    static std::string getGovernmentClassName(int gender, int level);
    int xinjiExp = 0;
    int weiwang = 0;
    int bead = 0;
    int petSoulValue = 0;
    int maxPower = 0;
    int mAttrPower = -1;
    int hasDailyTask = 0;
    std::vector<module_fashion::PBFashionInfo> fashionList;
    std::vector<std::string> chatFaces;
    bool isLevelUp = false;
    core::HeapOptional<module_core::PBMsgRoleLevelUpNotify> levelUpData;
    core::HeapOptional<module_core::PBRoleAdvert> AdvertData;
    int FriendNum = 0;
    int fashionId = 0;
    int Face_Version = 0;
    bool isPhotoDataOpen = false;
    // The VIP feature's switch (module status notice) and the VIP awards waiting (VIP notice).
    bool isVipOpen = false;
    int VipAwardNum = 0;
    // Charging (module status notice, module 14) and the first-charge button; both open until
    // the server says otherwise.
    bool isChargeOpen = true;
    // Whether the server lets this player open the testers' console (module 18 of the module
    // status notice); only the debug build has a console to open.
    bool isDebugOpen = false;
    bool isShowFirstChargeBtn = true;
    int multiPveRoomStatus = 0;
    int battleIsShowName = -1;
    int maxHeroNum = 0;
    std::unique_ptr<app::hero_data::HeroTeam> heroTeam;
    std::unique_ptr<app::hero_data::HeroSupportTeam> heroSupportTeam;
    // Pack positions of heroes that hero notices added (the hero cards mark them as new).
    std::vector<int> newHeroPos;
    // The sort key and order last chosen for hero lists.
    app::hero_data::HeroSortType SortType = app::hero_data::HeroSortType::Default;
    app::hero_data::HeroSortOrder SortOrder = app::hero_data::HeroSortOrder::Decrease;
    std::map<int, module_hero::PBHero> heroPackage;
    std::map<int, module_props::PBPropsGrid2> jewelPackage;
    std::map<int, module_props::PBPropsGrid2> soulPackage;
    std::shared_ptr<const module_core::PBRoleClientData> clientData;
    unsigned int mUnreadMail = 0;
    std::vector<module_mail::PBMailInfo> mails;
    // A deleted mail's identity: a mail is its id and its type together.
    struct DeletedMail {
        unsigned int MailID = 0;
        unsigned int MailType = 0;
    };
    // Deletions the mailbox has not applied to its rows yet; it consumes them.
    std::vector<DeletedMail> delMail;
    // The last mail content reply, which the content popup shows.
    std::shared_ptr<const module_mail::PBMsgS2CQueryMailContentRes> curMail;
    std::vector<std::int64_t> mFightReportIds;
    std::map<std::int64_t, std::shared_ptr<const module_fight::PBFightEndReport>> mFightEndReports;

    // Copies the present fields of a numerical update; -1 (0 for the face) means unchanged.
    void setNumericalValue(const module_core::PBRoleNumericalValue& val);
    // The amount held of a numerical kind; 0 for kinds the player state does not keep.
    std::int64_t GetCountByNumericalType(int type) const;
    // Recomputes power from the team's heroes and the worn title; posts UPDATE_PLAYER_POWER when
    // the team is known.
    void calcRolePower();

    // The hero at a pack position, or null.
    const module_hero::PBHero* getHeroPkgInfoAt(int heroPos) const;
    // The owned hero at a team index, or null.
    const module_hero::PBHero* heroAtTeamIndex(int teamIndex) const;
    // The package heroes whose hero record has the orientation, in package order; every hero
    // for -1.
    std::vector<module_hero::PBHero> getHerosPkgByOrientation(int orientation) const;

    // Whether a hero series is the main heroine's (3001 and 3002).
    static bool checkRole(int seriesId);
    // The souls held of a soul item: the counts of every soul grid of that item id, summed.
    int getSoulNumBySoulId(int soulId) const;
    // A copy of the soul package's grids, in position order.
    std::vector<module_props::PBPropsGrid2> getSoulPkgInfo() const;

    // The VIP badge tier of a VIP level (1 to 10), and the level within its tier.
    static int getVipTier(int vLevel);
    static int getVipLevel(int vLevel);
    // The face to show for a hero: leads (300000-300999) take the face, others keep their id.
    static int getFaceId(int heroId, int faceId, bool justVip);
    // The VIP badge resource of a VIP level (its tier's row of the VIP table), or none.
    static std::optional<std::string> getVipIconName(int vLevel);

    // The player's avatar resource: the worn fashion's, else the team lead's hero resource;
    // kDefaultResId when the row is missing.
    int getPlayerResId() const;
    // A hero's resource: a lead's worn fashion first; -1 when the hero table has no row.
    static int getTargetResId(int heroId, int fashionId);
    // As above with a face: a face whose resource differs from the hero's wins over the fashion.
    static int getTargetResId(int heroId, int fahsionId, int faceId);
    // The owned hero at pack position 1, or null; the number of owned heroes of a hero id.
    const module_hero::PBHero* GetMainHero() const;
    int getHeroNumByHeroId(int heroId) const;

    // The uploaded photo's address (text "PhotoUrl" with server id, role id and face version),
    // or none when the text table lacks the key.
    std::optional<std::string> getPathById() const;
    static std::optional<std::string> getPathById(const std::string& serverId, int roleId,
                                                  int faceVersion);
    // "photo/<server>_<role>_<version>.png", the folder "photo" and "<server>_<role>".
    std::string getPhotoName() const;
    static std::string getPhotoName(const std::string& serverId, int roleId, int faceVersion);
    static std::string getFolder() { return "photo"; }
    std::string getPhotoCombineName() const;
    // An uploaded photo exists (odd face version) and custom portraits are allowed.
    bool checkSelfPhoto() const { return checkSelfPhoto(Face_Version); }
    bool checkSelfPhoto(int faceVersion) const;

    // Battle reports, newest first, at most CACHE_MAX.
    void SetFightReportIds(std::vector<std::int64_t> ids);
    std::shared_ptr<const module_fight::PBFightEndReport> GetFightEndReport(
        std::int64_t reportId) const;
    void AddFightEndReport(std::int64_t reportId,
                           std::shared_ptr<const module_fight::PBFightEndReport> report);

    // Team slots opened by level, from the module unlock table ("TeamPos_Pos2".."TeamPos_Pos12").
    bool UnlockTeamPos(int teamPos) const;
    int UnlockLevelByPos(int teamPos) const;
    int UnlockArmCount() const;
    int UnlockSupportCount() const;
    // Whether a PvP mode (PvpConfig::PvpType value) is open for the role; openLevel receives
    // the level it needs.
    bool getPvpOpenStatus(int type, int& openLevel) const;

    // Replaces the kept mails with the server's full list (a mail the server dropped without a
    // delete notice, an expired one, leaves the box).
    void setMailList(const std::vector<module_mail::PBMailInfo>& list);
    const std::vector<module_mail::PBMailInfo>& MailList() const { return mails; }
    void RemoveMailList(const module_mail::PBMailInfo& mail);

    // The cached battle name switch, read from the preference "ShowName" + role id once.
    int BattleIsShowName();
    void setBattleIsShowName(int value);

    // Clears the feature caches at logout (the caller drops the instance afterwards).
    void ClearData();

    // Out of line, where the records are complete.
    ~PlayerData();

private:
    friend class core::Singleton<PlayerData>;
    PlayerData();
};

}  // namespace app
