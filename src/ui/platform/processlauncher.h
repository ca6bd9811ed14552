#pragma once
// Starting other programs (the game, the program itself after the game) and opening pages.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace qrvn::ui {

class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    /// Starts `program` with `args` (no shell) in `folder`; false when it could not start.
    virtual bool start(const QString& program, const QStringList& args, const QString& folder) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
    /// The full path of `command` on the search path, or empty.
    virtual QString findCommand(const QString& command) const = 0;
};

class SystemLauncher final : public ProcessLauncher
{
public:
    bool start(const QString& program, const QStringList& args, const QString& folder) override;
    bool openUrl(const QUrl& url) override;
    QString findCommand(const QString& command) const override;
};

/// A launcher that starts and opens nothing (tests, benchmarks).
class NoLauncher final : public ProcessLauncher
{
public:
    bool start(const QString&, const QStringList&, const QString&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    QString findCommand(const QString&) const override { return {}; }
};

}  // namespace qrvn::ui
