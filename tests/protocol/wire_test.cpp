// The wire rules over a small schema that holds every kind of field they treat differently.
#include "protocol/wire.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/log.h"
#include "wire_bytes.h"
#include "wire_probe.pb.h"

namespace {

using namespace wire_bytes;
using google::protobuf::util::MessageDifferencer;
using wire_probe::Child;
using wire_probe::Probe;
using wire_probe::Required;

// One encoding row. The name becomes the suffix of the generated test's name, so it must be unique
// in the suite and hold only letters, digits and underscores. The fill function gets a fresh
// Probe, and expected holds the raw bytes.
struct EncodeCase {
    const char* name;
    std::function<void(Probe&)> fill;
    std::string expected;
};

class EncodeRules : public testing::TestWithParam<EncodeCase> {};

// Both sides go through hex before the comparison, so a mismatch prints readable byte pairs
// instead of control characters. An empty expected string means that encode must succeed and still
// write no byte.
TEST_P(EncodeRules, WritesExactlyTheExpectedBytes) {
    const EncodeCase& c = GetParam();
    Probe probe;
    c.fill(probe);
    std::optional<std::string> bytes = protocol::encode(probe);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(hex(*bytes), hex(c.expected));
}

// The varint of 64 set bits: nine groups of seven bits cover 63 of them, each written as ff, and
// the last bit follows as 01, ten bytes in all. Negative int32, int64 and enumeration values of -1
// share this form.
const std::string kMinusOne = varint(~std::uint64_t{0});

INSTANTIATE_TEST_SUITE_P(
    Wire, EncodeRules,
    testing::Values(
        EncodeCase{"AllDefaultsIsEmpty", [](Probe&) {}, ""},
        EncodeCase{"DefaultsSetExplicitlyAreLeftOut",
                   [](Probe& p) {
                       // Each setter stores the field's declared default, which marks the field
                       // present without changing what it reads. The defaults are not all zero:
                       // partial has -1, level has 1 and shade has SHADE_LIGHT, so comparing with
                       // zero would not be enough to leave them out.
                       p.set_number(0);
                       p.set_partial(-1);
                       p.set_big(0);
                       p.set_unsigned_number(0);
                       p.set_unsigned_big(0);
                       p.set_flag(false);
                       p.set_text("");
                       p.set_shade(wire_probe::SHADE_LIGHT);
                       p.set_ratio(0.0f);
                       p.set_level(1);
                   },
                   ""},
        EncodeCase{"NegativeInt32TakesTenBytes", [](Probe& p) { p.set_number(-5); }, number(1, -5)},
        EncodeCase{"PositiveInt32TakesOneByte", [](Probe& p) { p.set_number(5); },
                   std::string("\x08\x05", 2)},
        EncodeCase{"ZeroUnderMinusOneDefaultIsWritten", [](Probe& p) { p.set_partial(0); },
                   std::string("\x10\x00", 2)},
        EncodeCase{"OneUnderDefaultOneIsLeftOutZeroIsWritten", [](Probe& p) { p.set_level(0); },
                   number(14, 0)},
        EncodeCase{"EnumZeroUnderNonZeroDefaultIsWritten",
                   [](Probe& p) { p.set_shade(wire_probe::SHADE_DARK); },
                   std::string("\x40\x00", 2)},
        EncodeCase{"NegativeEnumTakesTenBytes",
                   [](Probe& p) { p.set_shade(wire_probe::SHADE_NEGATIVE); },
                   key(8, kVarint) + kMinusOne},
        EncodeCase{"NegativeInt64", [](Probe& p) { p.set_big(-1); }, key(3, kVarint) + kMinusOne},
        EncodeCase{"LargestUint64", [](Probe& p) { p.set_unsigned_big(~std::uint64_t{0}); },
                   key(5, kVarint) + kMinusOne},
        EncodeCase{"EmptyPresentRecordIsKeyAndLengthZero", [](Probe& p) { p.mutable_child(); },
                   std::string("\x4a\x00", 2)},
        EncodeCase{"DefaultsInsideARecordAreLeftOutTheRecordStays",
                   [](Probe& p) {
                       // Zero and SHADE_DARK are the defaults inside a Child, unlike in Probe,
                       // where shade defaults to SHADE_LIGHT. The same enumeration value is
                       // therefore left out here and written at the top level.
                       p.mutable_child()->set_value(0);
                       p.mutable_child()->set_shade(wire_probe::SHADE_DARK);
                       // Calling mutable_inner makes the inner record present, and presence alone
                       // keeps it. With its zero left out, the result is 4a 02 1a 00: child of
                       // length 2 holding inner of length 0.
                       p.mutable_child()->mutable_inner()->set_value(0);
                   },
                   delimited(9, delimited(3, ""))},
        EncodeCase{"EveryListElementIsWrittenUnpacked",
                   [](Probe& p) {
                       // List elements have no default to be compared with, so the zero is written
                       // as 50 00. Unpacked means that each element carries its own key, so the -1
                       // after it starts with 50 again.
                       p.add_numbers(0);
                       p.add_numbers(-1);
                       p.add_texts("");
                       p.add_children();
                       // The element itself must stay while the zero inside it goes. Both children
                       // therefore come out as the same two bytes, 62 00, and the list keeps its
                       // length of two.
                       p.add_children()->set_value(0);
                   },
                   number(10, 0) + number(10, -1) + delimited(11, "") + delimited(12, "") +
                       delimited(12, "")},
        EncodeCase{"NegativeZeroEqualsTheDefaultZero", [](Probe& p) { p.set_ratio(-0.0f); }, ""},
        EncodeCase{"DefaultsInsideListElementsAreLeftOut",
                   [](Probe& p) {
                       // Two levels down only the 7 differs from a default. It is written as 08
                       // 07, wrapped in inner as 1a 02 08 07, and in the list element as 62 04 1a
                       // 02 08 07. The lengths have to be those of the records after the defaults
                       // are gone.
                       Child* child = p.add_children();
                       child->set_value(0);
                       child->mutable_inner()->set_shade(wire_probe::SHADE_DARK);
                       child->mutable_inner()->set_value(7);
                   },
                   delimited(12, delimited(3, number(1, 7)))},
        EncodeCase{"FieldsInAscendingTagOrder",
                   [](Probe& p) {
                       // The setters run in the order 7, 1, 13 while the bytes must come in the
                       // order 1, 7, 13. The bits of 0.5f are 3f000000, which travel low byte
                       // first as 00 00 00 3f.
                       p.set_text("hi");
                       p.set_number(3);
                       p.set_ratio(0.5f);
                   },
                   number(1, 3) + delimited(7, "hi") + fixed32(13, 0x3F000000)}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

// One decoding row, either accepting or refusing. An accepting row has a check and a null
// failText; a refusing row passes nullptr as the check, which makes an empty function, and names
// the diagnostic it expects.
struct DecodeCase {
    const char* name;
    std::string bytes;
    // Checks of a decoded message; empty when the bytes must fail with failText in the log.
    std::function<void(const Probe&)> check;
    // Read only when check is empty. It is searched for as a part of the log text, so a row may
    // give just the piece that matters, such as the field path and the value.
    const char* failText;
};

class DecodeRules : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeRules, DecodesOrFailsWithADiagnostic) {
    const DecodeCase& c = GetParam();
    // Must exist before the decode call, so that the diagnostics of that call land in it.
    engine::LogCapture log;
    std::shared_ptr<Probe> probe = protocol::decode<Probe>(c.bytes, "probe body");
    if (c.check) {
        // The assertion ends the test on a null result, so the check below never dereferences one.
        // The captured log is printed to show why the bytes were refused.
        ASSERT_NE(probe, nullptr) << log.text();
        c.check(*probe);
    } else {
        EXPECT_EQ(probe, nullptr);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.failText)) << log.text();
        // The diagnostic must also carry the body name given to decode and the full name of the
        // message type, whatever the reason for the failure.
        EXPECT_TRUE(log.contains("probe body as wire_probe.Probe")) << log.text();
    }
}

// Refusing rows name the field by its path from the top message, with list indexes counted from
// zero: the bad element follows an empty one, hence children[1]. In the truncated text, one key
// byte, one length byte that promises five and the two letters make the 4 bytes reported.
INSTANTIATE_TEST_SUITE_P(
    Wire, DecodeRules,
    testing::Values(
        DecodeCase{"EmptyBodyHoldsEveryDefault", "",
                   [](const Probe& p) {
                       // Equals tells a field that is present with its default from an absent one,
                       // so an empty body must leave every field absent. The getters below then
                       // still return the declared defaults.
                       EXPECT_TRUE(MessageDifferencer::Equals(p, Probe()));
                       EXPECT_EQ(p.partial(), -1);
                       EXPECT_EQ(p.level(), 1);
                       EXPECT_EQ(p.shade(), wire_probe::SHADE_LIGHT);
                       EXPECT_FALSE(p.has_child());
                   },
                   nullptr},
        DecodeCase{"ScalarTwiceLastWins", number(1, 1) + number(1, 2),
                   [](const Probe& p) { EXPECT_EQ(p.number(), 2); }, nullptr},
        DecodeCase{"RecordTwiceMerges", delimited(9, number(1, 5)) + delimited(9, delimited(3, "")),
                   [](const Probe& p) {
                       // The first copy of the record holds only value and the second only inner.
                       // Finding both shows that the copies were merged field by field; replacing
                       // would have lost the 5.
                       EXPECT_EQ(p.child().value(), 5);
                       EXPECT_TRUE(p.child().has_inner());
                   },
                   nullptr},
        DecodeCase{"PackedListAccepted", delimited(10, std::string("\x01\x02", 2)),
                   [](const Probe& p) {
                       // The two payload bytes 01 and 02 are one element each. The size is
                       // asserted first because reading index 1 of a shorter list would be out of
                       // bounds.
                       ASSERT_EQ(p.numbers_size(), 2);
                       EXPECT_EQ(p.numbers(1), 2);
                   },
                   nullptr},
        DecodeCase{"EmptyRecordReadsAsPresent", delimited(9, ""),
                   [](const Probe& p) { EXPECT_TRUE(p.has_child()); }, nullptr},
        DecodeCase{"NegativeEnumMember", key(8, kVarint) + kMinusOne,
                   [](const Probe& p) { EXPECT_EQ(p.shade(), wire_probe::SHADE_NEGATIVE); },
                   nullptr},
        DecodeCase{"ZeroUnderMinusOneDefaultReadsZero", number(2, 0),
                   [](const Probe& p) {
                       // A zero on the wire is a real value here, distinct from absence, which
                       // would read as -1. The encoder has to write it for the same reason.
                       EXPECT_TRUE(p.has_partial());
                       EXPECT_EQ(p.partial(), 0);
                   },
                   nullptr},
        DecodeCase{"UnknownEnumValueFails", number(8, 7), nullptr,
                   "field shade (8) holds 7, no member of wire_probe.Shade"},
        DecodeCase{"UnknownEnumValueInARecordFails", delimited(9, number(2, 9)), nullptr,
                   "field child.shade (2) holds 9"},
        DecodeCase{"UnknownEnumValueInAListElementFails",
                   delimited(12, "") + delimited(12, delimited(3, number(2, 4))), nullptr,
                   "field children[1].inner.shade (2) holds 4"},
        DecodeCase{"WrongWireTypeForANumberFails", fixed32(1, 1), nullptr,
                   "field number (1) arrived as fixed32"},
        DecodeCase{"WrongWireTypeForATextFails", number(7, 1), nullptr,
                   "field text (7) arrived as varint"},
        DecodeCase{"WrongWireTypeForARecordFails", number(9, 1), nullptr,
                   "field child (9) arrived as varint"},
        DecodeCase{"TruncatedVarintFails", std::string("\x08", 1), nullptr, "malformed"},
        DecodeCase{"TruncatedTextFails", key(7, kDelimited) + varint(5) + "ab", nullptr,
                   "the body of 4 bytes is malformed"},
        DecodeCase{"TagZeroFails", std::string("\x00\x01", 2), nullptr, "malformed"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(Wire, UnknownFieldsAreKeptAndWrittenAfterTheKnownOnes) {
    // The unknown fields come first in the input, with tag 99 before 98. On encoding they move
    // behind the known field but keep their order of arrival and are not sorted by tag.
    const std::string unknown = number(99, 7) + delimited(98, "x");
    std::shared_ptr<Probe> probe = protocol::decode<Probe>(unknown + number(1, 3));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->number(), 3);
    std::optional<std::string> again = protocol::encode(*probe);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(hex(*again), hex(number(1, 3) + unknown));
}

TEST(Wire, UnknownFieldsOfARecordStayWithTheRecord) {
    // Tag 50 is unknown to the child record, not to Probe. It must come back inside the record's
    // own length; moved to the outer message, both the length byte and the position would differ.
    const std::string child = number(1, 2) + number(50, 1);
    std::shared_ptr<Probe> probe = protocol::decode<Probe>(delimited(9, child));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(hex(*protocol::encode(*probe)), hex(delimited(9, child)));
}

// The decode check first reads the bytes and walks the decoded tree only when they look
// suspect; both must agree on what passes.
TEST(Wire, APackedFormOfASingleNumberFails) {
    engine::LogCapture log;
    // The bytes are 0a 01 01. The list numbers accepts this packed form, but number is a single
    // field. Protobuf's own parser would file the mismatched field among the unknown ones, so the
    // refusal has to come from the decode check.
    EXPECT_EQ(protocol::decode<Probe>(delimited(1, std::string("\x01", 1))), nullptr);
    EXPECT_TRUE(log.contains("field number (1) arrived as length-delimited"));
}

TEST(Wire, AnUndeclaredGroupIsKeptAndTheRestDecodes) {
    // Wire types 3 and 4 open and close a group and have no name in WireType, hence the casts. The
    // tag 1 with value 5 between them belongs to the group; the one after it, with value 3,
    // belongs to Probe.
    const std::string group = key(60, static_cast<WireType>(3)) + number(1, 5) +
                              key(60, static_cast<WireType>(4));
    std::shared_ptr<Probe> probe = protocol::decode<Probe>(group + number(1, 3));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->number(), 3);
}

TEST(Wire, NoMessageEncodesAsTheEmptyBody) {
    // The cast gives the null pointer a message type. The result must be a present but empty
    // string, which is different from the empty optional that reports a failure.
    std::optional<std::string> bytes = protocol::encode(static_cast<const Probe*>(nullptr));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->empty());
}

TEST(Wire, EncodingLeavesTheCallersMessageAsItWas) {
    Probe probe;
    // Both fields are set to their defaults, so encode must leave them out of the bytes. It may
    // not do so by clearing them in the caller's message, which the presence checks afterwards
    // would show.
    probe.set_number(0);
    probe.set_partial(-1);
    ASSERT_TRUE(protocol::encode(probe).has_value());
    EXPECT_TRUE(probe.has_number());
    EXPECT_TRUE(probe.has_partial());
}

// Messages with a mix of explicit defaults and other values, at every depth: the bytes are the
// library's bytes of the same message built without the explicit defaults.
TEST(Wire, ExplicitDefaultsAnywhereEncodeAsIfNeverSet) {
    // The fixed seed gives the same messages on every run, so a failing round number can be
    // reproduced. Adding or removing a call of next changes everything drawn after it.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        // Unsigned arithmetic wraps at 32 bits, which is the modulus of this generator. The result
        // comes from the upper half because the low bits of such a sequence repeat quickly. It
        // lies between 0 and bound - 1, so bound must not be zero.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    // Fills two records in step: values that differ from the default go to both, explicit defaults
    // only to the first. A lambda cannot name itself, so it receives itself as self, and the
    // return type is spelled out because the recursive call is made before it could be deduced.
    auto fillChild = [&](Child& explicitDefaults, Child& reference, int depth, auto& self) -> void {
        if (next(2) == 0) explicitDefaults.set_value(0);
        // Pick 0 leaves value alone, so an explicit zero set just before may remain. Pick 1 gives
        // -1 and pick 2 gives 3, overwriting that zero in the first record and setting the same
        // value in the reference.
        if (const std::uint32_t pick = next(3); pick != 0) {
            const int value = pick == 1 ? -1 : 3;  // never the default 0
            explicitDefaults.set_value(value);
            reference.set_value(value);
        }
        if (next(2) == 0) explicitDefaults.set_shade(wire_probe::SHADE_DARK);
        if (next(3) == 0) {
            explicitDefaults.set_shade(wire_probe::SHADE_NEGATIVE);
            reference.set_shade(wire_probe::SHADE_NEGATIVE);
        }
        // The first call has depth 0, so at most three inner records nest below a child. Inner is
        // created in both messages, since an empty but present record is still written.
        if (depth < 3 && next(2) == 0) {
            self(*explicitDefaults.mutable_inner(), *reference.mutable_inner(), depth + 1, self);
        }
    };
    for (int round = 0; round < 40; ++round) {
        Probe explicitDefaults;
        Probe reference;
        if (next(2) == 0) explicitDefaults.set_partial(-1);
        if (next(2) == 0) {
            // Draws 0 to 4, which never equals the default -1, so the value belongs in the
            // reference too. That includes zero, which must be written here.
            explicitDefaults.set_partial(static_cast<int>(next(5)));
            reference.set_partial(explicitDefaults.partial());
        }
        if (next(2) == 0) explicitDefaults.set_text("");
        if (next(2) == 0) {
            explicitDefaults.set_text("word");
            reference.set_text("word");
        }
        if (next(2) == 0) explicitDefaults.set_level(1);
        if (next(2) == 0) explicitDefaults.set_ratio(0.0f);
        // The zero goes to both messages because list elements are written whatever their value.
        explicitDefaults.add_numbers(0);
        reference.add_numbers(0);
        if (next(2) == 0) fillChild(*explicitDefaults.mutable_child(), *reference.mutable_child(), 0, fillChild);
        for (std::uint32_t k = next(4); k > 0; --k) {
            fillChild(*explicitDefaults.add_children(), *reference.add_children(), 0, fillChild);
        }
        std::string expected;
        // The partial form serializes without checking that required fields are set.
        ASSERT_TRUE(reference.SerializePartialToString(&expected));
        std::optional<std::string> bytes = protocol::encode(explicitDefaults);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(hex(*bytes), hex(expected)) << "round " << round;
    }
}

TEST(Wire, ZeroDefaultsInRecordsWithoutEnumerationsEncodeAsIfNeverSet) {
    // Records whose bytes hold no zero byte are kept as the library wrote them; a zero, an
    // empty text or a -0.0 anywhere below must still be left out, at every depth.
    std::uint32_t seed = 777;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    // Works like fillChild above, for a record without enumerations or nested records. Values that
    // must survive go to both messages and explicit defaults only to the first.
    auto fillLeaf = [&](wire_probe::Leaf& explicitDefaults, wire_probe::Leaf& reference) {
        switch (next(3)) {
            case 0:
                explicitDefaults.set_value(0);
                break;
            case 1: {
                // Gives 1 to 300, so one-byte and two-byte varints both occur, such as 300 as ac
                // 02. The varint of a nonzero number never contains a zero byte, so such a value
                // cannot be mistaken for a default.
                const int value = 1 + static_cast<int>(next(300));
                explicitDefaults.set_value(value);
                reference.set_value(value);
                break;
            }
            default:
                break;
        }
        // An empty text is written as its key and a length of zero, so it too leaves a zero byte
        // in the record.
        if (next(4) == 0) explicitDefaults.set_text("");
        if (next(3) == 0) {
            explicitDefaults.set_text("jade");
            reference.set_text("jade");
        }
        // Both zeros compare equal to the default and must go, although -0.0f has its sign bit set
        // and travels as 00 00 00 80.
        if (next(4) == 0) explicitDefaults.set_ratio(next(2) == 0 ? 0.0f : -0.0f);
        if (next(3) == 0) {
            // The reverse case: 1.5f travels as 00 00 c0 3f, so a record can contain zero bytes
            // although this value is no default. It must still be written.
            explicitDefaults.set_ratio(1.5f);
            reference.set_ratio(1.5f);
        }
        if (next(4) == 0) explicitDefaults.set_offset(0);
        if (next(3) == 0) {
            explicitDefaults.set_offset(-3);
            reference.set_offset(-3);
        }
        for (std::uint32_t k = next(3); k > 0; --k) {
            const int number = 1 + static_cast<int>(next(9));
            explicitDefaults.add_numbers(number);
            reference.add_numbers(number);
        }
    };
    // Counts the rounds in which the library's own bytes already equal the expected ones, that is,
    // where no explicit default was left to drop.
    int kept = 0;
    for (int round = 0; round < 60; ++round) {
        wire_probe::Branch explicitDefaults;
        wire_probe::Branch reference;
        if (next(3) == 0) explicitDefaults.set_count(0);
        if (next(2) == 0) {
            explicitDefaults.set_count(7);
            reference.set_count(7);
        }
        if (next(4) == 0) explicitDefaults.set_weight(next(2) == 0 ? 0.0 : -0.0);
        if (next(2) == 0) {
            // The leaf is created in both messages even if nothing is then set in it, because its
            // presence alone is written.
            fillLeaf(*explicitDefaults.mutable_leaf(), *reference.mutable_leaf());
        }
        for (std::uint32_t k = next(4); k > 0; --k) {
            fillLeaf(*explicitDefaults.add_leaves(), *reference.add_leaves());
        }
        std::string expected;
        ASSERT_TRUE(reference.SerializePartialToString(&expected));
        std::string written;
        ASSERT_TRUE(explicitDefaults.SerializePartialToString(&written));
        kept += written == expected;
        std::optional<std::string> bytes = protocol::encode(explicitDefaults);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(hex(*bytes), hex(expected)) << "round " << round;
    }
    // Both kinds of round came up: some with nothing to leave out, most with something.
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 60);
}

TEST(Wire, RequiredFieldsAreWrittenWhateverTheirValue) {
    Required required;
    std::optional<std::string> bytes = protocol::encode(required);
    ASSERT_TRUE(bytes.has_value());
    // The required record is absent and stays unwritten; the optional field is left out.
    EXPECT_EQ(hex(*bytes), hex(number(1, 0) + number(2, 1) + delimited(5, "")));

    // Setting code to its default changes nothing, as it was written already. The child now exists
    // and adds 1a 00, while extra is optional and is left out although it is set.
    required.set_code(0);
    required.mutable_child();
    required.set_extra(0);
    EXPECT_EQ(hex(*protocol::encode(required)),
              hex(number(1, 0) + number(2, 1) + delimited(3, "") + delimited(5, "")));
}

TEST(Wire, MissingRequiredFieldsAreNoFailure) {
    // The body holds only the optional extra. The required code stays absent instead of being
    // filled in, and shade reads its declared default.
    std::shared_ptr<Required> required = protocol::decode<Required>(number(4, 2));
    ASSERT_NE(required, nullptr);
    EXPECT_EQ(required->extra(), 2);
    EXPECT_FALSE(required->has_code());
    EXPECT_EQ(required->shade(), wire_probe::SHADE_LIGHT);
}

// Reflection keeps a value outside the enumeration among the unknown fields under the field's
// number, which is how such a value reaches the encoder in every build.
TEST(Wire, EnumerationValueOutsideItsEnumerationIsRefused) {
    for (bool nested : {false, true}) {
        engine::LogCapture log;
        Probe probe;
        probe.set_number(4);
        // The cast on one branch gives the conditional a common type; Child and Probe are
        // unrelated classes and would not combine. Both declare a field called shade, but with tag
        // 2 in Child and tag 8 in Probe, as the expected texts show.
        google::protobuf::Message& target =
            nested ? static_cast<google::protobuf::Message&>(*probe.add_children()) : probe;
        const auto* field = target.GetDescriptor()->FindFieldByName("shade");
        target.GetReflection()->SetEnumValue(&target, field, 42);
        // The valid number 4 does not rescue the message: encode refuses it as a whole and does
        // not write it without the bad field.
        EXPECT_FALSE(protocol::encode(probe, "probe request").has_value());
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot encode probe request"))
            << log.text();
        EXPECT_TRUE(log.contains(nested ? "field children[0].shade (2) holds 42"
                                        : "field shade (8) holds 42"))
            << log.text();
    }
}

#ifdef NDEBUG
// Release builds store an out-of-range value through the typed setter without complaint.
TEST(Wire, EnumerationValueSetThroughTheTypedSetterIsRefused) {
    engine::LogCapture log;
    Probe probe;
    probe.set_shade(static_cast<wire_probe::Shade>(42));
    EXPECT_FALSE(protocol::encode(probe).has_value());
    EXPECT_TRUE(log.contains("field shade (8) holds 42, no member of wire_probe.Shade"));
}
#endif

TEST(Wire, FailedDecodeIntoLeavesTheTargetUnchanged) {
    engine::LogCapture log;
    Probe target;
    target.set_number(11);
    target.add_texts("kept");
    // The valid number comes before the bad enumeration value, so parsing straight into the target
    // would already have turned 11 into 5 when the failure is found.
    EXPECT_FALSE(protocol::decodeInto(target, number(1, 5) + number(8, 7)));
    EXPECT_EQ(target.number(), 11);
    ASSERT_EQ(target.texts_size(), 1);

    // On success the new content replaces the old and is not merged with it: the body has no
    // texts, so the one held before must be gone.
    EXPECT_TRUE(protocol::decodeInto(target, number(1, 5)));
    EXPECT_EQ(target.number(), 5);
    EXPECT_EQ(target.texts_size(), 0);
}

TEST(Wire, DecodeByDescriptorMakesTheGeneratedType) {
    std::shared_ptr<google::protobuf::Message> message =
        protocol::decode(*Probe::descriptor(), number(1, 9));
    ASSERT_NE(message, nullptr);
    // The cast succeeds only if the object is the generated Probe class; a dynamic message built
    // from the same descriptor would give null.
    const Probe* probe = dynamic_cast<const Probe*>(message.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->number(), 9);

    engine::LogCapture log;
    EXPECT_EQ(protocol::decode(*Probe::descriptor(), number(8, 3)), nullptr);
}

}  // namespace
