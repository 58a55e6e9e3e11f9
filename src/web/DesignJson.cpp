/*
 * Turns the constant design tables into one JSON object by joining strings. Small helpers each
 * write one kind of value, and DesignJson nests their results. Names and titles pass through
 * JsonString for escaping, while numbers, booleans and colours are written directly.
 */
#include "web/DesignJson.h"

#include "design/DesignTable.h"
#include "web/Journal.h"

#include <cstdio>

namespace {

std::string Box(const DesignBox& b) {
    return "[" + std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.w) + "," +
           std::to_string(b.h) + "]";
}

std::string Colour(unsigned rgb) {
    // Room for '#', six hex digits and the terminating zero. The mask guarantees six digits at
    // most, so 0xff becomes "#0000ff".
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffffu);
    return text;
}

// `items` as a JSON object of name: text(item).
template <class Items, class Text> std::string Object(const Items& items, Text text) {
    std::string json = "{";
    for (const auto& item : items) {
        // The text starts as "{", so a size above 1 means an item has been written and a comma is
        // due. Names become keys, so two items with the same name would give a duplicate key.
        json += (json.size() > 1 ? "," : "") + JsonString(item.name) + ":" + text(item);
    }
    return json + "}";
}

std::string Series(const SeriesDesign& s) {
    return "{\"name\":" + JsonString(s.name) + ",\"title\":" + JsonString(s.title) +
           ",\"legend\":" + JsonString(s.legend) + ",\"colour\":\"" + Colour(s.rgb) +
           "\",\"shape\":\"" + (s.marker == Marker::Circle ? "circle" : "square") +
           "\",\"size\":" + std::to_string(s.size) +
           ",\"inLegend\":" + (s.ownLegendEntry ? "true" : "false") +
           ",\"shown\":" + (s.shown ? "true" : "false") + "}";
}

std::string Chart(const ChartDesign& c) {
    std::string series;
    for (const SeriesDesign& s : c.series) {
        series += (series.empty() ? "" : ",") + Series(s);
    }
    return "{\"title\":" + JsonString(c.title) + ",\"xTitle\":" + JsonString(c.xTitle) +
           ",\"yTitle\":" + JsonString(c.yTitle) + ",\"box\":" + Box(c.box) +
           ",\"legend\":" + (c.legend ? "true" : "false") + ",\"series\":[" + series + "]}";
}

} // namespace

std::string DesignJson() {
    std::string tabs;
    for (const char* name : DesignTabOrder) {
        tabs += (tabs.empty() ? "" : ",") + JsonString(name);
    }
    // Fields, buttons and charts are objects keyed by control name, but the tab order is an array
    // because its sequence matters.
    return "{\"fields\":" +
           Object(DesignFields,
                  [](const FieldDesign& f) {
                      return "{\"box\":" + Box(f.box) + ",\"label\":" + Box(f.label) + "}";
                  }) +
           ",\"buttons\":" +
           Object(DesignButtons, [](const ButtonDesign& b) { return Box(b.box); }) +
           ",\"charts\":" + Object(DesignCharts, Chart) + ",\"view\":" + Box(ViewBox) +
           ",\"memo\":" + Box(MemoBox) + ",\"canvas\":[" + std::to_string(CanvasWidth) + "," +
           std::to_string(CanvasHeight) + "],\"tabOrder\":[" + tabs + "]}";
}
