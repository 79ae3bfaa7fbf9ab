// The mailbox: the texts each mail type builds from the text table, the list rules of the box
// (the rows built and shown, the gaps closed by a deletion, the rebuild below 15 rows, the
// lock), the attachments' arrows, and the handlers' replacing list and consumed deletions.
#include <gtest/gtest.h>

#include <memory>

#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/transform.h"
#include "features/social/mail_handlers.h"
#include "features/social/mail_popup.h"
#include "features/social/mail_texts.h"
#include "protocol/module_mail.pb.h"
#include "social_fixture.h"

namespace socialtest {
namespace {

namespace mm = module_mail;
using features::social::MailTextBuilder;

// Two groups of tests run here without a server. The first calls the text builder on hand-made
// mails and compares the strings. The second passes hand-made replies to the receive handlers,
// lets frames run, and then reads both the kept mails in the player state and the rows of the open
// popup. A box has to be open before a reply if its rows are to be checked; the kept mails can be
// checked without one.
constexpr const char* kBox = "UIRoot/PopupCanvas/MailPopup(Clone)";
constexpr const char* kContent = "UIRoot/PopupCanvas/MailContentPopup(Clone)";

// Builds an unread mail: status 1 is unread and 2 is read throughout these tests. Empty content or
// subject leaves its field unset, which is how the cases ask for the template texts.
mm::PBMailInfo mail(unsigned id, unsigned type, unsigned subType = 0, const std::string& content = "",
                    const std::string& subject = "") {
    mm::PBMailInfo m;
    m.set_mailid(id);
    m.set_mailtype(type);
    m.set_sub_type(subType);
    if (!content.empty()) m.set_content(content);
    if (!subject.empty()) m.set_subject(subject);
    m.set_mailstatus(1);
    return m;
}

class MailTest : public SocialTest {};

// The four strings of a case are the list title, the sender, the popup title and the popup body.
// In mail 4 the sub-type 1 picks the key ending in 1, and the content "7" fills the template's one
// parameter, giving "You held rank 7". In mail 6 the content "Lan Xi;1" is split at the semicolon
// into the name and the rank, and rank 1 reads "the first place".
TEST_F(MailTest, EachTypeBuildsItsTextsFromItsKeys) {
    struct Case {
        mm::PBMailInfo mail;
        std::string listTitle, sender, popupTitle, body;
    };
    const std::vector<Case> cases = {
        // A system mail of sub-type 0 without words: the "1" keys, and two different titles.
        {mail(1, 1), "A letter", "The Court", "A notice of the court", "The court sends its regards."},
        {mail(2, 1, 0, "Be well.", "Spring"), "Spring", "The Court", "Spring", "Be well."},
        // Sub-type 3 picks the "3" keys (missing here: the key itself shows).
        {mail(3, 4, 3, "7"), "MailArena_Tittle3", "The Arena", "MailArena_Tittle3", "MailArena_Content3"},
        {mail(4, 4, 1, "7"), "Arena ranking award", "The Arena", "Arena ranking award",
         "You held rank 7 in the arena today. Your award is attached."},
        // The final match without content: "xxx" and the rank text of "0".
        {mail(5, 39), "Final match result", "The Tournament", "Final match result",
         "xxx reached the no rank."},
        {mail(6, 39, 0, "Lan Xi;1"), "Final match result", "The Tournament", "Final match result",
         "Lan Xi reached the first place."},
        // A plunder mail whose content is no item id has an empty body.
        {mail(7, 7, 0, "jade"), "A plundered treasure", "The Treasury", "A plundered treasure", ""},
        // A template needing a parameter the content lacks: empty, with the error logged.
        {mail(8, 4, 1), "Arena ranking award", "The Arena", "Arena ranking award", ""},
    };
    for (const Case& c : cases) {
        const features::social::MailTexts t = MailTextBuilder::texts(c.mail);
        EXPECT_EQ(t.listTitle, c.listTitle) << "mail " << c.mail.mailid();
        EXPECT_EQ(t.listSender, c.sender) << "mail " << c.mail.mailid();
        EXPECT_EQ(t.popupTitle, c.popupTitle) << "mail " << c.mail.mailid();
        EXPECT_EQ(t.popupBody, c.body) << "mail " << c.mail.mailid();
    }
    // Mails 4 and 8 use this same template, but only mail 8 comes without content, so the logged
    // error belongs to it.
    EXPECT_NE(log.text().find("MailArena_Content1 needs 1 parameters"), std::string::npos);
}

// Sender, subject and content written by a player may hold colour tags. They must come out
// escaped, or a player could colour a mail like one of the system's.
TEST_F(MailTest, PlayerWrittenTextIsDrawnAsPlainText) {
    mm::PBMailInfo m = mail(1, 2, 0, "[e10000]The court[-] orders you", "[ff0000]Urgent");
    m.set_rolenamefrom("[e10000]System");
    const features::social::MailTexts t = MailTextBuilder::texts(m);
    // The builder's own colour tag stands in front of the escaped name and is not escaped itself,
    // so it still colours the name while the tag inside the name shows as text.
    EXPECT_EQ(t.listSender, "[00800f]" + gui::escapeMarkup("[e10000]System"));
    EXPECT_EQ(t.listTitle, gui::escapeMarkup("[ff0000]Urgent"));
    EXPECT_EQ(t.popupBody, gui::escapeMarkup("[e10000]The court[-] orders you"));
    // Comparing with escapeMarkup alone would also pass if both sides had lost the words, so this
    // checks that the text itself survives.
    EXPECT_NE(t.popupBody.find("The court"), std::string::npos);
    // An unknown type with a sender: the sender's name escaped, the default keys otherwise.
    mm::PBMailInfo other = mail(2, 99);
    other.set_rolenamefrom("Lan[Xi]");
    EXPECT_EQ(MailTextBuilder::texts(other).listSender, "[00800f]" + gui::escapeMarkup("Lan[Xi]"));
    // Without a sender's name the unknown type falls back to the default sender, with no colour
    // tag before it.
    EXPECT_EQ(MailTextBuilder::texts(mail(3, 99)).listSender, "Palace steward");
}

// Ages are worked out in milliseconds, and a day is 86,400,000 of them. 29 days still read as
// days, while 65 days read as 2 months, the rest being dropped.
TEST_F(MailTest, AgeAndColours) {
    const std::int64_t now = 1'700'000'000'000;
    const std::int64_t day = 86'400'000;
    EXPECT_EQ(MailTextBuilder::age(static_cast<std::uint64_t>(now - 1000), now), "[c18b6b]Today");
    EXPECT_EQ(MailTextBuilder::age(static_cast<std::uint64_t>(now - 29 * day), now), "[c18b6b]29 d ago");
    EXPECT_EQ(MailTextBuilder::age(static_cast<std::uint64_t>(now - 65 * day), now), "[c18b6b]2 mo ago");
    EXPECT_EQ(MailTextBuilder::age(static_cast<std::uint64_t>(now + day), now), "[c18b6b]Today")
        << "a send time ahead of the clock counts as today";
    EXPECT_EQ(MailTextBuilder::qualityTag(5), "[ff5000]");
    EXPECT_EQ(MailTextBuilder::qualityTag(9), "[646464]");
    // Sub-type 0 shares the keys of sub-type 1, so a mail that sets no sub-type still finds its
    // texts.
    EXPECT_EQ(MailTextBuilder::subKey(0), "1");
    EXPECT_EQ(MailTextBuilder::subKey(3), "3");
}

// The replies go straight into the handlers, and each helper that feeds one runs a frame
// afterwards, so a test can read the box as soon as the helper returns.
class MailBoxTest : public SocialTest {
protected:
    // Shows the box and returns the instance the panel manager holds under the same path. The
    // caller doesn't own it.
    features::social::MailPopup& open() {
        ui::PanelManager::Instance().ShowPopup(features::social::MailPopup::kPath);
        frames(2);
        auto* box = dynamic_cast<features::social::MailPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::social::MailPopup::kPath));
        EXPECT_NE(box, nullptr);
        return *box;
    }
    // Ids run from 1 to n, and each mail is sent one second after the one before, so a higher id
    // is a newer mail. Even ids are read and odd ids unread, which lets a test work out the sorted
    // order from the ids alone. With n at 0 the reply holds an empty list.
    void giveList(int n) {
        auto res = std::make_shared<mm::PBMsgS2CQueryMailListRes>();
        for (int i = 1; i <= n; ++i) {
            mm::PBMailInfo m = mail(static_cast<unsigned>(i), 1);
            m.set_sendtime(static_cast<std::uint64_t>(1'700'000'000'000 + i * 1000));
            m.set_mailstatus(i % 2 == 0 ? 2 : 1);
            *res->mutable_maillist()->add_mailinfo() = m;
        }
        features::social::MailReceive::OnMailList(0, res);
        frames(1);
    }
    // The default type 1 matches the mails giveList makes. A frame runs after each notice, so a
    // series of deletions reaches the box one by one.
    void deleteNotice(unsigned id, unsigned type = 1) {
        auto res = std::make_shared<mm::PBMsgS2CDeleteMailRes>();
        res->set_mailid(id);
        res->set_mailtype(type);
        features::social::MailReceive::OnMailDelete(0, res);
        frames(1);
    }
    // Counts the active rows. A row can be built and still be inactive, so this may be less than
    // the size of mMailItems; an empty slot counts as not shown.
    static int shownRows(const features::social::MailPopup& box) {
        int n = 0;
        for (const auto& row : box.mMailItems) n += row && row->gameObject()->activeSelf();
        return n;
    }
};

TEST_F(MailBoxTest, AnEmptyBoxShowsItsNotice) {
    features::social::MailPopup& box = open();
    giveList(0);
    EXPECT_TRUE(box.notice->activeSelf());
    EXPECT_EQ(text(std::string(kBox) + "/offset/Notice/Label"), "Your mailbox is empty.");
}

TEST_F(MailBoxTest, ThirtyRowsOfWhichTwentySixShowUnreadFirstAndDeletionsCloseTheGaps) {
    features::social::MailPopup& box = open();
    giveList(35);
    // The box builds at most 30 rows here, while all 35 mails stay in the player state. The
    // rebuild further down relies on that difference.
    ASSERT_EQ(box.mMailItems.size(), 30u);
    EXPECT_EQ(shownRows(box), 26);
    EXPECT_FALSE(box.notice->activeSelf());
    // Unread (odd ids) first, the newest first within each.
    EXPECT_EQ(box.mMailItems[0]->mailInfo.mailid(), 35u);
    EXPECT_EQ(box.mMailItems[1]->mailInfo.mailid(), 33u);
    // The 18 odd ids from 35 down to 1 fill rows 0 to 17, so row 18 holds the newest read mail,
    // 34.
    EXPECT_EQ(box.mMailItems[18]->mailInfo.mailid(), 34u);
    // Rows are 130 apart and go downwards, so row 3 lies at -390.
    EXPECT_FLOAT_EQ(box.mMailItems[3]->transform().localPosition().y, -3 * 130.0f);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // title begins with the tag.
    EXPECT_EQ(box.mMailItems[0]->mTittleLabel->text().rfind("[fde700]", 0), 0u) << "unread title";

    // Deleting the second row moves the rows below it up by one row.
    deleteNotice(33);
    // A deletion takes its row away without building one for a mail that had none: 29 rows are
    // left for 34 mails.
    ASSERT_EQ(box.mMailItems.size(), 29u);
    EXPECT_EQ(box.mMailItems[1]->mailInfo.mailid(), 31u);
    EXPECT_FLOAT_EQ(box.mMailItems[1]->transform().localPosition().y, -130.0f);
    EXPECT_TRUE(app::PlayerData::Instance().delMail.empty()) << "the record was consumed";
    EXPECT_EQ(app::PlayerData::Instance().MailList().size(), 34u);

    // Down to 15 rows with more than 15 mails kept: the list is rebuilt from the player state.
    for (unsigned id = 1; id <= 27; id += 2) deleteNotice(id);
    EXPECT_EQ(app::PlayerData::Instance().MailList().size(), 20u);
    EXPECT_EQ(box.mMailItems.size(), 20u) << "rebuilt with every kept mail";
    // Twenty rows are below the 26 that can show, so none is left inactive.
    EXPECT_EQ(shownRows(box), 20);
}

// The player state goes on changing under the lock, from 3 mails to 5 and then to 4 by the
// deletion, while the box keeps its 3 rows. Unlocking draws the 4 mails kept by then, not the list
// of any single reply.
TEST_F(MailBoxTest, TheLockDefersAResetUntilItGoes) {
    features::social::MailPopup& box = open();
    giveList(3);
    box.setLock(true);
    giveList(5);
    EXPECT_EQ(box.mMailItems.size(), 3u) << "nothing rebuilt while locked";
    deleteNotice(1);
    EXPECT_EQ(box.mMailItems.size(), 3u);
    // No frame runs between this call and the check, so the owed rebuild has to happen inside
    // setLock itself.
    box.setLock(false);
    EXPECT_EQ(box.mMailItems.size(), 4u) << "the owed rebuild draws the list as it stands";
}

// No reply is fed in after the click, so the new status, icon and title colour come from the click
// alone. Mail 1 has an odd id and therefore starts unread.
TEST_F(MailBoxTest, ClickingARowMarksItReadAndAsksForItsContent) {
    features::social::MailPopup& box = open();
    giveList(1);
    features::social::MailListItem& row = *box.mMailItems[0];
    row.onClick();
    EXPECT_EQ(row.mailInfo.mailstatus(), 2u);
    EXPECT_EQ(row.mMailIcon->spriteName(), "frame_youjianyidu");
    EXPECT_EQ(row.mTittleLabel->text().find("[fde700]"), std::string::npos);
}

// The box is never opened here: the content reply opens the content popup by itself. The mail has
// no subject, so its title comes from the template of sub-type 2.
TEST_F(MailBoxTest, SixAttachmentsShowBothArrowsAndTheRowMovesTwiceToTheLeft) {
    auto res = std::make_shared<mm::PBMsgS2CQueryMailContentRes>();
    mm::PBMailInfo m = mail(9, 1, 2);
    // The six entries share one item id and differ only in number, from 1 to 6. They must stay six
    // items and not be merged into one.
    for (int i = 0; i < 6; ++i) {
        auto* item = m.mutable_props_list()->add_props_list();
        item->set_props_type(2);
        item->set_props_info_id(10001);
        item->set_props_num(i + 1);
    }
    *res->mutable_maildetail() = m;
    features::social::MailReceive::OnMailContent(0, res);
    frames(2);
    auto* popup = dynamic_cast<features::social::MailContentPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::social::MailContentPopup::kPath));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(std::string(kContent) + "/offset/Title"), "A gift of the court");
    EXPECT_TRUE(popup->mLeft->activeSelf());
    EXPECT_TRUE(popup->mRight->activeSelf());
    EXPECT_TRUE(popup->mGetBtn->activeSelf());
    ASSERT_EQ(popup->_comItemArray.size(), 6u);
    EXPECT_FLOAT_EQ(popup->_comItemArray[5]->gameObject()->transform().localPosition().x, 350);
    EXPECT_FALSE(popup->moveItems(1)) << "the right arrow at 0 does nothing";
    // A negative step moves the row left. Two steps take it from 0 to -200, and the third is
    // refused and leaves it there.
    EXPECT_TRUE(popup->moveItems(-1));
    EXPECT_TRUE(popup->moveItems(-1));
    EXPECT_FALSE(popup->moveItems(-1));
    EXPECT_FLOAT_EQ(popup->ItemRoot->localPosition().x, -200);

    // A reply without a mail opens nothing more.
    features::social::MailReceive::OnMailContent(
        0, std::make_shared<mm::PBMsgS2CQueryMailContentRes>());
    EXPECT_NE(log.text().find("a content reply without a mail"), std::string::npos);
}

// No box is open, so this checks the player state alone. The ids of the second list are also in
// the first: merging would leave 4 mails and appending 6.
TEST_F(MailBoxTest, TheFullListReplacesTheKeptMails) {
    giveList(4);
    giveList(2);
    EXPECT_EQ(app::PlayerData::Instance().MailList().size(), 2u);
}

}  // namespace
}  // namespace socialtest
