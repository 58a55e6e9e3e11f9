/*
 * Builds the journal as one growing string of comma-separated objects, with the outer brackets
 * added only in Take. Begin leaves its object open, so each one needs its End before the next
 * Begin or Take.
 */
#include "web/Journal.h"

#include "measure/FullPrecision.h"

#include <cmath>
#include <cstdio>

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

std::string JsonNumber(double value) {
    // JSON has no notation for NaN or infinity.
    return std::isfinite(value) ? FullPrecision(value) : "null";
}

Journal& Journal::Begin(const char* type, const char* id) {
    text_ += text_.empty() ? "{" : ",{";
    text_ += "\"t\":" + JsonString(type) + ",\"id\":" + JsonString(id);
    return *this;
}

Journal& Journal::Add(const char* key, const std::string& text) {
    return AddRaw(key, JsonString(text));
}

Journal& Journal::Add(const char* key, double number) {
    return AddRaw(key, JsonNumber(number));
}

Journal& Journal::Add(const char* key, bool flag) {
    return AddRaw(key, flag ? "true" : "false");
}

Journal& Journal::AddRaw(const char* key, const std::string& json) {
    // The leading comma is right even for the first field, since Begin has already written two.
    text_ += "," + JsonString(key) + ":" + json;
    return *this;
}

std::string Journal::Take() {
    std::string array = "[" + text_ + "]";
    text_.clear();
    return array;
}
