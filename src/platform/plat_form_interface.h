// The one door between the game and the Android side: reads the channel settings file, starts
// the publisher's SDK through a platform state, runs login, logout, account switch and exit,
// payment, role reports, sharing, gift codes, photos and statistics, keeps the platform account,
// and receives every answer of the Android side as a named message with one text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/callback.h"
#include "core/key_value_loader.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "platform/platform_state.h"
#include "platform/platform_user.h"

namespace platform {

class PlatFormInterface : public engine::Behaviour {
public:
    using TextCallback = std::function<void(const std::string&)>;
    static constexpr const char* kObjectName = "PlatFormInterface";
    static constexpr const char* kSettingsFile = "gameconfig/gameConfig.txt";

    // The facade; the first call makes the persistent object "PlatFormInterface".
    static PlatFormInterface& Instance();
    // The facade when it exists, else null.
    static PlatFormInterface* existing();

    // ---- life cycle ----
    // Starts reading the settings and reads the plug-in values; once the settings are read,
    // calls onFinish and then initPlatform.
    void Init(core::FCallBack onFinish);
    void initPlatform(core::FCallBack callback);
    void ClearCallback();

    // ---- account ----
    void logIn(core::FCallBack callback);
    void logOut(core::FCallBack callback);
    void onBindAccount();
    void enterUserCenter();
    void enterBBS();
    void enterFBUrl();
    void enterGuanWang();
    void deInit();
    void enterFeedback() {}
    void initFriend() {}
    PlatformUser& getUser() { return mPlatformUser; }
    const PlatformUser& getUser() const { return mPlatformUser; }
    void setServerId(int id);
    void setServerName(const std::string& name);
    void setLoginType(const std::string& type);
    IPlatformState* platformState() const { return mPlatformState.get(); }
    bool isPlatformInitComplete() const { return bPlatformInitComplete; }

    // ---- channel tests ----
    bool isAppStoreShielding() const { return serverId == "73999" || serverId == "135995"; }
    bool isTaiwanShielding() const { return serverId == "135995"; }
    bool isTancentQQorWeiXin() const { return _gameId == "1947"; }
    bool isTaiwanSpecial() const;
    bool isNeedInitBaiduPush() const { return _platformCode.empty() || _platformCode != "mi"; }
    bool isNeedUCPush() const { return _platformCode == "uc"; }
    bool isNeedPushBanQuanNotice() const {
        return _platformCode.empty() || (_platformCode != "twgp" && _platformCode != "twpf");
    }

    // ---- settings and device values ----
    const std::string& getGameId() const { return _gameId; }
    const std::string& gameId() const { return _gameId; }
    const std::string& GetGameID() const { return _gameId; }
    const std::string& GetGameKey() const { return _gameKey; }
    const std::string& GetAppID() const { return _appID; }
    const std::string& GetAppKey() const { return _appKey; }
    const std::string& GetNotifyUrl() const { return _notifyUrl; }
    const std::string& getServerListUrl() const { return _serverListUrl; }
    const std::string& getProductList() const { return _productList; }
    const std::string& getServerId() const { return serverId; }
    const std::string& getServerName() const { return serverName; }
    const std::string& getLoginType() const { return loginType; }
    const std::string& getGameName() const { return _gameName; }
    const std::string& GetshowKeFu() const { return _showKeFu; }
    const std::string& getVoiceServerUrl() const { return _VoiceServerUrl; }
    const std::string& getUpdateInforUrl() const { return _updateInforUrl; }
    bool getBServerListUpdate() const { return _bUpdateServerList; }
    const std::string& getVersion() const { return _version; }
    const std::string& getLanchVersion() const { return _lanchVersion; }
    const std::string& getAdid() const { return _adid; }
    const std::string& getMac() const { return _mac; }
    const std::string& getPhoneInfo() const { return _phoneInfo; }
    const std::string& getDubPath() const { return DubPath; }
    const std::string& getFriendInviteKey() const { return FriendInviteKey; }
    const std::string& getFriendInviteKeyGenerateURL() const { return FriendInviteKeyGenerateURL; }
    const std::string& getFriendInviteKeyUseURL() const { return FriendInviteKeyUseURL; }
    const std::string& getFriendInviteKeySearch() const { return FriendInviteKeySearch; }
    const std::string& getFriendInviteKeyAmount() const { return FriendInviteKeyAmount; }
    const std::string& getEServicePopup_WechatText() const { return _EServicePopup_WechatText; }
    const std::string& getEServicePopup_VIPQQGroup() const { return _EServicePopup_VIPQQGroup; }
    const std::string& getEServiceGMPage_WechatText() const { return _EServiceGMPage_WechatText; }
    const std::string& getEServicePopup_BBSText() const { return _EServicePopup_BbsText; }
    const std::string& getEServiceGMPage_TelText() const { return _EServiceGMPage_TelText; }
    const std::string& getEServiceInsertQuestionURL() const { return _EServiceInsertQuestionURL; }
    const std::string& getEServiceQueryQuestionURL() const { return _EServiceQueryQuestionURL; }
    const std::string& getEServiceQuerySingleQuestionURL() const {
        return _EServiceQuerySingleQuestionURL;
    }
    const std::string& getShowShare() const { return _isShowShareBtn; }
    const std::string& getShareImageUrl() const { return _showShareImageUrl; }
    const std::string& getShareLinkUrl() const { return _showShareLinkUrl; }
    const std::string& getShareTitle() const { return _showShareTitle; }
    const std::string& getShareContent() const { return _showShareContent; }
    const std::string& getShareTextContent() const { return _shareTextContent; }
    const std::string& getActivityUrl() const { return _ActivityUrl; }
    const std::string& getFBUrl() const { return _FBUrl; }
    const std::string& getGuanwang() const { return _Guanwang; }
    const std::string& getUserName() const { return userName; }
    const std::string& getUserType() const { return userType; }
    // Logs "platformCode=" and the code.
    const std::string& gamePlatformCode() const;
    bool getBtnLogoutState() const { return _showLogoutBtn > 0; }
    bool getUseSdkBackHandler() const { return _useSDKBackHandler > 0; }
    bool getAndroidBackKeyShowQuitAlert() const { return _AndroidBackKeyShowQuitAlert == "1"; }
    // A key's value while the settings reader exists; the empty text afterwards.
    std::string getValueOfKey(std::string_view key) const;
    // Every entry of the settings file as it was read (none before, or when it could not be):
    // start-up takes the settings of the layers below from here, the text cipher's among them.
    const core::KeyValueLoader::Values& settingValues() const { return mSettingValues; }
    std::optional<std::string> getWP8PlatformUrl(std::string_view method) const;
    std::optional<std::string> getWP8ChargeUrl() const { return std::nullopt; }
    std::string getDocPath(std::string_view name) const;
    bool CreatePath(std::string_view) const { return true; }
    void SavaThumbImage(std::string_view) const {}

    // ---- payment, role reports, push, sharing, gift codes ----
    void payment(const std::string& productId, const std::string& productName,
                 const std::string& productDesc, const std::string& amount,
                 const std::string& goodsNum);
    static std::string customInfo(const std::string& serverId, const std::string& uid,
                                  const std::string& productId);
    void createRoleStatistic();
    void enterGameStatistic();
    void UpdateLevelStaticstic();
    void initGCM();
    void shareText(int type, const std::string& content);
    void shareImage(int type, TextCallback callback, const std::string& imagePath);
    void shareLink(int type, const std::string& title, const std::string& linkUrl,
                   const std::string& description, const std::string& imageUrl);
    void getandSaveCurrentImage(TextCallback callback);
    std::optional<std::vector<int>> getshowButtonArr() const;
    // The routine that redeems a gift code; the caller's component runs it.
    engine::Routine exchangeGift(std::string code);
    engine::Routine sendGetUrlData(std::string userName, std::string code, std::string gameId);
    static std::string getNotifyText(const std::string& codeText);
    // Gift codes longer than this are refused before any request.
    static constexpr size_t kGiftCodeMaxBytes = 64;
    // Why a typed gift code is not sent (too long, a control character); none when it may go.
    static std::optional<std::string> giftCodeProblem(std::string_view code);
    // The gift service is reached over https only (or the loopback stand-in of tests).
    static bool giftCodeAddressUsable(std::string_view url);
    // The gift-code request address, every value URL-encoded.
    std::string giftCodeUrl(const std::string& userName, const std::string& code,
                            const std::string& gameId) const;

    // ---- plug-in wrappers ----
    void selectHeroPhoto(const std::string& id, TextCallback callback, const std::string& imageUrl);
    void deleteHeroPhoto(const std::string& id, TextCallback callback);
    std::string isExitFile(const std::string& id);
    void checkUpdate();

    // ---- statistics ----
    void actionStatistic(int eventPId, int eventId, int eventStepId, const std::string& eventDesc);

    // ---- answers of the Android side (named messages with one text) ----
    void onInitFinish(const std::string& msg);
    void onLoginFinish(const std::string& msg);
    void onSwitchAccountFinish(const std::string& msg);
    void onLogoutFinish(const std::string& msg);
    void onLoginFailed(const std::string& msg);
    void onLoginCancel(const std::string& msg);
    void onLeavePlatform(const std::string& msg);
    void onExitFinish(const std::string& msg);
    void onUserCenter(const std::string& msg);
    void onCheckFinish(const std::string& msg);
    void onPayFinish(const std::string& msg);
    void onShareWXFinish(const std::string& shareResult);
    void onGetandSaveCurrentImage(const std::string& path);
    void onSelectPhotoFinish(const std::string& path);
    void onDeletePhotoFinish(const std::string& result);
    void onShowKeyboard(const std::string& height);
    void onHiddenKeyboard(const std::string& msg);

    void onMessage(std::string_view name, const engine::MessageArg& arg) override;

    // Set once the first-battle reply has been handled.
    bool loginHasRespond = false;
    bool roleInited = true;
    bool hasUserCenter = true;

private:
    void readSettings();
    void reportStartStep(int step, const std::string& desc);
    void handleLoginAnswer(const std::string& name, const std::string& msg);

    std::string serverId = "0";
    std::string serverName = "server";
    std::string loginType = "COMMON";
    std::string _gameName = "qmr";
    std::string _gameId = "70", _gameKey = "0", _appID = "0", _appKey = "0";
    std::string _platformCode = "0";
    std::string _version = "1.0", _lanchVersion = "1.0";
    std::string _adid, _phoneInfo, _mac, _updateInforUrl;
    bool _bUpdateServerList = false;
    std::string _notifyUrl, _serverListUrl, _productList, _showKeFu;
    int _showLogoutBtn = 0, _useSDKBackHandler = 0;
    std::string _shareTextContent;
    std::string _isShowShareBtn = "1#2";
    std::string _showShareImageUrl, _showShareLinkUrl;
    std::string _showShareTitle = "<<Quillmoor>>邀您一同宠冠六宫";
    std::string _showShareContent = "即刻入宫输入邀请码###,姊妹同心齐力断金,宫斗争宠无往不利!";
    std::string _AndroidBackKeyShowQuitAlert = "1";
    std::string _ActivityUrl;
    std::string _EServicePopup_WechatText, _EServicePopup_BbsText, _EServicePopup_VIPQQGroup,
        _EServiceGMPage_WechatText, _EServiceGMPage_TelText;
    std::string _EServiceInsertQuestionURL, _EServiceQueryQuestionURL,
        _EServiceQuerySingleQuestionURL;
    std::string _FBUrl, _Guanwang, _VoiceServerUrl;
    std::string FriendInviteKey, FriendInviteKeyGenerateURL, FriendInviteKeyUseURL,
        FriendInviteKeySearch, FriendInviteKeyAmount, DubPath;
    std::string gatewayId;
    std::string userName, userType;

    std::unique_ptr<IPlatformState> mPlatformState;
    PlatformUser mPlatformUser;
    bool bPlatformInitComplete = false;
    core::FCallBack onSDKInitCompleteCallback, onLoginCallback, onLogoutCallback;
    TextCallback selectCallback, deleCallback, shareCallBack, mCallback;
    engine::Ref<core::KeyValueLoader> configLoader;
    core::KeyValueLoader::Values mSettingValues;
};

}  // namespace platform
