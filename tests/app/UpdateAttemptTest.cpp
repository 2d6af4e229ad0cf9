/*
 * Checks how a failed update is remembered and when it holds back a later offer. An attempt pairs
 * a version with a package address, is kept as text, and is read back by DecodeUpdateAttempt,
 * whose result FailedUpdateStopsOffer weighs against the offered version and link. With a known
 * version the numbers decide; with an address alone the link decides, its query ignored.
 */
#include "app/shared/UpdateAttempt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UpdateAttempt, AFailedVersionStopsItsOffersUnderAnyLinkUntilANewerOne) {
    const UpdateAttempt failed{"V1.1.08", "https://files.example/pkg.zip"};
    // Text of a single line is an address with no version, so the cases using this attempt can be
    // decided by the link only.
    const UpdateAttempt addressOnly = DecodeUpdateAttempt("https://files.example/pkg.zip?expires=1&sig=ab");
    const UpdateAttempt none = DecodeUpdateAttempt("");
    struct Case {
        const char* what;
        // A reference, so the attempts above must be declared before the table and outlive it.
        const UpdateAttempt& failed;
        const char* version;
        const char* packageUrl;
        bool stops;
    };
    const Case cases[] = {
        {"same link", failed, "V1.1.08", "https://files.example/pkg.zip", true},
        {"new query", failed, "V1.1.08", "https://files.example/pkg.zip?expires=2&sig=cd", true},
        {"new fragment", failed, "V1.1.08", "https://files.example/pkg.zip#x", true},
        {"another path", failed, "V1.1.08", "https://mirror.example/other.zip", true},
        {"same numbers", failed, "v1.1.8.0", "https://files.example/pkg.zip", true},
        {"older", failed, "V1.1.07.5", "https://files.example/pkg.zip", true},
        {"newer, same path", failed, "V1.1.09", "https://files.example/pkg.zip?expires=3", false},
        {"newer", failed, "V1.2", "https://files.example/v1.2.zip", false},
        {"address only, new query", addressOnly, "V1.2", "https://files.example/pkg.zip?expires=2", true},
        {"address only, another path", addressOnly, "V1.2", "https://files.example/pkg2.zip", false},
        {"nothing failed", none, "V1.2", "https://files.example/pkg.zip", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailedUpdateStopsOffer(c.failed, c.version, c.packageUrl), c.stops) << c.what;
    }
}

TEST(UpdateAttempt, TheStoredTextReadsBackWithoutTheQuery) {
    const UpdateAttempt back = DecodeUpdateAttempt(EncodeUpdateAttempt({"V1.1.08", "https://files.example/a.zip"}));
    EXPECT_EQ(back.version, "V1.1.08");
    EXPECT_EQ(back.package, "https://files.example/a.zip");
    // The stored form is the version, a line break, then the address. A query already in the
    // stored text is dropped on reading.
    EXPECT_EQ(DecodeUpdateAttempt("V1.1.08\nhttps://files.example/a.zip?sig=1").package, "https://files.example/a.zip");
    EXPECT_EQ(DecodeUpdateAttempt("https://files.example/a.zip?sig=1").version, "");
}

TEST(UpdateAttempt, TheFailureOfTheHandedOverPackageKeepsTheOffersVersion) {
    const std::string offer = EncodeUpdateAttempt({"V1.1.08", "https://files.example/a.zip"});
    // The offer was stored without a query and the failed link has one, yet they match because the
    // query does not count. Only then is the offer's version carried over.
    const UpdateAttempt offered = FailedUpdateOf(offer, "https://files.example/a.zip?sig=2");
    EXPECT_EQ(offered.version, "V1.1.08");
    EXPECT_EQ(offered.package, "https://files.example/a.zip");
    // An offer of another package, or none, says nothing of this package's version.
    for (const std::string& stale : {EncodeUpdateAttempt({"V1.1.08", "https://files.example/b.zip"}), std::string()}) {
        const UpdateAttempt failed = FailedUpdateOf(stale, "https://files.example/a.zip?sig=2");
        EXPECT_EQ(failed.version, "");
        EXPECT_EQ(failed.package, "https://files.example/a.zip");
    }
}

}  // namespace
