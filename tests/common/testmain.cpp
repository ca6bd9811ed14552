// main() of a folder's test program: `PROGRAM test_<unit> [QTest options]` runs the test class of
// tests/<folder>/test_<unit>.cpp; without a name it lists the names.

#include "testmain.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

std::map<std::string, qrvn::test::TestEntry, std::less<>>& entries()
{
    static std::map<std::string, qrvn::test::TestEntry, std::less<>> all;
    return all;
}

}  // namespace

bool qrvn::test::registerTestEntry(const char* source, TestEntry entry)
{
    std::string_view name(source);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    name = name.substr(0, name.find('.'));
    if (!entries().emplace(std::string(name), entry).second) {
        std::fprintf(stderr, "two test classes registered as %.*s\n", int(name.size()), name.data());
        std::abort();
    }
    return true;
}

int main(int argc, char** argv)
{
    const auto found = argc > 1 ? entries().find(std::string_view(argv[1])) : entries().end();
    if (found == entries().end()) {
        std::fprintf(stderr, "usage: %s TEST [QTest options]; TEST is one of:\n", argv[0]);
        for (const auto& [name, entry] : entries())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The class sees the command line its own program would have seen.
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}
