/*
 * Pins down the request checks by their exact reason texts: a check returns an empty string when
 * the input passes and a one-line reason when it does not. Envelopes are built as text and not as
 * JSON objects, because key order, number form and escapes are part of what is tested. The
 * remaining tests cover URL paths, exception reports, the configuration shape, the base post and
 * the path lists in the same way.
 */
#include <gtest/gtest.h>

#include "WireChecks.h"

namespace backend {
namespace {

// The data text goes through dump(), which adds the quotes and escapes it as a JSON string. The
// URL and the fail count are pasted in as they are, so a caller can pass 1.5 or a quoted "1" to
// build a wrongly typed FailCount.
std::string MakeEnvelope(const std::string& data, const std::string& url,
                         const std::string& failCount = "0") {
    nlohmann::ordered_json d = data;
    return "{\"data\":" + d.dump() + ",\"URL\":\"" + url + "\",\"FailCount\":" + failCount + "}";
}

TEST(WireChecks, AcceptsAnEnvelopeAndKeepsItsExactText) {
    const std::string data = R"({"level":3,"difficulty":"Hard \"x\" \u00e9","gameId":null})";
    Envelope out;
    EXPECT_EQ(CheckEnvelope("/level-log", MakeEnvelope(data, "http://127.0.0.1:9/level-log", "4"), &out), "");
    EXPECT_EQ(out.data, data);
    EXPECT_EQ(out.url, "http://127.0.0.1:9/level-log");
    EXPECT_EQ(out.failCount, 4);
}

TEST(WireChecks, RejectsBrokenEnvelopesWithAReason) {
    const std::string good = R"({"a":1})";
    const std::string url = "https://dwh.example.invalid/session-log";
    struct Case {
        std::string body;
        std::string reason;
    };
    // The order of the checks matters here. The body whose data is an object also has the URL "u",
    // which is no http URL, yet the expected reason is about data: types are judged before the
    // URL's content. Likewise wrongly ordered keys are told apart from missing or extra ones.
    const std::vector<Case> cases = {
        {"", "empty body"},
        {"  \n\t", "empty body"},
        {"{\"data\":", "body is not valid JSON"},
        {"[1,2]", "body must be a JSON object"},
        {R"({"URL":"u","data":"{}","FailCount":0})",
         "envelope keys must be data, URL, FailCount in this order"},
        {R"({"data":"{}","URL":"u"})", "envelope must have exactly the keys data, URL, FailCount"},
        {R"({"data":"{}","URL":"u","FailCount":0,"x":1})",
         "envelope must have exactly the keys data, URL, FailCount"},
        {R"({"data":{"a":1},"URL":"u","FailCount":0})", "envelope \"data\" must be a string"},
        {R"({"data":"{}","URL":5,"FailCount":0})", "envelope \"URL\" must be a string"},
        {MakeEnvelope(good, url, "1.5"), "envelope \"FailCount\" must be a whole number"},
        {MakeEnvelope(good, url, "\"1\""), "envelope \"FailCount\" must be a whole number"},
        {MakeEnvelope(good, url, "-1"), "envelope \"FailCount\" must not be negative"},
        {MakeEnvelope("{\"a\":", url), "envelope \"data\" is not valid JSON"},
        {MakeEnvelope("[1]", url), "envelope \"data\" must hold a JSON object"},
        {MakeEnvelope(good, "ftp://h/session-log"), "envelope \"URL\" is not an http(s) URL"},
        {MakeEnvelope(good, "https://h/level-log"),
         "envelope \"URL\" names /level-log but was sent to /session-log"},
    };
    for (const auto& c : cases) {
        // A null output pointer asks for the verdict only. The body is printed on failure to show
        // which case broke.
        EXPECT_EQ(CheckEnvelope("/session-log", c.body, nullptr), c.reason) << c.body;
    }
    EXPECT_EQ(CheckEnvelope("/session-log", MakeEnvelope(good, url), nullptr), "");
}

TEST(WireChecks, UrlPathIgnoresQueryAndNeedsAHost) {
    EXPECT_EQ(UrlPath("http://127.0.0.1:8787/level-log?x=1"), "/level-log");
    // The scheme matches in any letter case, and a URL without a path counts as "/".
    EXPECT_EQ(UrlPath("HTTPS://host"), "/");
    // Three slashes leave the host empty, so there is no path to return, just as for text without
    // a scheme.
    EXPECT_EQ(UrlPath("http:///level-log"), std::nullopt);
    EXPECT_EQ(UrlPath("/level-log"), std::nullopt);
}

TEST(WireChecks, ExceptionReportIsAMessageObject) {
    EXPECT_EQ(CheckExceptionReport(R"({"message":"System.Exception: boom"})"), "");
    // Only the refusal is checked here, not its wording.
    EXPECT_NE(CheckExceptionReport(R"({"message":1})"), "");
    EXPECT_NE(CheckExceptionReport(R"({"message":"a","b":2})"), "");
    EXPECT_EQ(CheckExceptionReport("nope"), "body is not valid JSON");
}

TEST(WireChecks, ReceiveConfigShape) {
    using J = nlohmann::ordered_json;
    // Both spellings, "AbTesting" and "abtesting", are accepted, and a value may be a number or
    // text.
    EXPECT_EQ(CheckReceiveConfig(J::parse(R"({"runningABTesting":"t","configs":[
      {"name":"config1","value":5,"AbTesting":true},{"name":"config2","value":"x","abtesting":false}]})")),
              "");
    EXPECT_EQ(CheckReceiveConfig(J::parse(R"({"configs":[]})")),
              "configuration needs \"runningABTesting\" as text");
    EXPECT_EQ(CheckReceiveConfig(J::parse(R"({"runningABTesting":"","configs":{}})")),
              "configuration needs \"configs\" as an array");
    // The reason names the entry by its index from zero, so the first one is configs[0].
    EXPECT_EQ(CheckReceiveConfig(J::parse(R"({"runningABTesting":"","configs":[{"name":"a","value":1}]})")),
              "configs[0] needs \"AbTesting\"");
    EXPECT_EQ(
        CheckReceiveConfig(J::parse(R"({"runningABTesting":"","configs":[{"name":"a","AbTesting":true}]})")),
        "configs[0] needs a \"value\"");
}

TEST(WireChecks, BasePostNeedsPackageAndPlatform) {
    EXPECT_EQ(CheckBasePost(R"({"package_name":"com.x","platform_name":"Android"})"), "");
    EXPECT_EQ(CheckBasePost(R"({"platform_name":"Android"})"), "request needs \"package_name\" as text");
    EXPECT_EQ(CheckBasePost(R"({"package_name":"com.x","platform_name":1})"),
              "request needs \"platform_name\" as text");
}

TEST(WireChecks, KnowsTheNinePaths) {
    for (const char* p : {"/session-log", "/level-log", "/funnel-log", "/resource-log", "/ads-log",
                          "/iap-log", "/proprety-log", "/retention-log", "/exception-log"}) {
        EXPECT_TRUE(IsWarehousePath(p)) << p;
    }
    // The path on the wire is spelled "/proprety-log"; the usual spelling is not a known path.
    EXPECT_FALSE(IsWarehousePath("/property-log"));
    // Stored paths go beyond the warehouse ones: the ads and configuration requests count too,
    // while the probe does not.
    EXPECT_TRUE(IsStoredPath("/game-ads"));
    EXPECT_TRUE(IsStoredPath("/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters"));
    EXPECT_FALSE(IsStoredPath("/probe"));
}

}  // namespace
}  // namespace backend
