#pragma once
// THeadlessSession: what Qt's start-up looks for when a tool runs without a desktop.
#include <QTemporaryDir>
#include <memory>

/** Made before the application object of a command-line run: picks the offscreen platform
    unless one is asked for, and, where no desktop session gave the run a runtime directory
    (XDG_RUNTIME_DIR, which Qt's start-up consults and warns about when missing), gives it a
    private one for the run's lifetime. Nothing is muted: Qt's own warnings still print. */
class THeadlessSession {
public:
    THeadlessSession();
    THeadlessSession(const THeadlessSession&) = delete;
    THeadlessSession& operator=(const THeadlessSession&) = delete;

private:
    std::unique_ptr<QTemporaryDir> FRuntimeDirectory;
};
