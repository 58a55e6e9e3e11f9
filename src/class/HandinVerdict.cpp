/*
 * Gives each verdict its fixed wording; CheckHandin puts these words into its JSON, so a change
 * here shows in stored verdicts.
 */
#include "class/HandinVerdict.h"

const char* VerdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::Reproduced:
        return "reproduced";
    case Verdict::DoesNotReproduce:
        return "does not reproduce";
    case Verdict::NotAllowed:
        return "not allowed";
    case Verdict::NotReplayable:
        return "not replayable";
    case Verdict::Unreadable:
        break;
    }
    return "unreadable";
}
