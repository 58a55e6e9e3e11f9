#pragma once

#include <string>

// The changes the handlers made to the page since it last looked, as a JSON array of small
// objects ({"t":"text","id":"Edit5","v":"2.162"} ...), applied by the page in order.
class Journal {
  public:
    // Starts a change of type `type` for the control `id`; fields follow with Add.
    Journal& Begin(const char* type, const char* id);
    Journal& Add(const char* key, const std::string& text);
    Journal& Add(const char* key, double number);
    Journal& Add(const char* key, bool flag);
    // Appends raw JSON (a number array) under `key`.
    Journal& AddRaw(const char* key, const std::string& json);
    void End() { text_ += '}'; }
    // The array so far; the journal is empty afterwards.
    std::string Take();
    bool Empty() const { return text_.empty(); }

  private:
    std::string text_;
};

// `text` as a JSON string literal.
std::string JsonString(const std::string& text);
// `value` as a JSON number that reads back exactly (null for a non-finite value).
std::string JsonNumber(double value);
