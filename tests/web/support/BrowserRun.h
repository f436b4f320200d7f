#pragma once
// Runs the browser driver (tests/web/driver.py) on a plan of tasks and reads what it answered.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

/** What the driver answered, task by task; Skipped with the driver's reason when the machine
    has no browser. */
struct TBrowserRun {
    bool Skipped = false;
    QString Message;
    QJsonObject Results;
};

/** Runs Tasks in one headless browser; a failure of the driver is a test failure. */
TBrowserRun RunBrowser(const QJsonArray& Tasks, const QString& WorkDir);
