/*
 * Checks which xvfb-run command is suggested for a program, depending on whether it lies in a
 * build tree, in a folder on the search path or elsewhere.
 */
#include "window/NoDisplayAdvice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(NoDisplayAdvice, NamesTheCommandThatFitsWhereTheProgramLies) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath("source/scripts") && dir.mkpath("build/bin") && dir.mkpath("usr/bin") &&
                dir.mkpath("elsewhere"));
    // An empty script is enough, since only the command's text is compared and nothing is run.
    QFile script(dir.filePath("source/scripts/run.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();
    const std::string base = root.path().toStdString();
    const std::string source = base + "/source", build = base + "/build/bin";
    const std::string installed = base + "/usr/bin";

    struct Case {
        std::string program, path, expected;
    };
    // The second path ends in a slash and must still match usr/bin, giving the bare name;
    // elsewhere is not on the path, so its full location is expected.
    const Case cases[] = {
        {build + "/ljlab", "/bin:" + installed, "xvfb-run -a bash " + source + "/scripts/run.sh"},
        {installed + "/ljlab", "/bin:" + installed + "/", "xvfb-run -a ljlab"},
        {base + "/elsewhere/ljlab", "/bin:" + installed,
         "xvfb-run -a " + base + "/elsewhere/ljlab"},
        {"", "", "xvfb-run -a ljlab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualDisplayCommand(c.program, c.path, build, source), c.expected) << c.program;
    }
    // A build tree whose sources are gone (a copied build folder): not the script.
    EXPECT_EQ(VirtualDisplayCommand(build + "/ljlab", installed, build, base + "/gone"),
              "xvfb-run -a " + build + "/ljlab");
}
