#pragma once

// A student's session at the page, made by the browser's face built natively: the genuine
// lab record the class tests hand in and replay.
#include "lab/SystemSeed.h"
#include "web/WebFace.h"

#include <algorithm>
#include <cstdint>
#include <string>

inline constexpr std::uint64_t Seed = 1234;

// A student at the page: the browser's face (built natively) driven by control names as
// the page's worker drives it, each box closed as the student would close it.
class Student {
  public:
    explicit Student(char separator) : separator_(separator), face_(separator, [] {}) {
        SeedOrClock(face_.Simulation().Random, Seed);
        face_.Start();
        Settle();
    }
    // A number typed as the page's language writes it ("0,05").
    void Type(const char* field, std::string text) {
        std::replace(text.begin(), text.end(), '.', separator_);
        face_.Type(field, text);
        Settle();
    }
    void Click(const char* button) {
        face_.Click(button);
        Settle();
    }
    void Tick(const char* timer) {
        face_.Tick(timer);
        Settle();
    }
    // The Measurements panel's Equilibrate, its temperature typed in the page's language.
    void Equilibrate(std::string temperature, const char* steps) {
        std::replace(temperature.begin(), temperature.end(), '.', separator_);
        face_.Equilibrate(temperature, steps);
        Settle();
    }
    std::string Record() { return face_.Commands().Record().Csv(); }

  private:
    void Settle() {
        const std::string journal = face_.TakeJournal();
        for (std::size_t at = 0; (at = journal.find("\"t\":\"box\"", at)) != std::string::npos;
             ++at) {
            face_.BoxClosed();
        }
    }
    char separator_;
    WebFace face_;
};

// A session of every kind of row: a configuration, runs, a movie whose frames change
// length, a run after it, two sweep points, a run after them, a second configuration.
inline std::string Session(char separator) {
    Student s(separator);
    s.Type("Edit2", "60");
    s.Type("Edit3", "100");
    s.Click("Button10");
    s.Click("Button1");
    s.Type("Edit4", "200");
    s.Click("Button4");
    s.Click("Button4");
    s.Type("Edit4", "20");
    s.Click("Button7");
    for (const char* frames : {"20", "20", "30", "30"}) {
        s.Type("Edit4", frames);
        s.Tick("Timer1");
    }
    s.Click("Button8");
    s.Type("Edit4", "100");
    s.Click("Button4");
    s.Click("Button5");
    s.Tick("Timer2");
    s.Click("Button9");
    s.Click("Button4");
    s.Type("Edit1", "0.1");
    s.Click("Button1");
    s.Click("Button4");
    return s.Record();
}

inline const std::string& GenuineRecord() {
    static const std::string record = Session('.');
    return record;
}
