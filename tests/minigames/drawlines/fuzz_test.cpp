// Both data-file readers against random bytes and mutated valid files: no crash, no hang, and a
// file they accept encodes back to the same records. The iteration count is fixed (deterministic
// and bounded for CI, including the sanitizer build).
#include <gtest/gtest.h>

#include <random>

#include "minigames/drawlines/progress_data.h"

namespace {

using namespace drawlines;

MissionList Sample() {
    MissionList list = SceneRecords({{1, 6}, {2, 4}, {3, 2}});
    RecordSolve(list, 1, 1, StarsNumber::THREE);
    RecordSolve(list, 1, 2, StarsNumber::ONE);
    return list;
}

std::string Mutate(std::string s, std::mt19937& rng) {
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = rng() % s.size();
        switch (rng() % 5) {
            case 0:
                s[at] = char(rng());
                break;  // flip a byte
            case 1:
                s.erase(at, 1 + rng() % 8);
                break;  // cut
            case 2:
                s.insert(at, 1 + rng() % 4, char(rng()));
                break;  // grow
            case 3:
                s.resize(at);
                break;  // truncate
            default:
                s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 16));
                break;  // repeat a piece
        }
    }
    return s;
}

void Check(std::string_view bytes, bool binary) {
    std::string error;
    const auto list = binary ? DecodeBinary(bytes, error) : DecodeXml(bytes, error);
    if (!list) {
        EXPECT_FALSE(error.empty());
        return;
    }
    // Whatever is accepted is a real list of records that survives a round trip.
    const std::string again = binary ? EncodeBinary(*list) : EncodeXml(*list);
    const auto back = binary ? DecodeBinary(again, error) : DecodeXml(again, error);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *list);
}

TEST(FuzzTest, RandomBytes) {
    std::mt19937 rng(1234);
    for (int i = 0; i < 3000; ++i) {
        std::string s(rng() % 200, '\0');
        for (char& c : s) c = char(rng());
        if (i % 3 == 0 && !s.empty()) s[0] = char(0xA0 | (rng() % 8));  // looks like a CBOR map
        if (i % 3 == 1) s = "<?xml version=\"1.0\"?><ArrayOfMissionData>" + s;
        Check(s, true);
        Check(s, false);
    }
}

TEST(FuzzTest, MutatedValidFiles) {
    std::mt19937 rng(99);
    const std::string bin = EncodeBinary(Sample()), xml = EncodeXml(Sample());
    for (int i = 0; i < 4000; ++i) {
        Check(Mutate(bin, rng), true);
        Check(Mutate(xml, rng), false);
    }
}

TEST(FuzzTest, DeepNestingIsRefusedWithoutDeepRecursion) {
    // A CBOR array of arrays 100 000 deep, and XML elements as deep.
    std::string cbor(100000, char(0x81));
    cbor += char(0x01);
    std::string error;
    EXPECT_FALSE(DecodeBinary(cbor, error));
    std::string xml = "<ArrayOfMissionData>";
    for (int i = 0; i < 100000; ++i) xml += "<a>";
    EXPECT_FALSE(DecodeXml(xml, error));
}

}  // namespace
