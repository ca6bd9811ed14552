#pragma once
// The file name of a module the program loads from its own folder: "Hints" is Hints.dll on
// Windows and Hints.so elsewhere.

#include <QString>

namespace qrvn::ui {

inline QString moduleFileName(const QString& base)
{
#if defined(Q_OS_WIN)
    return base + QStringLiteral(".dll");
#else
    return base + QStringLiteral(".so");
#endif
}

}  // namespace qrvn::ui
