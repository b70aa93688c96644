// The one reader for JSON from outside the program: each refusal is one line naming the
// source, the position where there is one, and the fault; the close cousins still read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/json/JsonReader.h"

namespace fs = std::filesystem;
using engine::JsonError;
using engine::ReadJson;

TEST(JsonReader, RefusesWhatADocumentCannotHoldAndReadsItsCousins) {
    const std::string deep65 = std::string(65, '[') + std::string(65, ']');
    const std::string deep64 = std::string(64, '[') + std::string(64, ']');
    struct Case {
        std::string text;
        const char* expect;  // part of the message, or nullptr when the text must read
    } cases[] = {
        {"1e400", "1:1: number out of range (1e400)"},
        {"{\"a\":\n  -1e400}", "2:3: number out of range (-1e400)"},
        {"[1, 2, 1e99999]", "number out of range"},
        {deep65, "1:65: nested deeper than 64 levels"},
        {"{\"a\": [1, 2", "parse error"},
        {"{\"a\": \"\xff\xfe\"}", "parse error"},
        {"", "parse error"},
        {"{\"a\": NaN}", "parse error"},
        {"1e308", nullptr},
        {"-1e-400", nullptr},  // underflows to zero, which a double holds
        {"18446744073709551616", nullptr},  // past 64 bits: read as a double
        {deep64, nullptr},
        {"[\"" + std::string(200, '[') + "\"]", nullptr},  // brackets inside a string do not nest
        {"{\"a\\\"[\": [[1]]}", nullptr},  // nor does an escaped quote end the string
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        if (!c.expect) {
            EXPECT_NO_THROW(ReadJson(c.text, "doc.json"));
            continue;
        }
        try {
            ReadJson(c.text, "doc.json");
            ADD_FAILURE() << "expected a refusal";
        } catch (const JsonError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind("doc.json:", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
            EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        }
    }
}

TEST(JsonReader, SizeLimitAndFilesThatAreNotDocuments) {
    engine::JsonLimits small;
    small.maxBytes = 10;
    EXPECT_NO_THROW(ReadJson("[1,2,3,4]", "s", small));
    EXPECT_THROW(ReadJson("[1,2,3,4,5]", "s", small), JsonError);

    const fs::path dir = fs::temp_directory_path() / ("json-reader-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "big.json") << "[" << std::string(20, ' ') << "]";
    struct Case {
        std::string path;
        const char* expect;
    } cases[] = {
        {"", "empty path"},
        {dir.string(), "is a directory"},
        {(dir / "missing.json").string(), "cannot be read"},
        {(dir / "big.json").string(), "document too large"},
    };
    for (const auto& c : cases) {
        try {
            engine::ReadJsonFile(c.path, small);
            ADD_FAILURE() << c.path;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}

TEST(JsonReader, WholeNumbersThatFitAnInt) {
    using nlohmann::json;
    for (const json& v : {json(0), json(-2147483648LL), json(2147483647), json(3.0)}) EXPECT_TRUE(engine::JsonFitsInt(v)) << v;
    for (const json& v : {json(2147483648LL), json(-2147483649LL), json(1e10), json(2.5), json("3"), json(true)})
        EXPECT_FALSE(engine::JsonFitsInt(v)) << v;
}
