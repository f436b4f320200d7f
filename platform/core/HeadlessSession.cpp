#include "HeadlessSession.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

THeadlessSession::THeadlessSession()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    // Made owner-only (0700), as Qt requires of a runtime directory; removed at the end.
    auto directory = std::make_unique<QTemporaryDir>();
    if (!directory->isValid()) return;  // Qt falls back to its own default, and says so
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(directory->path()));
    FRuntimeDirectory = std::move(directory);
}
