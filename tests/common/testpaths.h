#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

#include <filesystem>

namespace qrvn::test {

/// Folder holding the game's stock RULES.INI and AFTRMATH.INI: $QRVN_STOCK_RULES, or the shared
/// fixtures folder beside the repository. Tests that need the files skip when it is absent.
inline std::filesystem::path stockRulesDir()
{
    const QByteArray env = qgetenv("QRVN_STOCK_RULES");
    return std::filesystem::path(env.isEmpty() ? QRVN_STOCK_RULES_DEFAULT : env.constData());
}

inline std::filesystem::path testDataDir()
{
    return std::filesystem::path(QRVN_TEST_DATA);
}

}  // namespace qrvn::test

/// Skips the current test with a clear message when the stock rules files are not present.
#define QRVN_REQUIRE_STOCK_RULES()                                                                                     \
    do {                                                                                                               \
        if (!std::filesystem::exists(qrvn::test::stockRulesDir() / "RULES.INI"))                                       \
            QSKIP(qPrintable(QStringLiteral("stock rules files not found in %1; set QRVN_STOCK_RULES")                 \
                                 .arg(QString::fromStdString(qrvn::test::stockRulesDir().string()))));                 \
    } while (false)
