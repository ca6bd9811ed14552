#pragma once
// The test sources of one folder build into one program, so that the build links three test
// programs instead of one per source. Every source of such a program gets this header first (it
// heads the program's precompiled header), so its QTEST_MAIN or QTEST_GUILESS_MAIN registers the
// test class under the source's file name instead of defining main(); testmain.cpp runs the class
// named on the command line, exactly as the class's own main() would have.

#include <QtTest/qtest.h>

namespace qrvn::test {

/// What QTEST_MAIN would have run as main(): creates the application object and runs the class.
using TestEntry = int (*)(int argc, char** argv);

/// Registers `entry` under the file name of `source` without folder and extension
/// ("test_decimal"). Returns true so that a namespace-scope constant can call it.
bool registerTestEntry(const char* source, TestEntry entry);

}  // namespace qrvn::test

// The body of Qt's own QTEST_MAIN_WRAPPER, as a function registered at start-up.
#define QRVN_TEST_ENTRY(TestObject, ...)                                                                               \
    namespace {                                                                                                        \
    int qrvnTestEntry(int argc, char** argv)                                                                           \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }                                                                                                                  \
    [[maybe_unused]] const bool qrvnTestRegistered = qrvn::test::registerTestEntry(__FILE__, qrvnTestEntry);           \
    }

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) QRVN_TEST_ENTRY(TestObject, QTEST_MAIN_SETUP())
#define QTEST_GUILESS_MAIN(TestObject) QRVN_TEST_ENTRY(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define QTEST_APPLESS_MAIN(TestObject) QRVN_TEST_ENTRY(TestObject)
