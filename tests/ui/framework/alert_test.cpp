// Alerts through the shipped template: the queue modes, the standard box's layout rules, the
// callbacks each answer calls (real taps and the back key), the dialog form, and the mends:
// a stale close aimed at an earlier alert, a follow-up alert asked for from an answer, and the
// dialog's close callback; and the decoration picture through the texture loader.
#include "framework_fixture.h"

#include "assets/textures/texture_loader.h"
#include "config/address_config.h"
#include "core/language_util.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "gui/texture_widget.h"
#include "gui/label.h"
#include "net/net_services.h"
#include "ui/framework/dialogs/alert_common.h"
#include "ui/framework/dialogs/alert_dialog.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/net_install.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_sprite_mirror.h"

#include <filesystem>

using ui::AlertData;
using uitest::FrameworkTest;

namespace {

// Alerts here are built from the shipped templates, with a small text table of their own. The
// world, the panel manager and the journal come from the base fixture, and the callbacks made by
// request() write into that same journal.
class AlertTest : public FrameworkTest {
public:
    AlertTest() {
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        // Only these two keys exist, so the "OK" and "Cancel" the label checks expect do not
        // depend on a shipped language file.
        core::LanguageUtil::Init("Common_OK = OK\nCommon_Cancel = Cancel\n");
    }
    // The text table is shared by the whole process; clearing it keeps these words out of tests
    // that run later.
    ~AlertTest() override { core::LanguageUtil::clearInstance(); }

    // A request whose callbacks write into the journal.
    std::shared_ptr<AlertData> request(const std::string& title, bool containsCancel = true) {
        // The body is derived from the title, so title "A" gives "body of A" and one argument is
        // enough to recognise both texts.
        auto d = std::make_shared<AlertData>(title, "body of " + title, containsCancel);
        // One callable serves all three handlers. What tells them apart is the string bound next
        // to it: for title "A" the journal receives "A.ok", "A.cancel" or "A.close".
        auto note = [this](std::string what) { journal.push_back(what); };
        d->setOKHandler<std::string>(note, title + ".ok")
            .setCancelHandler<std::string>(note, title + ".cancel")
            .setCloseHandler<std::string>(note, title + ".close");
        return d;
    }
    // The path runs from the alert's root, as in "offset/ButtonOK/Label". A missing node is
    // recorded with EXPECT, because ASSERT can only be used in a function returning void, and null
    // is returned after it.
    engine::GameObject* child(engine::GameObject* alert, const std::string& path) {
        engine::Transform* t = alert->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    gui::UILabel* label(engine::GameObject* alert, const std::string& path) {
        return child(alert, path)->getComponent<gui::UILabel>();
    }
    // Shows and lets the alert settle (initialized, faded in).
    engine::GameObject* show(std::shared_ptr<AlertData> d) {
        // Null comes back when the request is queued, dropped or refused, so a caller that needs
        // the alert checks the result first.
        engine::GameObject* go = manager().ShowAlert(std::move(d));
        // Six frames of 0.1 s give 0.6 s of world time. They are stepped even when no alert was
        // created.
        frames(6);
        return go;
    }
    // By the time this returns the target may be gone, since an answer closes its alert; a caller
    // that asks about it later needs an engine::Ref. A failed ASSERT leaves only this helper, and
    // the test goes on.
    void tapAndSettle(engine::GameObject* target) {
        ASSERT_TRUE(engine::tap(*target));
        frames(8);
    }
    // A tap at a screen point (the dimmed background outside the box).
    void tapScreenAndSettle(engine::Vec2 p) {
        // Press and release are parted by a frameBreak so that they do not fall into the same
        // input frame. No target is named: whatever lies under the point takes the touch.
        engine::Input& input = engine::Input::of(world);
        input.touchDown(0, p);
        input.frameBreak();
        input.touchUp(0, p);
        input.frameBreak();
        frames(8);
    }
};

}  // namespace

TEST_F(AlertTest, TheStandardBoxWithoutCancel) {
    // The request still carries a cancel callback; the false alone is what hides the Cancel
    // button.
    engine::GameObject* alert = show(request("A", false));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getComponent<gui::UIPanel>()->depth(), 1000);
    EXPECT_EQ(alert->transform().localPosition(), (engine::Vec3{0, 0, -220}));
    EXPECT_FALSE(child(alert, "offset/ButtonCancel")->activeSelf());
    EXPECT_EQ(child(alert, "offset/ButtonOK")->transform().localPosition(),
              (engine::Vec3{60, -120, 0}));
    EXPECT_EQ(label(alert, "offset/ButtonOK/Label")->text(), "OK");
    EXPECT_EQ(label(alert, "offset/TextTitle")->text(), "A");
    // The body is a rich label and not a plain UILabel, so the label() helper cannot fetch it.
    auto* body = child(alert, "offset/TextContent")->getComponent<ui::UIRichLabel>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text(), "body of A");
    EXPECT_EQ(body->fontSize(), 24);
    EXPECT_EQ(body->color(), (engine::Color{35.0f / 255.0f, 0, 0, 1}));
    EXPECT_TRUE(manager().AlertExist());
    // Comparing with an empty list, and not asking empty(), makes a failure print the names of the
    // nodes that were not found.
    EXPECT_EQ(alert->getComponent<ui::AlertCommon>()->bindMisses(), std::vector<std::string>{})
        << "the shipped template holds every node the box binds";
}

TEST_F(AlertTest, TheFirstFrameIsNotSeen) {
    // ShowAlert is called directly because show() would step six frames, and the alpha would
    // already be 1 at the first check.
    engine::GameObject* alert = manager().ShowAlert(request("A"));
    auto* offset = child(alert, "offset")->getComponent<gui::UIPanel>();
    // The box exists but is fully transparent until its first frame has ended, so a layout that is
    // not filled in yet never reaches the screen.
    EXPECT_EQ(offset->alpha(), 0);
    frame();  // start, then the end of the frame
    EXPECT_EQ(offset->alpha(), 1);
}

// The rule counts characters and not bytes: "确定" is six bytes in UTF-8 but two characters and
// keeps the spacing of 8, while "确定吧" has three characters and drops to 0, just as "Yes" does.
TEST_F(AlertTest, ButtonLabelsOfMoreThanTwoCharactersLoseTheirSpacing) {
    struct Case {
        std::string labelOK;
        int spacing;
    };
    for (const Case& c : {Case{"OK", 8}, Case{"Yes", 0}, Case{"确定", 8}, Case{"确定吧", 0}}) {
        SCOPED_TRACE(c.labelOK);
        auto d = request("A");
        d->labelOK = c.labelOK;
        engine::GameObject* alert = show(d);
        EXPECT_EQ(label(alert, "offset/ButtonOK/Label")->text(), c.labelOK);
        EXPECT_EQ(label(alert, "offset/ButtonOK/Label")->spacingX(), c.spacing);
        // The request sets no cancel text, so the button falls back to the word from the text
        // table, whatever the OK label says.
        EXPECT_EQ(label(alert, "offset/ButtonCancel/Label")->text(), "Cancel");
        // The alert has to go before the next case; otherwise the next request would wait in the
        // queue and show() would return null.
        manager().CloseAlert(alert);
    }
}

// A request queues by default when another alert is showing; mode none gives it up instead.
TEST_F(AlertTest, AQueuedAlertWaitsAndOneWithModeNoneIsDropped) {
    engine::GameObject* first = show(request("A"));
    auto queued = request("B");
    auto dropped = request("C");
    dropped->alertMode = AlertData::AlertMode::none;
    // Both calls return null, so the return value cannot tell waiting from dropped. The queue size
    // of 1 after the two calls does.
    EXPECT_EQ(manager().ShowAlert(queued), nullptr);
    EXPECT_EQ(manager().ShowAlert(dropped), nullptr);
    EXPECT_EQ(manager().alertQueueSize(), 1u);
    // Closing brings up the next alert within the call: currentAlert() is already set before any
    // frame is stepped.
    manager().CloseAlert(first);
    engine::GameObject* second = manager().currentAlert();
    ASSERT_NE(second, nullptr);
    // The manager created this alert itself, not show(), so the settling frames have to be stepped
    // here before its labels are read.
    frames(6);
    EXPECT_EQ(label(second, "offset/TextTitle")->text(), "B");
    manager().CloseAlert(second);
    EXPECT_FALSE(manager().AlertExist());
    // Closing with none showing changes nothing.
    manager().CloseAlert(nullptr);
    EXPECT_EQ(manager().alertQueueSize(), 0u);
}

// Comparing the whole journal checks the order and also that no further callback ran: OK must not
// be followed by a close call, for example.
TEST_F(AlertTest, EachAnswerCallsItsCallbacksInOrder) {
    struct Case {
        std::string action;
        std::vector<std::string> calls;
    };
    // The close button and a tap on the mask call the close callback alone. The back key is the
    // one answer that calls two, cancel first and then close.
    const Case cases[] = {
        {"offset/ButtonOK", {"A.ok"}},       {"offset/ButtonCancel", {"A.cancel"}},
        {"offset/ButtonClose", {"A.close"}}, {"Mask", {"A.close"}},
        {"back", {"A.cancel", "A.close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Every case uses title "A", so notes left from the case before would look like calls of
        // this one.
        journal.clear();
        engine::GameObject* alert = show(request("A"));
        // The reference reads as false once the object is destroyed, which a raw pointer could not
        // tell.
        engine::Ref<engine::GameObject> ref(alert);
        if (c.action == "back") {
            // The key goes straight to the back key manager, without a touch; true means that
            // something took it.
            EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
            frames(8);
        } else if (c.action == "Mask") {
            tapScreenAndSettle({20, 20});
        } else {
            tapAndSettle(child(alert, c.action));
        }
        EXPECT_EQ(journal, c.calls);
        EXPECT_FALSE(ref) << "the alert closes after its answer";
        EXPECT_FALSE(manager().AlertExist());
    }
}

// The screen below is a journal panel that would write "Below.back" if the key got past the alert,
// so an empty journal rules out both receivers.
TEST_F(AlertTest, WithoutBackKeyHandlingTheKeyIsSwallowedAndNothingHappens) {
    screen("panels/Below");
    manager().ShowPopup("panels/Below");
    auto d = request("A");
    d->handleBackKey = false;
    engine::GameObject* alert = show(d);
    // Showing the screen has already written its initialize note; without this the final check for
    // an empty journal would fail.
    journal.clear();
    // The key still counts as handled. If it returned false, the caller could pass the key on to
    // something else.
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    frames(2);
    EXPECT_TRUE(journal.empty()) << "neither the alert's callbacks nor the screen below";
    EXPECT_EQ(manager().currentAlert(), alert);
}

TEST_F(AlertTest, AStaleCloseDoesNotCloseALaterAlert) {
    engine::GameObject* first = show(request("A"));
    manager().ShowAlert(request("B"));
    // Closing A brings up B from the queue, so from here on the pointer to A no longer names the
    // alert showing.
    manager().CloseAlert(first);
    engine::GameObject* second = manager().currentAlert();
    frames(6);
    journal.clear();
    manager().CloseAlert(first);  // a delayed close made for the first alert
    // The manager compares the alert it is asked to close with the current one, and on a mismatch
    // only logs a warning.
    EXPECT_EQ(manager().currentAlert(), second);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "CloseAlert: not the alert showing"));
    // B must still work after the ignored close: its OK button answers, and its callback runs
    // exactly once.
    tapAndSettle(child(second, "offset/ButtonOK"));
    EXPECT_EQ(journal, (std::vector<std::string>{"B.ok"})) << "the player's answer is kept";
}

TEST_F(AlertTest, AFollowUpAlertAskedForInAnAnswerIsQueuedWhateverItsMode) {
    auto first = std::make_shared<AlertData>("A", "first", false);
    // The handler's argument is stored with the request and handed back on the call. This handler
    // has no use for it, hence the plain 0.
    first->setOKHandler<int>(
        [this](int) {
            auto next = request("Next");
            // Mode none would normally lose this request while another alert is up, as the queue
            // test shows. A request made from inside an answer is the exception and is kept.
            next->alertMode = AlertData::AlertMode::none;
            manager().ShowAlert(next);
        },
        0);
    engine::GameObject* alert = show(first);
    tapAndSettle(child(alert, "offset/ButtonOK"));
    // No test code shows the follow-up after the tap; it must have come up by itself when the
    // first alert closed.
    engine::GameObject* next = manager().currentAlert();
    ASSERT_NE(next, nullptr) << "the follow-up message was lost";
    EXPECT_EQ(label(next, "offset/TextTitle")->text(), "Next");
}

namespace {

// A dialog template: title, body and tips labels, OK, Cancel and close buttons, an extra window.
void dialogTemplate() {
    // Each button's label starts with the button's own name, so a check can tell a text the dialog
    // wrote from one it left alone. The label's depth of 3 puts it over the background's 2.
    auto button = [](const std::string& name, float x) {
        return nlohmann::json{
            {"name", name},
            {"position", {x, -100, 0}},
            {"components", {{{"type", "BoxCollider"}, {"size", {150, 60, 0}}}}},
            {"children",
             {{{"name", "Bg"},
               {"components",
                {{{"type", "UISprite"}, {"width", 150}, {"height", 60}, {"depth", 2}}}}},
              {{"name", "Label"},
               {"components",
                {{{"type", "UILabel"},
                  {"width", 140},
                  {"height", 30},
                  {"depth", 3},
                  {"text", name}}}}}}}};
    };
    auto label = [](const std::string& name, float y) {
        return nlohmann::json{
            {"name", name},
            {"position", {0, y, 0}},
            {"components", {{{"type", "UILabel"}, {"width", 300}, {"height", 30}}}}};
    };
    // A field starting with "@" names a node by its path from the template's root, also for a
    // component further down: the one on Extern writes "@Extern/Text", not "@Text". ButtonOK
    // starts at x 100, so finding it at 80 later proves that the dialog moved it.
    engine::Templates::registerTemplate("panels/TestDialog", {{"name", "TestDialog"},
                                                              {"components",
                                                               {{{"type", "UIPanel"}},
                                                                {{"type", "AlertDialog"},
                                                                 {"_labelTitle", "@Title"},
                                                                 {"_labelContent", "@Content"},
                                                                 {"_labelTips", "@Tips"},
                                                                 {"_buttonOk", "@ButtonOK"},
                                                                 {"_buttonCancel", "@ButtonCancel"},
                                                                 {"_buttonClose", "@ButtonClose"},
                                                                 {"_externWnd", "@Extern"}}}},
                                                              {"children",
                                                               {label("Title", 100),
                                                                label("Content", 50),
                                                                label("Tips", 0),
                                                                button("ButtonOK", 100),
                                                                button("ButtonCancel", -100),
                                                                button("ButtonClose", 250),
                                                                {{"name", "Extern"},
                                                                 {"components",
                                                                  {{{"type", "ExternBaseWnd"},
                                                                    {"_labelContent", "@Extern/Text"}}}},
                                                                 {"children", {label("Text", 0)}}}}}});
}

}  // namespace

TEST_F(AlertTest, TheDialogFormReadsItsOwnFieldsAndCallsTheCloseCallback) {
    // The template must be registered before the request is shown, because alertPerfab refers to
    // it by path.
    dialogTemplate();
    // The request does allow a Cancel button, yet that alone does not keep it in the dialog form;
    // it also takes a callback or a text.
    auto d = std::make_shared<AlertData>("T", "C", true);
    d->tips = "tip";
    d->alertPerfab = "panels/TestDialog";
    d->setCloseHandler<std::string>([this](std::string s) { journal.push_back(s); }, "close");
    engine::GameObject* dialog = show(d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(label(dialog, "Tips")->text(), "tip");
    // Neither a cancel callback nor a cancel text: the Cancel button goes and OK moves to x 80.
    EXPECT_FALSE(child(dialog, "ButtonCancel")->activeSelf());
    EXPECT_EQ(child(dialog, "ButtonOK")->transform().localPosition().x, 80);
    // Without an init handler the extra window stays hidden, though the template leaves it active.
    EXPECT_FALSE(child(dialog, "Extern")->activeSelf());
    tapAndSettle(child(dialog, "ButtonClose"));
    EXPECT_EQ(journal, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(manager().AlertExist());

    // A cancel text without a callback keeps the button; pressing it just closes.
    auto e = std::make_shared<AlertData>("T", "C", true);
    e->alertPerfab = "panels/TestDialog";
    e->labelCancel = "No";
    // The init handler receives the extra window and the request, and runs while the dialog is
    // being set up. It fills the window and switches it on itself; the ordinary content label is
    // hidden in exchange.
    e->setInitHandler([this](ui::ExternBaseWnd* wnd, AlertData& request) {
        journal.push_back("init");
        ASSERT_NE(wnd, nullptr);
        wnd->_labelContent->setText(request.content + " in the window");
        wnd->gameObject()->setActive(true);
    });
    dialog = show(e);
    EXPECT_TRUE(child(dialog, "ButtonCancel")->activeSelf());
    EXPECT_EQ(label(dialog, "ButtonCancel/Label")->text(), "No");
    // An empty OK text leaves the template's label as it is in this form, whereas the standard box
    // fills in the word from the text table.
    EXPECT_EQ(label(dialog, "ButtonOK/Label")->text(), "ButtonOK") << "the template's text stays";
    EXPECT_FALSE(child(dialog, "Content")->activeSelf());
    EXPECT_TRUE(child(dialog, "Extern")->activeSelf());
    EXPECT_EQ(label(dialog, "Extern/Text")->text(), "C in the window");
    tapAndSettle(child(dialog, "ButtonCancel"));
    // The journal is not cleared between the two halves, so "close" is left from the first dialog
    // and "init" is the second one's only entry: pressing Cancel added nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"close", "init"}));
    EXPECT_FALSE(manager().AlertExist());
}

TEST_F(AlertTest, AMissingTemplateIsRefusedAndNothingIsShown) {
    auto d = request("A");
    d->alertPerfab = "panels/NoSuchAlert";
    // The refusal must not take up the place of the current alert, or later requests would queue
    // behind an alert that does not exist.
    EXPECT_EQ(manager().ShowAlert(d), nullptr);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "cannot find alert prefab : panels/NoSuchAlert"));
    EXPECT_FALSE(manager().AlertExist());
}

TEST_F(AlertTest, TheNetworkClientsAlertsReachTheAlertLayer) {
    // The network code only knows its own service hooks. This call connects them to the panel
    // manager, so it has to come before showAlert.
    ui::installFrameworkNetServices();
    net::AlertRequest r;
    r.title = "Lost";
    r.content = "connection";
    // Only an OK callback is given, and the alert comes up without a Cancel button.
    r.onOK = [this] { journal.push_back("retry"); };
    net::netServices().showAlert(r);
    EXPECT_TRUE(net::netServices().alertExist());
    frames(6);
    // The alert is fetched from the manager because the network side does not hand out the object.
    engine::GameObject* alert = manager().currentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(label(alert, "offset/TextTitle")->text(), "Lost");
    EXPECT_FALSE(child(alert, "offset/ButtonCancel")->activeSelf());
    tapAndSettle(child(alert, "offset/ButtonOK"));
    EXPECT_EQ(journal, (std::vector<std::string>{"retry"}));
    // The hooks belong to the whole process and would otherwise stay connected for later tests.
    net::resetNetServices();
}

// The decoration picture comes through the texture loader, sized to its pixels, and goes back
// to it with the screen; a template without the picture's widget gives it back at once.
TEST_F(AlertTest, TheDecorationPictureIsLoadedShownAndGivenBack) {
    // The paths and the fake answer must be in place before the alert is shown, since the loader
    // asks for the picture then. The picture is 48 by 24, so a swap of width and height would
    // show.
    config::AddressConfig::installPlatformPaths(std::make_shared<uitest::FakeImagePaths>());
    // Names with ".png" resolve with the dot turned into "_".
    engine::WebRequests::registerFake("fake://textures/notice/quillette_png",
                                      engine::Texture2D(48, 24).encodeToPNG());
    // This template has the "offset" panel but no node for the picture, which leaves the alert
    // with nothing to put a loaded texture on.
    engine::Templates::registerTemplate(
        "panels/PlainAlert",
        {{"name", "PlainAlert"},
         {"components", {{{"type", "UIPanel"}}, {{"type", "AlertCommon"}}}},
         {"children", {{{"name", "offset"}, {"components", {{{"type", "UIPanel"}}}}}}}});

    engine::GameObject* alert = show(request("A"));
    ASSERT_NE(alert, nullptr);
    gui::UITexture* tex = alert->getComponent<ui::AlertCommon>()->_tex.get();
    ASSERT_NE(tex, nullptr);
    ASSERT_NE(tex->mainTexture(), nullptr);
    EXPECT_EQ(tex->width(), 48);
    EXPECT_EQ(tex->height(), 24);
    // One count belongs to the alert showing. It must drop to 0 when the alert goes, or the loader
    // would keep the texture for good.
    EXPECT_EQ(assets::TextureLoader::refCount(ui::AlertBase::kDecoration), 1);
    manager().CloseAlert(alert);
    // The frames give the closed alert time to be destroyed, which is when its picture is
    // returned.
    frames(6);
    EXPECT_EQ(assets::TextureLoader::refCount(ui::AlertBase::kDecoration), 0);

    auto plain = request("B");
    plain->alertPerfab = "panels/PlainAlert";
    ASSERT_NE(show(plain), nullptr);
    // The count is 0 with the alert still up: the picture is not held until the screen closes when
    // no widget can show it.
    EXPECT_EQ(assets::TextureLoader::refCount(ui::AlertBase::kDecoration), 0);
    config::AddressConfig::resetForTests();
}

// The OK background is the widget module's mirrored sprite: a request that focuses OK gives it
// the template's focus picture.
TEST_F(AlertTest, AFocusedOkShowsTheFocusPictureOnTheMirroredBackground) {
    // Both values are run so that the picture is seen to follow the flag; with true alone, a
    // template that had the focus picture from the start would pass too.
    for (bool focus : {false, true}) {
        auto d = request(focus ? "F" : "N");
        d->focusOK = focus;
        engine::GameObject* alert = show(d);
        ASSERT_NE(alert, nullptr);
        auto* bg = child(alert, "offset/ButtonOK/Bg")->getComponent<ui::UISpriteMirror>();
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->spriteName(), focus ? "button_chuangguan" : "button_lanse");
        // Without closing, the second request would be queued behind the first and show() would
        // return null.
        manager().CloseAlert(alert);
        frames(6);
    }
}
