#include "class/QrSvg.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int QuietZone = 4;

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

// Each row's runs of dark modules as rectangles of one path ("M x y h w v1 h-w z").
std::string ModulesPath(const QRcode& code) {
    std::string path;
    const int n = code.width;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n;) {
            if ((code.data[y * n + x] & 1U) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < n && (code.data[y * n + x] & 1U) != 0) {
                ++x;
            }
            const std::string run = std::to_string(x - start);
            path.append(1, 'M').append(std::to_string(start + QuietZone)).append(1, ' ');
            path.append(std::to_string(y + QuietZone)).append(1, 'h').append(run);
            path.append("v1h-").append(run).append(1, 'z');
        }
    }
    return path;
}

} // namespace

std::string QrSvg(const std::string& text) {
    // Level M survives a smudged projector; version 0 lets the library pick the smallest size.
    const std::unique_ptr<QRcode, QrFree> code(
        QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M));
    if (!code) {
        throw std::runtime_error("the QR code of " + text + " cannot be made");
    }
    const int modules = code->width + 2 * QuietZone;
    const std::string side = std::to_string(modules);
    const std::string pixels = std::to_string(modules * 8); // its size when nothing scales it
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )";
    svg.append(side).append(1, ' ').append(side);
    svg.append(R"(" width=")").append(pixels).append(R"(" height=")").append(pixels);
    svg.append(R"(" shape-rendering="crispEdges"><rect width=")").append(side);
    svg.append(R"(" height=")").append(side).append(R"(" fill="#fff"/><path fill="#000" d=")");
    svg.append(ModulesPath(*code)).append("\"/></svg>\n");
    return svg;
}
