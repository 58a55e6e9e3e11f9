// Every tooltip opens with a sentence a student understands before the technical detail.
#include "widgets/Explanations.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(Explanations, EveryTooltipOpensWithOnePlainSentence) {
    QStringList names = {"image1", "Chart1", "Chart2"};
    for (int k = 1; k <= 16; ++k) { // the seven inputs and the nine outputs
        names << QStringLiteral("Edit%1").arg(k);
    }
    for (int k = 1; k <= 10; ++k) {
        names << QStringLiteral("Button%1").arg(k);
    }
    const QStringList jargon = {"lattice",     "velocity-Verlet",
                                "integrator",  "virial",
                                "K0",          "E0",
                                "equilibrat",  "reduced units",
                                "correlation", "⟨",
                                "Σ",           "Δ",
                                "|",           "²",
                                "=",           "/("};
    for (const QString& name : names) {
        const QString text = ExplanationOf(name);
        ASSERT_FALSE(text.isEmpty()) << name.toStdString();
        const int end = text.indexOf(QStringLiteral(". "));
        const QString first = end < 0 ? text : text.left(end + 1);
        EXPECT_LE(first.split(' ', Qt::SkipEmptyParts).size(), 25) << first.toStdString();
        for (const QString& word : jargon) {
            EXPECT_FALSE(first.contains(word, Qt::CaseInsensitive))
                << name.toStdString() << ": " << first.toStdString();
        }
    }
    // The radius is a radius: the hard core around each centre.
    EXPECT_FALSE(ExplanationOf("Edit14").contains("not a disc radius"));
    EXPECT_TRUE(ExplanationOf("Edit14").contains("radius of a hard core"));
}

} // namespace
