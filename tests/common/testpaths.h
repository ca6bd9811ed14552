#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

#include <filesystem>

namespace qrvn::test {

/// The absolute paths of this build, generated into one source per test program (the window
/// program has the last five as well).
namespace built {
extern const char* const stockRulesDefault;
extern const char* const testData;
extern const char* const gameFacts;
extern const char* const cliBinary;
extern const char* const guiBinary;
extern const char* const mailTransportModule;
extern const char* const soundPlayerModule;
extern const char* const balanceChartModule;
extern const char* const hintsModule;
extern const char* const brokenHintsModule;
}  // namespace built

/// Folder holding the game's stock RULES.INI and AFTRMATH.INI: $QRVN_STOCK_RULES, or the shared
/// fixtures folder beside the repository. Tests that need the files skip when it is absent.
inline std::filesystem::path stockRulesDir()
{
    const QByteArray env = qgetenv("QRVN_STOCK_RULES");
    return std::filesystem::path(env.isEmpty() ? built::stockRulesDefault : env.constData());
}

/// Folder of the facts about the game (keys.tsv, sound-names.txt): $QRVN_GAME_FACTS, or the shared
/// folder beside the repository. They are not ours and are never copied into the repository.
inline std::filesystem::path gameFactsDir()
{
    const QByteArray env = qgetenv("QRVN_GAME_FACTS");
    return std::filesystem::path(env.isEmpty() ? built::gameFacts : env.constData());
}

inline std::filesystem::path testDataDir()
{
    return std::filesystem::path(built::testData);
}

}  // namespace qrvn::test

/// Skips the current test with a clear message when the stock rules files are not present.
#define QRVN_REQUIRE_STOCK_RULES()                                                                                     \
    do {                                                                                                               \
        if (!std::filesystem::exists(qrvn::test::stockRulesDir() / "RULES.INI"))                                       \
            QSKIP(qPrintable(QStringLiteral("stock rules files not found in %1; set QRVN_STOCK_RULES")                 \
                                 .arg(QString::fromStdString(qrvn::test::stockRulesDir().string()))));                 \
    } while (false)

/// Skips the current test with a clear message when the game facts file `name` is not present.
#define QRVN_REQUIRE_GAME_FACTS(name)                                                                                  \
    do {                                                                                                               \
        if (!std::filesystem::exists(qrvn::test::gameFactsDir() / (name)))                                             \
            QSKIP(qPrintable(                                                                                          \
                QStringLiteral("game facts file %1 not found in %2; set QRVN_GAME_FACTS")                              \
                    .arg(QString::fromLatin1(name), QString::fromStdString(qrvn::test::gameFactsDir().string()))));    \
    } while (false)
