/*
 * Passes a list of tasks to a Python driver through a plan file and reads the answers back from a
 * results file, both in the caller's work directory. A timeout, a crash or an error code is
 * recorded as a test failure and returns with Results empty, so the results file is read only
 * after a clean exit.
 */
#include "BrowserRun.h"

#include <vistrel/core/WholeFile.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

TBrowserRun RunBrowser(const QJsonArray& Tasks, const QString& WorkDir)
{
    TBrowserRun run;
    const QString plan = QDir(WorkDir).filePath(QStringLiteral("plan.json"));
    const QString results = QDir(WorkDir).filePath(QStringLiteral("results.json"));
    const QString error = WriteWholeFile(plan, QJsonDocument(QJsonObject{{QStringLiteral("tasks"), Tasks}}).toJson());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QProcess driver;
    // Merged, so Message also holds what the driver writes to its error output, such as a Python
    // traceback.
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TEST_DATA_DIR "/../web/driver.py"), plan, results});
    const bool finished = driver.waitForFinished(300'000);
    run.Message = QString::fromUtf8(driver.readAll());
    if (!finished) {
        driver.kill();
        // Reaps the killed process before the QProcess goes out of scope.
        driver.waitForFinished();
        ADD_FAILURE() << "the browser driver did not finish: " << run.Message.toStdString();
        return run;
    }
    // Exit code 77 means skipped, and must be tested before the next check, which takes every
    // non-zero code for a failure.
    if (driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 77) {
        run.Skipped = true;
        return run;
    }
    if (driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0) {
        ADD_FAILURE() << "the browser driver failed: " << run.Message.toStdString();
        return run;
    }
    QFile file(results);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << results.toStdString();
    run.Results = QJsonDocument::fromJson(file.readAll()).object();
    return run;
}
