#include "measure/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

#ifndef __EMSCRIPTEN__ // WebAssembly's standard library has no floating-point to_chars
std::string Native(double v) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::string Portable(double v) {
    char text[64];
    return std::string(text, PortableDoubleToChars(text, text + sizeof text, v).ptr);
}
#endif

std::string Text(double v) {
    char text[64];
    return std::string(text, DoubleToChars(text, text + sizeof text, v).ptr);
}

// The values a lab shows: random bit patterns, round and near-round numbers of every size,
// the edges of the double range.
std::vector<double> Values() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.05,
                                  0.1,
                                  0.002,
                                  1e-4,
                                  1e-5,
                                  0.001,
                                  100,
                                  123456,
                                  1e15,
                                  1e16,
                                  1e21,
                                  1e22,
                                  12345678901234567.0,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(20261217);
    for (int k = 0; k < 3000; ++k) {
        std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isnan(v)) {
            values.push_back(v);
        }
    }
    // Made of exact operations only, so that every build (and every libm) makes the same.
    const auto unit = [&random] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
    for (int power = -30; power <= 30; ++power) {
        double scale = 1;
        for (int k = 0; k < std::abs(power); ++k) {
            scale = power < 0 ? scale / 10 : scale * 10;
        }
        for (int k = 0; k < 20; ++k) {
            values.push_back(unit() * scale);
            values.push_back(std::round(unit() * 1e4) * scale);
        }
    }
    return values;
}

// FNV-1a over bytes, to compare a build's texts with the native build's.
void Digest(std::uint64_t& digest, const void* data, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k) {
        digest = (digest ^ static_cast<const unsigned char*>(data)[k]) * 0x100000001b3ULL;
    }
}

// The texts of every value tried and the values read back from them, as the native build's
// standard library writes and reads them: the browser edition must show the same digits.
TEST(CharConv, TextsAndReadingsAreTheNativeBuildsInEveryBuild) {
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    for (const double v : Values()) {
        const std::string text = Text(v);
        Digest(digest, text.data(), text.size() + 1);
        double back = -7;
        DoubleFromChars(text.data(), text.data() + text.size(), back);
        Digest(digest, &back, sizeof back);
    }
    EXPECT_EQ(digest, 0x5021b62fb5611847ULL);
}

#ifndef __EMSCRIPTEN__
// The portable conversion writes what the standard library writes, digit for digit.
TEST(CharConv, PortableTextIsTheStandardLibrarysForEveryValueTried) {
    int compared = 0;
    for (const double v : Values()) {
        ASSERT_EQ(Portable(v), Native(v)) << std::hexfloat << v;
        ++compared;
    }
    EXPECT_EQ(Portable(std::nan("")), "nan");
    EXPECT_GT(compared, 5000);
}

// And reads what the standard library reads: the same value, the same end, the same error.
TEST(CharConv, PortableReadingIsTheStandardLibrarys) {
    std::vector<std::string> texts = {"2.5",
                                      "0.05",
                                      "-1",
                                      "1e-400",
                                      "1e-310",
                                      "1e999",
                                      "0x10",
                                      "inf",
                                      "-inf",
                                      "1e-320",
                                      "4.9e-324",
                                      "2.4e-324",
                                      "1.7976931348623159e308",
                                      "12 ",
                                      "1.",
                                      ".5",
                                      "1e",
                                      "1e+",
                                      "abc",
                                      "",
                                      "-",
                                      "0.0e5",
                                      "5E-3",
                                      "1.5e+07x",
                                      "00012.500",
                                      "9.9e307",
                                      "1e308"};
    for (const double v : Values()) {
        if (std::isfinite(v)) {
            texts.push_back(Native(v));
        }
    }
    for (const std::string& t : texts) {
        double native = -7, portable = -7;
        const auto n = std::from_chars(t.data(), t.data() + t.size(), native);
        const auto p = PortableDoubleFromChars(t.data(), t.data() + t.size(), portable);
        ASSERT_EQ(p.ec, n.ec) << t;
        ASSERT_EQ(p.ptr - t.data(), n.ptr - t.data()) << t;
        ASSERT_EQ(std::memcmp(&portable, &native, sizeof native), 0) << t;
    }
}

#endif

} // namespace
