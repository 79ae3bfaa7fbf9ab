/*
 * Sends a generated message with one number and one text through plain protobuf serialization and
 * back.
 */
#include "protocol/probe.pb.h"

#include <gtest/gtest.h>

TEST(Schema, GeneratedCodeRoundTrips) {
    probe::Probe p;
    p.set_value(5);
    p.set_text("abc");
    std::string bytes = p.SerializeAsString();
    probe::Probe q;
    ASSERT_TRUE(q.ParseFromString(bytes));
    EXPECT_EQ(q.value(), 5);
    EXPECT_EQ(q.text(), "abc");
}
