/*
 * Loads the mail transport module on demand and keeps its transport for the whole run, one entry
 * per file name. The file must be an absolute path to an existing file. The module is loaded with
 * QLibrary, its exported "qrvnMailTransport" entry is resolved, and that entry is called with
 * kMailTransportVersion. A failure at any step yields an error message and nullptr. Successes are
 * cached in a function-local static map, so later calls with the same name return the same pointer
 * without loading again.
 */
#include "utilities/mailtransportlibrary.h"

#include "platform/modulefile.h"

#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>

namespace qrvn::ui {

namespace {

using TransportFn = core::feedback::MailTransport* (*)(int version);

// Keeps the QLibrary beside the transport it produced, for as long as the map lives.
struct LoadedTransport
{
    std::unique_ptr<QLibrary> library;  // QLibrary's destructor leaves the module loaded
    core::feedback::MailTransport* transport = nullptr;
};

}  // namespace

QString mailTransportFileName()
{
    return moduleFileName(QStringLiteral("MailTransport"));
}

core::feedback::MailTransport* loadMailTransport(const QString& file, QString& error)
{
    // Loaded modules stay for the run: a send on its thread may still be inside one.
    static std::map<QString, LoadedTransport> loaded;
    // The key is the file string as passed. Failures are not stored, so a failed file is tried
    // again on every call.
    if (const auto it = loaded.find(file); it != loaded.end())
        return it->second.transport;
    const QFileInfo info(file);
    if (!info.isAbsolute() || !info.isFile()) {
        error = QStringLiteral("The mail transport \"%1\" was not found; nothing was sent.").arg(file);
        return nullptr;
    }
    auto library = std::make_unique<QLibrary>(info.absoluteFilePath());
    // resolve is not attempted when load fails, and entry is then null.
    const auto entry = library->load() ? reinterpret_cast<TransportFn>(library->resolve("qrvnMailTransport")) : nullptr;
    // The entry gets the version, and a null result from it counts as a failure like a missing
    // entry.
    core::feedback::MailTransport* transport = entry ? entry(core::feedback::kMailTransportVersion) : nullptr;
    if (!transport) {
        error =
            QStringLiteral("The mail transport \"%1\" could not be loaded (%2); nothing was sent.")
                .arg(file,
                     library->isLoaded() ? QStringLiteral("not a transport of this version") : library->errorString());
        // Nothing will reference a module that failed, so it is unloaded before returning.
        library->unload();
        return nullptr;
    }
    loaded.emplace(file, LoadedTransport{std::move(library), transport});
    return transport;
}

}  // namespace qrvn::ui
