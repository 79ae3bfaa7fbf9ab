// The face popup and the portrait screen on their shipped templates: the popup's section texts,
// avatars from the icon atlas (held while open, given back when it closes) and the VIP tier's
// mask on locked faces only while the VIP feature is open; the portrait screen's preset grid with
// the heroine's base face, what a preset click does with and without the portrait in use, the
// buttons of the portrait part, the cooldown's countdown, and the post's steps on fake platform
// parts: a cancelled pick or a failed upload switches the portrait off, delete asks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "core/bundle.h"
#include "core/callback.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "features/heroes/hero_handlers.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/wardrobe/change_face_panel.h"
#include "features/wardrobe/face_change_popup.h"
#include "features/wardrobe/pet_detail_popup.h"
#include "features/wardrobe/pet_requests.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "net/net_manager.h"
#include "platform/pic_cloud_manager.h"
#include "protocol/module_change_info.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/clock/fake_clock.h"
#include "ui/framework/dialogs/alert_common.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/ui_sprites.h"

#include "../heroes/heroes_fixture.h"
#include "fashion_fixture.h"

namespace {

namespace mci = module_change_info;
using wardrobetest::kNow;
// The id of the one heroine in the pack. Her base face has the same id, so it is also the key of
// the preset grid's first cell.
constexpr int kLead = 1001;
// The preset faces of the hero face table.
const std::vector<int> kPresetFaces = {1002, 1003, 1004, 1005, 1011};

// Kind 1 is used for common faces and 3 for VIP faces. A VIP level of 0 leaves the field unset
// instead of writing a zero, so such a face carries no condition.
mci::PBFace face(unsigned kind, unsigned id, unsigned vip = 0) {
    mci::PBFace f;
    f.set_face_type(kind);
    f.set_face_id(id);
    if (vip > 0) f.set_unlock_vip_lvl(vip);
    return f;
}

// SetUp() builds the tables, the components and the UI, and replaces the platform's picker,
// signer, upload and version change with fakes. A test opens a screen, calls its click handlers,
// then reads the result from the screen, the network queue or the fields the fakes fill.
class FacesTest : public heroestest::HeroesTest {
protected:
    void SetUp() override {
        // The rows go into the builder before loadTables(), which is what turns them into tables.
        for (int id : kPresetFaces) {
            db_configs::hero_face_config row;
            row.set_faceid(id);
            builder.add(config::ConfigFile::hero_face_config, row);
        }
        // A failed ASSERT inside a called function leaves that function alone; the wrapper makes
        // SetUp() stop as well.
        ASSERT_NO_FATAL_FAILURE(loadTables());
        config::ProtoManager::Instance().setProto(
            std::make_shared<app::hero_data::HeroFaceConfig>(), true);
        // kNow is in seconds and the time functions start in milliseconds, from the same moment as
        // the fake clock, so that a countdown can be compared to the second.
        core::TimeUtil::init(kNow * 1000);
        // The component types are registered before the UI root is built and before any screen is
        // opened, as the shipped templates are made of them.
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerRichTextAndGeometryComponents();
        features::heroes::registerHeroesComponents();
        features::wardrobe::registerWardrobeComponents();
        ui::registerControlComponents();
        core::LanguageUtil::clearInstance();
        // The shipped texts are loaded, not short ones made for the test, so the sentences
        // compared below are those a player reads.
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, m_subs, "faces test");
        // The hero cards of the portrait screen come from the heroes feature, as at start-up.
        features::heroes::installHeroHandlers();
        assets::IconAtlas::resetForTests(128);
        // The lookup gives a path for any id. A face without an avatar, such as 4242, therefore
        // lacks one because it has no hero record, not because this lookup failed.
        assets::IconAtlas::installHeroIconLookup([](int resId) { return std::optional<std::string>(avatarPath(resId)); });
        player().heroPackage.emplace(1, hero(1, kLead));
        // Above 25, the level at which portraits open, so the level check stays out of the way
        // until a test lowers it.
        player().level = 30;
        player().isPhotoDataOpen = true;
        player().roleId = 5150;
        features::wardrobe::PortraitHooks& hooks = features::wardrobe::portraitHooks();
        // The fake keeps the callback and does not call it, so the post stays at this step until
        // the test calls picked() with a path, or with an empty one for a cancelled pick. The
        // signer below works the same way.
        hooks.pickPhoto = [this](const std::string&, std::function<void(const std::string&)> done) {
            picked = std::move(done);
        };
        hooks.sign = [this](const std::string&, std::function<void(std::optional<std::string>)> done) {
            signedCb = std::move(done);
        };
        hooks.upload = [this](const std::string&, const std::string&, const std::string&) {
            // Counted before the noJob check, so an upload that could not start counts as an
            // attempt too.
            ++uploads;
            if (noJob) return std::shared_ptr<platform::PhotoJob>();
            std::promise<int> done;
            // The promise is fulfilled before the job is handed out, so the panel finds the result
            // the next time it looks and no thread or waiting is needed. The future keeps its
            // value after the promise is gone.
            done.set_value(uploadResult);
            return std::make_shared<platform::PhotoJob>(done.get_future());
        };
        // The request is noted and nothing else changes. A test that needs the server's answer
        // sets Face_Version itself or sends LOCALPHOTO_CHANGE.
        hooks.changeVersion = [this](bool useSelf) { versions.push_back(useSelf); };
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02);
    }
    // The time is in seconds and says when the next post is allowed: a past one makes the post
    // ready, a future one starts the countdown. The cost is the gold asked for ending the wait.
    features::wardrobe::ChangeFacePanel* openPanel(int commitTime, int cost = 20) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("time", commitTime);
        bundle->setValue("cost", cost);
        ui::PanelManager::Instance().ChangePanel(features::wardrobe::ChangeFacePanel::kPath,
                                                 bundle);
        // The panel exists before its grid does, so the wait is for the first item and not for the
        // panel. It is looked up again on every frame, since it may not be there yet.
        testclient::frameUntil(world, [] {
            auto* panel = dynamic_cast<features::wardrobe::ChangeFacePanel*>(
                ui::PanelManager::Instance().CheckPanelBase(
                    features::wardrobe::ChangeFacePanel::kPath));
            return panel && !panel->photoItems().empty();
        });
        frames(2);
        return dynamic_cast<features::wardrobe::ChangeFacePanel*>(
            ui::PanelManager::Instance().CheckPanelBase(
                features::wardrobe::ChangeFacePanel::kPath));
    }
    features::wardrobe::FaceChangePopup* openPopup() {
        ui::PanelManager::Instance().ShowPopup(features::wardrobe::FaceChangePopup::kPath);
        frames(8);
        return dynamic_cast<features::wardrobe::FaceChangePopup*>(
            ui::PanelManager::Instance().CheckPanelBase(
                features::wardrobe::FaceChangePopup::kPath));
    }
    // The alert showing once it took its request (it shows on the panel manager's next update).
    std::shared_ptr<ui::AlertData> alert() {
        // The alert is looked up again at each call, as it does not show in the same frame as the
        // request. The wait has a limit, and null after it means that no alert came, which the
        // delete test relies on.
        auto current = [] {
            engine::GameObject* go = ui::PanelManager::Instance().currentAlert();
            auto* base = go ? go->getComponent<ui::AlertBase>() : nullptr;
            return base ? base->data() : nullptr;
        };
        testclient::frameUntil(world, [&] { return current() != nullptr; }, 20);
        return current();
    }
    void pressOk() {
        auto data = alert();
        // An ASSERT ends this function but not the test that called it; the checks after pressOk()
        // then fail on their own.
        ASSERT_TRUE(data && data->okHandler);
        // The handler is called directly, without a tap on the button, so the alert has to be
        // closed by hand afterwards or it would still be the current one.
        data->okHandler->notify();
        ui::PanelManager::Instance().CloseAlert(ui::PanelManager::Instance().currentAlert());
    }
    std::string lastToast() {
        frames(2);  // a toast shows on the panel manager's next update
        const auto toasts = ui::ToastManager::Instance().toasts();
        // An empty string stands for no toast, so a comparison with an expected text fails instead
        // of reading from an empty list.
        return toasts.empty() ? std::string() : toasts.front()->getComponent<ui::ToastTemplate>()->mTextContent->text();
    }
    // The face change requests waiting in the network client's queue, as (face id, kind).
    static std::vector<std::pair<unsigned, unsigned>> queuedFaceChanges() {
        std::vector<std::pair<unsigned, unsigned>> out;
        // The queue is read and not emptied, so a second call lists the earlier requests again; an
        // expected list covers everything since the start of the test. Requests of other kinds are
        // skipped.
        for (const auto& frame : net::NetManager::Instance().queue()) {
            if (frame->GetProtocolId() != mci::ID_C2S_FACE_REPLACE_REQ) continue;
            mci::PBMsgFaceReplaceReq req;
            // The message body starts after the first 16 bytes of the frame. EXPECT is used
            // because ASSERT cannot stand in a function that returns a value.
            EXPECT_TRUE(req.ParseFromString(frame->GetProtocolBytes().substr(16)));
            out.emplace_back(req.face().face_id(), req.face().face_type());
        }
        return out;
    }
    static std::string avatarPath(int resId) { return "icons/avatar_" + std::to_string(resId); }
    // False covers both a part that is missing and one hidden by itself or by a parent. That suits
    // the mask, which a face without a lock does not have at all.
    static bool shown(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform().find(path);
        return t && t->gameObject()->activeInHierarchy();
    }

    // A member, so the clock is in place before SetUp() starts the time functions.
    testkit::FakeClock clock{kNow * 1000};
    // Empty until the fake picker is called, so a false value proves that the picker never opened.
    std::function<void(const std::string&)> picked;
    std::function<void(std::optional<std::string>)> signedCb;
    int uploads = 0;
    int uploadResult = 0;
    bool noJob = false;
    std::vector<bool> versions;
    engine::Subscriptions m_subs;
};

// The screen hides the home's bars: a popup closing over it leaves them hidden.
TEST_F(FacesTest, APopupClosingOverThePanelLeavesTheHomeBarsHidden) {
    ASSERT_NE(openPanel(0), nullptr);
    std::vector<bool> bars;
    // The hooks are copied and one is replaced, which leaves the others working. This happens
    // after the panel has opened, so the list holds just the calls made for the popup.
    ui::PanelManagerHooks hooks = ui::PanelManager::Instance().hooks();
    hooks.hudSetAllState = [&bars](bool shown) { bars.push_back(shown); };
    ui::PanelManager::Instance().setHooks(std::move(hooks));
    features::wardrobe::FaceChangePopup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    ui::PanelManager::Instance().ClosePopup(popup->gameObject());
    frames(2);
    // Calls that hide the bars again are allowed; a single call that shows them is not.
    EXPECT_EQ(std::count(bars.begin(), bars.end(), true), 0);
}

TEST_F(FacesTest, PopupShowsItsTextsAvatarsAndTheTierMaskOnLockedVipFacesOnly) {
    player().vipLevel = 8;
    player().isVipOpen = true;
    features::wardrobe::Faces& faces = features::wardrobe::playerFaces();
    faces.mCommonFaces = {face(1, kLead), face(1, 4242)};  // 4242 has no hero record
    // At VIP 8 the levels 6 and 8 are reached, 9 is locked but still listed, and 13 is left out.
    // With the two common faces that makes five icons.
    faces.mVipFaces = {face(3, 1004, 6), face(3, 1005, 8), face(3, 1003, 9), face(3, 1002, 13)};
    features::wardrobe::FaceChangePopup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    engine::GameObject* root = popup->gameObject();
    auto text = [root](const std::string& path) {
        return root->transform().find(path)->gameObject()->getComponent<gui::UILabel>()->text();
    };
    EXPECT_EQ(text("Content/Line1/Title"), "Common faces");
    EXPECT_EQ(text("Content/Line2/Notice"), "Faces of your VIP tier");
    EXPECT_EQ(text("Content/Line3/Notice"), "Faces unlocked by heroines");
    ASSERT_EQ(popup->iconCount(), 5u) << "the face at 13 is above the tier of VIP 8";

    struct Expect {
        unsigned id;
        bool avatar, mask;
    };
    // The order is the popup's own and not that of the lists above: 1005 comes before 1004, and
    // the locked 1003 comes last. The mask belongs to 1003 alone, as 9 is above the player's 8.
    const std::vector<Expect> expected = {
        {kLead, true, false}, {4242, false, false}, {1005, true, false}, {1004, true, false}, {1003, true, true}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        engine::GameObject* icon = popup->icons()[i].get();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getComponent<features::wardrobe::FaceData>()->data.face_id(),
                  expected[i].id);
        EXPECT_EQ(shown(icon, "Icon"), expected[i].avatar) << expected[i].id;
        EXPECT_EQ(shown(icon, "IconBg"), expected[i].avatar) << expected[i].id;
        EXPECT_EQ(shown(icon, "IconMask(Clone)"), expected[i].mask) << expected[i].id;
    }
    engine::Transform* digits = popup->icons()[4]->transform().find("IconMask(Clone)/VIP/VIP_LV");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->gameObject()->getComponent<ui::UISprites>()->spriteNames(),
              std::vector<std::string>{"txt_3_gold"}) << "VIP 9 is level 3 of its tier";

    // Five icons but four held avatars, since 4242 has none to hold. Each hold must be given back
    // on closing, or the atlas would keep the entry in use.
    ASSERT_EQ(popup->heldResIds().size(), 4u);
    const assets::IconAtlas::IconData* avatar = assets::IconAtlas::Instance().find(avatarPath(kLead));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->refCount(), 1) << "held while the popup is open";
    // The locked face is clicked first because the click on an open face closes the popup.
    popup->onIconClick(popup->icons()[4]->getComponent<features::wardrobe::FaceData>()->data);
    EXPECT_EQ(lastToast(), "Opens at VIP 9");
    EXPECT_NE(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::FaceChangePopup::kPath),
        nullptr)
        << "a locked face keeps the popup open";
    // The common face is free to wear: the click queues a request with its id and kind and closes
    // the popup. The list of one request also shows that the locked click sent nothing.
    popup->onIconClick(popup->icons()[0]->getComponent<features::wardrobe::FaceData>()->data);
    frames(2);
    EXPECT_EQ(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::FaceChangePopup::kPath),
        nullptr);
    EXPECT_EQ(queuedFaceChanges(), (std::vector<std::pair<unsigned, unsigned>>{{kLead, 1}}));
    EXPECT_EQ(assets::IconAtlas::Instance().find(avatarPath(kLead))->refCount(), 0) << "given back on close";
}

TEST_F(FacesTest, WithTheVipFeatureClosedALockedFaceHasNoMaskAndTellsNoLevel) {
    player().vipLevel = 8;
    player().isVipOpen = false;
    // The same player and the same locked face as above, with the feature flag as the one
    // difference. The face is still listed, but neither a mask nor the toast may mention a level
    // that the player cannot work towards.
    features::wardrobe::playerFaces().mVipFaces = {face(3, 1003, 9)};
    features::wardrobe::FaceChangePopup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->iconCount(), 1u);
    EXPECT_FALSE(shown(popup->icons()[0].get(), "IconMask(Clone)"));
    popup->onIconClick(popup->icons()[0]->getComponent<features::wardrobe::FaceData>()->data);
    EXPECT_EQ(lastToast(), "Not available yet");
}

TEST_F(FacesTest, PresetGridHoldsTheBaseFaceAndEveryTableFace) {
    player().cur_face_id = 1004;
    // The allowed time lies five seconds back, so there is no countdown and the panel starts with
    // the post ready.
    features::wardrobe::ChangeFacePanel* panel = openPanel(static_cast<int>(kNow - 5));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->heroId(), kLead);
    const auto& items = panel->photoItems();
    ASSERT_EQ(items.size(), kPresetFaces.size() + 1);
    struct Cell {
        int key;
        float x, y;
    };
    // Four cells to a row, 120 apart, starting at -180. The fifth face has index 4, so it wraps to
    // x -180 and y -120; 1011 at index 5 stands next to it at -60.
    for (const Cell& c : {Cell{kLead, -180, 0}, Cell{1002, -60, 0}, Cell{1003, 60, 0}, Cell{1004, 180, 0},
                          Cell{1005, -180, -120}, Cell{1011, -60, -120}}) {
        ASSERT_TRUE(items.count(c.key)) << c.key;
        const engine::Vec3 at = items.at(c.key)->transform().localPosition();
        EXPECT_EQ(at.x, c.x) << c.key;
        EXPECT_EQ(at.y, c.y) << c.key;
        EXPECT_NE(items.at(c.key)->card(), nullptr) << c.key;
    }
    EXPECT_EQ(items.at(kLead)->requestedFaceId(), kLead) << "the base face names the heroine";
    engine::GameObject* root = panel->gameObject();
    engine::Transform* mark = root->transform().find("offset/Select/PhotoRoot/IconCommon");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->gameObject()->activeSelf());
    // The mark stands at 180, the place of 1004, because that is the face the player wears.
    EXPECT_EQ(mark->localPosition().x, 180);

    // Without the portrait: the add icon and post button; a preset click asks for the face.
    EXPECT_TRUE(shown(root, "offset/Make/BtnPost"));
    EXPECT_TRUE(shown(root, "offset/Make/CardRoot/IconAdd"));
    EXPECT_FALSE(shown(root, "offset/Make/BtnDelete"));
    // The base face and a table face take the same path here: both are asked for at once with kind
    // 1, and the portrait's version is not touched.
    panel->onClickPhotoItem(*items.at(kLead));
    panel->onClickPhotoItem(*items.at(1005));
    EXPECT_EQ(queuedFaceChanges(), (std::vector<std::pair<unsigned, unsigned>>{{kLead, 1}, {1005, 1}}));
    EXPECT_TRUE(versions.empty());
}

// With the portrait in use a preset click asks to switch it off and changes no face; after the
// version reply the next click changes the face.
TEST_F(FacesTest, APresetClickWithThePortraitInUseAsksToSwitchItOffFirst) {
    // In these tests the versions 1 and 3 mean that the portrait is in use and 4 that it is not.
    player().Face_Version = 3;
    features::wardrobe::ChangeFacePanel* panel = openPanel(static_cast<int>(kNow - 5));
    ASSERT_NE(panel, nullptr);
    engine::GameObject* root = panel->gameObject();
    EXPECT_TRUE(panel->usesSelfPhoto());
    EXPECT_TRUE(shown(root, "offset/Make/BtnChange"));
    EXPECT_TRUE(shown(root, "offset/Make/BtnDelete"));
    EXPECT_FALSE(shown(root, "offset/Make/BtnPost"));
    EXPECT_TRUE(shown(root, "offset/Make/CardRoot/IconSelf"));
    // The mark goes while the portrait is in use, since no preset face is the one being worn.
    EXPECT_FALSE(shown(root, "offset/Select/PhotoRoot/IconCommon"));

    panel->onClickPhotoItem(*panel->photoItems().at(1002));
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->content, "Stop using your own portrait to wear this face?");
    EXPECT_TRUE(alert()->containsCancel);
    // The click may not send the face yet: while the portrait is in use it has to be switched off
    // first, and the player still has to agree.
    EXPECT_TRUE(queuedFaceChanges().empty());
    pressOk();
    EXPECT_EQ(versions, std::vector<bool>{false});

    // The fake hook changed nothing, so the test plays the server's part: it sets the new version
    // and sends the message that makes the panel read it. Without the message the buttons would
    // stay as they were.
    player().Face_Version = 4;
    core::MsgManager::Instance().SendMsg(core::MsgID::LOCALPHOTO_CHANGE);
    EXPECT_TRUE(shown(root, "offset/Make/BtnPost"));
    EXPECT_FALSE(shown(root, "offset/Make/BtnDelete"));
    // The same click on the same face now sends the request at once, and it is the single one in
    // the queue.
    panel->onClickPhotoItem(*panel->photoItems().at(1002));
    EXPECT_EQ(queuedFaceChanges(), (std::vector<std::pair<unsigned, unsigned>>{{1002, 1}}));
}

TEST_F(FacesTest, DeleteAsksBeforeTheVersionAndDoesNothingWhileThePortraitIsClosed) {
    player().Face_Version = 3;
    features::wardrobe::ChangeFacePanel* panel = openPanel(static_cast<int>(kNow - 5));
    ASSERT_NE(panel, nullptr);
    // The feature is closed after the panel has opened, so the click itself must check it and not
    // rely on a button hidden at the start.
    player().isPhotoDataOpen = false;
    panel->onClickDelete();
    EXPECT_FALSE(alert());
    player().isPhotoDataOpen = true;
    panel->onClickDelete();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, "");
    EXPECT_EQ(alert()->content, "Stop using your own portrait?");
    EXPECT_TRUE(versions.empty()) << "nothing is switched off before OK";
    // OK is what sends the switch; the alert alone must leave the portrait as it is.
    pressOk();
    EXPECT_EQ(versions, std::vector<bool>{false});
}

// The tip counts the wait down as hh:mm:ss; during it the post offers to end it for gold; the
// server's notice with a past time makes the post ready.
TEST_F(FacesTest, TheCooldownCountsDownAndThePostOffersToEndItForGold) {
    // 3661 seconds are one hour, one minute and one second, so each field of the tip has a value
    // of its own and a mix-up would show.
    features::wardrobe::ChangeFacePanel* panel = openPanel(static_cast<int>(kNow + 3661), 35);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->canPost());
    EXPECT_EQ(panel->tipText(), "Next portrait in 01:01:01");
    // The clock moves by hand, and the two steps of one second just let the panel refresh its tip.
    // 3661 - 2 gives 01:00:59; were the steps to move the time as well, it would read 01:00:57.
    clock.advanceMs(2000);
    world.step(1.0);
    world.step(1.0);
    frames(1);
    EXPECT_EQ(panel->tipText(), "Next portrait in 01:00:59");

    // During the wait the click leads to the offer with the cost from the bundle, 35, and must not
    // go on to the picker.
    panel->onClickPost();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->content, "End the wait for 35 gold?");
    EXPECT_FALSE(picked) << "no picker during the wait";

    core::BundlePtr cleared = core::Bundle::create();
    // One second in the past, so the wait counts as over and the tip changes with the notice,
    // without another frame.
    cleared->setValue("time", static_cast<int>(kNow - 1));
    core::MsgManager::Instance().SendMsg(core::MsgID::LOCALPHOTO_TIMECLEAR, cleared);
    EXPECT_TRUE(panel->canPost());
    EXPECT_EQ(panel->tipText(), "Choose a new portrait");

    // One level short of 25. The wait is over by now, so the level is the one thing that can stop
    // the post.
    player().level = 24;
    // The gold offer is still showing and is closed first, so that the next click starts from a
    // clear screen.
    ui::PanelManager::Instance().CloseAlert(ui::PanelManager::Instance().currentAlert());
    panel->onClickPost();
    EXPECT_EQ(lastToast(), "Portraits open at level 25.");
    EXPECT_FALSE(picked);
}

// The post's steps: busy from the picker to the version reply; a cancelled pick and a failed
// upload (or none started) switch the portrait off; no signature uploads nothing; a good upload
// switches it on.
TEST_F(FacesTest, PostStepsAndTheirFailures) {
    // With a portrait in use, switching it off is a real change, so the recorded version calls
    // below show which failures cause one.
    player().Face_Version = 1;  // a portrait in use before each post
    features::wardrobe::ChangeFacePanel* panel = openPanel(static_cast<int>(kNow - 5));
    ASSERT_NE(panel, nullptr);
    using Step = features::wardrobe::ChangeFacePanel::PostStep;

    panel->onClickPost();
    ASSERT_TRUE(picked);
    EXPECT_EQ(panel->step(), Step::Picking);
    panel->onClickPost();  // busy: nothing
    // An empty path stands for a cancelled pick. The click just before it did not restart
    // anything, and the step goes straight back to idle.
    picked("");
    EXPECT_EQ(panel->step(), Step::Idle);
    EXPECT_EQ(lastToast(), "No picture was chosen.");
    EXPECT_EQ(versions, std::vector<bool>{false}) << "a cancelled pick switches the portrait off";
    versions.clear();

    panel->onClickPost();
    picked("/tmp/p.png");
    // The tip changes as soon as there is a picture, before the signature has come, so it covers
    // both the signing and the upload.
    EXPECT_EQ(panel->tipText(), "Uploading...");
    ASSERT_TRUE(signedCb);
    // Without a signature the post ends before the upload. The portrait in use stays, unlike after
    // a cancelled pick or a failed upload.
    signedCb(std::nullopt);
    EXPECT_EQ(panel->step(), Step::Idle);
    EXPECT_EQ(uploads, 0);
    EXPECT_TRUE(versions.empty());

    struct Failure {
        bool noJob;
        int result;
    };
    // A job that ends with a result other than 0 and a job that was never made must look the same
    // to the player: idle again, the usual tip, one toast and one switch off.
    for (const Failure& f : {Failure{false, 3}, Failure{true, 0}}) {
        noJob = f.noJob;
        uploadResult = f.result;
        panel->onClickPost();
        picked("/tmp/p.png");
        signedCb(std::string("s-1"));
        // The upload's result is read on the panel's next update, so one frame must pass before
        // the step is checked.
        frames(1);
        EXPECT_EQ(panel->step(), Step::Idle);
        EXPECT_EQ(panel->tipText(), "Choose a new portrait");
        EXPECT_EQ(lastToast(), "The portrait could not be uploaded.");
        EXPECT_EQ(versions, std::vector<bool>{false}) << "a failed upload switches the portrait off";
        // Emptied on each pass, so that the next comparison sees its own call and not the sum.
        versions.clear();
    }

    // The last failure left noJob set, so both values are put back before the good upload.
    noJob = false;
    uploadResult = 0;
    panel->onClickPost();
    picked("/tmp/p.png");
    signedCb(std::string("s-1"));
    frames(1);
    EXPECT_EQ(versions, std::vector<bool>{true});
    // The upload is done but the post is not: it stays busy until the version reply, so the
    // portrait cannot be replaced while the server still has to confirm it.
    EXPECT_EQ(panel->step(), Step::Versioning);
    panel->onClickPost();
    // Two failed attempts and the good one make three, as the attempt without a job was counted
    // too.
    EXPECT_EQ(uploads, 3) << "no second post while busy";
    core::MsgManager::Instance().SendMsg(core::MsgID::LOCALPHOTO_CHANGE);
    EXPECT_EQ(panel->step(), Step::Idle);
}

}  // namespace
