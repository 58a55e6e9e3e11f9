// Replays the lab record in the file named, within the activity limits' defaults, as the
// class's server would, and prints the verdict of the whole and of each row; exits 0 when
// the whole is reproduced.
#include "class/HandinReplay.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: class_replay_file RECORD.csv\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const HandinVerdict verdict = ReplayHandinCsv(text.str(), {});
    std::cout << VerdictWord(verdict.verdict) << ' ' << verdict.reason << '\n';
    for (std::size_t k = 0; k < verdict.rows.size(); ++k) {
        const RowVerdict& row = verdict.rows[k];
        std::cout << "row " << k + 1 << ": " << VerdictWord(row.verdict) << ' ' << row.reason
                  << '\n';
    }
    return verdict.verdict == Verdict::Reproduced ? 0 : 1;
}
