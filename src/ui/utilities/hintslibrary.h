#pragma once
// The hints library, loaded from the program's folder alone: the file is named by its absolute
// path, never looked up along a search path, and a library without the entry points (GetID and
// the text look-ups) is unloaded again at once.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QLibrary;

namespace qrvn::ui {

class HintsLibrary
{
public:
    HintsLibrary();
    ~HintsLibrary();
    HintsLibrary(const HintsLibrary&) = delete;
    HintsLibrary& operator=(const HintsLibrary&) = delete;

    /// The library's file name in the program's folder ("Hints.dll", "Hints.so").
    static QString fileName();
    /// The program's folder: `programFolder` when given, else the running program's own folder.
    static QString resolveFolder(const QString& programFolder);

    /// Loads the library file of `folder`, which must be an absolute path; false (nothing
    /// loaded) when the file is not there, does not load, or lacks an entry point.
    bool load(const QString& folder);
    /// Loads exactly `path` (absolute); the same checks.
    bool loadFile(const QString& path);
    void unload();
    bool isLoaded() const { return m_getId != nullptr; }
    /// What the last load found wrong, for the log; empty after a successful load.
    QString loadError() const { return m_error; }

    /// GetID of a topic; 0 for an unknown topic or without a library.
    std::uint32_t id(std::uint32_t topic) const;
    /// Hint text `number`, up to its stored size or its first zero byte; nullopt when missing.
    std::optional<QByteArray> text(std::uint32_t number) const;
    /// String-table entry `number`; nullopt when missing.
    std::optional<QByteArray> string(std::uint32_t number) const;

private:
#if defined(_WIN32)
    // The library's entry points are standard calls there.
    using GetIdFn = std::uint32_t(__stdcall*)(std::uint32_t);
    using GetTextFn = const char*(__stdcall*)(std::uint32_t, std::uint32_t*);
    using GetStringFn = const char*(__stdcall*)(std::uint32_t);
#else
    using GetIdFn = std::uint32_t (*)(std::uint32_t);
    using GetTextFn = const char* (*)(std::uint32_t, std::uint32_t*);
    using GetStringFn = const char* (*)(std::uint32_t);
#endif

    std::unique_ptr<QLibrary> m_library;
    GetIdFn m_getId = nullptr;
    GetTextFn m_getText = nullptr;
    GetStringFn m_getString = nullptr;
    QString m_error;
};

}  // namespace qrvn::ui
