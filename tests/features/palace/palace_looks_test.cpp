// What the palace screens show beyond their texts: the currency bar and when it rereads, the
// visited player's VIP row and month-card mark, the hero faces and interaction marks of the room
// widgets, the gold palace look of button 1, the transition animation and the cover's fades, the
// harem choice under a tutorial guide, the visited player's portrait and title, the store-review
// layout, the release of the screen's assets, and the scene rotator's drags, slides and springs.
#include <gtest/gtest.h>

#include <cmath>

#include "app/session_handlers.h"
#include "core/msg_id.h"
#include "engine/render/particles.h"
#include "engine/resources.h"
#include "features/social/title_config.h"
#include "features/social/title_manager.h"
#include "features/palace/palace_own_popups.h"
#include "features/palace/palace_target_popups.h"
#include "features/palace/palace_rooms.h"
#include "features/palace/palace_scene.h"
#include "features/palace/palace_services.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "palace_server_fixture.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_chat.pb.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_gesture.h"
#include "ui/widgets/ui_sprites.h"

namespace palacetest {
namespace {

using core::MsgID;

// Prefixes the main screen's path, so the tests below can name its parts by their relative paths.
engine::GameObject* find(const std::string& path) { return engine::GameObject::find(std::string(kPalaceMain) + path); }

// Fixture for the screen's looks. Outside services are replaced by recorders, so a test can count
// how often a bar is made or redrawn and can switch the tutorial guide on and off.
class PalaceLooks : public PalaceServerTest {
protected:
    PalaceLooks() {
        PalaceServices& services = palaceServices();
        // Notes where the bar was asked for and with which cells, then returns a redraw callback
        // that just counts. No real bar is built, so the tests see the requests and not the
        // drawing.
        services.makeMoneyBar = [this](engine::Transform* parent, std::array<int, 3> cells) {
            barParents.push_back(parent ? parent->gameObject()->name() : std::string());
            barCells.push_back(cells);
            return PalaceServices::MoneyBarRedraw([this] { ++redraws; });
        };
        // Knows a single face, the one for the transition; for any other id it answers that there
        // is none. This gives the screen an animation to load.
        app::roleBaseServices().chatFaceName = [](int faceId) -> std::optional<std::string> {
            if (faceId != PanelPalacePlayerPopup::kTransitionFace) return std::nullopt;
            return "HaremChange";
        };
        // Reads the flag at the time of the call, so a test can change it between two popups
        // without installing the service again.
        services.isGuiding = [this] { return guiding; };
        config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
    }
    // Brings up the own palaces without any costs, which the looks do not depend on. The frames
    // come before the answer so that the screen is there to take it.
    void openHost(std::vector<mp::PBPalace> list) {
        PanelPalacePlayerPopup::EnterPalace(0, nullptr);
        frames(3);
        mp::PBMsgEnterPalaceRes info;
        for (const auto& p : list) *info.mutable_palace_info()->add_palace_list() = p;
        deliver(mp::ID_S2C_PLAYER_PALACE_INFO_RES, info);
    }
    // Delivers a visited player with a VIP level, a month-card value and palaces. The role id
    // stays the same, so repeated calls refresh the screen for the same player.
    void target(int vip, int month, std::vector<mp::PBPalace> list) {
        mp::PBMsgExploreRes res;
        res.mutable_role_display()->set_role_id(8002);
        res.mutable_role_display()->set_vip_lvl(vip);
        res.mutable_role_display()->set_is_month_active(month);
        for (const auto& p : list) *res.mutable_palace_list()->add_palace_list() = p;
        deliver(mp::ID_S2C_CUR_TARGET_RES, res);
    }
    static PanelPalacePlayerPopup* screen() {
        return dynamic_cast<PanelPalacePlayerPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(PanelPalacePlayerPopup::kPath));
    }

    std::vector<std::string> barParents;
    // Gains one entry per bar made, in step with barParents, so its size tells how many bars were
    // created.
    std::vector<std::array<int, 3>> barCells;
    int redraws = 0;
    bool guiding = false;
};

TEST_F(PalaceLooks, CurrencyBarIsMadeOnceAndRereadsUnlessARobIsHeld) {
    openHost({palace(1)});
    ASSERT_EQ(barCells.size(), 1u);
    EXPECT_EQ(barCells[0], (std::array<int, 3>{8, 1, 2})) << "xinji, silver, gold";
    EXPECT_EQ(barParents[0], "MoneyBar");
    // The count after opening serves as the base, since how often the fill itself rereads the
    // amounts is not fixed here.
    const int afterFill = redraws;
    EXPECT_GE(afterFill, 1) << "the host's fill rereads the amounts";

    core::MsgManager::Instance().SendMsg(MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(redraws, afterFill + 1);
    palaceModel().C_DelayRefresh = true;
    core::MsgManager::Instance().SendMsg(MsgID::UPDATE_ROLE_BASE_INFO);
    // A message that comes while refreshes are held is dropped, not queued. After the release the
    // next message brings the count to + 2; a queued one would have made it + 3.
    EXPECT_EQ(redraws, afterFill + 1) << "held while a rob's fight is to be shown";
    palaceModel().C_DelayRefresh = false;
    core::MsgManager::Instance().SendMsg(MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(redraws, afterFill + 2);
    EXPECT_EQ(barCells.size(), 1u);
}

TEST_F(PalaceLooks, TargetVipRowAndMonthMark) {
    // The expected sprites run from left to right: the label, then a sprite for each digit, so 12
    // gives txt_vip_1 and txt_vip_2. Level 0 gives an empty row, while -1 gives the label with no
    // digits. A month value of 2 counts as active just as 1 does.
    struct Case {
        int vip, month;
        std::vector<std::string> sprites;
        bool monthShown;
    };
    const Case cases[] = {
        {12, 1, {"txt_vip_label", "txt_vip_1", "txt_vip_2"}, true},
        {0, 0, {}, false},
        {7, 0, {"txt_vip_label", "txt_vip_7"}, false},
        {-1, 2, {"txt_vip_label"}, true},
    };
    openHost({palace(1)});
    for (const Case& c : cases) {
        // The same screen is filled again for each case, so level 0 after level 12 also shows that
        // the old sprites are cleared away.
        target(c.vip, c.month, {palace(1, 1001, 130)});
        PanelPalacePlayerPopup* s = screen();
        ASSERT_TRUE(s && s->_labelAttackPlayerVip && s->_labelAttackPlayerYueka);
        EXPECT_EQ(s->_labelAttackPlayerVip->spriteNames(), c.sprites) << "vip " << c.vip;
        EXPECT_EQ(s->_labelAttackPlayerYueka->activeSelf(), c.monthShown) << "month " << c.month;
    }
}

// Checks which object the row's left anchor points at, not its position, so the result does not
// depend on the width of a name or a mark.
TEST_F(PalaceLooks, TheVipRowFollowsTheMonthMarkOrTheNameAfterAFill) {
    openHost({palace(1)});
    PanelPalacePlayerPopup* s = screen();
    ASSERT_NE(s, nullptr);
    target(3, 1, {palace(1, 1001, 130)});
    // The anchor is read some frames after the fill, once the layout has had time to follow it.
    frames(6);
    auto* vip = s->_labelAttackPlayerVip.get();
    EXPECT_EQ(vip->leftAnchor().target.get(), &s->_labelAttackPlayerYueka->transform());
    target(3, 0, {palace(1, 1001, 130)});
    frames(6);
    EXPECT_EQ(vip->leftAnchor().target.get(), &s->_labelAttackPlayerName->gameObject()->transform())
        << "without the month card the row follows the name";
}

TEST_F(PalaceLooks, RoomWidgetsShowTheHeroFaceAndWhatThePlayerDid) {
    // Palace 1 may take a hero (no face); palace 2 produces with hero 1001.
    mp::PBPalace open = palace(1, 0);
    // Hero 0 in the first palace means that nobody is assigned. The second has hero 1001 and a
    // production time of 130.
    openHost({open, palace(2, 1001, 130)});
    engine::GameObject* idle = find("HostPalaceInfoRoot/HostPalaceInfo1");
    engine::GameObject* busy = find("HostPalaceInfoRoot/HostPalaceInfo2");
    ASSERT_TRUE(idle && busy);
    EXPECT_FALSE(idle->findChild("Face")->activeSelf());
    ASSERT_TRUE(busy->findChild("Face")->activeSelf());
    EXPECT_EQ(busy->findChild("Face")->findChild("Icon")->getComponent<gui::UISprite>()->spriteName(),
              "palace_face_1");

    // Three palaces for three outcomes: robbed, cursed and left alone. The last one shows that the
    // marks stay off when the player has done nothing.
    mp::PBPalace robbed = palace(1, 1001, 130);
    robbed.set_plundered(true);
    mp::PBPalace cursed = palace(2, 1001, 130);
    cursed.set_curse_debuff_id(1);
    mp::PBPalace untouched = palace(3, 1001, 130);
    target(0, 0, {robbed, cursed, untouched});
    // The expected switches for one room. The root is on if any mark under it is on; the note
    // hangs on the room itself, outside that root, and comes with a curse but not with a rob.
    struct Mark {
        int id;
        bool root, blessed, cursedIcon, robbedIcon, note;
    };
    for (const Mark& m : {Mark{1, true, false, false, true, false}, Mark{2, true, false, true, false, true},
                          Mark{3, false, false, false, false, false}}) {
        engine::GameObject* room = find("TargetPalaceInfoRoot/TargetPalaceInfo" + std::to_string(m.id));
        ASSERT_NE(room, nullptr) << m.id;
        engine::GameObject* marks = room->findChild("Interaction");
        // Reads each object's own switch, so a child mark left on under a hidden root would still
        // be caught.
        EXPECT_EQ(marks->activeSelf(), m.root) << m.id;
        EXPECT_EQ(marks->findChild("Blessed")->activeSelf(), m.blessed) << m.id;
        EXPECT_EQ(marks->findChild("Cursed")->activeSelf(), m.cursedIcon) << m.id;
        EXPECT_EQ(marks->findChild("Robbed")->activeSelf(), m.robbedIcon) << m.id;
        EXPECT_EQ(room->findChild("Naughty")->activeSelf(), m.note) << m.id;
        EXPECT_TRUE(room->findChild("Face")->activeSelf()) << m.id;
    }
    // The wording belongs to curse 1, the id given to palace 2 above.
    auto* note = find("TargetPalaceInfoRoot/TargetPalaceInfo2")->findChild("Naughty")->findChild("Label");
    EXPECT_EQ(note->getComponent<gui::UILabel>()->text(), "Curse a palace.");
}

TEST_F(PalaceLooks, ButtonOneTakesTheGoldPalaceLookOnlyWhenSpecial) {
    openHost({palace(1)});
    PanelPalacePlayerPopup* s = screen();
    ASSERT_NE(s, nullptr);
    auto* look = find("Palaces/Place1/Look")->getComponent<gui::UISprite>();
    EXPECT_EQ(look->spriteName(), "frame_jianzhu_1");
    // The effect exists as soon as the screen is open and is merely hidden, so later changes of
    // look switch it on and off instead of loading it.
    engine::GameObject* effect = s->goldPalaceEffect();
    ASSERT_NE(effect, nullptr) << "made once from interface effect 7000000";
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(effect->transform().localPosition().y, 65);

    s->ActiveThePalaceButton(1, true);
    EXPECT_EQ(look->spriteName(), "frame_jianzhu_8");
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(s->goldPalaceEffect(), effect) << "not made twice";
    // Button 2 is also told that it is special. Its call must neither take the effect over nor
    // hide it from button 1.
    s->ActiveThePalaceButton(2, true);
    EXPECT_TRUE(effect->activeSelf()) << "only button 1 changes its look";
    // The same button without the special flag hides the effect again, so the call works in both
    // directions.
    s->ActiveThePalaceButton(1, false);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(PalaceLooks, TransitionAnimationAndTheCoverFades) {
    openHost({palace(1)});
    PanelPalacePlayerPopup* s = screen();
    ASSERT_NE(s, nullptr);
    // The pointer is kept to the end of the test and compared there, to show that a whole search
    // does not build a second animation.
    engine::GameObject* anim = s->transitionAnimation();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->transform().parent()->gameObject(), s->HaremAnimRoot.get());
    EXPECT_FLOAT_EQ(anim->transform().localScale().x, PanelPalacePlayerPopup::kTransitionScale);

    ASSERT_TRUE(run(std::string("tap ") + kPalaceMain + "HostPalaceBottomRoot/_btnSearchTarget\n"));
    // One tween serves both fades: it rises to kCoverAlpha while the search waits and falls back
    // to 0 after the answer.
    auto* fade = s->PanelChangeMask->getComponent<gui::TweenAlpha>();
    ASSERT_NE(fade, nullptr);
    // The cover fades in while the search awaits the answer this test sends below: the wait is
    // for the fade's end, not for the network.
    for (int i = 0; i < 90 && fade->isActiveAndEnabled(); ++i) frames(1);
    EXPECT_FALSE(fade->isActiveAndEnabled()) << "the cover's fade ended";
    EXPECT_TRUE(s->PanelChangeRoot->activeSelf());
    EXPECT_NEAR(fade->value(), PanelPalacePlayerPopup::kCoverAlpha, 1e-4);

    // Sent through the server and followed by counted frames, instead of by deliver, so that the
    // test can look at the cover halfway through its fade.
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    *res.mutable_palace_list()->add_palace_list() = palace(1, 1001, 130);
    server.send(mp::ID_S2C_CUR_TARGET_RES, res);
    ASSERT_TRUE(server.waitIdle());
    frames(2);
    // The root has to stay on while the cover fades, or the fade would not be seen. It goes off
    // only after the further frames below.
    EXPECT_TRUE(s->PanelChangeRoot->activeSelf()) << "fading out";
    frames(10);
    EXPECT_FALSE(s->PanelChangeRoot->activeSelf());
    EXPECT_NEAR(fade->value(), 0, 1e-4);
    EXPECT_EQ(s->transitionAnimation(), anim) << "made once";
}

// Runs the harem choice three times. Guided with three heroes, the second one is chosen in
// advance; guided with two, or not guided, nothing is chosen. Confirming posts the guide trigger
// in all three, whether or not a guide is running.
TEST_F(PalaceLooks, UnderAGuideTheSecondHeroIsPickedAndConfirmTriggersTheGuide) {
    struct Case {
        bool guiding;
        std::vector<int> heroes;
        int picked;
    };
    for (const Case& c : {Case{true, {1001, 1002, 1003}, 1002}, Case{true, {1001, 1002}, 0},
                          Case{false, {1001, 1002, 1003}, 0}}) {
        // Set before the popup opens, because the choice in advance is made while it is being
        // filled.
        guiding = c.guiding;
        posted.clear();
        recordPosts({MsgID::GUIDE_COMPLETE_HOUGONG, MsgID::GUIDE_TRIGGER});
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("PalaceId", 1);
        bundle->setValue("HeroList", c.heroes);
        ui::PanelManager::Instance().ShowPopup(PanelAssignHaremPopup::kPath, bundle);
        frames(3);
        auto* popup = dynamic_cast<PanelAssignHaremPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(PanelAssignHaremPopup::kPath));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->chosenHero(), c.picked) << c.guiding << " " << c.heroes.size();
        const auto& cards = popup->cards();
        for (size_t i = 0; i < cards.size(); ++i) {
            HaremPopup* card = cards[i].get();
            // The highlight belongs to the card at index 1, and it must be off everywhere when
            // nothing was chosen in advance.
            EXPECT_EQ(card->effectActive(), c.picked != 0 && i == 1) << i;
            if (c.guiding && i == 1 && c.picked != 0) {
                auto* frame = card->gameObject()->findChild("hougongframe(Clone)");
                ASSERT_NE(frame, nullptr);
                // The argument true includes inactive children, so a particle system that is
                // switched off would be found too and then fail the check that it is playing.
                auto particles = frame->findChild("frame")->getComponentsInChildren<engine::ParticleSystem>(true);
                ASSERT_FALSE(particles.empty());
                EXPECT_TRUE(particles[0]->isPlaying());
            }
        }
        EXPECT_EQ(posted, c.picked ? std::vector<int32_t>{MsgID::GUIDE_COMPLETE_HOUGONG} : std::vector<int32_t>{});
        posted.clear();
        bundles.clear();
        // Without a choice made in advance a card has to be tapped first, so that there is a hero
        // to confirm.
        if (!c.picked) {
            ASSERT_TRUE(run(std::string("tap ") + kPalaceHarem + "Cards/haremInfo_1\nwait 2\n"));
        }
        // Cleared again, so that what the taps before this point posted does not mix with what the
        // confirm button posts. The bundles are cleared along with the messages to keep index 0 of
        // both in step.
        posted.clear();
        bundles.clear();
        ASSERT_TRUE(run(std::string("tap ") + kPalaceHarem + "BtnConfirm\nwait 2\n"));
        ASSERT_EQ(posted, std::vector<int32_t>{MsgID::GUIDE_TRIGGER});
        EXPECT_EQ(bundles[0]->getValue<int>("trigger"), PanelAssignHaremPopup::kPlaceSelectTrigger);
        // Ends this round's recording before the next round subscribes again.
        m_subs.reset();
    }
}

// Cards named after what they show: "npc:<id>" or "face:<role id>".
class NamedCards : public ui::ICardMaker {
public:
    // Both factories return the same bare card, since the tests tell cards apart by the name given
    // afterwards and not by their kind.
    ui::CardBase* newSmallHeroCard() override { return make(); }
    ui::CardBase* newSmallItemCard() override { return make(); }
    void setHeroId(ui::CardBase& card, int32_t id) override { name(card, "hero:", id); }
    void setNpcId(ui::CardBase& card, int32_t id) override { name(card, "npc:", id); }
    void setItem(ui::CardBase& card, int32_t id, bool) override { name(card, "item:", id); }
    void setHeroCardFace(ui::CardBase& card, const module_define::PBRoleDisplay& role) override {
        name(card, "face:", role.role_id());
    }

private:
    // Two widgets with depths 0 and 2, so that a test can see whether the portrait shifts them
    // together. After the shift the frame must still lie 2 above the card.
    static ui::CardBase* make() {
        auto* go = engine::GameObject::create("Card");
        go->addComponent<gui::UIWidget>()->setDepth(0);
        engine::GameObject::create("Frame", go)->addComponent<gui::UIWidget>()->setDepth(2);
        return go->addComponent<ui::CardBase>();
    }
    // Puts the request into the object's name, for example "npc:" and 1002001, so a test can read
    // what was asked for without any picture.
    static void name(ui::CardBase& card, const char* kind, int32_t id) {
        card.gameObject()->engine::Object::setName(kind + std::to_string(id));
    }
};

// Adds the portrait and the title to the looks fixture: cards that carry readable names, the title
// table, and a visit that can choose the target's kind, title and role.
class PalaceTargetLooks : public PalaceLooks {
protected:
    PalaceTargetLooks() {
        ui::CardCreater::install(std::make_shared<NamedCards>());
        config::ProtoManager::Instance().setProto(std::make_shared<features::social::TitleConfig>(),
                                                  true);
    }
    // The card maker and the server id live outside the fixture and would reach the tests that run
    // after it, so both are put back here.
    ~PalaceTargetLooks() override {
        ui::CardCreater::install(nullptr);
        platform::PlatFormInterface::Instance().setServerId(0);
    }
    void visit(int kind, int titleId, int roleId = 8002) {
        const std::vector<mp::PBPalace> list = {palace(1, 1001, 130)};
        mp::PBMsgExploreRes res;
        res.set_target_type(kind);
        res.mutable_role_display()->set_role_id(roleId);
        res.mutable_role_display()->set_vip_lvl(3);
        // A negative id leaves the title out of the display altogether, while 0 sends a title
        // whose id is 0. The title test needs both.
        if (titleId >= 0) res.mutable_role_display()->mutable_title_display()->set_title_id(titleId);
        for (const auto& p : list) *res.mutable_palace_list()->add_palace_list() = p;
        deliver(mp::ID_S2C_CUR_TARGET_RES, res);
    }
    // Null until the screen, its portrait and the card root all exist. It is looked up on every
    // call, so it follows a screen that was opened again.
    static engine::Transform* cardRoot() {
        PanelPalacePlayerPopup* s = screen();
        return s && s->_targetPlayerHeadImage
                   ? s->_targetPlayerHeadImage->gameObject()->transform().find("CardRoot")
                   : nullptr;
    }
};

TEST_F(PalaceTargetLooks, ThePortraitShowsTheTargetsCardAndAPressAsksForThePlayerOrRefusesANpc) {
    // The kind decides whose card is shown. Player and unset kinds use the role's own face, while
    // the two NPC kinds use an npc id that differs from the role id.
    struct Case {
        int kind;
        int roleId;
        const char* card;  // a non-player's card is its team's leader
        bool npc;
    };
    const Case cases[] = {
        {mp::E_TARGET_TYPE_PLAYER, 8002, "face:8002", false},
        {mp::E_TARGET_TYPE_NPC, 101, "npc:1002001", true},
        {mp::E_TARGET_TYPE_SPECIAL_NPC, 102, "npc:1002002", true},
        {mp::E_TARGET_TYPE_NONE, 8003, "face:8003", false},
    };
    openHost({palace(1)});
    size_t asked = 0;
    for (const Case& c : cases) {
        visit(c.kind, 0, c.roleId);
        engine::Transform* root = cardRoot();
        ASSERT_NE(root, nullptr);
        // A single child after each visit shows that the old card is already gone, not just
        // covered by the new one.
        ASSERT_EQ(root->childCount(), 1) << "kind " << c.kind << ": the card replaces the one before";
        engine::GameObject* card = root->child(0)->gameObject();
        EXPECT_EQ(card->name(), c.card) << "kind " << c.kind;
        EXPECT_EQ(card->transform().localScale().x, 1.0f);
        EXPECT_EQ(card->getComponent<gui::UIWidget>()->depth(), TargetPlayerHead::kBaseDepth);
        EXPECT_EQ(card->transform().find("Frame")->gameObject()->getComponent<gui::UIWidget>()->depth(),
                  TargetPlayerHead::kBaseDepth + 2)
            << "the card's depths keep their gaps above the base";

        TargetPlayerHead* head = screen()->_targetPlayerHeadImage.get();
        EXPECT_EQ(head->isNpc(), c.npc);
        ASSERT_TRUE(run("tap " + std::string(kPalaceMain) + "TargetPalaceTopRoot/HeadImage/CardRoot\nwait 1\n"));
        // The list of requests grows over the whole test, so the running count in asked tells the
        // new ones apart: it goes up after a player's press and must stay the same after an NPC's.
        const auto requests = sent(module_chat::ID_CHAT_ROLE_INFO_REQ);
        if (c.npc) {
            EXPECT_EQ(requests.size(), asked) << "kind " << c.kind << ": nothing is asked for a court lady";
            ASSERT_FALSE(toasts().empty());
            EXPECT_EQ(toasts().back(), core::LanguageUtil::Get("Ranks_Npc_Tip"));
        } else {
            ASSERT_EQ(requests.size(), ++asked) << "kind " << c.kind;
            EXPECT_EQ(requests.back().as<module_chat::PBMsgChatRoleInfoReq>()->role_id(), c.roleId);
        }
    }
}

TEST_F(PalaceTargetLooks, ThePortraitWithoutARoleDisplayKeepsItsCardAndTheTargetPopupScalesIt) {
    // A default player info, which carries no role display.
    C_PSPlayerInfo none;
    openHost({palace(1)});
    visit(mp::E_TARGET_TYPE_PLAYER, 1);
    TargetPlayerHead* head = screen()->_targetPlayerHeadImage.get();
    ui::CardBase* before = head->card();
    ASSERT_NE(before, nullptr);
    // Handing over the empty info must leave both the card and the role id as the visit set them.
    head->setData(none, 1.0f);
    EXPECT_EQ(head->card(), before) << "no role display: the card stays";
    EXPECT_EQ(head->roleId(), 8002);

    // The popup takes its target from the visit above; the bundle just names the palace and where
    // the target came from.
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("SelfPalaceID", 1);
    bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_EXPLORE));
    ui::PanelManager::Instance().ShowPopup(PanelTargetPopup::kPath, bundle);
    frames(3);
    auto* popup =
        dynamic_cast<PanelTargetPopup*>(ui::PanelManager::Instance().CheckPanelBase(PanelTargetPopup::kPath));
    ASSERT_TRUE(popup && popup->_targetPlayerHeadImage);
    ui::CardBase* card = popup->_targetPlayerHeadImage->card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->gameObject()->name(), "face:8002");
    // The same target at a smaller size: 0.8 in the popup, against 1.0 on the main screen.
    EXPECT_FLOAT_EQ(card->gameObject()->transform().localScale().x, 0.8f);
    ASSERT_NE(popup->targetTitle(), nullptr) << "the popup shows the title too";
    EXPECT_TRUE(popup->targetTitle()->gameObject()->activeSelf());
}

TEST_F(PalaceTargetLooks, TheTitleIsMadeOnceBesideTheVipRowAndRefreshedOrHidden) {
    // Id 1 is shown, while 0, 99 and no title at all hide the widget. The last case shows id 1
    // again, to prove that a hidden title can come back.
    struct Case {
        int titleId;  // -1: the display carries no title
        bool shown;
    };
    const Case cases[] = {{1, true}, {0, false}, {99, false}, {-1, false}, {1, true}};
    openHost({palace(1)});
    features::social::TitleSpt* first = nullptr;
    for (const Case& c : cases) {
        visit(mp::E_TARGET_TYPE_PLAYER, c.titleId);
        frames(6);
        PanelPalacePlayerPopup* s = screen();
        features::social::TitleSpt* title = s->targetTitle();
        ASSERT_NE(title, nullptr) << "title " << c.titleId;
        // The first widget is remembered and compared in each later case. A hidden title is kept
        // and switched off, not destroyed and made anew.
        if (!first) first = title;
        EXPECT_EQ(title, first) << "made once, then refreshed";
        EXPECT_EQ(title->gameObject()->transform().parent(), &s->_targetTitle->transform());
        EXPECT_EQ(title->gameObject()->activeSelf(), c.shown) << "title " << c.titleId;
        EXPECT_EQ(title->widget()->depth(), -2);
        // The title's sprite lies at the depth of the VIP row while its widget stays at -2, and
        // the left anchor below ties its position to that row.
        EXPECT_EQ(title->m_titleSprite->depth(), s->_labelAttackPlayerVip->depth());
        EXPECT_EQ(title->widget()->leftAnchor().target.get(), &s->_labelAttackPlayerVip->gameObject()->transform());
    }
}

// The creation has nowhere to put the widget and must answer null, although the title itself is
// one that would be shown.
TEST_F(PalaceTargetLooks, AWidgetWithoutAParentIsNotMade) {
    module_define::PBTitleDisplay title;
    title.set_title_id(1);
    EXPECT_EQ(features::social::TitleManager::Creattitle(nullptr, -2, 5, &title, false), nullptr);
}

TEST_F(PalaceTargetLooks, StoreReviewServersPutTheGoldStorageInTheAttendingButtonsPlace) {
    struct Case {
        int serverId;
        bool shielded;
    };
    const Case cases[] = {{73999, true}, {135995, true}, {1001, false}};
    for (const Case& c : cases) {
        // The id is set before the screen opens, and the screen is closed at the end of each case,
        // so each layout starts from the template and not from buttons already moved.
        platform::PlatFormInterface::Instance().setServerId(c.serverId);
        openHost({palace(1)});
        PanelPalacePlayerPopup* s = screen();
        ASSERT_NE(s, nullptr);
        engine::GameObject& gold = *s->buttonGoldStorage->gameObject();
        engine::GameObject& shiqin = *s->buttonShiqin->gameObject();
        // Compared exactly and not within a margin, because the button is meant to take over the
        // other one's position as it is.
        const bool moved = gold.transform().localPosition().x == shiqin.transform().localPosition().x &&
                           gold.transform().localPosition().y == shiqin.transform().localPosition().y;
        EXPECT_EQ(moved, c.shielded) << "server " << c.serverId;
        EXPECT_EQ(shiqin.activeSelf(), !c.shielded) << "server " << c.serverId;
        EXPECT_TRUE(gold.activeSelf());
        ui::PanelManager::Instance().ClosePopup(PanelPalacePlayerPopup::kPath);
        frames(2);
    }
}

TEST_F(PalaceTargetLooks, ClosingTheScreenDropsItsAnimationAndRoomsAndReleasesUnusedAssets) {
    openHost({palace(1), palace(2)});
    PanelPalacePlayerPopup* s = screen();
    ASSERT_NE(s, nullptr);
    // These references turn false once their objects are destroyed, which lets the test ask about
    // them after the screen has closed. Plain pointers could not be checked then.
    engine::Ref<engine::GameObject> anim(s->transitionAnimation());
    ASSERT_TRUE(anim);
    engine::Ref<engine::GameObject> room(find("HostPalaceInfoRoot/HostPalaceInfo1"));
    ASSERT_TRUE(room);
    // A picture loaded while the palace showed and held by nothing now.
    std::weak_ptr<engine::Texture2D> held = engine::Resources::loadTexture("textures/bg_role");
    // The shared pointer returned by the load is gone at the end of that statement, so from here
    // on the cache alone keeps the texture alive.
    ASSERT_FALSE(held.expired()) << "cached until a release";
    // Taken just before closing, since earlier steps may have released assets too.
    const int releases = engine::Resources::unloadUnusedAssetsCount();

    ui::PanelManager::Instance().ClosePopup(PanelPalacePlayerPopup::kPath);
    frames(2);
    EXPECT_FALSE(anim);
    EXPECT_FALSE(room);
    EXPECT_GT(engine::Resources::unloadUnusedAssetsCount(), releases);
    // The counter shows that a release ran; the expired pointer shows that it really let go of a
    // texture nobody holds.
    EXPECT_TRUE(held.expired()) << "released with the screen";
}

// ---------------------------------------------------------------- the scene rotator

class PalaceSceneRotator : public PalaceTest {
protected:
    // Three bare objects are enough: the component goes on the root, drags come in through the
    // camera, and the turn is read from the scene. No palace model is loaded.
    PalaceSceneRotator() {
        engine::GameObject* root = engine::GameObject::create("Rotator");
        camera = engine::GameObject::create("Camera");
        scene = engine::GameObject::create("Scene");
        rotator = root->addComponent<Palace3D>();
        rotator->_camera = camera;
        rotator->_scene = scene;
    }
    // The version is set before the first frame runs, so the component starts up with it and binds
    // its gestures in that frame.
    void start(Palace3D::Version version) {
        rotator->_version = static_cast<int>(version);
        frames(1);
    }
    // The drag that asks for a turn of `degrees` with the screen's drag factor.
    engine::Vec2 dragFor(float degrees) const {
        // Turns pixels into degrees: a drag over the full screen height is worth _dragAngle. The
        // sign is reversed because a downward drag, with a negative y, turns the scene by a
        // positive angle.
        const float factor = rotator->_dragAngle / static_cast<float>(world.screenHeight());
        return {0, -degrees / factor};
    }
    // How far the scene is from the rotation (x, 180, 0), in degrees.
    float offFrom(float x) const {
        // Measured as the angle between two rotations, since a pitch beyond 90, such as 110, can
        // be written as other Euler angles and would not read back as it was set.
        return engine::Quat::angle(scene->transform().localRotation(), engine::Quat::euler(x, 180, 0));
    }

    engine::GameObject* camera = nullptr;
    engine::GameObject* scene = nullptr;
    Palace3D* rotator = nullptr;
};

// Past a bound the shown angle gives way less and less: bound + 30 - 900 / (excess + 30). For 150
// the excess is 60, so 90 + 30 - 10 = 110; for 120 it is 30, so 90 + 30 - 15 = 105. At the bound
// the extra is 0, so there is no jump, and 120 is the limit however far the drag goes.
TEST(PalaceSceneAngles, ElasticPastTheBounds) {
    struct Case {
        float r, shown;
    };
    for (const Case& c : {Case{0, 0}, Case{90, 90}, Case{-90, -90}, Case{150, 110}, Case{-150, -110},
                          Case{120, 105}, Case{1e6f, 120}}) {
        EXPECT_NEAR(Palace3D::shownAngle(c.r, -90, 90, 30), c.shown, 1e-2) << c.r;
    }
    EXPECT_FALSE(std::isnan(Palace3D::dampTurn(1, 5, 3.9f)));
    // NaN is the answer that means the swing is over, so a caller must test for it before using
    // the result as an angle.
    EXPECT_TRUE(std::isnan(Palace3D::dampTurn(1, 5, 4.1f))) << "the swing has run out";
}

// The shown angle and the target differ during the drag: the scene leans out to 110 while the
// target is already held at 90. Releasing lets the scene come back to that target.
TEST_F(PalaceSceneRotator, HalfDraggedPastTheBoundGivesWayAndSpringsBack) {
    start(Palace3D::Version::Half);
    ui::UIGesture* gesture = ui::UIGesture::Get(*camera);
    ASSERT_TRUE(gesture && gesture->onDrag_ && gesture->onPress_) << "bound to the camera's gesture";
    gesture->onPress_(*camera, true);
    gesture->onDrag_(*camera, dragFor(150));
    EXPECT_NEAR(offFrom(110), 0, 1e-2) << "90 + 30 - 900 / 90";
    EXPECT_TRUE(rotator->overflow());
    EXPECT_NEAR(rotator->targetRotation(), 90, 1e-4);
    gesture->onPress_(*camera, false);
    // One second of steps, enough for the spring to bring the scene back to the bound.
    for (int i = 0; i < 30; ++i) world.step(1.0 / 30);
    EXPECT_NEAR(offFrom(90), 0, 1e-2);
    EXPECT_NEAR(rotator->currentRotation(), 90, 1e-4);
}

TEST_F(PalaceSceneRotator, HalfSlideCoastsToRestInsideTheBounds) {
    start(Palace3D::Version::Half);
    ui::UIGesture* gesture = ui::UIGesture::Get(*camera);
    // Inside the bounds the drag is followed one to one, so 10 degrees asked for are 10 degrees
    // shown.
    gesture->onDrag_(*camera, dragFor(10));
    EXPECT_NEAR(offFrom(10), 0, 1e-2);
    // A slow slide: the speed falls by the acceleration every second and stops at 0.
    const float factor = rotator->_dragAngle / static_cast<float>(world.screenHeight());
    // The drag factor is divided out, so the slide has the same strength in degrees at any screen
    // height. It is weak enough to end before the bound at 90, which keeps the spring out of this
    // test.
    gesture->onSlide(*camera, ui::UIGesture::Directions::Down, {0, -5 / factor});
    for (int i = 0; i < 60; ++i) world.step(1.0 / 30);
    const float rest = rotator->currentRotation();
    // More than 10 shows that the slide carried on after the drag, and less than 90 that it died
    // out by itself. The second run of steps below then shows that it has really stopped.
    EXPECT_GT(rest, 10);
    EXPECT_LT(rest, 90);
    for (int i = 0; i < 30; ++i) world.step(1.0 / 30);
    EXPECT_FLOAT_EQ(rotator->currentRotation(), rest) << "at rest";
}

// The loop version has neither bounds nor spring-back. A drag to 200 is kept as it is, where the
// half version would hold its target at 90.
TEST_F(PalaceSceneRotator, LoopTurnsFreelyAndItsSwingStopsOnAPress) {
    start(Palace3D::Version::Loop);
    ui::UIGesture* gesture = ui::UIGesture::Get(*camera);
    gesture->onDrag_(*camera, dragFor(200));
    EXPECT_NEAR(rotator->targetRotation(), 200, 1e-2) << "no bounds";
    gesture->onSlide(*camera, ui::UIGesture::Directions::Up, {0, 600});
    ASSERT_TRUE(rotator->damping());
    // A single step is enough to show that the swing moves the target, and it leaves the swing
    // still running for the press to stop.
    world.step(1.0 / 30);
    EXPECT_NE(rotator->targetRotation(), 200.0f);
    gesture->onPress_(*camera, true);
    EXPECT_FALSE(rotator->damping());
    // A swing left alone dies down and stops by itself.
    gesture->onSlide(*camera, ui::UIGesture::Directions::Up, {0, 600});
    // The step limit, ten seconds' worth, keeps a swing that never dies from hanging the test; the
    // check after it then fails instead.
    for (int i = 0; i < 300 && rotator->damping(); ++i) world.step(1.0 / 30);
    EXPECT_FALSE(rotator->damping());
    // The NaN that marks the end of a swing must not be stored as the rotation, or each later turn
    // computed from it would be NaN as well.
    EXPECT_FALSE(std::isnan(rotator->targetRotation()));
}

}  // namespace
}  // namespace palacetest
