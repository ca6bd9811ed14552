/*
 * Wraps one QLibrary and the three entry points resolved from it. Both load paths unload first, so
 * a failed load leaves nothing loaded and all pointers null. isLoaded and every look-up test those
 * pointers, not the QLibrary. load() only builds the absolute file name from a folder; loadFile()
 * does the checks, the loading and the resolving, and records in m_error why a load failed.
 */
#include "utilities/hintslibrary.h"

#include "platform/modulefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace qrvn::ui {

HintsLibrary::HintsLibrary() = default;

HintsLibrary::~HintsLibrary()
{
    unload();
}

QString HintsLibrary::fileName()
{
    return moduleFileName(QStringLiteral("Hints"));
}

QString HintsLibrary::resolveFolder(const QString& programFolder)
{
    // An empty argument means the running program's own folder.
    return programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
}

bool HintsLibrary::load(const QString& folder)
{
    // A relative folder is refused before any file name is built from it.
    if (!QDir::isAbsolutePath(folder)) {
        unload();
        m_error = QStringLiteral("the program's folder \"%1\" is not an absolute path").arg(folder);
        return false;
    }
    return loadFile(QDir(folder).absoluteFilePath(fileName()));
}

bool HintsLibrary::loadFile(const QString& path)
{
    unload();
    const QFileInfo file(path);
    // An absolute name of an existing file: the loader is never left to search for it.
    if (!file.isAbsolute() || !file.isFile()) {
        m_error = QStringLiteral("\"%1\" was not found").arg(path);
        return false;
    }
    m_library = std::make_unique<QLibrary>(file.absoluteFilePath());
    if (!m_library->load()) {
        // The error text is read before reset() destroys the QLibrary that holds it.
        m_error = m_library->errorString();
        m_library.reset();
        return false;
    }
    const auto getId = reinterpret_cast<GetIdFn>(m_library->resolve("GetID"));
    const auto getText = reinterpret_cast<GetTextFn>(m_library->resolve("GetText"));
    const auto getString = reinterpret_cast<GetStringFn>(m_library->resolve("GetString"));
    // All three entry points are required; if any one is missing, the whole library is unloaded.
    if (!getId || !getText || !getString) {
        unload();
        m_error = QStringLiteral("\"%1\" is not a hints library (GetID, GetText or GetString missing)").arg(path);
        return false;
    }
    m_getId = getId;
    m_getText = getText;
    m_getString = getString;
    m_error.clear();
    return true;
}

void HintsLibrary::unload()
{
    // The pointers are cleared before the library is unloaded, so none is left pointing into
    // unloaded code.
    m_getId = nullptr;
    m_getText = nullptr;
    m_getString = nullptr;
    if (m_library) {
        m_library->unload();
        m_library.reset();
    }
}

std::uint32_t HintsLibrary::id(std::uint32_t topic) const
{
    return m_getId ? m_getId(topic) : 0;
}

std::optional<QByteArray> HintsLibrary::text(std::uint32_t number) const
{
    if (!m_getText)
        return std::nullopt;
    std::uint32_t size = 0;
    const char* data = m_getText(number, &size);
    if (!data)
        return std::nullopt;
    // The copy uses the reported size, then is cut at the first zero byte. For example, size 10
    // with a zero at index 6 gives 6 bytes.
    QByteArray bytes(data, static_cast<qsizetype>(size));
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

std::optional<QByteArray> HintsLibrary::string(std::uint32_t number) const
{
    if (!m_getString)
        return std::nullopt;
    const char* data = m_getString(number);
    // Copied up to the string's terminating zero.
    return data ? std::optional<QByteArray>(QByteArray(data)) : std::nullopt;
}

}  // namespace qrvn::ui
