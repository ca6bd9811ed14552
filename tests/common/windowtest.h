#pragma once
// What every window test starts with.

#include <QRegularExpression>
#include <QTest>

namespace qrvn::ui::testing {

/// Makes any Qt warning fail the running test, apart from the offscreen platform's note that it
/// lacks a feature.
inline void failOnQtWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
}

}  // namespace qrvn::ui::testing
