// The QR code of an activity's link, read back as a phone's camera would: the server's SVG
// rendered to a picture (Qt) and decoded by zbarimg.
#include "ClassServerFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>

namespace {

using ClassQrCodeTest = ClassServerTest;

// What a command printed on its standard output.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char block[4096];
    for (std::size_t n = 0; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) {
        out.append(block, n);
    }
    ::pclose(pipe);
    return out;
}

void SkipOrFail(const std::string& why) {
    if (std::getenv("LJLAB_CI") != nullptr) {
        FAIL() << why;
    }
    GTEST_SKIP() << why;
}

// Read back as what a student's camera needs: the link the API gives, which names the
// address a proxy in front serves when the server is told it.
void ExpectCodeReadsAs(const std::string& svg, const std::string& link,
                       const std::filesystem::path& folder) {
#ifndef LJLAB_SVG_TO_PNG
    SkipOrFail("the picture is rendered by Qt's SVG module, not built here");
#else
    if (std::system("command -v zbarimg > /dev/null") != 0) {
        SkipOrFail("zbarimg is not installed (Debian's zbar-tools)");
        return;
    }
    std::ofstream(folder / "qr.svg") << svg;
    const std::string png = (folder / "qr.png").string();
    ASSERT_EQ(
        std::system((std::string(LJLAB_SVG_TO_PNG) + " " + (folder / "qr.svg").string() + " " + png)
                        .c_str()),
        0);
    // zbarimg prints what it read, one code a line.
    EXPECT_EQ(Output("zbarimg --quiet --raw " + png + " 2> /dev/null"), link + "\n");
#endif
}

TEST_F(ClassQrCodeTest, TheCodeReadsAsTheActivitysLink) {
    for (const std::string publicUrl : {"", "https://class.example.org/"}) {
        extraArguments_.clear();
        if (!publicUrl.empty()) {
            extraArguments_ = {"--public-url", publicUrl};
        }
        auto server = Start();
        if (!publicUrl.empty()) {
            EXPECT_TRUE(
                server->FirstLine().starts_with("teacher: https://class.example.org/teacher#"))
                << server->FirstLine();
            server->ReadServingLine();
        }
        const std::string code = MakeActivity(*server);
        httplib::Client client(server->Address());
        const auto shown = client.Get("/api/activities/" + code);
        ASSERT_TRUE(shown && shown->status == 200);
        const std::string link = nlohmann::json::parse(shown->body)["link"];
        EXPECT_EQ(link, (publicUrl.empty() ? server->Address() : "https://class.example.org") +
                            "/a/" + code);

        const auto svg = client.Get("/api/activities/" + code + "/qr.svg");
        ASSERT_TRUE(svg);
        ASSERT_EQ(svg->status, 200) << "anyone with the code gets its picture";
        EXPECT_EQ(svg->get_header_value("Content-Type"), "image/svg+xml");
        // One path of square modules, a white ground, a viewBox of whole modules.
        EXPECT_NE(svg->body.find(R"(shape-rendering="crispEdges")"), std::string::npos);
        std::smatch box;
        ASSERT_TRUE(
            std::regex_search(svg->body, box, std::regex(R"re(viewBox="0 0 (\d+) (\d+)")re")));
        EXPECT_EQ(box[1], box[2]);
        EXPECT_EQ((std::stoi(box[1]) - 8 - 21) % 4, 0) << "a side of 21 + 4k modules, 4 around";
        EXPECT_NE(svg->body.find(R"(fill="#fff")"), std::string::npos);
        EXPECT_EQ(svg->body.find("<path"), svg->body.rfind("<path")) << "one path";
        const auto unknown = client.Get("/api/activities/NOSUCH/qr.svg");
        ASSERT_TRUE(unknown);
        EXPECT_EQ(unknown->status, 404);
        ExpectCodeReadsAs(svg->body, link, root_);
        if (IsSkipped()) {
            return;
        }
    }
}

} // namespace
