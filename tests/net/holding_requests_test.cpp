// The list of requests that spend or gain what the player holds: each entry names a request the
// client sends and an answer the client handles, by the enumerators the message tables give them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "net/holding_requests.h"
#include "net/reply_table.h"
#include "protocol/catalogue.h"

namespace {

bool namedAs(protocol::MessageId id, const std::string& member) {
    for (const protocol::IdInfo* info : protocol::findId(id))
        if (info->member && info->member->name() == member) return true;
    return false;
}

TEST(HoldingRequests, EachEntryIsARequestAndAnAnswerTheClientHandles) {
    std::set<protocol::MessageId> handled;
    for (const net::ReplyEntry& entry : net::replyTable()) handled.insert(entry.id);
    ASSERT_FALSE(net::holdingRequests().empty());
    for (const net::HoldingRequest& entry : net::holdingRequests()) {
        SCOPED_TRACE(entry.requestMember);
        EXPECT_TRUE(namedAs(entry.request, entry.requestMember)) << protocol::describeId(entry.request);
        EXPECT_TRUE(namedAs(entry.reply, entry.replyMember)) << protocol::describeId(entry.reply);
        EXPECT_NE(protocol::bodyType(entry.request, protocol::Direction::ToServer), nullptr)
            << "a request with a body";
        EXPECT_EQ(handled.count(entry.reply), 1u) << "an answer the client registers a handler for";
        EXPECT_EQ(net::holdingRequest(entry.request), &entry);
        EXPECT_EQ(net::holdingReplyOf(entry.request), entry.senderAwaits ? 0 : entry.reply);
    }
    for (protocol::MessageId notice : net::holdingNotices()) {
        EXPECT_TRUE(net::isHoldingNotice(notice));
        EXPECT_EQ(handled.count(notice), 1u) << protocol::describeId(notice);
    }
    // Nothing else is awaited by the rule: an answer, a notice of another kind, an unknown id.
    for (protocol::MessageId other : {protocol::MessageId{2107}, protocol::MessageId{1039}, protocol::MessageId{0}}) {
        EXPECT_EQ(net::holdingReplyOf(other), 0) << other;
        EXPECT_FALSE(net::isHoldingNotice(other));
    }
}

}  // namespace
