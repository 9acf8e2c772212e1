// The two text rasterisers (the desktop's and the browser's, which builds here too) place the lines of a
// wrapped text alike: left, centred or right in the width of the widest line.
#include <gtest/gtest.h>

#ifndef WP_NO_DESKTOP
#include <functional>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/desktop/TtfTextRasterizer.h"
#include "platform/web/StbTextRasterizer.h"

namespace wp {
namespace {

using Align = desktop::TextRasterizer::Align;

// The first and last columns with ink in rows [top, bottom); {-1, -1} when there is none.
std::pair<int, int> InkColumns(const Bitmap& b, int top, int bottom) {
    int first = -1, last = -1;
    for (int x = 0; x < b.width; ++x)
        for (int y = top; y < bottom; ++y)
            if (b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                        static_cast<std::size_t>(x)) *
                           4 +
                       3] > 96) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

struct Maker {
    const char* name;
    std::function<std::unique_ptr<desktop::TextRasterizer>(Log&)> make;
};

class TextRasterizerTest : public testing::TestWithParam<Maker> {
protected:
    void SetUp() override {
        const Resources resources(Resources::Resolve(std::nullopt));
        text = GetParam().make(log);
        text->SetFontFiles(resources.FontFile(false).string(), resources.FontFile(true).string());
    }
    Log log;
    std::unique_ptr<desktop::TextRasterizer> text;
};

// A short first line over a long second one: the short one stands where its alignment puts it.
TEST_P(TextRasterizerTest, EachWrappedLineStandsWhereItsAlignmentPutsIt) {
    const std::string words = "ii WWWWWWWW";
    const int px = 20;
    const Bitmap wide = text->Render("WWWWWWWW", px, true, 0, Align::Left);
    ASSERT_GT(wide.width, 0);
    struct Case {
        Align align;
        const char* name;
    };
    for (Case c : {Case{Align::Left, "left"}, Case{Align::Center, "centred"}, Case{Align::Right, "right"}}) {
        const Bitmap b = text->Render(words, px, true, wide.width + 4, c.align);
        ASSERT_GT(b.height, px * 3 / 2) << c.name << ": not on two lines";
        const auto [first, last] = InkColumns(b, 0, b.height / 2);
        const auto [longFirst, longLast] = InkColumns(b, b.height / 2, b.height);
        ASSERT_GE(first, 0) << c.name;
        EXPECT_LT(last - first, (longLast - longFirst) / 3) << c.name << ": the short line is not on top";
        // Against the long line, which fills the width: a trailing space must not count as ink's room.
        switch (c.align) {
            case Align::Left:
                EXPECT_NEAR(first, longFirst, 2) << c.name;
                break;
            case Align::Center:
                EXPECT_NEAR(first + last, longFirst + longLast, 4) << c.name;
                break;
            case Align::Right:
                EXPECT_NEAR(last, longLast, 2) << c.name;
                break;
        }
    }
    // One line is one picture however it is to be placed.
    const Bitmap left = text->Render("WWWW", px, true, 0, Align::Left);
    const Bitmap centred = text->Render("WWWW", px, true, 0, Align::Center);
    EXPECT_EQ(left.rgba, centred.rgba);
}

// A line exactly as wide as the box stays one line: the words after it take the next, and no more lines
// are made (the desktop's font library measured such a line wider and broke it again, leaving a word alone).
TEST_P(TextRasterizerTest, ALineAsWideAsTheBoxIsNotBrokenAgain) {
    const int px = 20;
    for (const std::string first : {"Every pair dresses the avatar: a", "Open two cards: a pair"}) {
        const Bitmap line = text->Render(first, px, false, 0, Align::Left);
        ASSERT_GT(line.width, 0);
        for (Align align : {Align::Left, Align::Center}) {
            const Bitmap b = text->Render(first + " top", px, false, line.width, align);
            EXPECT_GT(b.height, line.height * 3 / 2) << first << ": not wrapped";
            EXPECT_LT(b.height, line.height * 5 / 2) << first << ": on more than two lines";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, TextRasterizerTest,
                         testing::Values(Maker{"Desktop",
                                               [](Log& log) -> std::unique_ptr<desktop::TextRasterizer> {
                                                   return std::make_unique<desktop::TtfTextRasterizer>(log);
                                               }},
                                         Maker{"Browser",
                                               [](Log& log) -> std::unique_ptr<desktop::TextRasterizer> {
                                                   return std::make_unique<web::StbTextRasterizer>(log);
                                               }}),
                         [](const testing::TestParamInfo<Maker>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace wp
#endif
